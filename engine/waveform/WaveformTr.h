#pragma once
// Texts of the waveform engine, translated in the view's context.
#include <QCoreApplication>
#include <QString>

namespace waveformtext {

inline QString tr(const char* s) {
    return QCoreApplication::translate("WaveformArea", s);
}

} // namespace waveformtext
