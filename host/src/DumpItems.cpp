// The dump's "files" and "registry" entries, read through the platform as a page would read them.
#include "DumpItems.h"

#include "HostJson.h"

#include <qmr/text.h>
#include <qmr/utf16.h>

#include <cstring>
#include <cwctype>
#include <vector>

namespace qmr::host {

namespace {

// Well-formed UTF-8 without zero bytes.
bool IsUtf8Text(const std::vector<BYTE>& b) {
    // Each turn takes one whole character: its lead byte and the continuation bytes that byte
    // calls for. C3 A9 gives n = 1, A9 passes as a continuation and i moves on by 2. Empty data
    // passes.
    for (size_t i = 0; i < b.size();) {
        BYTE c = b[i];
        // n is the number of continuation bytes, with 9 marking a byte that cannot lead a
        // character. E2 shifted right by 4 is 14, so two follow; a stray 80 fits no pattern and
        // gets 9.
        size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // Zero bytes are refused because plain letters in UTF-16LE, such as 41 00, would otherwise
        // pass as UTF-8 and miss the UTF-16 guess in DecodeText.
        if (c == 0 || n == 9)
            return false;
        for (size_t k = 1; k <= n; ++k)
            if (i + k >= b.size() || (b[i + k] >> 6) != 2)
                return false;
        i += n + 1;
    }
    return true;
}

// No control characters but tabs and line ends, no undecodable ones.
bool IsPrintable(const std::wstring& text) {
    for (wchar_t c : text)
        if ((c < 0x20 && c != L'\t' && c != L'\r' && c != L'\n') || c == 0xFFFD)
            return false;
    return true;
}

// Decoded text and its encoding; false for data that is not text.
bool DecodeText(const std::vector<BYTE>& bytes, std::wstring& text, const char*& encoding) {
    // A byte-order mark settles the matter by itself, so this branch skips the printable test that
    // the unmarked guess below must pass.
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        text = qmr::DecodeUtf16Le(bytes.data(), bytes.size());
        encoding = "utf-16le";
        return true;
    }
    // UTF-8 is tried before the unmarked UTF-16 guess, since nearly any even run of bytes decodes
    // as something: 41 42 is "AB" here but one printable character as UTF-16. Empty data ends here
    // too, as empty "utf-8" text.
    if (IsUtf8Text(bytes)) {
        size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
        text = qmr::WideFromUtf8(
            std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip));
        encoding = "utf-8";
        return true;
    }
    // Text and encoding are filled in even when the printable test then fails, so a caller may use
    // them only after true.
    if (bytes.size() % 2 == 0) {
        text = qmr::DecodeUtf16Le(bytes.data(), bytes.size());
        encoding = "utf-16le";
        return IsPrintable(text);
    }
    return false;
}

// Types without a case come out as their decimal number, so the dump still tells them apart.
std::string TypeName(DWORD type) {
    switch (type) {
    case REG_SZ:
        return "REG_SZ";
    case REG_EXPAND_SZ:
        return "REG_EXPAND_SZ";
    case REG_BINARY:
        return "REG_BINARY";
    case REG_DWORD:
        return "REG_DWORD";
    case REG_MULTI_SZ:
        return "REG_MULTI_SZ";
    case REG_QWORD:
        return "REG_QWORD";
    default:
        return std::to_string(type);
    }
}

