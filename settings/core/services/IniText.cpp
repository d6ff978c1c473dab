// The text logic of the INI-style section files, on the file's own 16-bit code units.
#include "IniText.h"

namespace ini {

namespace {

const char16_t kByteOrderMark = 0xFEFF;
const Units kLineEnd = u"\r\n";

// A line starts at the text's start (after a byte-order mark there) or after CRLF.
bool IsLineStart(const Units& text, size_t pos) {
    if (pos == 0)
        return true;
    if (pos == 1 && text[0] == kByteOrderMark)
        return true;
    return pos >= 2 && text[pos - 2] == u'\r' && text[pos - 1] == u'\n';
}

// First occurrence of needle at or after from that starts a line and begins before limit.
size_t FindAtLineStart(const Units& text, const Units& needle, size_t from, size_t limit) {
    for (size_t pos = text.find(needle, from); pos != Units::npos && pos < limit;
         pos = text.find(needle, pos + 1)) {
        if (IsLineStart(text, pos))
            return pos;
    }
    return Units::npos;
}

// The end of the line that starts at pos: its CRLF, or the text's end for a last line without one.
size_t LineEnd(const Units& text, size_t pos) {
    const size_t r = text.find(kLineEnd, pos);
    return r == Units::npos ? text.size() : r;
}

// A "[...]" line without "=": a header or end line of some section.
bool IsSectionLine(const Units& text, size_t pos, size_t lineEnd) {
    if (lineEnd - pos < 2 || text[pos] != u'[' || text[lineEnd - 1] != u']')
        return false;
    return text.find(u'=', pos) >= lineEnd;
}

bool HasLineBreak(const Units& s) {
    return s.find_first_of(u"\r\n") != Units::npos;
}

} // namespace

Units UnitsFromBytes(const BYTE* bytes, size_t length) {
    Units text;
    if (bytes == NULL)
        return text;
    text.reserve(length / 2);
    for (size_t i = 0; i + 1 < length; i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

std::string BytesFromUnits(const Units& text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

Units UnitsFromWide(const WCHAR* text) {
    Units units;
    if (text == NULL)
        return units;
    for (; *text != L'\0'; ++text) {
        const uint32_t c = static_cast<uint32_t>(*text);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            const uint32_t v = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else if (c > 0x10FFFF) {
            units.push_back(u'\xFFFD');
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

std::wstring WideFromUnits(const char16_t* units, size_t length) {
    std::wstring text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            text.push_back(static_cast<WCHAR>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            text.push_back(static_cast<WCHAR>(0xFFFD));
        } else {
            text.push_back(static_cast<WCHAR>(u));
        }
    }
    return text;
}

bool FindSection(const Units& text, const Units& name, Section& section) {
    const Units header = u"[" + name + u"]\r\n";
    const size_t h = FindAtLineStart(text, header, 0, text.size());
    if (h == Units::npos)
        return false;
    section.header = h;
    section.body = h + header.size();

    // The section's lines stop at the next header or end line, so sections never overlap; the section
    // is closed when that line is its own end line.
    const Units endLine = u"[-" + name + u"-]";
    section.end = text.size();
    section.hasEndLine = false;
    for (size_t p = section.body; p < text.size();) {
        const size_t r = LineEnd(text, p);
        if (IsSectionLine(text, p, r)) {
            section.end = p;
            section.hasEndLine = r < text.size() && text.compare(p, r - p, endLine) == 0;
            break;
        }
        p = r + kLineEnd.size();
    }
    return true;
}

std::vector<Units> SectionKeys(const Units& text, const Section& section) {
    std::vector<Units> keys;
    for (size_t p = section.body; p < section.end;) {
        const size_t r = std::min(LineEnd(text, p), section.end);
        const size_t eq = text.find(u'=', p);
        if (eq < r)
            keys.push_back(text.substr(p, eq - p));
        p = r + kLineEnd.size();
    }
    return keys;
}

KeySearch FindKey(const Units& text, const Section& section, const Units& key, KeyValue& found) {
    const size_t k = FindAtLineStart(text, key + u"=", section.body, section.end);
    if (k == Units::npos)
        return KeySearch::NotFound;
    found.key = k;
    found.value = k + key.size() + 1;
    const size_t r = text.find(kLineEnd, k);
    if (r == Units::npos)
        return KeySearch::NoLineEnd;
    found.lineEnd = r;
    return KeySearch::Found;
}

bool IsValidName(const Units& name) {
    return !HasLineBreak(name);
}

bool IsValidKey(const Units& key) {
    return !key.empty() && !HasLineBreak(key) && key.find(u'=') == Units::npos;
}

bool IsValidValue(const Units& value) {
    return !HasLineBreak(value);
}

bool GetValue(const Units& text, const Units& section, const Units& key, Units& value) {
    Section found;
    KeyValue line;
    if (!FindSection(text, section, found) || FindKey(text, found, key, line) != KeySearch::Found)
        return false;
    value = text.substr(line.value, line.lineEnd - line.value);
    return true;
}

bool SetValue(Units& text, const Units& section, const Units& key, const Units& value,
              KeySearchReport& report) {
    const Units block = u"[" + section + u"]\r\n" + key + u"=" + value + u"\r\n[-" + section + u"-]\r\n";
    Units edited = text;
    if (edited.empty()) {
        edited = block;
    } else {
        Section found;
        bool hasSection = FindSection(edited, section, found);
        if (!hasSection) {
            // What follows must start a line of its own; ending the last line may complete the header.
            if (edited.size() < 2 || edited.compare(edited.size() - 2, 2, kLineEnd) != 0) {
                edited += kLineEnd;
                hasSection = FindSection(edited, section, found);
            }
            if (!hasSection)
                edited += block;
        }
        if (hasSection) {
            KeyValue line;
            const KeySearch search = FindKey(edited, found, key, line);
            report.searched = true;
            report.found = search == KeySearch::NotFound ? -1 : static_cast<int>(line.key);
            report.searchStart = static_cast<int>(found.body);
            if (search == KeySearch::NoLineEnd)
                return false;
            const Units keyLine = key + u"=" + value + kLineEnd;
            if (search == KeySearch::NotFound) {
                edited.insert(found.body, keyLine);
            } else if (edited.find(key + u"=", found.body) != line.key) {
                // An earlier line ends in key + "=" (USERNAME= before NAME=): older readers, which take
                // the first match anywhere, find the key only when its line comes first.
                edited.erase(line.key, line.lineEnd + kLineEnd.size() - line.key);
                edited.insert(found.body, keyLine);
            } else {
                edited.replace(line.value, line.lineEnd - line.value, value);
            }
        }
    }
    // Never report a write that a reader would not find.
    Units check;
    if (!GetValue(edited, section, key, check) || check != value)
        return false;
    text.swap(edited);
    return true;
}

} // namespace ini
