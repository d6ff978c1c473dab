// Registry-file text: [key] lines, "name"="text", dword:, hex:, hex(n): and @ for the default value.
#include "RegistryFile.h"
#include "qmr/debuglog.h"
#include "qmr/text.h"
#include "winreg.h"

#include <cstdio>
#include <cstring>
#include <cwctype>

namespace qmr::registry {
namespace {

// Turns registry text into changes on a key tree, and a key tree back into text. Parse decodes the
// bytes, cuts them into lines and keeps a current key, to which it applies what ParseValueLine
// makes of each value line, in file order. Format walks the roots depth-first through WriteKey and
// WriteValue. The two directions must agree on quoting, on UTF-16 for string types held as hex,
// and on how long hex data continues over lines. No state is kept between calls.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00";
// A threshold tested after each comma, not a hard limit; WriteHex goes slightly past it.
constexpr size_t kHexLineWidth = 76;

// The number counts from 1. For a hex value joined from several lines it is that of the first.
void Complain(size_t line, const char* why) {
    qmr::debuglog::Write(L"registry.reg: line " + std::to_wstring(line) + L" ignored: " +
                         qmr::WideFromUtf8(why) + L"\n");
}

// The types whose data is WCHAR text. Reader and writer both use this test to decide on UTF-16
// conversion; if they disagreed, such values would come back altered.
bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// WCHAR units <-> the UTF-16LE bytes that hex(1), hex(2) and hex(7) carry in the file.
std::vector<BYTE> Utf16FromUnits(const std::vector<BYTE>& data) {
    std::vector<BYTE> out;
    size_t count = data.size() / sizeof(WCHAR); // a partial trailing unit is dropped
    for (size_t i = 0; i < count; ++i) {
        WCHAR wc;
        // Copied out rather than read through a cast pointer, since a byte vector holds BYTEs and
        // not WCHAR objects.
        std::memcpy(&wc, data.data() + i * sizeof(WCHAR), sizeof wc);
        auto c = static_cast<uint32_t>(wc);
        auto put = [&out](uint32_t u) {
            out.push_back(static_cast<BYTE>(u & 0xFF));
            out.push_back(static_cast<BYTE>(u >> 8));
        };
        // Surrogate pairs reach no further than 0x10FFFF, so a larger unit becomes the replacement
        // character.
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c >= 0x10000) {
            // For 0x1F600 the remainder is 0xF600: its upper bits give 0xD83D and its low ten bits
            // 0xDE00, written as the bytes 3d d8 00 de.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

// The inverse of Utf16FromUnits. A surrogate without its partner is kept as a unit of its own, and
// an odd last byte is ignored.
std::vector<BYTE> UnitsFromUtf16(const std::vector<BYTE>& bytes) {
    std::vector<BYTE> out;
    auto unit = [&bytes](size_t i) { return static_cast<uint32_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    size_t count = bytes.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        uint32_t c = unit(i);
        // The bound on i + 1 has to be tested before unit(i + 1), which would otherwise read past
        // the end when the last unit is a high surrogate. The pair 0xD83D, 0xDE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        }
        auto wc = static_cast<WCHAR>(c);
        const BYTE* p = reinterpret_cast<const BYTE*>(&wc);
        out.insert(out.end(), p, p + sizeof wc);
    }
    return out;
}

// Chooses the encoding by the leading bytes: FF FE means UTF-16LE, anything else is read as UTF-8.
// The byte order mark is dropped either way; left in, it would become part of the first line and
// the header would not match.
std::wstring DecodeFile(const std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<BYTE>(bytes[0]) == 0xFF && static_cast<BYTE>(bytes[1]) == 0xFE) {
        std::vector<BYTE> utf16(bytes.begin() + 2, bytes.end());
        std::vector<BYTE> units = UnitsFromUtf16(utf16);
        return std::wstring(reinterpret_cast<const WCHAR*>(units.data()), units.size() / sizeof(WCHAR));
    }
    std::string_view text(bytes);
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return qmr::WideFromUtf8(text);
}

std::wstring Trim(std::wstring_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == L' ' || s[b] == L'\t'))
        ++b;
    // A carriage return is cut only at the end, where it remains after a CRLF file is split at the
    // line feeds.
    while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t' || s[e - 1] == L'\r'))
        --e;
    return std::wstring(s.substr(b, e - b));
}

bool StartsWithNoCase(std::wstring_view s, std::wstring_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(static_cast<wint_t>(s[i])) != std::towlower(static_cast<wint_t>(prefix[i])))
            return false;
    return true;
}

