#pragma once
// SENT's clock ticks, for the plug-in's settings and the trigger dialog
// alike: one table in tenths of a microsecond with its texts. The trigger
// dialog lists all but 35 and 40 us and numbers its own list (the index its
// block stores). Qt-free.

namespace sent {

struct ClockTick {
    int tenths; // of a microsecond
    const char* text;
    bool triggerLists;
};
inline constexpr ClockTick kClockTicks[] = {
    {30, "3 us", true},    {40, "4 us", true},   {45, "4.5 us", true}, {50, "5 us", true},
    {60, "6 us", true},    {70, "7 us", true},   {80, "8 us", true},   {90, "9 us", true},
    {100, "10 us", true},  {120, "12 us", true}, {150, "15 us", true}, {200, "20 us", true},
    {240, "24 us", true},  {250, "25 us", true}, {300, "30 us", true}, {350, "35 us", false},
    {400, "40 us", false}, {450, "45 us", true}, {500, "50 us", true}, {550, "55 us", true},
    {600, "60 us", true},  {650, "65 us", true}, {700, "70 us", true}, {750, "75 us", true},
    {800, "80 us", true},  {850, "85 us", true}, {900, "90 us", true},
};
constexpr int kClockTickCount = int(sizeof kClockTicks / sizeof kClockTicks[0]);
constexpr int kTriggerClockTickCount = 25;

// The tick of the trigger dialog's index; an index outside its list gives
// its first tick.
const ClockTick& triggerClockTick(int index);

} // namespace sent
