// The unit's settings kept in unit.ini.
#include "UnitState.h"

#include "qmr/text.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace qmr::unit {
namespace {

// Maps dotted keys to typed settings, taking a key's value from the loaded document first and from
// UnitDefaults() otherwise. The typed readers all go through Raw and the typed writers through
// SetRaw, so the order of lookup and the saving rule each live in one place. Values stay text in
// the document and are parsed again on each read. Load ties later changes to a file, while Parse
// leaves them in memory.
void SplitKey(const std::string& key, std::string& section, std::string& name) {
    // Only the first dot splits: "wifi.0.name" gives section "wifi" and name "0.name". A key
    // without a dot becomes the section, with an empty name.
    size_t dot = key.find('.');
    section = key.substr(0, dot);
    name = dot == std::string::npos ? std::string() : key.substr(dot + 1);
}

void Debug(const std::string& line) {
    std::wstring w = qmr::WideFromUtf8(line);
    OutputDebugStringW(w.c_str());
}

bool ParseInt(const std::string& text, int64_t& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    // Base 0 lets the text choose its base: "0x10" reads as 16, "010" as 8 and "10" as 10.
    long long v = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || *end != '\0')
        return false;
    out = v;
    return true;
}

// Items are separated by white space, and "1F 0 a" gives 1F 00 0A. Empty text succeeds with no
// bytes, so callers check the count themselves. After a failure out may hold the items read before
// the bad one.
bool ParseBytes(const std::string& text, std::vector<BYTE>& out) {
    std::istringstream in(text);
    std::string item;
    out.clear();
    while (in >> item) {
        char* end = nullptr;
        unsigned long v = std::strtoul(item.c_str(), &end, 16);
        if (end == item.c_str() || *end != '\0' || v > 0xFF)
            return false;
        out.push_back(static_cast<BYTE>(v));
    }
    return true;
}

} // namespace

void UnitState::Load(const std::string& iniHostPath) {
    m_path = iniHostPath;
    m_doc.Load(iniHostPath);
}

void UnitState::Parse(const std::string& text) {
    // An empty path is what makes SetRaw skip saving.
    m_path.clear();
    m_doc.Parse(text);
}

std::string UnitState::Raw(const std::string& key) const {
    std::string section, name;
    SplitKey(key, section, name);
    if (auto v = m_doc.Get(section, name))
        return *v;
    auto it = UnitDefaults().find(key);
    if (it == UnitDefaults().end()) {
        Debug("[unit] no default for key " + key + "\r\n");
        return std::string();
    }
    return it->second;
}

void UnitState::SetRaw(const std::string& key, const std::string& value) {
    std::string section, name;
    SplitKey(key, section, name);
    // A key missing from the document never equals the value, so setting a key to its default
    // still writes it.
    if (m_doc.Get(section, name) == value)
        return; // already in the file
    m_doc.Set(section, name, value);
    if (!m_path.empty() && !m_doc.Save(m_path))
        Debug("[unit] cannot write " + m_path + "\r\n");
}

int64_t UnitState::Int(const std::string& key) const {
    int64_t v = 0;
    if (ParseInt(Raw(key), v))
        return v;
    Debug("[unit] unit.ini value of " + key + " is not a number; default used\r\n");
    auto it = UnitDefaults().find(key);
    // The value from the file was unusable, so the default is parsed directly; Raw would return
    // the file's text again.
    if (it != UnitDefaults().end() && ParseInt(it->second, v))
        return v;
    return 0;
}

std::wstring UnitState::Text(const std::string& key) const {
    return qmr::WideFromUtf8(Raw(key));
}

std::vector<BYTE> UnitState::Bytes(const std::string& key, size_t size) const {
    std::vector<BYTE> bytes;
    if (ParseBytes(Raw(key), bytes) && bytes.size() >= size) {
        // Extra bytes are cut: with size 2, "01 02 03" gives 01 02.
        bytes.resize(size);
        return bytes;
    }
    Debug("[unit] unit.ini value of " + key + " is shorter than " + std::to_string(size) +
          " bytes or malformed; default used\r\n");
    auto it = UnitDefaults().find(key);
    if (it != UnitDefaults().end() && ParseBytes(it->second, bytes) && bytes.size() >= size) {
        bytes.resize(size);
        return bytes;
    }
    // Callers get exactly size bytes even when the default fails too.
    return std::vector<BYTE>(size, 0);
}

void UnitState::SetInt(const std::string& key, int64_t value) {
    SetRaw(key, std::to_string(value));
}

void UnitState::SetText(const std::string& key, const std::wstring& value) {
    // One line per value: line breaks would end it early.
    std::wstring line = value;
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    SetRaw(key, qmr::Utf8FromWide(line));
}

// Writes the form ParseBytes reads: the bytes 1 and 171 become "01 AB".
void UnitState::SetBytes(const std::string& key, const std::vector<BYTE>& value) {
    std::string text;
    char hex[4];
    for (size_t i = 0; i < value.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%02X", value[i]);
        if (i)
            text += ' ';
        text += hex;
    }
    SetRaw(key, text);
}

} // namespace qmr::unit
