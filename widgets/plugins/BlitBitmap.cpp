/*
 * Paints the icons and the etched line of a settings dialog, with raster operation codes
 * translated into Qt composition modes. groupIconSheet() makes a pixmap with symbols above and
 * their masks below, and paintDialogFrame() finds each placeholder's place and has blitGroupIcon()
 * combine the two rows with the dialog's pixels.
 */
#include "widgets/plugins/BlitBitmap.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QPainter>
#include <QPixmap>
#include <QPushButton>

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
    // The caller's mode is put back afterwards, so that later drawing with the same painter does
    // not go on combining bits.
    const QPainter::CompositionMode before = painter->compositionMode();
    painter->setCompositionMode(mode);
    painter->drawPixmap(x, y, bitmap, sourceX, sourceY, width, height);
    painter->setCompositionMode(before);
}

void blitGroupIcon(QPainter* painter, int x, int y, const QPixmap& sheet, int index) {
    // XOR, AND, XOR in this order gives transparency. Where the mask is white, (D ^ S) & 1 ^ S is
    // D again; where it is black, 0 ^ S leaves S.
    blitBitmap(painter, x, y, 32, 32, sheet, index * 32, 0, kSrcInvert);
    blitBitmap(painter, x, y, 32, 32, sheet, index * 32, 32, kSrcAnd);
    blitBitmap(painter, x, y, 32, 32, sheet, index * 32, 0, kSrcInvert);
}

QPixmap groupIconSheet(const QColor& ink, void (*drawSymbols)(QPainter& painter, int y, bool mask)) {
    QPixmap pm(96, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.fillRect(0, 0, 96, 32, Qt::black);
    for (int row = 0; row < 2; ++row) {
        p.setPen(QPen(row ? QColor(Qt::black) : ink, 2));
        p.setBrush(Qt::NoBrush);
        drawSymbols(p, row * 32, row == 1);
    }
    return pm;
}

void paintDialogFrame(QWidget* dialog, const QPushButton* cancel, QWidget* const icons[3],
                      const QPixmap& sheet) {
    QPainter p(dialog);
    if (cancel)
        drawEtchedLine(&p, 5, dialog->width() - 6, cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i) {
        if (!icons[i])
            continue;
        // A placeholder may sit inside another widget, so its corner is mapped to the dialog's
        // coordinates.
        const QPoint at = icons[i]->mapTo(dialog, QPoint(0, 0));
        blitGroupIcon(&p, at.x(), at.y(), sheet, i);
    }
}

} // namespace vqplugin
