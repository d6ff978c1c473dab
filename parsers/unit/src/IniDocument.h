// A small INI text kept line by line, so that rewriting one value keeps the comments and order of the rest.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qmr::unit {

class IniDocument {
public:
    // A missing or unreadable file gives an empty document (false).
    bool Load(const std::string& hostPath);
    // The document of a file's text (lines end at LF, a CR before it is dropped).
    void Parse(const std::string& text);
    // Written to a temporary file beside it and renamed over it, so a crash never leaves half a file.
    bool Save(const std::string& hostPath) const;

    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);
    void Clear() {
        m_lines.clear();
        m_indexed = false;
    }

private:
    // Line of each value by lower-case "section\0key" (the first where a key repeats), made on the first
    // look-up after a change.
    const std::unordered_map<std::string, size_t>& Index() const;
    std::vector<std::string> m_lines;
    mutable std::unordered_map<std::string, size_t> m_index;
    mutable bool m_indexed = false;
};

} // namespace qmr::unit
