#pragma once
// The frame that settings dialogs with three titled sections share: an etched
// rule after each section title, one above the buttons, and the sections'
// masked icons over their placeholders.
#include <QColor>
#include <QLine>
#include <QRect>

#include <vector>

class QPainter;
class QPixmap;
class QPushButton;
class QWidget;

namespace vqplugin {

struct DialogRule {
    QLine line; // both ends drawn
    QColor colour;
};

// The rules of a dialog `width` wide: for each non-empty title rectangle a
// grey rule from 5 px right of it to 5 px before the right edge at its
// vertical middle, with a white one a pixel below; the same pair 5 px in
// from both edges 10 and 9 px above `cancelTop` (none when it is negative).
std::vector<DialogRule> dialogSectionRules(int width, const std::vector<QRect>& titles, int cancelTop);

// Our own icon sheet: the channel, colour and range symbols in columns 0, 32
// and 64 of the upper half, their masks (black where the symbol is) below.
const QPixmap& dialogSectionIcons();
// The colour and range symbols of such a sheet's row at `y`: four swatches
// of `swatches` (black in the mask) in column 32, a bracket in column 64.
void drawSwatchesAndRange(QPainter& p, int y, bool mask, const QColor (&swatches)[4]);

// Paints the frame on `dialog`: the rules of its three titles and Cancel
// button, then the sheet's icons at the three placeholders (image XOR, mask
// AND, image XOR). Null widgets are passed over.
void paintDialogSections(QWidget* dialog, QWidget* const titles[3], const QPushButton* cancel,
                         QWidget* const pictures[3], const QPixmap& sheet);

} // namespace vqplugin
