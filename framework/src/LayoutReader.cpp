// Layout XML (pugixml) into stCtrlData records; every attribute is checked before a record is kept.
#include "qmr/frame/LayoutReader.h"

#include "qmr/frame/UnitFiles.h"
#include "qmr/text.h"

#include <QMRCtrlTypes.h>

#include <pugixml.hpp>

#include <cerrno>
#include <list>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <cstring>

namespace qmr::frame {

namespace {
// Turns layout XML into control records, all or nothing. ReadLayoutFile loads the bytes,
// ParseLayout walks the Ctrl elements, and ReadRecord fills one record through small helpers for
// numbers, lists, rectangles and names. The helpers share one Fault, which keeps the first error
// while they go on returning harmless placeholder values, so the caller must check it before
// keeping a record. CopyCtrlData makes an independent copy of a record.
struct TypeName {
    const char* name;
    const GUID* type;
};
// Used in both directions, name to type and type to name, so a new control type needs its entry
// here to be readable and to be named in dumps.
const TypeName kTypes[] = {
    {"button", &CTRLTYPE_BUTTON},   {"label", &CTRLTYPE_LABEL},         {"picture", &CTRLTYPE_PICTURE},
    {"slider", &CTRLTYPE_SLIDER},   {"checkbox", &CTRLTYPE_CHECKBOX},   {"spinlist", &CTRLTYPE_SPINLIST},
    {"list", &CTRLTYPE_LIST},       {"pointgrid", &CTRLTYPE_POINTGRID}, {"markbutton", &CTRLTYPE_MARKBUTTON},
    {"textbox", &CTRLTYPE_TEXTBOX},
};

// The first fault met while reading a file; later reads stop at it.
struct Fault {
    // Empty means no fault, so a message passed to Set must not be empty.
    std::string what;
    // Returns false in every case, so a bool function can record a fault and leave in one
    // statement.
    bool Set(const std::string& text) {
        if (what.empty())
            what = text;
        return false;
    }
    explicit operator bool() const { return !what.empty(); }
};

// A whole decimal or 0x-hex number in [lo, hi].
long long Number(Fault& f, const char* text, long long lo, long long hi, const char* what) {
    if (!text || !*text) {
        f.Set(std::string("missing ") + what);
        // Only a placeholder within the range; the recorded fault is what rejects the record.
        return lo;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    char* end = nullptr;
    // Decimal, or hexadecimal after 0x; a leading zero is not octal.
    const char* digits = text[0] == '-' ? text + 1 : text;
    // "010" is read as 10, "0x1F" as 31 and "-0x10" as -16.
    int base = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
    long long v = std::strtoll(text, &end, base);
    // The test on end refuses leftovers: "12px" stops at the p and is a fault, not 12.
    if (errno || end == text || *end != '\0' || v < lo || v > hi) {
        f.Set(std::string("bad ") + what + " \"" + text + "\"");
        return lo;
    }
    return v;
}

// Splits a comma-separated list and checks each value with Number. Null or empty text gives an
// empty list without a fault, which is how optional attributes are left out. The result never
// holds more than the given maximum, so callers can size arrays and byte counts by it.
std::vector<long long> Numbers(Fault& f, const char* text, long long lo, long long hi, size_t most,
                               const char* what) {
    std::vector<long long> out;
    std::string s = text ? text : "";
    size_t start = 0;
    while (start < s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos)
            comma = s.size();
        std::string part = s.substr(start, comma - start);
        size_t b = part.find_first_not_of(" \t"), e = part.find_last_not_of(" \t");
        // An empty part reaches Number as an empty string and is reported as missing, so "1,,2" is
        // refused while "1, 2" is fine.
        part = b == std::string::npos ? "" : part.substr(b, e - b + 1);
        out.push_back(Number(f, part.c_str(), lo, hi, what));
        if (out.size() > most) {
            f.Set(std::string("too many values in ") + what);
            return {};
        }
        start = comma + 1;
        // In "1,2," the start now equals the size and the loop would end without noticing the last
        // comma, so it is caught here.
        if (comma + 1 == s.size()) {
            f.Set(std::string("trailing comma in ") + what);
            return {};
        }
    }
    return out;
}

// Needs exactly four values, each within the signed 16-bit range; anything else gives an empty
// rectangle and a fault.
RECT Rect(Fault& f, const char* text, const char* what) {
    auto v = Numbers(f, text, -32768, 32767, 4, what);
    if (v.size() != 4) {
        f.Set(std::string(what) + " needs left,top,right,bottom");
        return RECT{};
    }
    return RECT{static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[2]),
                static_cast<LONG>(v[3])};
}

// Allocates with new[] and copies the terminator too; the caller owns the result.
WCHAR* NewText(const std::wstring& s) {
    auto* out = new WCHAR[s.size() + 1];
    wmemcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// A file name attribute: a plain name, no folders (files are looked up beside the host program).
WCHAR* FileName(Fault& f, const char* text, const char* what) {
    // An absent or empty attribute is not a fault; the field simply stays null.
    if (!text || !*text)
        return nullptr;
    std::wstring name = WideFromUtf8(text);
    if (name.size() >= MAX_PATH || name.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos || name == L"." ||
        name == L"..") {
        f.Set(std::string("bad ") + what + " \"" + text + "\"");
        return nullptr;
    }
    return NewText(name);
}

// Fills the record in place and returns false on any fault. Some faults return at once, while a
// bad number or file name lets reading go on and is caught by the final test, so a record may be
// partly filled on failure.
bool ReadRecord(Fault& f, const pugi::xml_node& node, stCtrlData& r) {
    // Both -1 and 0xFFFFFFFF are accepted and end up as the same unsigned id.
    r.nCtrlID = static_cast<UINT>(Number(f, node.attribute("id").value(), -1, 0xFFFFFFFFLL, "id"));
    if (!CtrlTypeFromName(node.attribute("type").value(), r.guidType))
        return f.Set(std::string("unknown control type \"") + node.attribute("type").value() + "\"");
    r.pszLangFile = FileName(f, node.attribute("lang").value(), "lang");
    r.pszSkinFile = FileName(f, node.attribute("skin").value(), "skin");
    // The limit keeps the loop index below CTRLDATA_MAX_IMAGES, since Numbers returns an empty
    // list when there are more.
    auto images = Numbers(f, node.attribute("images").value(), 0, 10000, CTRLDATA_MAX_IMAGES, "images");
    for (size_t i = 0; i < images.size(); ++i)
        r.pszImageParams[i] = NewText(std::to_wstring(images[i]));
    r.byImageCount = static_cast<BYTE>(images.size());
    if (!node.attribute("rect"))
        return f.Set("missing rect");
    r.rcCtrl = Rect(f, node.attribute("rect").value(), "rect");
    if (node.attribute("textrect"))
        r.rcText = Rect(f, node.attribute("textrect").value(), "textrect");
    // The count is stored in a BYTE, so 255 is the most it can hold; 256 would wrap to 0.
    auto ints = Numbers(f, node.attribute("ints").value(), INT32_MIN, INT32_MAX, 255, "ints");
    if (!ints.empty()) {
        r.pIntList = new int[ints.size()];
        for (size_t i = 0; i < ints.size(); ++i)
            r.pIntList[i] = static_cast<int>(ints[i]);
        r.byIntCount = static_cast<BYTE>(ints.size());
    }
    auto texts = Numbers(f, node.attribute("texts").value(), 0, 999999, 255, "texts");
    if (!texts.empty()) {
        r.pTextIds = new int[texts.size()];
        for (size_t i = 0; i < texts.size(); ++i)
            r.pTextIds[i] = static_cast<int>(texts[i]);
        r.byTextCount = static_cast<BYTE>(texts.size());
    }
    if (node.attribute("format"))
        r.uTextFormat =
            static_cast<UINT>(Number(f, node.attribute("format").value(), 0, 0xFFFFFFFFLL, "format"));
    if (pugi::xml_node font = node.child("Font")) {
        std::wstring face = WideFromUtf8(font.attribute("face").value());
        // The face array has LF_FACESIZE elements, 32, and one is needed for the terminator.
        if (face.size() >= LF_FACESIZE)
            return f.Set("font face longer than 31 characters");
        wmemcpy(r.lfFont.lfFaceName, face.c_str(), face.size() + 1);
        // A missing attribute gives 0, while one that is present but wrong is a fault.
        auto opt = [&](const char* name, long long lo, long long hi) {
            return font.attribute(name) ? Number(f, font.attribute(name).value(), lo, hi, name) : 0;
        };
        r.lfFont.lfHeight = static_cast<LONG>(opt("height", -1000, 1000));
        r.lfFont.lfWidth = static_cast<LONG>(opt("width", 0, 1000));
        r.lfFont.lfWeight = static_cast<LONG>(opt("weight", 0, 1000));
        r.lfFont.lfItalic = static_cast<BYTE>(opt("italic", 0, 1));
        r.lfFont.lfUnderline = static_cast<BYTE>(opt("underline", 0, 1));
        r.lfFont.lfCharSet = static_cast<BYTE>(opt("charset", 0, 255));
        r.lfFont.lfQuality = static_cast<BYTE>(opt("quality", 0, 255));
    }
    // Gathered in a vector first, as the number of commands is known only after the walk. Document
    // order is kept.
    std::vector<stCtrlCmdItem> cmds;
    for (pugi::xml_node child : node.children()) {
        std::string name = child.name();
        stCtrlCmdItem item{};
        if (name == "Cmd") {
            item.nCmd = static_cast<UINT>(Number(f, child.attribute("id").value(), 0, 0xFFFF, "command id"));
            item.wParam = static_cast<int32_t>(
                Number(f, child.attribute("w").as_string("0"), INT32_MIN, INT32_MAX, "w"));
            item.lParam = static_cast<int32_t>(
                Number(f, child.attribute("l").as_string("0"), INT32_MIN, INT32_MAX, "l"));
        } else if (name == "Key") {
            // A Key element is shorthand for a bind command: code 13 with common 1 becomes
            // CTRLDATA_CMD_BINDKEY with wParam 13 and lParam 1.
            item.nCmd = CTRLDATA_CMD_BINDKEY;
            item.wParam =
                static_cast<int32_t>(Number(f, child.attribute("code").value(), 0, INT32_MAX, "key code"));
            item.lParam =
                static_cast<int32_t>(Number(f, child.attribute("common").as_string("0"), 0, 1, "common"));
        } else if (name == "Font") {
            // Already read above; skipping it here keeps it from being refused as unknown or
            // stored as a command.
            continue;
        } else if (child.type() == pugi::node_element) {
            return f.Set("unknown element <" + name + ">");
        } else {
            continue;
        }
        cmds.push_back(item);
        if (cmds.size() > 255)
            return f.Set("more than 255 commands");
    }
    if (!cmds.empty()) {
        r.pCmds = new stCtrlCmdItem[cmds.size()];
        std::memcpy(r.pCmds, cmds.data(), cmds.size() * sizeof(stCtrlCmdItem));
        r.byCmdCount = static_cast<BYTE>(cmds.size());
    }
    // Catches the faults that the number, list and name helpers recorded without stopping.
    return !f;
}

void LogFault(const std::wstring& name, const std::string& what) {
    OutputDebugStringW((L"[frame] layout " + name + L" refused: " + WideFromUtf8(what) + L"\r\n").c_str());
}
} // namespace

// Accepts a table name in any letter case, or the written GUID of a type in the table. On failure
// the type is left untouched.
bool CtrlTypeFromName(const std::string& name, GUID& type) {
    for (const auto& t : kTypes) {
        if (strcasecmp(name.c_str(), t.name) == 0) {
            type = *t.type;
            return true;
        }
    }
    // A GUID written out: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
    unsigned a, b, c, d[8];
    char tail;
    // 32 hex digits, four hyphens and two braces make 38 characters. Exactly 11 conversions must
    // succeed: a twelfth would mean a character was left after the closing brace.
    if (name.size() == 38 &&
        std::sscanf(name.c_str(), "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%c", &a, &b, &c, &d[0], &d[1],
                    &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &tail) == 11) {
        GUID g{a, static_cast<uint16_t>(b), static_cast<uint16_t>(c), {}};
        for (int i = 0; i < 8; ++i)
            g.Data4[i] = static_cast<uint8_t>(d[i]);
        // A well-formed GUID is not enough; it must belong to a type in the table.
        for (const auto& t : kTypes) {
            if (IsEqualGUID(g, *t.type)) {
                type = g;
                return true;
            }
        }
    }
    return false;
}

// Returns a string literal, so the pointer stays valid and must not be freed.
const char* CtrlTypeName(const GUID& type) {
    for (const auto& t : kTypes)
        if (IsEqualGUID(type, *t.type))
            return t.name;
    return "unknown";
}

// Leaves the caller's records empty on failure. A Layout element without controls succeeds with no
// records.
bool ParseLayout(const char* data, size_t size, const std::wstring& nameForLog, CtrlRecords& records) {
    records.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        LogFault(nameForLog, std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset));
        return false;
    }
    pugi::xml_node root = doc.child("Layout");
    if (!root) {
        LogFault(nameForLog, "no <Layout> element");
        return false;
    }
    // Collected apart from the output, so one bad control cannot leave half a layout behind.
    CtrlRecords read;
    Fault f;
    for (pugi::xml_node node : root.children()) {
        // Text between the elements is skipped, not refused.
        if (node.type() != pugi::node_element)
            continue;
        if (std::strcmp(node.name(), "Ctrl") != 0) {
            LogFault(nameForLog, std::string("unknown element <") + node.name() + ">");
            return false;
        }
        auto record = std::make_unique<stCtrlData>();
        if (!ReadRecord(f, node, *record) || f) {
            // Counts from 1: with two records already kept, the faulty one is logged as control 3.
            LogFault(nameForLog, "control " + std::to_string(read.size() + 1) + ": " + f.what);
            return false;
        }
        read.push_back(std::move(record));
    }
    records = std::move(read);
    return true;
}

