// Throws generated UTF-16 files at the INI readers and the writer and checks what must always hold.
// Usage: ini_section_fuzz [iterations [seed]]; deterministic for a seed. Built with QMR_LIBFUZZER it is a
// libFuzzer target instead, taking each input as the file's bytes.
#include "IniSectionFile.h"
#include "IniText.h"

#include "qmr/debuglog.h"
#include "qmr/testing/FuzzCheck.h"
#include "qmr/testing/TempDevice.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const WCHAR kPath[] = L"\\QMRFlash\\Fuzz.ini";
const char kHostPath[] = "QMRFlash/Fuzz.ini";
const WCHAR kUnset[] = L"\x01unset";

#define CHECK(cond) QMR_FUZZ_CHECK("ini_section_fuzz", cond)

using qmr::testing::TempDevice;

std::vector<CString> Keys(int (*reader)(CStringArray&, const CString&, const CString&), const WCHAR* section,
                          int* result = NULL) {
    CStringArray keys;
    const int read = reader(keys, section, kPath);
    if (result != NULL)
        *result = read;
    std::vector<CString> out;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        out.push_back(keys.GetAt(i));
    return out;
}

bool Plain(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text.GetAt(i);
        if (c < 0x20 || c == 0xFFFD)
            return false;
    }
    return true;
}

std::u16string Units(const std::string& bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (u == 0)
            break;
        units.push_back(u);
    }
    return units;
}

