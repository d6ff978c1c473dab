// ParserConnection: a page's parser object with the page's event callback registered on it; Close (or the
// end of the connection) withdraws the callback and lets the object go.
#pragma once

#include <windows.h>

#include <QMRPage.h>
#include <parsers/QMRParserEvent.h>

#include <cstddef>

class ParserLink {
public:
    ParserLink() = default;
    ~ParserLink() { Close(); }
    ParserLink(const ParserLink&) = delete;
    ParserLink& operator=(const ParserLink&) = delete;

    // Makes the object (registering a missing server once); false, holding nothing, when it cannot be made.
    bool Create(const WCHAR* serverFile, const CLSID& clsid, const IID& iid);
    // Registers the page's event callback with the object held; false when the object has no event
    // interface or refuses the callback.
    bool Register(CQMRPage* page) { return RegisterSink(&CQMRPage::OnMcuEventCallBack, page); }
    // Create, then Register. True when open (already, or now), whether or not the callback was taken.
    bool Open(const WCHAR* serverFile, const CLSID& clsid, const IID& iid, CQMRPage* page) {
        if (m_object != nullptr)
            return true;
        if (!Create(serverFile, clsid, iid))
            return false;
        Register(page);
        return true;
    }
    // Registers the page with an object made elsewhere and holds a reference on it, only when that worked;
    // false when already open.
    bool Attach(IUnknown* object, CQMRPage* page) {
        return AttachSink(object, &CQMRPage::OnMcuEventCallBack, page);
    }
    // Withdraws a registered callback; the object is kept.
    void Unregister();
    // Unregister, then release the object; nothing when not open.
    void Close();

    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

protected:
    IUnknown* m_object = nullptr;

private:
    bool RegisterSink(PFN_MCU_EVENT_CALLBACK sink, void* context);
    bool AttachSink(IUnknown* object, PFN_MCU_EVENT_CALLBACK sink, void* context);
    // Set while the callback is registered (the object gave its event interface and was asked).
    PFN_MCU_EVENT_CALLBACK m_sink = nullptr;
    void* m_context = nullptr;
};

template <class Parser> class ParserConnection : public ParserLink {
public:
    Parser* Get() const { return static_cast<Parser*>(m_object); }
    Parser* operator->() const { return Get(); }
};