namespace {

// Layouts read lately, by host file and stamp: every visit of a page reads the same file.
struct ParsedLayout {
    FileStamp stamp;
    CtrlRecords records;
};
constexpr size_t kMaxParsedLayouts = 64;

void CopyRecords(const CtrlRecords& from, CtrlRecords& to) {
    to.clear();
    to.reserve(from.size());
    for (const auto& r : from) {
        auto copy = std::make_unique<stCtrlData>();
        CopyCtrlData(*r, *copy);
        to.push_back(std::move(copy));
    }
}

} // namespace

bool ReadLayoutFile(const WCHAR* fileName, CtrlRecords& records) {
    static std::mutex mutex;
    static std::list<ParsedLayout>* parsed = new std::list<ParsedLayout>; // most recent first; never freed
    records.clear();
    std::wstring unitPath = BesideProgram(fileName);
    ParsedLayout entry;
    bool stamped = !unitPath.empty() && StampUnitFile(unitPath, entry.stamp);
    if (stamped) {
        std::lock_guard lock(mutex);
        for (auto it = parsed->begin(); it != parsed->end(); ++it) {
            if (it->stamp.hostPath != entry.stamp.hostPath)
                continue;
            if (it->stamp == entry.stamp) {
                parsed->splice(parsed->begin(), *parsed, it);
                CopyRecords(it->records, records);
                return true;
            }
            parsed->erase(it); // changed on the device: read again
            break;
        }
    }
    std::string bytes;
    DWORD error = 0;
    if (unitPath.empty() || !ReadUnitFile(unitPath, bytes, error, 4u << 20)) {
        OutputDebugStringW(
            (L"[frame] layout " + unitPath + L" cannot be read (error " + std::to_wstring(error) + L")\r\n")
                .c_str());
        return false;
    }
    if (!ParseLayout(bytes.data(), bytes.size(), unitPath, records))
        return false;
    if (stamped) {
        CopyRecords(records, entry.records);
        std::lock_guard lock(mutex);
        parsed->push_front(std::move(entry));
        if (parsed->size() > kMaxParsedLayouts)
            parsed->pop_back();
    }
    return true;
}

