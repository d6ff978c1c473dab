// JsonWriter and JsonString.
#include "qmr/frame/JsonWriter.h"

#include "qmr/text.h"

#include <cstdio>

namespace qmr::frame {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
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

std::string JsonString(std::wstring_view text) {
    return JsonString(qmr::Utf8FromWide(text));
}

void JsonWriter::Comma() {
    if (!m_first)
        m_out.push_back(',');
    m_first = false;
}

void JsonWriter::Key(const char* key) {
    Comma();
    m_out += JsonString(std::string_view(key));
    m_out.push_back(':');
    m_first = true; // the value follows without a comma
}

void JsonWriter::Num(long long value) {
    Comma();
    m_out += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    Comma();
    m_out += value ? "true" : "false";
}

void JsonWriter::Text(std::wstring_view text) {
    Comma();
    m_out += JsonString(text);
}

void JsonWriter::Text(std::string_view utf8) {
    Comma();
    m_out += JsonString(utf8);
}

void JsonWriter::Open(char bracket) {
    Comma();
    m_out.push_back(bracket);
    m_first = true;
}

void JsonWriter::Close(char bracket) {
    m_out.push_back(bracket);
    m_first = false;
}

void JsonWriter::Rect(const RECT& r) {
    Open('[');
    Num(r.left);
    Num(r.top);
    Num(r.right);
    Num(r.bottom);
    Close(']');
}

} // namespace qmr::frame