// Wide text held in registry data, up to its first terminator.
std::wstring DataText(const std::vector<BYTE>& data, size_t from = 0) {
    // Stops at the first zero or at the end of the data, so a value stored without a terminator
    // still reads; an odd last byte is ignored. The memcpy avoids reading a WCHAR through a byte
    // pointer.
    std::wstring text;
    for (size_t i = from; i + sizeof(WCHAR) <= data.size(); i += sizeof(WCHAR)) {
        WCHAR c;
        std::memcpy(&c, data.data() + i, sizeof c);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

std::string DataJson(DWORD type, const std::vector<BYTE>& data) {
    if (type == REG_SZ || type == REG_EXPAND_SZ)
        return JsonText(DataText(data));
    // The size is checked along with the type because registry data may have any length under any
    // type. A REG_DWORD of 3 bytes falls through to the hex form at the end.
    if (type == REG_DWORD && data.size() == 4) {
        DWORD v;
        std::memcpy(&v, data.data(), 4);
        return std::to_string(v);
    }
    if (type == REG_QWORD && data.size() == 8) {
        unsigned long long v;
        std::memcpy(&v, data.data(), 8);
        return std::to_string(v);
    }
    if (type == REG_MULTI_SZ) {
        std::string out = "[";
        // Walks the strings until an empty one. For "A", "BC" and the closing zero, 12 bytes, at
        // goes 0, 4, 10; at 10 the text is empty and the result is ["A","BC"].
        for (size_t at = 0; at + sizeof(WCHAR) <= data.size();) {
            std::wstring item = DataText(data, at);
            if (item.empty())
                break;
            // A length over 1 means an item already follows the opening bracket, so a comma is
            // due.
            out += (out.size() > 1 ? "," : "") + JsonText(item);
            at += (item.size() + 1) * sizeof(WCHAR);
        }
        return out + "]";
    }
    return "\"" + HexText(data.data(), data.size()) + "\"";
}

} // namespace

// Builds the object from left to right, and each early return closes it, so the result is whole
// JSON at whatever point the reading stops.
std::string FileJson(const std::wstring& unitPath) {
    std::string out = "{\"path\":" + JsonText(unitPath);
    DWORD attributes = GetFileAttributesW(unitPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return out + ",\"exists\":false}";
    out += ",\"exists\":true";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return out + ",\"folder\":true}";
    // Sharing for writing lets the dump read a file that a page still holds open for writing.
    HANDLE file = CreateFileW(unitPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return out + ",\"readable\":false}";
    DWORD size = GetFileSize(file, nullptr);
    out += ",\"size\":" + std::to_string(size);
    // The limit is inclusive: 65536 bytes are still decoded, one more gives the size alone.
    if (size <= kDumpTextLimit) {
        std::vector<BYTE> bytes(size);
        DWORD read = 0;
        // An empty file needs no read and goes straight to decoding. A failed or short read leaves
        // out encoding and text rather than showing part of the file.
        if (size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size)) {
            std::wstring text;
            const char* encoding = "";
            if (DecodeText(bytes, text, encoding))
                out += ",\"encoding\":\"" + std::string(encoding) + "\",\"text\":" + JsonText(text);
        }
    }
    CloseHandle(file);
    return out + "}";
}

// root and subKey are written only on success. "hklm\Software\X" is cut at 4: the root is matched
// as "HKLM", and subKey gets "Software\X" with its case kept.
bool SplitRegistryKey(const std::wstring& key, HKEY& root, std::wstring& subKey) {
    static const struct {
        const wchar_t* longName;
        const wchar_t* shortName;
        HKEY root;
    } roots[] = {{L"HKEY_LOCAL_MACHINE", L"HKLM", HKEY_LOCAL_MACHINE},
                 {L"HKEY_CURRENT_USER", L"HKCU", HKEY_CURRENT_USER},
                 {L"HKEY_CLASSES_ROOT", L"HKCR", HKEY_CLASSES_ROOT},
                 {L"HKEY_USERS", L"HKU", HKEY_USERS}};
    size_t cut = key.find(L'\\');
    std::wstring first = key.substr(0, cut);
    for (wchar_t& c : first)
        c = static_cast<wchar_t>(std::towupper(c));
    for (const auto& r : roots) {
        if (first == r.longName || first == r.shortName) {
            root = r.root;
            subKey = cut == std::wstring::npos ? L"" : key.substr(cut + 1);
            return true;
        }
    }
    return false;
}

std::string RegistryKeyJson(const std::wstring& keyName) {
    std::string out = "{\"key\":" + JsonText(keyName);
    HKEY root = nullptr;
    std::wstring subKey;
    HKEY key = nullptr;
    // The split must come first, as it fills in root and subKey for the open. An empty subKey
    // opens the root itself. An unknown root and a key that will not open both read as not
    // existing.
    if (!SplitRegistryKey(keyName, root, subKey) ||
        RegOpenKeyExW(root, subKey.c_str(), 0, 0, &key) != ERROR_SUCCESS)
        return out + ",\"exists\":false}";
    out += ",\"exists\":true,\"values\":[";
    for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        DWORD nameSize = 256, type = 0, dataSize = 0;
        // The first call, without a buffer, fetches the data size; the second reads the data into
        // a vector of that size.
        if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(dataSize);
        // The first call replaced the capacity with the name's length, so it is set back before
        // the second call.
        nameSize = 256;
        if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize) != ERROR_SUCCESS)
            break;
        data.resize(dataSize);
        out += std::string(i ? "," : "") + "{\"name\":" + JsonText(std::wstring(name, nameSize)) +
               ",\"type\":\"" + TypeName(type) + "\",\"data\":" + DataJson(type, data) + "}";
    }
    out += "],\"subkeys\":[";
    for (DWORD i = 0;; ++i) {
        WCHAR name[256];
        // On entry this is the buffer's capacity with the terminator, on return the name's length
        // without it, which is why the string is built from nameSize.
        DWORD nameSize = 256;
        if (RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        out += (i ? "," : "") + JsonText(std::wstring(name, nameSize));
    }
    RegCloseKey(key);
    return out + "]}";
}

} // namespace qmr::host
