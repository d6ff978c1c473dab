// JSON pieces of the host's dump.
#include "HostJson.h"

#include <QMRCtrlTypes.h>
#include <qmr/frame/LayoutReader.h>
#include <qmr/text.h>

#include <cstdio>

namespace qmr::host {

namespace {
// Writes the four edges, not a width and height: left 10, top 20, right 110, bottom 60 gives
// [10,20,110,60].
std::string Rect(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}
const char* Bool(bool b) {
    return b ? "true" : "false";
}
} // namespace

// Returns a complete JSON string with its quotes, so callers must not add their own; empty text
// gives two quotes. Escaping works on the UTF-8 bytes, and characters beyond ASCII go out
// unchanged.
std::string JsonText(std::wstring_view text) {
    std::string utf8 = qmr::Utf8FromWide(text);
    std::string out = "\"";
    // With a signed char, UTF-8 bytes over 127 would be negative and fall into the branch for
    // values below 0x20.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out += "\"";
    return out;
}

std::string HexText(const BYTE* bytes, size_t size) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 15]);
    }
    return out;
}

std::string CtrlJson(const stCtrlState& s) {
    long long id = s.id == 0xFFFFFFFFu ? -1 : static_cast<long long>(s.id);
    std::string out = "{\"id\":" + std::to_string(id) +
                      ",\"type\":" + JsonText(qmr::WideFromUtf8(qmr::frame::CtrlTypeName(s.type))) +
                      ",\"page\":" + std::to_string(s.pageId) +
                      ",\"subPage\":" + std::to_string(s.subPageId) + ",\"rect\":" + Rect(s.rect) +
                      ",\"visible\":" + Bool(s.visible) + ",\"enabled\":" + Bool(s.enabled) +
                      ",\"pressed\":" + Bool(s.pressed) + ",\"attached\":" + Bool(s.attached) +
                      ",\"pageShown\":" + Bool(s.pageShown) + ",\"text\":" + JsonText(s.text);
    if (s.type == CTRLTYPE_CHECKBOX || s.type == CTRLTYPE_MARKBUTTON)
        out += ",\"checked\":" + std::to_string(s.checked) + ",\"marked\":" + std::to_string(s.marked);
    else if (s.type == CTRLTYPE_SLIDER)
        out += ",\"min\":" + std::to_string(s.sliderMin) + ",\"max\":" + std::to_string(s.sliderMax) +
               ",\"value\":" + std::to_string(s.sliderValue);
    else if (s.type == CTRLTYPE_LABEL)
        out += ",\"style\":" + std::to_string(s.labelStyle);
    else if (s.type == CTRLTYPE_SPINLIST) {
        out += ",\"current\":" + std::to_string(s.spinCur) + ",\"items\":[";
        for (size_t i = 0; i < s.spinItems.size(); ++i)
            out += (i ? "," : "") + JsonText(s.spinItems[i]);
        out += "]";
    } else if (s.type == CTRLTYPE_LIST) {
        out += ",\"current\":" + std::to_string(s.listCur) + ",\"selected\":" + std::to_string(s.listSel) +
               ",\"top\":" + std::to_string(s.listTop) + ",\"rows\":[";
        for (size_t i = 0; i < s.listRows.size(); ++i)
            out += (i ? "," : "") + JsonText(s.listRows[i].cells.empty() ? L"" : s.listRows[i].cells[0]);
        out += "],\"cells\":[";
        for (size_t i = 0; i < s.listRows.size(); ++i) {
            out += i ? ",[" : "[";
            for (size_t c = 0; c < s.listRows[i].cells.size(); ++c)
                out += (c ? "," : "") + JsonText(s.listRows[i].cells[c]);
            out += "]";
        }
        out += "]";
    } else if (s.type == CTRLTYPE_POINTGRID)
        out += ",\"points\":" + std::to_string(s.gridPoints.size()) +
               ",\"selected\":" + std::to_string(s.gridSel);
    else if (s.type == CTRLTYPE_TEXTBOX)
        out += ",\"boxText\":" + JsonText(s.boxText);
    out += "}";
    return out;
}

std::string CallJson(const std::string& server, const unit::CallRecord& call) {
    std::string out = "{\"server\":\"" + server + "\",\"op\":" + JsonText(call.operation) + ",\"args\":[";
    for (size_t i = 0; i < call.args.size(); ++i)
        out += (i ? "," : "") + std::to_string(call.args[i]);
    out += "]";
    if (!call.bytes.empty())
        out += ",\"bytes\":\"" + HexText(call.bytes.data(), call.bytes.size()) + "\"";
    out += "}";
    return out;
}

} // namespace qmr::host
