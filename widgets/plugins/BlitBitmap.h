#pragma once
// Draws a settings dialog's group icon: copies a rectangle of a bitmap into a
// painter with a raster operation, as the dialogs' icon code asks.
#include <cstdint>

class QPainter;
class QPixmap;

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

} // namespace vqplugin
