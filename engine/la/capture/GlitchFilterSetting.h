#pragma once
// The hardware glitch filter's 24-byte setting as the tool bar and the
// dialog describe it: bytes 0-15 the channels, byte 16 the width in filter
// clock periods.
#include <QString>
#include <QtGlobal>

class QWidget;

// Width not 0 and at least one channel byte not 0.
bool isGlitchFilterEnabled(const quint8* setting);
// "<width> ns" of the filter clock, or "Disabled".
QString glitchFilterText(qint64 clock, const quint8* setting);
// A width of `value` filter clock periods in ns; empty without a clock.
QString glitchFilterWidthText(int value, quint64 clock);

// Runs the glitch filter dialog on the setting (24 bytes, changed only when
// accepted) for the filter clock and channel count; true when accepted. The
// dialogs' layer installs it; without one nothing is asked.
using GlitchFilterDialogRunner = bool (*)(quint8* setting, quint64 filterClock, int channelCount,
                                          QWidget* parent);
void setGlitchFilterDialogRunner(GlitchFilterDialogRunner runner);
