/*
 * Works out and paints the lines and icons of a dialog with three titled sections. The geometry is
 * kept apart from the painting: dialogSectionRules turns plain rectangles into lines without
 * needing a widget, and paintDialogSections measures the widgets, hands it the rectangles and
 * draws what comes back, then blits one icon per placeholder. Coordinates are the dialog's own
 * throughout.
 */
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/BlitBitmap.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace vqplugin {

namespace {

void addEtchedPair(std::vector<DialogRule>& rules, int x1, int x2, int y) {
    if (x1 > x2)
        return; // a title reaching the edge leaves no room
    rules.push_back({QLine(x1, y, x2, y), QColor(0x80, 0x80, 0x80)});
    rules.push_back({QLine(x1, y + 1, x2, y + 1), QColor(Qt::white)});
}

// `dialog` has to be an ancestor of `w`, which mapTo requires; titles nested in inner containers
// still come out in dialog coordinates.
QRect rectIn(QWidget* dialog, const QWidget* w) {
    return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size());
}

} // namespace

std::vector<DialogRule> dialogSectionRules(int width, const std::vector<QRect>& titles, int cancelTop) {
    std::vector<DialogRule> rules;
    // The right end stops 5 px short of the edge: its last pixel is width - 6.
    const int right = width - 6;
    // A title at left 10, 60 wide, in a dialog 300 wide gives a rule from x 75 to 294.
    for (const QRect& t : titles)
        if (!t.isEmpty())
            addEtchedPair(rules, t.left() + t.width() + 5, right, t.top() + t.height() / 2);
    if (cancelTop >= 0)
        addEtchedPair(rules, 5, right, cancelTop - 10);
    return rules;
}

const QPixmap& dialogSectionIcons() {
    // Built on the first call and kept, so that call needs a running QGuiApplication, as a QPixmap
    // does.
    static const QPixmap icons = groupIconSheet(QColor(0x20, 0x40, 0x90), [](QPainter& p, int y, bool mask) {
        // Channel: a clock wave.
        const QPoint wave[] = {{2, 22}, {8, 22}, {8, 10}, {16, 10}, {16, 22}, {24, 22}, {24, 10}, {30, 10}};
        QPolygon line;
        for (const QPoint& q : wave)
            line << q + QPoint(0, y);
        p.drawPolyline(line);
        static const QColor swatches[4] = {QColor(0xD0, 0x40, 0x40), QColor(0x40, 0xA0, 0x40),
                                           QColor(0x40, 0x60, 0xD0), QColor(0xE0, 0xB0, 0x20)};
        drawSwatchesAndRange(p, y, mask, swatches);
    });
    return icons;
}

void drawSwatchesAndRange(QPainter& p, int y, bool mask, const QColor (&swatches)[4]) {
    // Swatches go row by row: k = 3 lands at x 49, y + 17, its 12 px ending inside column 32..63.
    for (int k = 0; k < 4; ++k)
        p.fillRect(QRect(32 + 3 + (k % 2) * 14, y + 3 + (k / 2) * 14, 12, 12),
                   mask ? QColor(Qt::black) : swatches[k]);
    // Range: two markers and the span between them.
    p.drawLine(64 + 4, y + 6, 64 + 4, y + 26);
    p.drawLine(64 + 28, y + 6, 64 + 28, y + 26);
    p.drawLine(64 + 4, y + 16, 64 + 28, y + 16);
}

void paintDialogSections(QWidget* dialog, QWidget* const titles[3], const QPushButton* cancel,
                         QWidget* const pictures[3], const QPixmap& sheet) {
    std::vector<QRect> rects;
    // Skipping a null title shifts the later ones down in `rects`, which is harmless as rules
    // depend on position alone. The picture loop must keep `i`, which picks the icon in the sheet.
    for (int i = 0; i < 3; ++i)
        if (titles[i])
            rects.push_back(rectIn(dialog, titles[i]));
    const int cancelTop = cancel ? cancel->mapTo(dialog, QPoint(0, 0)).y() : -1;
    QPainter p(dialog);
    for (const DialogRule& r : dialogSectionRules(dialog->width(), rects, cancelTop)) {
        p.setPen(r.colour);
        p.drawLine(r.line);
    }
    for (int i = 0; i < 3; ++i) {
        if (!pictures[i])
            continue;
        const QPoint at = pictures[i]->mapTo(dialog, QPoint(0, 0));
        blitGroupIcon(&p, at.x(), at.y(), sheet, i);
    }
}

} // namespace vqplugin
