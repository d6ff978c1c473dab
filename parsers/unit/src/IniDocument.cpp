// A small INI text kept line by line.
#include "IniDocument.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qmr::unit {
namespace {

// The cast to unsigned char here and in Lower keeps bytes above 0x7F, as in UTF-8 text, from
// reaching the ctype calls as negative values, which they don't accept.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Section name of a "[name]" line, or nothing.
std::optional<std::string> SectionOf(const std::string& line) {
    std::string t = Trim(line);
    // The size test comes first because front() and back() need a non-empty string. "[ Radio ]"
    // gives "radio"; "[]" gives an empty name, the same section as lines before the first header.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
        return Lower(Trim(t.substr(1, t.size() - 2)));
    return std::nullopt;
}

// Expects a trimmed line, and counts a blank one as a comment. A ';' later in a line isn't looked
// for, so "a=1 ; x" has the value "1 ; x".
bool IsComment(const std::string& t) {
    return t.empty() || t[0] == ';' || t[0] == '#';
}

} // namespace

bool IniDocument::Load(const std::string& hostPath) {
    m_lines.clear();
    m_indexed = false;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return false;
    Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return true;
}

void IniDocument::Parse(const std::string& text) {
    m_lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(std::move(line));
        // Steps past the LF. A last line without one leaves start beyond the size, which ends the
        // loop; "a\n" gives one line, not a second empty one.
        start = end + 1;
    }
}

bool IniDocument::Save(const std::string& hostPath) const {
    std::string temp = hostPath + ".tmp";
    {
        // The inner block closes the stream before the rename, since Windows may refuse to rename
        // a file that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const std::string& line : m_lines)
            out << line << '\n';
        // Also catches a failed write from the loop above, so a partial file never replaces the
        // old one.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, hostPath, ec);
    return !ec;
}

const std::unordered_map<std::string, size_t>& IniDocument::Index() const {
    if (m_indexed)
        return m_index;
    m_index.clear();
    std::string current;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& line = m_lines[i];
        if (auto s = SectionOf(line)) {
            current = *s;
            continue;
        }
        std::string t = Trim(line);
        if (IsComment(t))
            continue;
        size_t eq = t.find('=');
        // emplace leaves an existing entry alone, so the first of repeated keys wins. The '\0'
        // keeps section "a" with key "bc" apart from "ab" with "c".
        if (eq != std::string::npos)
            m_index.emplace(current + '\0' + Lower(Trim(t.substr(0, eq))), i);
    }
    m_indexed = true;
    return m_index;
}

std::optional<std::string> IniDocument::Get(const std::string& section, const std::string& key) const {
    const auto& index = Index();
    auto found = index.find(Lower(section) + '\0' + Lower(key));
    if (found == index.end())
        return std::nullopt;
    std::string t = Trim(m_lines[found->second]);
    // Cuts at the first '=', so "a=b=c" reads as "b=c". Indexed lines are known to contain one.
    return Trim(t.substr(t.find('=') + 1));
}

void IniDocument::Set(const std::string& section, const std::string& key, const std::string& value) {
    // An insertion below shifts later line numbers, so the index can't be kept.
    m_indexed = false;
    std::string want = Lower(section), wantKey = Lower(key), current;
    size_t sectionEnd = std::string::npos; // index after the last line of the wanted section
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (auto s = SectionOf(m_lines[i])) {
            current = *s;
            if (current == want)
                sectionEnd = i + 1;
            continue;
        }
        if (current != want)
            continue;
        std::string t = Trim(m_lines[i]);
        // Blank lines don't move the insertion point: with "[a]", "x=1", "", "[b]", a new key of a
        // goes in at index 2, before the blank line.
        if (!t.empty())
            sectionEnd = i + 1;
        if (IsComment(t))
            continue;
        size_t eq = t.find('=');
        // Stops at the first match, the same line Get reads.
        if (eq != std::string::npos && Lower(Trim(t.substr(0, eq))) == wantKey) {
            m_lines[i] = key + "=" + value;
            return;
        }
    }
    if (sectionEnd == std::string::npos) {
        if (!m_lines.empty() && !Trim(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back("[" + section + "]");
        m_lines.push_back(key + "=" + value);
        return;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), key + "=" + value);
}

} // namespace qmr::unit
