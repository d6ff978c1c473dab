// CIniFileText: an INI-style section file read once, its sections and keys found in one pass, so that any
// number of look-ups cost no further read or search of the file.
#pragma once

#include <afx.h>

#include "IniText.h"

#include <string_view>
#include <unordered_map>
#include <vector>

class CIniFileText {
public:
    // Reads the file the readers read at path (its whole new file after a replacement cut short); an empty,
    // missing or oversized file gives no text, and every look-up its default.
    explicit CIniFileText(const CString& path);
    CIniFileText(const CIniFileText&) = delete;
    CIniFileText& operator=(const CIniFileText&) = delete;

    // As ReadIniSectionKeys, GetIniSectionKeys and ReadIniString (IniSectionFile.h) on the file as read.
    int ReadSectionKeys(CStringArray& keys, const CString& section) const;
    int GetSectionKeys(CStringArray& keys, const CString& section) const;
    CString ReadString(const CString& section, const CString& key, const CString& defaultValue) const;

private:
    typedef std::u16string_view View;
    // Where the value of a key's first line lies; a line without a line end gives no value.
    struct KeyLine {
        size_t value = 0;
        size_t end = 0;
        bool hasLineEnd = false;
    };
    struct SectionEntry {
        bool hasEndLine = false;
        std::vector<View> keys; // in file order
        std::unordered_map<View, KeyLine> values;
    };

    void Index();
    const SectionEntry* Find(const CString& section) const;
    int Keys(CStringArray& keys, const CString& section, bool toEndLineOnly) const;

    bool m_read = false;
    ini::Units m_text;
    std::unordered_map<View, SectionEntry> m_sections; // by name, from its first header; views into m_text
};
