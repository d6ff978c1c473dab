// One key of the in-memory hive: its sub-keys by case-folded name and its values in the order they were set.
#pragma once

#include "windef.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qmr::registry {

struct RegistryValue {
    std::wstring name; // empty for the default value
    DWORD type = 0;
    std::vector<BYTE> data; // as the caller handed it: strings are WCHAR units
};

class RegistryKey {
public:
    explicit RegistryKey(std::wstring name, RegistryKey* parent = nullptr)
        : m_name(std::move(name)), m_parent(parent) {}

    // Key and value names are compared ignoring case; the case first given is kept.
    static std::wstring Fold(const std::wstring& name);

    const std::wstring& name() const { return m_name; }
    RegistryKey* parent() const { return m_parent; }
    bool deleted() const { return m_deleted; }
    bool isVolatile() const { return m_volatile; }
    void setVolatile() { m_volatile = true; }

    std::shared_ptr<RegistryKey> child(const std::wstring& name) const;
    std::shared_ptr<RegistryKey> addChild(const std::wstring& name);
    // Unlinks the child and marks its whole tree deleted; false when there is none.
    bool removeChild(const std::wstring& name);
    // Sub-keys in enumeration order (by folded name).
    const std::map<std::wstring, std::shared_ptr<RegistryKey>>& children() const { return m_children; }
    void markTreeDeleted();

    RegistryValue* value(const std::wstring& name);
    void setValue(const std::wstring& name, DWORD type, std::vector<BYTE> data);
    bool removeValue(const std::wstring& name);
    const std::vector<RegistryValue>& values() const { return m_values; }

    // The full path from its root's name, parts joined with '\'.
    std::wstring path() const;

private:
    std::wstring m_name;
    RegistryKey* m_parent = nullptr;
    bool m_deleted = false;
    bool m_volatile = false;
    std::map<std::wstring, std::shared_ptr<RegistryKey>> m_children;
    std::vector<RegistryValue> m_values;
};

} // namespace qmr::registry
