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

// Palette entry of the letter drawn on a cursor of palette colour 0..15.
constexpr int CURSOR_TEXT_COLOR[16] = {16, 0, 16, 16, 16, 16, 4, 0, 0, 16, 16, 16, 16, 16, 0, 16};
