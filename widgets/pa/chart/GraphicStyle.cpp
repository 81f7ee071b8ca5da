#include "GraphicStyle.h"

#include <QPainter>
#include <QPixmap>

QColor graphicPalette(int i) {
    static const int rgb[kGraphicPaletteSize][3] = {
        {155, 155, 155}, {237, 28, 36},   {255, 127, 39},  {255, 242, 0},  {24, 234, 2},    {0, 162, 232},
        {255, 60, 151},  {163, 73, 164},  {255, 174, 201}, {255, 201, 14}, {239, 228, 176}, {181, 230, 29},
        {153, 217, 234}, {112, 146, 190}, {200, 191, 231}, {0, 0, 0}};
    const int k = ((i % kGraphicPaletteSize) + kGraphicPaletteSize) % kGraphicPaletteSize;
    return QColor(rgb[k][0], rgb[k][1], rgb[k][2], 255);
}

QIcon graphicSwatchIcon(const QColor& colour) {
    QPixmap pm(20, 20);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setPen(QPen(QBrush(colour), 2, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(2, 10, 18, 10);
    p.end();
    return QIcon(pm);
}

QIcon graphicColourBarIcon(const QColor& colour) {
    QPixmap pm(80, 20);
    pm.fill(colour);
    return QIcon(pm);
}
