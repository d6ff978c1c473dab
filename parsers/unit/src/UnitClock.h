// The unit's clock: the platform's UTC time moved by what the date and time page set, plus the zone.
#pragma once

#include "UnitState.h"

#include <windows.h>

#include <cstdint>

namespace qmr::unit {

// Minutes east of UTC of the zone index the date and time page sends (0-32); false for another index.
bool ZoneIndexOffset(int64_t index, int* minutes);
// The zone index of an offset in minutes east of UTC; -1 when the page has no such zone.
int64_t ZoneIndexOfOffset(int minutes);

// The unit's UTC time in milliseconds since 1601: the platform's UTC time plus time.clock_offset_ms.
int64_t UnitUtcMs(const UnitState& state);
// The unit's local time: its UTC time plus the offset of its zone (time.zone).
int64_t UnitLocalMs(const UnitState& state);

// Sets the unit's clock so that its local time is the given one (seconds 0). A day past the month's end is
// kept as the month's last day; a time the clock already shows, to the minute, leaves it running as it
// is. False (the clock unchanged) for a month, day, hour or minute out of range.
bool SetUnitLocalTime(UnitState& state, int year, int month, int day, int hour, int minute);

// Milliseconds since 1601 as a SYSTEMTIME and back; false when out of SYSTEMTIME's range.
bool SystemTimeFromMs(int64_t ms, SYSTEMTIME* time);
bool MsFromSystemTime(const SYSTEMTIME& time, int64_t* ms);

} // namespace qmr::unit
