// LanguageFile: the numbered texts of a ".lng" file, one section per language.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qmr::frame {

class LanguageFile {
public:
    // Parses the decoded text; answers the number of lines that were not understood (they are skipped).
    size_t Parse(const std::wstring& text);
    // Text n in the language (a section name, letter case ignored); a language the file lacks, or a text
    // its section lacks, falls back to the file's first section. Null when there is no such text.
    const std::wstring* Text(const std::wstring& language, int n) const;
    std::vector<std::wstring> Languages() const;
    // The text numbers the language's own section holds (no fallback), in order; none without the section.
    std::vector<int> Numbers(const std::wstring& language) const;
    size_t TextCount() const;

private:
    std::vector<std::pair<std::wstring, std::map<int, std::wstring>>> m_sections;
};

// Text n of a language file beside the host program (or at a unit path) in the current language.
// The text is framework-owned and lives as long as the process; null when the file or text is missing.
const WCHAR* LanguageText(const WCHAR* fileName, int n);

} // namespace qmr::frame