std::u16string Units(const WCHAR* text) {
    std::u16string units;
    for (; *text != 0; ++text) {
        const uint32_t c = static_cast<uint32_t>(*text);
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

// The older reader: the header and the key are the first matches anywhere, not at line starts.
bool OlderRead(const std::u16string& text, const std::u16string& section, const std::u16string& key,
               std::u16string& value) {
    const size_t h = text.find(u"[" + section + u"]\r\n");
    if (h == std::u16string::npos)
        return false;
    const size_t k = text.find(key + u"=", h + section.size() + 4);
    if (k == std::u16string::npos)
        return false;
    const size_t r = text.find(u"\r\n", k + 1);
    if (r == std::u16string::npos)
        return false;
    value = text.substr(k + key.size() + 1, r - (k + key.size() + 1));
    return true;
}

CString Wide(const std::u16string& units) {
    return CString(ini::WideFromUnits(units.data(), units.size()).c_str());
}

// The readers, which index the whole file in one pass, answer as the writer's section and key search does.
void CheckReadersFindWhatTheWriterFinds(const std::string& bytes) {
    const ini::Units text = ini::UnitsFromBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    for (const WCHAR* section : {L"S", L"T", L"-S-", L""}) {
        const ini::Units name = Units(section);
        ini::Section place;
        const bool found = *section != 0 && ini::FindSection(text, name, place);
        std::vector<CString> keys;
        if (found)
            for (const ini::Units& key : ini::SectionKeys(text, place))
                keys.push_back(Wide(key));
        int closed = 0, open = 0;
        const std::vector<CString> bounded = Keys(ReadIniSectionKeys, section, &closed);
        const std::vector<CString> all = Keys(GetIniSectionKeys, section, &open);
        CHECK((open != 0) == found);
        CHECK((closed != 0) == (found && place.hasEndLine));
        CHECK(all == (found ? keys : std::vector<CString>{}));
        CHECK(bounded == (closed ? keys : std::vector<CString>{}));
        std::vector<CString> asked = keys;
        for (const WCHAR* key : {L"K", L"NAME", L"USERNAME", L"a", L"v"})
            asked.push_back(key);
        for (const CString& key : asked) {
            ini::Units value;
            const ini::Units keyUnits = Units(key);
            const bool has =
                *section != 0 && ini::IsValidKey(keyUnits) && ini::GetValue(text, name, keyUnits, value);
            CHECK(ReadIniString(section, key, kUnset, kPath) == (has ? Wide(value) : CString(kUnset)));
        }
    }
}

// Everything the readers and the writer promise for one file.
void CheckFile(TempDevice& device, const std::string& bytes, const WCHAR* writeKey, const WCHAR* writeValue) {
    qmr::testing::FuzzCaseBytes() = bytes;
    device.writeFile(kHostPath, bytes);
    CheckReadersFindWhatTheWriterFinds(bytes);
    const WCHAR* sections[] = {L"S", L"T"};

    for (const WCHAR* section : sections) {
        int closed = 0;
        const std::vector<CString> bounded = Keys(ReadIniSectionKeys, section, &closed);
        const std::vector<CString> open = Keys(GetIniSectionKeys, section);
        // A closed section reads the same either way; an open one only through GetIniSectionKeys.
        if (closed)
            CHECK(open == bounded);
        else
            CHECK(bounded.empty());
        for (const std::vector<CString>* list : {&bounded, &open}) {
            for (const CString& key : *list) {
                // Lines end at CRLF; a lone CR or LF is an ordinary character of the line.
                CHECK(key.Find(L"\r\n") < 0 && key.Find(L'=') < 0);
                // A key of a closed section has a line end, so its value can be read back.
                if (list == &bounded && !key.IsEmpty() && Plain(key))
                    CHECK(ReadIniString(section, key, kUnset, kPath) != kUnset);
            }
        }
        const CString value = ReadIniString(section, L"K", kUnset, kPath);
        CHECK(value.Find(L"\r\n") < 0);
    }
    CHECK(device.readFile(kHostPath) == bytes); // readers never change the file

    int otherClosed = 0;
    const std::vector<CString> otherBefore = Keys(ReadIniSectionKeys, L"T", &otherClosed);
    const CString otherValue = ReadIniString(L"T", L"K", kUnset, kPath);
    qmr::debuglog::Clear();
    const int written = WriteIniString(L"S", writeKey, writeValue, kPath);
    if (written == 1) {
        CHECK(ReadIniString(L"S", writeKey, kUnset, kPath) == writeValue);
        // What we write reads the same for the older reader, unless the text already held a "[S]" line
        // end where that reader takes a header, or the key's tail before its own section.
        const std::u16string after = Units(device.readFile(kHostPath).value_or(""));
        std::u16string older;
        const std::u16string name = u"S", key = Units(writeKey);
        const size_t firstHeader = after.find(u"[S]\r\n");
        const bool headerAtLineStart =
            firstHeader != std::u16string::npos &&
            (firstHeader == 0 || (firstHeader == 1 && after[0] == 0xFEFF) ||
             (firstHeader >= 2 && after.compare(firstHeader - 2, 2, u"\r\n") == 0));
        if (headerAtLineStart)
            CHECK(OlderRead(after, name, key, older) && older == Units(writeValue));
        if (otherClosed)
            CHECK(Keys(ReadIniSectionKeys, L"T") == otherBefore);
        // A value of another section stays; one that had no line end may have gained it.
        if (otherValue != kUnset)
            CHECK(ReadIniString(L"T", L"K", kUnset, kPath) == otherValue);
    } else {
        CHECK(written == 0);
        CHECK(device.readFile(kHostPath) == bytes);
    }
}

std::string Bytes(const std::u16string& units, bool oddByte) {
    std::string bytes;
    for (char16_t c : units) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    if (oddByte)
        bytes.push_back('\x5B');
    return bytes;
}

std::u16string Generate(std::mt19937& random) {
    static const char16_t* const kPieces[] = {
        u"[S]", u"[T]", u"[-S-]", u"[-T-]", u"\r\n",         u"\r\n",   u"\r\n", u"\r",
        u"\n",  u"=",   u"K",     u"NAME",  u"USERNAME",     u"a",      u" ",    u"\xFEFF",
        u"[",   u"]",   u"-",     u"v",     u"\xD83D\xDE97", u"\xDC00", u";",
    };
    const size_t pieceCount = sizeof kPieces / sizeof kPieces[0];
    std::u16string text;
    const int count = std::uniform_int_distribution<int>(0, 40)(random);
    for (int i = 0; i < count; ++i) {
        const unsigned pick = std::uniform_int_distribution<unsigned>(0, pieceCount + 1)(random);
        if (pick < pieceCount)
            text += kPieces[pick];
        else if (pick == pieceCount)
            text += std::uniform_int_distribution<int>(0, 1)(random) == 0
                        ? u"[S]\r\nK=1\r\n[-S-]\r\n"
                        : u"[S]\r\nUSERNAME=x\r\nNAME=y\r\n";
        else
            text.push_back(static_cast<char16_t>(std::uniform_int_distribution<unsigned>(0, 0xFFFF)(random)));
    }
    return text;
}

} // namespace

#ifdef QMR_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDevice* device = new TempDevice();
    qmr::debuglog::EchoOff();
    CheckFile(*device, std::string(reinterpret_cast<const char*>(data), size), L"K", L"v");
    return 0;
}
#else
int main(int argc, char** argv) {
    const long iterations = argc > 1 ? std::strtol(argv[1], NULL, 10) : 1500;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], NULL, 10) : 20261227UL;
    qmr::debuglog::EchoOff();
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    TempDevice device;
    const WCHAR* keys[] = {L"K", L"NAME", L"a", L"USERNAME", L"K=1", L""};
    const WCHAR* values[] = {L"v", L"", L"[S]", L"x\r\ny=1", L"\U0001F697"};
    for (long i = 0; i < iterations; ++i) {
        const std::u16string text = Generate(random);
        const bool oddByte = std::uniform_int_distribution<int>(0, 7)(random) == 0;
        const WCHAR* key = keys[std::uniform_int_distribution<size_t>(0, 5)(random)];
        const WCHAR* value = values[std::uniform_int_distribution<size_t>(0, 4)(random)];
        CheckFile(device, Bytes(text, oddByte), key, value);
    }
    std::printf("ini_section_fuzz: %ld files checked (seed %lu)\n", iterations, seed);
    return 0;
}
#endif
