/*
 * Maps the trigger dialog's own tick index onto the shared clock table, whose count of listed
 * ticks is checked at compile time.
 */
#include "engine/protocols/sent/SentVocabulary.h"

namespace sent {

namespace {
constexpr int triggerListed() {
    int n = 0;
    for (const ClockTick& t : kClockTicks)
        n += t.triggerLists;
    return n;
}
static_assert(triggerListed() == kTriggerClockTickCount, "the trigger dialog lists 25 ticks");
} // namespace

const ClockTick& triggerClockTick(int index) {
    if (index < 0 || index >= kTriggerClockTickCount)
        index = 0;
    // Unlisted ticks leave index as it is, so 15 passes over 35 and 40 us and gives 45 us.
    for (const ClockTick& t : kClockTicks)
        if (t.triggerLists && index-- == 0)
            return t;
    return kClockTicks[0];
}

} // namespace sent
