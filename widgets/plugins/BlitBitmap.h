#pragma once
// Draws a settings dialog's group icon: copies a rectangle of a bitmap into a
// painter with a raster operation, as the dialogs' icon code asks.
#include <cstdint>

class QColor;
class QPainter;
class QPixmap;
class QPushButton;
class QWidget;

namespace vqplugin {

// Raster operations of the icon code: copy, AND, OR, XOR with the target.
enum : uint32_t {
    kSrcCopy = 0x00CC0020u,
    kSrcAnd = 0x008800C6u,
    kSrcPaint = 0x00EE0086u,
    kSrcInvert = 0x00660046u
};

// Another operation copies too.
void blitBitmap(QPainter* painter, int x, int y, int width, int height, const QPixmap& bitmap, int sourceX,
                int sourceY, uint32_t rasterOp);

// Group icon `index` of a sheet (32x32 symbols side by side, their masks in
// the row below) at (x, y), transparent where the mask is white.
void blitGroupIcon(QPainter* painter, int x, int y, const QPixmap& sheet, int index);

// A sheet of three group icons: drawSymbols(painter, y, mask) draws them once
// at y with the pen of `ink` and once over the mask row (mask set, black). No
// antialiasing: a mask pixel is either the icon's or the dialog's.
QPixmap groupIconSheet(const QColor& ink, void (*drawSymbols)(QPainter& painter, int y, bool mask));

// The frame over a settings dialog: the etched line above its Cancel button
// and the sheet's icons over their three placeholders (a null one is passed
// over).
void paintDialogFrame(QWidget* dialog, const QPushButton* cancel, QWidget* const icons[3],
                      const QPixmap& sheet);

} // namespace vqplugin