// Makes a deep copy in which texts and arrays are allocated anew, so either record can be changed
// without affecting the other. The two must be different objects, because the target is cleared
// before the source is read.
void CopyCtrlData(const stCtrlData& from, stCtrlData& to) {
    to.Clear();
    to.nCtrlID = from.nCtrlID;
    to.guidType = from.guidType;
    auto dup = [](const WCHAR* s) { return s ? NewText(s) : nullptr; };
    to.pszLangFile = dup(from.pszLangFile);
    to.pszSkinFile = dup(from.pszSkinFile);
    // Capped before the loop, which uses the target's own count as its limit.
    to.byImageCount = std::min<BYTE>(from.byImageCount, CTRLDATA_MAX_IMAGES);
    for (int i = 0; i < to.byImageCount; ++i)
        to.pszImageParams[i] = dup(from.pszImageParams[i]);
    to.rcCtrl = from.rcCtrl;
    to.rcText = from.rcText;
    // The count is copied only together with its array, so a source with a count but a null
    // pointer does not pass that count on. The text ids and commands below follow the same rule.
    if (from.byIntCount && from.pIntList) {
        to.pIntList = new int[from.byIntCount];
        std::memcpy(to.pIntList, from.pIntList, from.byIntCount * sizeof(int));
        to.byIntCount = from.byIntCount;
    }
    to.lfFont = from.lfFont;
    to.uTextFormat = from.uTextFormat;
    if (from.byTextCount && from.pTextIds) {
        to.pTextIds = new int[from.byTextCount];
        std::memcpy(to.pTextIds, from.pTextIds, from.byTextCount * sizeof(int));
        to.byTextCount = from.byTextCount;
    }
    if (from.byCmdCount && from.pCmds) {
        to.pCmds = new stCtrlCmdItem[from.byCmdCount];
        std::memcpy(to.pCmds, from.pCmds, from.byCmdCount * sizeof(stCtrlCmdItem));
        to.byCmdCount = from.byCmdCount;
    }
}

} // namespace qmr::frame