// Reads a quoted text starting at s[pos] == '"'; only \\ and \" are escapes. pos ends after the quote.
bool ReadQuoted(std::wstring_view s, size_t& pos, std::wstring& out) {
    if (pos >= s.size() || s[pos] != L'"')
        return false;
    ++pos;
    out.clear();
    while (pos < s.size()) {
        wchar_t c = s[pos++];
        if (c == L'"')
            return true;
        if (c == L'\\') {
            // A backslash before any other character, or at the very end, makes the whole text
            // bad. A path must therefore have its backslashes doubled: "C:\\dir" is read as
            // C:\dir, while "C:\dir" is refused.
            if (pos >= s.size() || (s[pos] != L'\\' && s[pos] != L'"'))
                return false;
            c = s[pos++];
        }
        out += c;
    }
    return false;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// "xx,xx,..." with optional spaces; an empty list is allowed.
bool ReadHexBytes(std::wstring_view s, std::vector<BYTE>& out) {
    out.clear();
    std::wstring list = Trim(s);
    if (list.empty())
        return true;
    size_t pos = 0;
    while (true) {
        while (pos < list.size() && list[pos] == L' ')
            ++pos;
        // Reached after a comma with nothing behind it, so "01," is refused although an empty list
        // is fine.
        if (pos >= list.size())
            return false;
        int hi = HexDigit(list[pos]);
        // A digit without a partner counts as invalid, so "1" fails and must be written "01".
        int lo = pos + 1 < list.size() ? HexDigit(list[pos + 1]) : -1;
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
        pos += 2;
        while (pos < list.size() && list[pos] == L' ')
            ++pos;
        if (pos == list.size())
            return true;
        if (list[pos] != L',')
            return false;
        ++pos;
    }
}

// One parsed value line. When remove is set, only the name has meaning.
struct ValueLine {
    std::wstring name;
    bool remove = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Gives the in-memory form of a text: its WCHARs as raw bytes, plus one zero unit if asked. "ab"
// with terminator takes three units.
std::vector<BYTE> UnitsOf(const std::wstring& text, bool withTerminator) {
    std::vector<BYTE> out((text.size() + (withTerminator ? 1 : 0)) * sizeof(WCHAR), 0);
    std::memcpy(out.data(), text.data(), text.size() * sizeof(WCHAR));
    return out;
}

// Returns nullptr on success, otherwise the reason for Complain; v may be partly filled then and
// must not be used. The line must not be empty, because line[0] is read at once; Parse skips empty
// lines beforehand.
const char* ParseValueLine(std::wstring_view line, ValueLine& v) {
    size_t pos = 0;
    if (line[0] == L'@') {
        v.name.clear();
        pos = 1;
    } else if (!ReadQuoted(line, pos, v.name)) {
        return "bad value name";
    }
    while (pos < line.size() && line[pos] == L' ')
        ++pos;
    if (pos >= line.size() || line[pos] != L'=')
        return "missing '='";
    std::wstring data = Trim(line.substr(pos + 1));
    // name=- asks for the value to be deleted. A quoted "-" is ordinary text, as the quotes are
    // still part of data here.
    if (data == L"-") {
        v.remove = true;
        return nullptr;
    }
    if (!data.empty() && data[0] == L'"') {
        size_t p = 0;
        std::wstring text;
        // The closing quote must be the last character, so anything after it makes the line bad.
        if (!ReadQuoted(data, p, text) || p != data.size())
            return "bad quoted text";
        v.type = REG_SZ;
        v.data = UnitsOf(text, true);
        return nullptr;
    }
    if (StartsWithNoCase(data, L"dword:")) {
        std::wstring digits = data.substr(6);
        // At most eight hex digits, so n cannot overflow its 32 bits. Fewer are accepted: "1f"
        // gives 1 * 16 + 15 = 31.
        if (digits.empty() || digits.size() > 8)
            return "bad dword";
        DWORD n = 0;
        for (wchar_t c : digits) {
            int d = HexDigit(c);
            if (d < 0)
                return "bad dword";
            n = n * 16 + static_cast<DWORD>(d);
        }
        v.type = REG_DWORD;
        v.data.resize(sizeof n);
        std::memcpy(v.data.data(), &n, sizeof n);
        return nullptr;
    }
    if (StartsWithNoCase(data, L"hex")) {
        size_t p = 3;
        DWORD type = REG_BINARY;
        if (p < data.size() && data[p] == L'(') {
            size_t close = data.find(L')', p);
            // The parentheses must hold one to eight hex digits, which keeps the type within a
            // DWORD. For "hex(7):" p is 3 and close is 5, leaving one digit, and p then moves on
            // to the colon.
            if (close == std::wstring::npos || close == p + 1 || close - p - 1 > 8)
                return "bad hex type";
            type = 0;
            for (size_t i = p + 1; i < close; ++i) {
                int d = HexDigit(data[i]);
                if (d < 0)
                    return "bad hex type";
                type = type * 16 + static_cast<DWORD>(d);
            }
            p = close + 1;
        }
        if (p >= data.size() || data[p] != L':')
            return "missing ':' after hex";
        std::vector<BYTE> bytes;
        if (!ReadHexBytes(std::wstring_view(data).substr(p + 1), bytes))
            return "bad hex bytes";
        if (IsStringType(type)) {
            // String types are stored as two-byte units, so an odd count means damaged text. Other
            // types may have any length.
            if (bytes.size() % 2 != 0)
                return "odd byte count in UTF-16 text";
            bytes = UnitsFromUtf16(bytes);
        }
        v.type = type;
        v.data = std::move(bytes);
        return nullptr;
    }
    return "unknown value form";
}

// Tells Parse whether a trailing backslash means continuation. It does so only for hex data; on
// any other line the backslash is left for ParseValueLine to judge.
bool IsHexValueLine(const std::wstring& line) {
    for (size_t i = 0; i + 4 <= line.size(); ++i)
        if (line[i] == L'=' && StartsWithNoCase(std::wstring_view(line).substr(i + 1), L"hex"))
            return true;
    return false;
}

// Compares folded names on both sides. A name that matches no root gives nullptr, which Parse
// reports as a bad key path.
std::shared_ptr<RegistryKey> FindRoot(const RegistryFile::Roots& roots, const std::wstring& name) {
    std::wstring folded = RegistryKey::Fold(name);
    for (const auto& r : roots)
        if (RegistryKey::Fold(r->name()) == folded)
            return r;
    return nullptr;
}

// Splits "ROOT\a\b" into its parts; empty parts make it malformed.
bool SplitPath(const std::wstring& path, std::vector<std::wstring>& parts) {
    parts.clear();
    size_t start = 0;
    while (true) {
        size_t slash = path.find(L'\\', start);
        std::wstring part =
            path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        // Stricter than the API's path splitting: a trailing backslash is not forgiven, so
        // "ROOT\a\" is refused. On success there is at least one part.
        if (part.empty())
            return false;
        parts.push_back(part);
        if (slash == std::wstring::npos)
            return true;
        start = slash + 1;
    }
}

// The counterpart of ReadQuoted: C:\a becomes C:\\a. Only backslash and quote are changed, so
// control characters must be ruled out before a text gets here.
std::string Escape(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"')
            out += L'\\';
        out += c;
    }
    return qmr::Utf8FromWide(out);
}

// A REG_SZ is written as text only when it is one terminated string without control characters;
// anything else goes out as hex(1) so that no value can forge lines of the file.
bool WritableAsText(const RegistryValue& v, std::wstring& text) {
    // Guarantees at least one whole unit, which text.back() needs, and that no odd bytes are
    // silently lost.
    if (v.type != REG_SZ || v.data.size() < sizeof(WCHAR) || v.data.size() % sizeof(WCHAR) != 0)
        return false;
    size_t count = v.data.size() / sizeof(WCHAR);
    text.assign(reinterpret_cast<const WCHAR*>(v.data.data()), count);
    // Text without a terminator must go out as hex, because reading a quoted text adds one and the
    // value would come back longer.
    if (text.back() != L'\0')
        return false;
    text.pop_back();
    for (wchar_t c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// Writes the bytes as comma-separated pairs, breaking after a comma once the line has reached the
// threshold. After "a"=hex: (8 characters) 23 bytes bring it to 77, and the backslash follows. A
// continuation line starts with two spaces and holds 25 bytes, 2 + 75 = 77. No comma or break
// follows the last byte.
void WriteHex(std::string& out, size_t lineStart, const std::vector<BYTE>& bytes) {
    char cell[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(cell, sizeof cell, "%02x", bytes[i]);
        out += cell;
        if (i + 1 < bytes.size()) {
            out += ',';
            if (out.size() - lineStart >= kHexLineWidth) {
                out += "\\\r\n  ";
                // Steps back over the two spaces so that they count toward the new line's width.
                lineStart = out.size() - 2;
            }
        }
    }
}

void WriteValue(std::string& out, const RegistryValue& v) {
    // Taken before the name is written, so a long name uses up part of the first line's width.
    size_t lineStart = out.size();
    out += v.name.empty() ? std::string("@") : "\"" + Escape(v.name) + "\"";
    out += '=';
    std::wstring text;
    if (WritableAsText(v, text)) {
        out += "\"" + Escape(text) + "\"";
    } else if (v.type == REG_DWORD && v.data.size() == sizeof(DWORD)) {
        DWORD n;
        std::memcpy(&n, v.data.data(), sizeof n);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(n));
        out += digits;
    } else {
        if (v.type == REG_BINARY) {
            out += "hex:";
        } else {
            char prefix[24];
            // The type is printed in hexadecimal because ParseValueLine reads it that way: type 11
            // becomes hex(b).
            std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
            out += prefix;
        }
        WriteHex(out, lineStart, IsStringType(v.type) ? Utf16FromUnits(v.data) : v.data);
    }
    out += "\r\n";
}

void WriteKey(std::string& out, const RegistryKey& key, bool isRoot) {
    // Returns before the children are visited, so the whole subtree of a volatile key is left out.
    if (key.isVolatile())
        return;
    // An empty key still gets its [key] line, or it would vanish on the next read. A root exists
    // without the file, so it is named only when it has values of its own.
    if (!isRoot || !key.values().empty()) {
        out += "[" + qmr::Utf8FromWide(key.path()) + "]\r\n";
        for (const auto& v : key.values())
            WriteValue(out, v);
        out += "\r\n";
    }
    for (const auto& [folded, child] : key.children())
        WriteKey(out, *child, false);
}

} // namespace

void RegistryFile::Parse(const std::string& bytes, const Roots& roots) {
    std::wstring text = DecodeFile(bytes);
    std::vector<std::wstring> lines;
    size_t start = 0;
    // The <= lets an empty text, or one ending in a line feed, yield a final empty line, which is
    // skipped later.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }

    std::shared_ptr<RegistryKey> current;
    bool skippingKey = false; // values under a rejected key line are dropped with it
    bool sawHeader = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t number = i + 1;
        std::wstring line = Trim(lines[i]);
        if (line.empty() || line[0] == L';')
            continue;
        // Only the first line that is neither blank nor a comment is tested. If it is not a header
        // this is reported, but the line is still handled below as a key or value, so a file
        // without a header loses nothing.
        if (!sawHeader) {
            sawHeader = true;
            if (line == qmr::WideFromUtf8(kHeader) || line == L"REGEDIT4")
                continue;
            Complain(number, "missing file header");
        }
        if (line[0] == L'[') {
            // Cleared before the line is checked, so that values below a bad key line cannot end
            // up in the previous key.
            current.reset();
            skippingKey = true;
            size_t close = line.rfind(L']');
            // The last bracket must end the line, so a key name may itself contain ']'.
            if (close == std::wstring::npos || close != line.size() - 1) {
                Complain(number, "bad key line");
                continue;
            }
            std::wstring path = line.substr(1, close - 1);
            bool remove = !path.empty() && path[0] == L'-';
            if (remove)
                path.erase(0, 1);
            std::vector<std::wstring> parts;
            std::shared_ptr<RegistryKey> root;
            // The order matters: parts[0] exists only once SplitPath has succeeded.
            if (!SplitPath(path, parts) || !(root = FindRoot(roots, parts[0]))) {
                Complain(number, "bad key path");
                continue;
            }
            std::shared_ptr<RegistryKey> key = root;
            if (remove) {
                // Walks with child, not addChild, so a deletion never creates keys on its way.
                // "[-ROOT\a\b]" stops at a and removes b; a missing ancestor ends it quietly, and
                // "[-ROOT]" alone removes nothing.
                for (size_t p = 1; key && p + 1 < parts.size(); ++p)
                    key = key->child(parts[p]);
                if (key && parts.size() > 1)
                    key->removeChild(parts.back());
                // skippingKey stays true here, so values listed under a deletion line are dropped
                // without a message.
                continue;
            }
            // Each level goes through addChild, so parents need no line of their own earlier in
            // the file.
            for (size_t p = 1; p < parts.size(); ++p)
                key = key->addChild(parts[p]);
            current = key;
            skippingKey = false;
            continue;
        }
        // Hex data may run on over lines that end with a backslash.
        while (line.back() == L'\\' && IsHexValueLine(line) && i + 1 < lines.size()) {
            // The backslash goes and the next line is added without its indentation, so "01,\" and
            // "  02" become "01,02". The line cannot become empty, since it still contains the
            // "=hex" that was just found.
            line.pop_back();
            line += Trim(lines[++i]);
        }
        if (!current) {
            // Complains only about values before the first key line; those under a rejected key
            // were covered by its own message.
            if (!skippingKey)
                Complain(number, "value outside a key");
            continue;
        }
        ValueLine v;
        if (const char* why = ParseValueLine(line, v)) {
            Complain(number, why);
            continue;
        }
        // The result of the removal is ignored, so deleting a value that is not there is no error.
        if (v.remove)
            current->removeValue(v.name);
        else
            current->setValue(v.name, v.type, std::move(v.data));
    }
}

// Writes CRLF line ends and no byte order mark, so reading the text back takes the UTF-8 branch of
// DecodeFile.
std::string RegistryFile::Format(const Roots& roots) {
    std::string out = std::string(kHeader) + "\r\n\r\n";
    for (const auto& root : roots)
        WriteKey(out, *root, true);
    return out;
}

} // namespace qmr::registry
