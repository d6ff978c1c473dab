// ParserConnection: a page's parser object, made from its server with the page's event callback registered,
// let go (callback unregistered, object released) by Close or when the connection ends.
#pragma once

#include <windows.h>

#include <cstddef>

class CQMRPage;

class ParserLink {
public:
    ParserLink() = default;
    ~ParserLink() { Close(); }
    ParserLink(const ParserLink&) = delete;
    ParserLink& operator=(const ParserLink&) = delete;

    // Unregisters the page's callback and releases the object; nothing when not open.
    void Close();

protected:
    // Makes the object (registering a missing server once) and registers the page's event callback.
    bool Connect(const WCHAR* serverFile, const CLSID& clsid, const IID& iid, CQMRPage* page);
    IUnknown* m_object = nullptr;

private:
    CQMRPage* m_page = nullptr;
};

template <class Parser> class ParserConnection : public ParserLink {
public:
    // True when open (already, or now).
    bool Open(const WCHAR* serverFile, const CLSID& clsid, const IID& iid, CQMRPage* page) {
        return m_object != nullptr || Connect(serverFile, clsid, iid, page);
    }
    Parser* Get() const { return static_cast<Parser*>(m_object); }
    Parser* operator->() const { return Get(); }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }
};
