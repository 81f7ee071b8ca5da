/*
 * Draws a push button from pictures in two stages: plan() turns the state and size into
 * rectangles, fills and a picture id without painting, and paintEvent() carries that plan out from
 * the back to the front. Nothing is drawn until setPictureSize() has replaced the initial -1
 * sizes. The same outline shapes serve for the fills, the picture's clip and the window mask made
 * by shapeWindow().
 */
#include "installer/MyDrawButton.h"

#include "installer/SetupPictures.h"

#include <QBitmap>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A Windows rectangle (left, top, right, bottom) as a QRect.
QRect ltrb(int l, int t, int r, int b) {
    // Right and bottom are exclusive: (2, 2, 10, 10) becomes a rectangle of 8 x 8.
    return QRect(l, t, r - l, b - t);
}

QPainterPath outlinePath(MyDrawButton::Shape shape, const QRect& r) {
    QPainterPath path;
    if (shape == MyDrawButton::Ellipse)
        path.addEllipse(QRectF(r));
    else
        path.addRoundedRect(QRectF(r), 7.5, 7.5); // 15 x 15 corner ellipses
    return path;
}

// Works on an ARGB32 copy, so each pixel can be read and written as one QRgb. Opaque pure red
// becomes grey 76 with alpha 204.
QImage greyed(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int grey = qBound(0, int(0.3 * qRed(p) + 0.59 * qGreen(p) + 0.11 * qBlue(p)), 255);
            row[x] = qRgba(grey, grey, grey, int(0.8 * qAlpha(p)));
        }
    }
    return image;
}

} // namespace

MyDrawButton::MyDrawButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
}

// The mask is cut from the current size and shape, so call this again after either changes. It has
// one bit per pixel, hence no antialiasing, and no pen, which would widen the outline.
void MyDrawButton::shapeWindow() {
    QBitmap mask(size());
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    p.drawPath(outlinePath(m_shape, rect()));
    p.end();
    setMask(mask);
}

MyDrawButton::Plan MyDrawButton::plan(bool enabled, bool pressed, int w, int h) const {
    Plan plan;
    if (m_width < 0 || m_height < 0)
        return plan;
    plan.drawn = true;
    plan.shape = m_shape;
    plan.backgroundSource = QRect(m_x, m_y, m_width, m_height);
    plan.outline = ltrb(0, 0, w, h);
    // A pressed picture's id of 0 means there is none. With one, the whole outline is filled with
    // shadow and the state adds no fill over it, so shadow stays visible where the picture leaves
    // it uncovered. Without one, the state's outline is filled with the face colour.
    plan.outlineFill = m_pressed ? ShadowFill : NoFill;
    const bool ellipse = m_shape == Ellipse;
    if (!enabled) {
        plan.stateOutline = plan.outline;
        plan.stateFill = FaceFill;
        plan.picture = m_normal;
        plan.pictureRect = ltrb(0, 0, w, h);
        plan.grey = true;
    } else if (pressed) {
        // Without a pressed picture the normal one moves by a pixel to show the press: on a 19 x
        // 17 button it goes from (1, 1), 16 x 14, to (2, 2), 15 x 13.
        const int m = m_pressed ? 1 : 2;
        plan.stateOutline = ellipse ? ltrb(3, 3, w - 2, h - 2) : ltrb(2, 2, w, h);
        plan.stateFill = m_pressed ? NoFill : FaceFill;
        plan.picture = m_pressed ? m_pressed : m_normal;
        plan.pictureRect = QRect(m, m, w - m - 2, h - m - 2);
    } else {
        plan.stateOutline = ellipse ? ltrb(0, 0, w, h) : ltrb(0, 0, w - 2, h - 2);
        plan.stateFill = m_pressed ? NoFill : FaceFill;
        plan.picture = m_normal;
        plan.pictureRect = QRect(1, 1, w - 3, h - 3);
    }
    return plan;
}

void MyDrawButton::paintEvent(QPaintEvent*) {
    const Plan plan = this->plan(isEnabled(), isDown(), width(), height());
    if (!plan.drawn)
        return;
    QPainter p(this);
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Dark);
    p.fillRect(rect(), face);
    // Pictures are loaded for every drawing, not kept: a dialog of four controls.
    const QImage background = setup::loadPicture(setup::kBackground);
    if (!background.isNull())
        p.drawImage(rect(), background, plan.backgroundSource);
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto fillOf = [&](Fill f) { return f == ShadowFill ? shadow : face; };
    if (plan.outlineFill != NoFill)
        p.fillPath(outlinePath(plan.shape, plan.outline), fillOf(plan.outlineFill));
    const QPainterPath state = outlinePath(plan.shape, plan.stateOutline);
    if (plan.stateFill != NoFill)
        p.fillPath(state, fillOf(plan.stateFill));
    QImage picture = setup::loadPicture(plan.picture);
    if (picture.isNull())
        return; // fills and outlines still apply
    if (plan.grey)
        picture = greyed(picture);
    // Set only after the fills, which reach beyond the state's outline; from here on the picture
    // is held inside it.
    p.setClipPath(state);
    p.drawImage(plan.pictureRect, picture);
}
