// LanguageFile: parsing ".lng" texts, the per-file cache and the process's current language.
#include "qmr/frame/LanguageFile.h"

#include "qmr/frame/UnitFiles.h"
#include "qmr/device.h"

#include <QMRPage.h>

#include <cwctype>
#include <mutex>
#include <set>

namespace qmr::frame {

namespace {
// Looks up numbered texts for the current language in files kept beside the program. LanguageText
// resolves the path, parses the file again if its time or size has changed, picks a text by
// language and number, and returns a lasting pointer. Parse fills the sections that Text searches.
// One mutex guards the language, the file cache and the stored texts.
constexpr int kMaxTextNumber = 999999;

bool SameNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (towlower(a[i]) != towlower(b[i]))
            return false;
    return true;
}

std::wstring Trim(const std::wstring& s) {
    size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring::npos)
        return std::wstring();
    size_t e = s.find_last_not_of(L" \t");
    return s.substr(b, e - b + 1);
}

// Turns backslash n, backslash t and a doubled backslash into one character each. Any other
// backslash, including one at the very end, stays as it is. Pairs are taken from the left, so two
// backslashes and an n give a backslash and an n, not a line feed.
std::wstring Unescape(const std::wstring& s) {
    std::wstring out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\\' && i + 1 < s.size()) {
            wchar_t c = s[i + 1];
            if (c == L'n' || c == L't' || c == L'\\') {
                out.push_back(c == L'n' ? L'\n' : c == L't' ? L'\t' : L'\\');
                ++i;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// Accepts one to six decimal digits and no sign, so n cannot overflow; "007" gives 7. After a
// failure n may hold a partial value and must not be used.
bool ParseNumber(const std::wstring& s, int& n) {
    if (s.empty() || s.size() > 6)
        return false;
    n = 0;
    for (wchar_t c : s) {
        if (c < L'0' || c > L'9')
            return false;
        n = n * 10 + (c - L'0');
    }
    return n <= kMaxTextNumber;
}

struct CachedFile {
    FileStamp stamp;
    LanguageFile file;
};

// Must be held for any use of the three variables below.
std::mutex g_lock;
std::wstring g_language;
std::map<std::string, CachedFile> g_files; // by host path
std::set<std::wstring> g_texts;            // every text handed out, so its pointer stays valid
} // namespace

// Replaces the earlier contents and returns the number of lines it could not use. Sections stay in
// file order, because the first one is the fallback in Text.
size_t LanguageFile::Parse(const std::wstring& text) {
    m_sections.clear();
    size_t bad = 0;
    size_t start = !text.empty() && text[0] == L'\uFEFF' ? 1 : 0; // a byte-order mark the decoder left
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        // When no line feed is left, end is the text's size, so start passes it and the loop ends.
        start = end + 1;
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        std::wstring trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == L';' || trimmed[0] == L'#')
            continue;
        if (trimmed[0] == L'[') {
            // A heading needs its closing bracket and at least one character between the two.
            if (trimmed.back() != L']' || trimmed.size() < 3) {
                ++bad;
                continue;
            }
            m_sections.push_back({Trim(trimmed.substr(1, trimmed.size() - 2)), {}});
            continue;
        }
        // Searched in the untrimmed line, so blanks after the sign belong to the text. "12 = a=b"
        // stores " a=b" under 12, since only the first sign splits.
        size_t eq = line.find(L'=');
        int n = 0;
        if (eq == std::wstring::npos || !ParseNumber(Trim(line.substr(0, eq)), n)) {
            ++bad;
            continue;
        }
        if (m_sections.empty())
            m_sections.push_back({std::wstring(), {}}); // texts before any section
        // A number repeated within a section keeps its last text.
        m_sections.back().second[n] = Unescape(line.substr(eq + 1));
    }
    return bad;
}

// Tries the first section whose name matches, ignoring case, then the file's first section, so a
// text missing from a translation still shows in the fallback language. The pointer is valid only
// while this object is unchanged.
const std::wstring* LanguageFile::Text(const std::wstring& language, int n) const {
    for (const auto& [name, texts] : m_sections) {
        if (!SameNoCase(name, language))
            continue;
        auto it = texts.find(n);
        if (it != texts.end())
            return &it->second;
        break;
    }
    if (m_sections.empty())
        return nullptr;
    auto it = m_sections.front().second.find(n);
    return it != m_sections.front().second.end() ? &it->second : nullptr;
}

std::vector<std::wstring> LanguageFile::Languages() const {
    std::vector<std::wstring> names;
    for (const auto& section : m_sections)
        names.push_back(section.first);
    return names;
}

std::vector<int> LanguageFile::Numbers(const std::wstring& language) const {
    std::vector<int> numbers;
    for (const auto& [name, texts] : m_sections)
        if (SameNoCase(name, language)) {
            for (const auto& text : texts)
                numbers.push_back(text.first);
            break;
        }
    return numbers;
}

size_t LanguageFile::TextCount() const {
    size_t n = 0;
    for (const auto& section : m_sections)
        n += section.second.size();
    return n;
}

const WCHAR* LanguageText(const WCHAR* fileName, int n) {
    std::wstring unitPath = BesideProgram(fileName);
    if (unitPath.empty())
        return nullptr;
    FileStamp stamp;
    if (!StampUnitFile(unitPath, stamp))
        return nullptr;

    std::lock_guard<std::mutex> hold(g_lock);
    auto found = g_files.find(stamp.hostPath);
    if (found == g_files.end() || found->second.stamp != stamp) {
        std::string bytes;
        DWORD error = 0;
        if (!ReadUnitFile(unitPath, bytes, error, 4u << 20)) {
            OutputDebugStringW((L"[frame] language file " + unitPath + L" cannot be read\r\n").c_str());
            return nullptr;
        }
        CachedFile cached;
        cached.stamp = stamp;
        size_t bad = cached.file.Parse(WideFromUtf16Le(bytes));
        if (bad)
            OutputDebugStringW(
                (L"[frame] language file " + unitPath + L": " + std::to_wstring(bad) + L" lines skipped\r\n")
                    .c_str());
        found = g_files.insert_or_assign(stamp.hostPath, std::move(cached)).first;
    }
    const std::wstring* text = found->second.file.Text(g_language, n);
    if (!text)
        return nullptr;
    return g_texts.insert(*text).first->c_str();
}

} // namespace qmr::frame

// Affects later lookups only; pointers already handed out keep their text. The cache holds all
// sections of a file, so no reload is needed.
void QMRSetCurrentLanguage(const WCHAR* language) {
    std::lock_guard<std::mutex> hold(qmr::frame::g_lock);
    qmr::frame::g_language = language ? language : L"";
}

const WCHAR* QMRGetCurrentLanguage() {
    std::lock_guard<std::mutex> hold(qmr::frame::g_lock);
    // Each thread gets its own copy, so another thread changing the language cannot invalidate the
    // pointer. It lasts until the same thread calls again.
    static thread_local std::wstring copy;
    copy = qmr::frame::g_language;
    return copy.c_str();
}
