// Files for the language and 3G page tests: UTF-16LE text files and the country-name file in a test
// device.
#pragma once

#include "qmr/testing/TempDevice.h"
#include "qmr/testing/Utf16Bytes.h"

#include <string>
#include <vector>

namespace langtest {

// The unit's UTF-16LE form of a text file: no byte-order mark, CRLF line ends.
inline std::string Utf16File(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    return qmr::testing::Utf16LeBytes(text);
}

// "CountryName.lng" beside the host program with one key per name (key = value = name).
inline void WriteCountryFile(const qmr::testing::TempDevice& device, const std::vector<std::wstring>& names) {
    // Names {"A", "B"} give the lines [CountryName], Key0=A, Key1=B and [-CountryName-]. An empty
    // list leaves just the two section marks.
    std::vector<std::wstring> lines = {L"[CountryName]"};
    for (size_t i = 0; i < names.size(); ++i)
        lines.push_back(L"Key" + std::to_wstring(i) + L"=" + names[i]);
    lines.push_back(L"[-CountryName-]");
    device.writeFile("Windows/CountryName.lng", Utf16File(lines));
}

// Language names "L0" .. "L<n-1>".
inline std::vector<std::wstring> Names(int n) {
    // Names(3) gives L0, L1, L2; zero or a negative count gives an empty list.
    std::vector<std::wstring> names;
    for (int i = 0; i < n; ++i)
        names.push_back(L"L" + std::to_wstring(i));
    return names;
}

} // namespace langtest
