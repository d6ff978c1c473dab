// DescribeCtrlType: a control type's own members of a control's JSON description.
#pragma once

#include "qmr/frame/JsonWriter.h"

struct stCtrlState;

namespace qmr::frame {

// Full: the control-tree dump's members; Brief: the host dump's shorter ones.
enum class CtrlDetail { Full, Brief };

// Writes the members both dumps start a control with: its id (-1 for none) and type name.
void DescribeCtrlId(JsonWriter& j, const stCtrlState& s);
// Writes the members both dumps share after the rectangles: the flags and the text.
void DescribeCtrlFlags(JsonWriter& j, const stCtrlState& s);
// Writes the members the control's type adds into the object being written (nothing for an unknown type).
void DescribeCtrlType(JsonWriter& j, const stCtrlState& s, CtrlDetail detail);

} // namespace qmr::frame
