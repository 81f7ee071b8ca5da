#pragma once
// Hand-made PWM device words for the tests: a level word after its ticks,
// with the gap in time words where it is longer than a word carries.
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QtGlobal>
#include <vector>

namespace pwmtest {

struct Words {
    std::vector<quint32> w;
    // Levels after ticks (time words first when ticks > 4095).
    Words& at(quint64 ticks, quint32 levels) {
        if (ticks > 0xFFF) {
            time(ticks);
            ticks = 0;
        }
        w.push_back(0x80000000u | quint32(ticks) << 16 | (levels & 0xFFFF));
        return *this;
    }
    Words& time(quint64 ticks, bool lost = false) {
        w.push_back(0xC0000000u | (lost ? 0x20000000u : 0) | quint32(ticks));
        return *this;
    }
};

struct Point {
    int pwm;
    quint64 time;
    double value;
};

// One capture of words through the PWM row (phase 3, then the final call)
// with a series per PWM attached; the points each series got, in order.
// perWord: the words one at a time through processWord instead.
std::vector<Point> decode(PAProtocolInstance& instance, const std::vector<quint32>& words,
                          bool perWord = false);

} // namespace pwmtest
