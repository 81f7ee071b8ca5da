/*
 * Converts between the filter panel's texts and numbers, so that "88-CC" reads as 0x88CC and is
 * written back as "88CC".
 */
#include "engine/pa/protocols/t1s/XBaseT1SFilterText.h"

quint64 t1sFilterHexValue(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char(',')).remove(QLatin1Char('-'));
    // Only digits: the number reader would also take a sign or a prefix.
    for (QChar c : digits)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return 0;
    bool ok = false;
    // Empty text passes the loop above but fails here, as does a value above 64 bits; both give 0.
    const quint64 v = digits.toULongLong(&ok, 16);
    return ok ? v : 0;
}

QString t1sFilterHexText(quint64 value) {
    return QString::number(value, 16).toUpper();
}

QString t1sFilterDataText(const quint32* words, int count) {
    QString text;
    // A null words pointer gives an empty text whatever the count.
    for (int i = 0; words && i < count; ++i)
        text += QString::number(words[i], 16).toUpper() + QLatin1Char(' ');
    return text;
}
