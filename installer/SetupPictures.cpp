/*
 * Loads the launcher's pictures by id and derives two things from the background: the window's
 * region and a copy with its red areas transparent. The two use different tests: the region ends
 * only at pure red, while the transparent copy drops a whole range of reds.
 */
#include "installer/SetupPictures.h"

#include <QVector>

// The pictures are compiled into the launcher's static library: their
// resource object is linked in only when named.
static void initSetupPictures() {
    // The macro declares a function and must stand outside any namespace, so this helper is not
    // inside setup.
    Q_INIT_RESOURCE(SXASetup);
}

namespace setup {

QImage loadPicture(int id) {
    // A static initializer runs once, so the resources are registered before the first picture is
    // read.
    static const bool ready = (initSetupPictures(), true);
    (void)ready;
    QImage image(QStringLiteral(":/setup/res/%1.png").arg(id));
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

namespace {

bool pureRed(QRgb p) {
    return qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 0;
}

} // namespace

QRegion windowRegionFromImage(const QImage& picture, QSize client) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QRegion();
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const qint64 pw = image.width(), ph = image.height();
    const qint64 w = client.width(), h = client.height();
    QVector<QRect> rects;
    for (int y = 0; y + 1 < ph; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < pw && pureRed(row[x]))
            ++x;
        if (x >= pw)
            continue;            // red throughout
        const int start = x + 1; // the span begins one pixel after it
        int end = start;
        while (end < pw && !pureRed(row[end]))
            ++end;
        // With a 470 pixel picture and a 405 pixel client, red up to column 9 and again from 460
        // gives start 11 and end 460, scaled to 9 and 396.
        const int left = int(start * w / pw), right = int(end * w / pw);
        const int top = int(y * h / ph), bottom = int((y + 1) * h / ph);
        // Shrinking can leave a row without height: of 400 rows scaled to 325, row 0 runs from 0
        // to 0 and is dropped.
        if (right > left && bottom > top)
            rects.append(QRect(left, top, right - left, bottom - top));
    }
    QRegion region;
    // setRects needs sorted rectangles that do not overlap; one per row, from top to bottom, meets
    // that.
    region.setRects(rects.constData(), rects.size());
    return region;
}

bool keyedColour(QRgb p) {
    return qRed(p) >= 0x75 && qGreen(p) <= 0x46 && qBlue(p) <= 0x46;
}

QImage keyedBackground(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (keyedColour(row[x]))
                row[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

} // namespace setup
