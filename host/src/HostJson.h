// JSON pieces of the host's dump: texts, controls as the host holds them, logged unit calls.
#pragma once

#include <QMRCtrlState.h>
#include <qmr/unit/UnitTypes.h>

#include <string>
#include <string_view>

namespace qmr::host {

std::string JsonText(std::wstring_view text);
// Lower-case hex digits, two a byte.
std::string HexText(const BYTE* bytes, size_t size);
std::string CtrlJson(const stCtrlState& state);
std::string CallJson(const std::string& server, const unit::CallRecord& call);

} // namespace qmr::host
