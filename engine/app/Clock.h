#pragma once

#include "engine/core/DateTime.h"

namespace engine {

// The wall clock. By default it reads the system clock and time zone; tests fix it (and move it by hand) so that
// day and month changes can be played through. Nothing else in the system reads the real date.
class Clock {
public:
    static DateTime UtcNow();
    // Local date and time, of kind Local.
    static DateTime Now();
    static DateTime Today() { return Now().Date(); }
    // Local time minus UTC.
    static TimeSpan LocalOffset();

    // Fixes the clock at `utc` with the given local offset; it then moves only through Advance.
    static void Set(DateTime utc, TimeSpan localOffset = {});
    static void SetLocalOffset(TimeSpan localOffset);
    static void Advance(TimeSpan by);
    // Back to the system clock and time zone.
    static void UseSystem();
    static bool IsFixed();
};

} // namespace engine
