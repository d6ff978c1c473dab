// Sub-key and value bookkeeping of one hive key.
#include "RegistryKey.h"

#include <cwctype>

namespace qmr::registry {

// Finds, adds and removes the sub-keys and values of a key, matching names through Fold(), so
// "Run" and "RUN" meet in one entry. Children are held by shared pointers in a map under their
// folded names, while the link back to the parent is a plain pointer that markTreeDeleted()
// clears.
std::wstring RegistryKey::Fold(const std::wstring& name) {
    std::wstring folded = name;
    for (auto& c : folded)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return folded;
}

std::shared_ptr<RegistryKey> RegistryKey::child(const std::wstring& name) const {
    auto it = m_children.find(Fold(name));
    return it == m_children.end() ? nullptr : it->second;
}

std::shared_ptr<RegistryKey> RegistryKey::addChild(const std::wstring& name) {
    // Indexing inserts an empty pointer for a new name; an existing child is returned with its
    // first spelling.
    auto& slot = m_children[Fold(name)];
    if (!slot)
        slot = std::make_shared<RegistryKey>(name, this);
    return slot;
}

bool RegistryKey::removeChild(const std::wstring& name) {
    auto it = m_children.find(Fold(name));
    if (it == m_children.end())
        return false;
    it->second->markTreeDeleted();
    m_children.erase(it);
    return true;
}

void RegistryKey::markTreeDeleted() {
    // Open handles may keep these nodes alive, so they must not point at a parent that goes away.
    for (auto& [folded, key] : m_children)
        key->markTreeDeleted();
    m_children.clear();
    m_values.clear();
    m_deleted = true;
    m_parent = nullptr;
}

// The result points into m_values, so adding or removing a value can invalidate it.
RegistryValue* RegistryKey::value(const std::wstring& name) {
    std::wstring folded = Fold(name);
    for (auto& v : m_values)
        if (Fold(v.name) == folded)
            return &v;
    return nullptr;
}

void RegistryKey::setValue(const std::wstring& name, DWORD type, std::vector<BYTE> data) {
    if (RegistryValue* v = value(name)) {
        // Replacing in place keeps the value's position and original spelling.
        v->type = type;
        v->data = std::move(data);
        return;
    }
    m_values.push_back(RegistryValue{name, type, std::move(data)});
}

bool RegistryKey::removeValue(const std::wstring& name) {
    std::wstring folded = Fold(name);
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (Fold(it->name) == folded) {
            m_values.erase(it);
            return true;
        }
    }
    return false;
}

std::wstring RegistryKey::path() const {
    // Recurses up to the root; a deleted key has no parent left and yields only its own name.
    return m_parent == nullptr ? m_name : m_parent->path() + L"\\" + m_name;
}

} // namespace qmr::registry
