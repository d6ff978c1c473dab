// JSON pieces of the host's dump.
#include "HostJson.h"

#include <QMRCtrlState.h>
#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/LayoutReader.h>
#include <qmr/text.h>

namespace qmr::host {

std::string JsonText(std::wstring_view text) {
    return qmr::frame::JsonString(text);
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
    qmr::frame::JsonWriter j;
    j.Open('{');
    qmr::frame::DescribeCtrlId(j, s);
    j.Num("page", s.pageId);
    j.Num("subPage", s.subPageId);
    j.Key("rect");
    j.Rect(s.rect);
    qmr::frame::DescribeCtrlFlags(j, s);
    qmr::frame::DescribeCtrlType(j, s, qmr::frame::CtrlDetail::Brief);
    j.Close('}');
    return j.Out();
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
