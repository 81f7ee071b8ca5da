#pragma once
// A moment of the local clock as milliseconds since the epoch, for tests that
// hand a clock to code naming its files after the time.
#include <cstdint>
#include <ctime>

namespace testkit {

inline int64_t localMs(int year, int month, int day, int hour, int minute, int second, int ms) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return int64_t(mktime(&t)) * 1000 + ms;
}

} // namespace testkit
