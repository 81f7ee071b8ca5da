#pragma once
// Numeric parameters of the remote commands, read one way for every handler:
// a text that is no number, or a number the command cannot take, is refused
// with the command's own status and never turns into 0, a wrapped value or a
// rate far below a hertz.
#include <QString>
#include <QStringList>

namespace remotecmd {

struct RemoteNumber {
    enum State { Ok, Missing, NotNumber, TooSmall, TooLarge };
    State state = Missing;
    // The number read, saturated at the 64-bit bounds; 0 unless it is one.
    qint64 value = 0;

    bool ok() const { return state == Ok; }
    // The handler's answer for a refused parameter: `missing` when it is not
    // there, `notNumber` for text that is no number, `outOfRange` else.
    int status(int missing, int notNumber, int outOfRange) const {
        return state == Missing ? missing : state == NotNumber ? notNumber : outOfRange;
    }
};

// Parameter `index` as a decimal whole number with an optional sign (blanks
// around it allowed), within [min, max].
RemoteNumber wholeParameter(const QStringList& para, int index, qint64 min, qint64 max);

// Parameter `index` as a frequency: a decimal number (fraction and exponent
// allowed) with an optional "k", "M" or "G" and an optional "Hz", in any case
// ("200M", "2.5G", "100kHz", "50000"), as whole hertz within [min, max]. The
// factor is the one parseValueWithSuffix gives the same text.
RemoteNumber frequencyParameter(const QStringList& para, int index, qint64 min, qint64 max);

} // namespace remotecmd
