// Throws generated files and lists at CStringListFile and checks what must always hold.
// Usage: string_list_file_fuzz [iterations [seed]]; deterministic for a seed.
#include "CStringListFile.h"

#include "qmr/testing/FuzzCheck.h"
#include "qmr/testing/TempDevice.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Both name one file: kHostPath is what TempDevice writes and reads, kPath what CStringListFile
// opens. Change them together.
const WCHAR kPath[] = L"\\QMRFlash\\List.cfg";
const char kHostPath[] = "QMRFlash/List.cfg";

#define CHECK(cond) QMR_FUZZ_CHECK("string_list_file_fuzz", cond)

// Wide text from code units, written apart from the class: pairs join, a lone surrogate is U+FFFD.
std::wstring Decode(const std::u16string& units) {
    std::wstring out;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one element, so WCHAR must
            // be wider than 16 bits here.
            out.push_back(static_cast<WCHAR>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            // Steps over the low half, which would otherwise come out again as U+FFFD.
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

// The items a file's bytes hold: texts between separator pairs, the text ending at the first NUL.
std::vector<std::wstring> Model(const std::string& bytes) {
    std::u16string units;
    // An odd last byte is no unit and is dropped; an empty file runs no step.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (u == 0)
            break;
        units.push_back(u);
    }
    std::vector<std::wstring> items;
    const std::u16string sep = u"$|$";
    size_t p = 0;
    for (;;) {
        // Separators are used up in pairs, so text between two pairs is no item: "$|$a$|$b$|$c$|$"
        // gives "a" and "c".
        const size_t open = units.find(sep, p);
        if (open == std::u16string::npos)
            break;
        // Searching from open + 3 keeps the two separators from sharing a "$": "$|$|$" holds one
        // separator and no item.
        const size_t close = units.find(sep, open + 3);
        if (close == std::u16string::npos)
            break;
        // Decoded only after the split, because open and close count UTF-16 units, not characters.
        items.push_back(Decode(units.substr(open + 3, close - open - 3)));
        p = close + 3;
    }
    return items;
}

using qmr::testing::TempDevice;

// Units drawn mostly from the characters the format cares about.
char16_t Unit(std::mt19937& rng) {
    static const char16_t kUnits[] = {u'$', u'|',   u'$',   u'|',   u'\r',  u'\n',  u'a',
                                      u'1', 0xFEFF, 0xD83D, 0xDE00, 0xDC00, 0x00E9, 0};
    const unsigned pick = rng() % 16;
    // Picks 0 to 13 take a table entry; 14 and 15 fall through to an arbitrary unit, surrogates
    // and NUL included.
    if (pick < sizeof(kUnits) / sizeof(kUnits[0]))
        return kUnits[pick];
    return static_cast<char16_t>(rng());
}

std::string RandomFile(std::mt19937& rng) {
    std::string bytes;
    const unsigned units = rng() % 64;
    for (unsigned i = 0; i < units; ++i) {
        if (rng() % 8 == 0) { // a whole separator
            // The length 6 is needed: the literal holds NULs, and without it the string would end
            // after the first "$".
            for (char c : std::string("$\0|\0$\0", 6))
                bytes.push_back(c);
            continue;
        }
        const char16_t u = Unit(rng);
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    // About one file in four gets a stray byte, so the reader also meets odd sizes.
    if (rng() % 4 == 0)
        bytes.push_back(static_cast<char>(rng()));
    return bytes;
}

CQMRString RandomItem(std::mt19937& rng) {
    // No NUL in this table, since c_str() below would cut the item there. "$" and "|" make items
    // that hold a separator or end in part of one.
    static const WCHAR kChars[] = {L'$', L'|',   L'$',   L'\r',   L'\n', L'a',
                                   L'7', 0x00E9, 0x4E2D, 0x1F600, 0xFEFF};
    std::wstring text;
    const unsigned length = rng() % 8;
    for (unsigned i = 0; i < length; ++i)
        text.push_back(kChars[rng() % (sizeof(kChars) / sizeof(kChars[0]))]);
    return CQMRString(text.c_str());
}

void CheckRead(TempDevice& device, const std::string& bytes, std::mt19937& rng) {
    qmr::testing::FuzzCaseBytes() = bytes;
    device.writeFile(kHostPath, bytes);
    std::vector<CQMRString> list;
    // Up to two entries already in the list show that Read appends and leaves them alone.
    const unsigned before = rng() % 3;
    for (unsigned i = 0; i < before; ++i)
        list.push_back(CQMRString(L"keep"));
    const std::vector<std::wstring> expected = Model(bytes);
    const int result = CStringListFile(kPath).Read(list);

    CHECK(list.size() == before + expected.size());
    for (unsigned i = 0; i < before; ++i)
        CHECK(list[i] == L"keep");
    for (size_t i = 0; i < expected.size(); ++i)
        CHECK(std::wstring(list[before + i], list[before + i].GetLength()) == expected[i]);
    // 0 for a file without text; otherwise the list's size.
    bool hasText = bytes.size() >= 2 && (bytes[0] != 0 || bytes[1] != 0);
    // The result counts the kept entries too: two kept and two read give 4. Text without any item
    // still gives the kept count.
    CHECK(result == (hasText ? static_cast<int>(list.size()) : 0));
}

void CheckRoundTrip(TempDevice& device, std::mt19937& rng) {
    const std::string old = "\x24\x00\x7C\x00\x24\x00";
    qmr::testing::FuzzCaseBytes() = old;
    device.writeFile(kHostPath, old);
    std::vector<CQMRString> items;
    // At least one item; an empty list is not tried here.
    const unsigned count = 1 + rng() % 6;
    for (unsigned i = 0; i < count; ++i)
        items.push_back(RandomItem(rng));
    const int result = CStringListFile(kPath).Write(items);
    const std::string stored = device.readFile(kHostPath).value_or("");
    qmr::testing::FuzzCaseBytes() = stored;
    if (result == 0) {
        // Refused: the old file is untouched, and some item would not have read back whole.
        CHECK(stored == old);
        bool lossy = false;
        for (const CQMRString& item : items) {
            const std::wstring text(item, item.GetLength());
            // An item survives if the first separator in item + "$|$" starts at the item's end.
            // "a$" does (found at 2, size 2); "$|" does not, as "$|$|$" matches at 0.
            lossy = lossy || (text + L"$|$").find(L"$|$") != text.size();
        }
        CHECK(lossy);
        return;
    }
    CHECK(result == 1);
    std::vector<CQMRString> back;
    // back starts empty, so the result must equal the number written; this also covers the
    // indexing below.
    CHECK(CStringListFile(kPath).Read(back) == static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        CHECK(back[i] == items[i]);
}

} // namespace

int main(int argc, char** argv) {
    // Text that is no number gives 0 iterations, and the run still ends with "ok".
    const unsigned long iterations = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    TempDevice device;
    for (unsigned long i = 0; i < iterations; ++i) {
        // Both checks draw from the one generator, so a case depends on all draws before it:
        // repeat it with the same seed and at least as many iterations.
        CheckRead(device, RandomFile(rng), rng);
        CheckRoundTrip(device, rng);
    }
    std::printf("string_list_file_fuzz: %lu iterations, seed %lu: ok\n", iterations, seed);
    return 0;
}
