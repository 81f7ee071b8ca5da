#pragma once
// The 16-colour palette of labels, cursors and scope rows, and black as
// entry 16 (used only as a text colour).
#include <QColor>

constexpr int kLabelColorCount = 17;
extern const QRgb LabelColorTable[kLabelColorCount];

// The palette entry, black for an index outside it.
inline QColor labelColor(int idx) {
    return QColor(idx >= 0 && idx < kLabelColorCount ? LabelColorTable[idx] : qRgb(0, 0, 0));
}
