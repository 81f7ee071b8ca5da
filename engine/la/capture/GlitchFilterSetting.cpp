/*
 * Turns the raw glitch filter setting into display text, a width in nanoseconds or "Disabled" when
 * no width, channel or clock is set.
 */
#include "engine/la/capture/GlitchFilterSetting.h"

#include <QCoreApplication>

QString glitchFilterWidthText(int value, quint64 clock) {
    if (clock == 0)
        return QString();
    // With the clock in Hz, 5 periods at 200000000 give "25 ns".
    return QString::number(double(value) * 1e9 / double(clock), 'g', 6) + QStringLiteral(" ns");
}

bool isGlitchFilterEnabled(const quint8* s) {
    if (!s || s[16] == 0)
        return false;
    for (int i = 0; i < 16; ++i)
        if (s[i])
            return true;
    return false;
}

QString glitchFilterText(qint64 clock, const quint8* s) {
    if (isGlitchFilterEnabled(s) && clock != 0)
        return glitchFilterWidthText(s[16], quint64(clock));
    return QCoreApplication::translate("GlitchFilterDlg", "Disabled");
}
