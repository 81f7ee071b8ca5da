/*
 * Formats 0x00FF00 as "#00ff00" and converts that to a colour; bits above the low 24 are dropped.
 */
#include "engine/foundation/ColourVariant.h"

#include <QString>

QVariant colourVariant(quint32 rgb) {
    QVariant v(QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
    v.convert(QMetaType::QColor);
    return v;
}
