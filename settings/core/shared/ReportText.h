// ReadReportText: the text a parser report's lParam points to, read no further than the report's limit.
#pragma once

#include "CQMRString.h"

#include <parsers/QMRParserEvent.h>

#include <cwchar>

// False (text left as it is) for a null text and for one without its terminator within PARSER_TEXT_MAX
// characters, which no parser sends: a page keeps what it showed.
inline bool ReadReportText(LPARAM lParam, CQMRString& text) {
    const WCHAR* p = reinterpret_cast<const WCHAR*>(lParam);
    if (p == nullptr)
        return false;
    const size_t length = wcsnlen(p, PARSER_TEXT_MAX);
    if (length == PARSER_TEXT_MAX)
        return false;
    text = CQMRString(p, static_cast<int>(length));
    return true;
}
