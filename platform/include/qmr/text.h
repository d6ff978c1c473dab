// Conversions between the process's wide text and UTF-8 host strings (file names, environment, logs).
#pragma once

#include <string>
#include <string_view>

namespace qmr {

// Invalid input becomes U+FFFD; never throws.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

} // namespace qmr
