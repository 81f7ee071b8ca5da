#pragma once
// What the chart's view and its settings dialog share: the look of one line,
// the 16-colour palette and the two colour pictures.
#include <QColor>
#include <QIcon>

struct GraphicLineSetting {
    QColor colour;
    int attribute = 0; // 0 made by the view, 1 set by the protocol; not drawn
    int width = 1;
};

constexpr int kGraphicPaletteSize = 16;
// Entry i of the palette (wraps around beyond 15).
QColor graphicPalette(int i);
// 20 x 20: a black square crossed by a 2-pixel line of the colour.
QIcon graphicSwatchIcon(const QColor& colour);
// 80 x 20 filled with the colour.
QIcon graphicColourBarIcon(const QColor& colour);
