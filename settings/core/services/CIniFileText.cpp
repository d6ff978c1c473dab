// CIniFileText: one read of an INI-style file, then its sections and keys indexed in one pass over its lines.
#include "CIniFileText.h"

#include "IniSectionFile.h"

namespace {

const char16_t kByteOrderMark = 0xFEFF;

struct Line {
    size_t start = 0;
    size_t end = 0; // its CRLF, or the text's end for a last line without one
    bool hasLineEnd = false;
};

// A "[...]" line without "=": a header or end line of some section.
bool IsSectionLine(const ini::Units& text, const Line& line) {
    if (line.end - line.start < 2 || text[line.start] != u'[' || text[line.end - 1] != u']')
        return false;
    return text.find(u'=', line.start) >= line.end;
}

CString Text(const char16_t* units, size_t length) {
    const std::wstring wide = ini::WideFromUnits(units, length);
    return CString(wide.c_str());
}

} // namespace

CIniFileText::CIniFileText(const CString& path) {
    m_read = ReadIniFileUnits(path, m_text);
    if (m_read)
        Index();
}

// The rules of FindSection, SectionKeys and FindKey (IniText.h), applied to every line once: a section is
// found by its first "[name]" line with a line end, and reaches to the next header or end line.
void CIniFileText::Index() {
    std::vector<Line> lines;
    for (size_t p = 0; p < m_text.size();) {
        const size_t r = m_text.find(u"\r\n", p);
        Line line;
        line.start = p;
        line.end = r == ini::Units::npos ? m_text.size() : r;
        line.hasLineEnd = r != ini::Units::npos;
        lines.push_back(line);
        p = line.end + 2;
    }
    // For each line, the first section line after it (lines.size() for none).
    std::vector<size_t> nextSectionLine(lines.size() + 1, lines.size());
    for (size_t i = lines.size(); i-- > 0;)
        nextSectionLine[i] = IsSectionLine(m_text, lines[i]) ? i : nextSectionLine[i + 1];

    const View all(m_text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // A byte-order mark before the first line is not part of it.
        const size_t start = i == 0 && !m_text.empty() && m_text[0] == kByteOrderMark ? 1 : line.start;
        if (!line.hasLineEnd || line.end - start < 2 || m_text[start] != u'[' || m_text[line.end - 1] != u']')
            continue;
        const View name = all.substr(start + 1, line.end - start - 2);
        if (m_sections.count(name) != 0)
            continue;
        SectionEntry& entry = m_sections[name];
        const size_t stop = nextSectionLine[i + 1];
        if (stop < lines.size()) {
            const Line& last = lines[stop];
            const View endLine = all.substr(last.start, last.end - last.start);
            entry.hasEndLine = last.hasLineEnd && endLine.size() == name.size() + 4 &&
                               endLine.substr(0, 2) == u"[-" && endLine.substr(2, name.size()) == name &&
                               endLine.substr(2 + name.size()) == u"-]";
        }
        for (size_t k = i + 1; k < stop; ++k) {
            const Line& keyLine = lines[k];
            const size_t eq = m_text.find(u'=', keyLine.start);
            if (eq >= keyLine.end)
                continue;
            const View key = all.substr(keyLine.start, eq - keyLine.start);
            entry.keys.push_back(key);
            entry.values.emplace(key, KeyLine{eq + 1, keyLine.end, keyLine.hasLineEnd});
        }
    }
}

const CIniFileText::SectionEntry* CIniFileText::Find(const CString& section) const {
    if (!m_read || section.IsEmpty())
        return nullptr;
    const ini::Units name = ini::UnitsFromWide(section);
    if (!ini::IsValidName(name))
        return nullptr;
    const auto it = m_sections.find(View(name));
    return it == m_sections.end() ? nullptr : &it->second;
}

int CIniFileText::Keys(CStringArray& keys, const CString& section, bool toEndLineOnly) const {
    const SectionEntry* entry = Find(section);
    if (entry == nullptr || (toEndLineOnly && !entry->hasEndLine))
        return FALSE;
    for (const View key : entry->keys)
        keys.Add(Text(key.data(), key.size()));
    return TRUE;
}

int CIniFileText::ReadSectionKeys(CStringArray& keys, const CString& section) const {
    return Keys(keys, section, true);
}

int CIniFileText::GetSectionKeys(CStringArray& keys, const CString& section) const {
    return Keys(keys, section, false);
}

CString CIniFileText::ReadString(const CString& section, const CString& key,
                                 const CString& defaultValue) const {
    if (key.IsEmpty())
        return defaultValue;
    const ini::Units keyUnits = ini::UnitsFromWide(key);
    if (!ini::IsValidKey(keyUnits))
        return defaultValue;
    const SectionEntry* entry = Find(section);
    if (entry == nullptr)
        return defaultValue;
    const auto it = entry->values.find(View(keyUnits));
    if (it == entry->values.end() || !it->second.hasLineEnd)
        return defaultValue;
    return Text(m_text.data() + it->second.value, it->second.end - it->second.value);
}
