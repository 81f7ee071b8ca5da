#include "widgets/plugins/BlitBitmap.h"

#include <QPainter>
#include <QPixmap>

namespace vqplugin {

void blitBitmap(QPainter* painter, int x, int y, int width, int height, const QPixmap& bitmap, int sourceX,
                int sourceY, uint32_t rasterOp) {
    if (!painter || bitmap.isNull() || width <= 0 || height <= 0)
        return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (rasterOp) {
    case kSrcAnd:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case kSrcPaint:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case kSrcInvert:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    default:
        break;
    }
    const QPainter::CompositionMode before = painter->compositionMode();
    painter->setCompositionMode(mode);
    painter->drawPixmap(x, y, bitmap, sourceX, sourceY, width, height);
    painter->setCompositionMode(before);
}

void blitGroupIcon(QPainter* painter, int x, int y, const QPixmap& sheet, int index) {
    blitBitmap(painter, x, y, 32, 32, sheet, index * 32, 0, kSrcInvert);
    blitBitmap(painter, x, y, 32, 32, sheet, index * 32, 32, kSrcAnd);
    blitBitmap(painter, x, y, 32, 32, sheet, index * 32, 0, kSrcInvert);
}

} // namespace vqplugin
