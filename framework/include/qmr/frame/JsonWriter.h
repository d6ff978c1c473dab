// JsonWriter: builds compact JSON text (UTF-8) value by value; the writer of every dump.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qmr::frame {

// A JSON string literal (quotes included) for a text, escaped.
std::string JsonString(std::wstring_view text);
std::string JsonString(std::string_view utf8);

class JsonWriter {
public:
    // Starts a member of the object being written; its value follows.
    void Key(const char* key);
    void Num(long long value);
    void Bool(bool value);
    void Text(std::wstring_view text);
    void Text(std::string_view utf8);
    // Opens and closes an object ('{', '}') or an array ('[', ']').
    void Open(char bracket);
    void Close(char bracket);
    void Rect(const RECT& r);
    // A member: the key, then its value.
    void Num(const char* key, long long value) {
        Key(key);
        Num(value);
    }
    void Bool(const char* key, bool value) {
        Key(key);
        Bool(value);
    }
    void Text(const char* key, std::wstring_view text) {
        Key(key);
        Text(text);
    }
    // An array of texts.
    template <class Texts> void TextList(const Texts& texts) {
        Open('[');
        for (const auto& t : texts)
            Text(std::wstring_view(t));
        Close(']');
    }
    template <class Values> void Ints(const Values& values) {
        Open('[');
        for (auto v : values)
            Num(static_cast<long long>(v));
        Close(']');
    }
    const std::string& Out() const { return m_out; }

private:
    void Comma();
    std::string m_out;
    bool m_first = true; // no comma before the next value
};

} // namespace qmr::frame
