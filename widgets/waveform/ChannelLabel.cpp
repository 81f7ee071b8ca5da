/*
 * Paints the label of a waveform row and answers hit tests on its arrow and settings icon.
 * Painting and hit testing share the same geometry: the text area starts where textAreaLeft says,
 * and the icon column is sized by settingsIconSize, so a change to one side must be made on the
 * other. paintEvent works from the back to the front: background, faint scope picture, arrow,
 * icon, texts, glitch mark. It reads the public state fields at paint time and changes none of
 * them.
 */
#include "widgets/waveform/ChannelLabel.h"

#include "widgets/foundation/FontSettings.h"
#include "engine/waveform/ChInfo.h"
#include "ui_ChannelLabel.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

// Stays at global scope because Q_INIT_RESOURCE can't be used inside a namespace. The static flag
// limits the registration to the first label created.
static void initWaveformResources() {
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(waveform);
        done = true;
    }
}

namespace {

const char kScopePicture[] = ":icon/res/MSO_JX_SIG.png";
const char kSettingsPicture[] = ":icon/res/VAV_BN_ADV.png";

// The 12 x 12 arrow: pointing to the lower right when expanded, right when not.
QPixmap arrowPicture(bool expanded, const QColor& color) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const QPolygon tri = expanded ? QPolygon({QPoint(12, 12), QPoint(12, 0), QPoint(0, 12)})
                                  : QPolygon({QPoint(4, 0), QPoint(4, 12), QPoint(11, 6)});
    p.drawPolygon(tri);
    return pm;
}

} // namespace

ChannelLabel::ChannelLabel(QWidget* parent) : QWidget(parent), ui(new Ui::ChannelLabel) {
    initWaveformResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

ChannelLabel::~ChannelLabel() {
    delete ui;
}

// Requests the repaint itself. The other state fields are plain members, so code that writes them
// has to call update() on its own.
void ChannelLabel::setTexts(const QString& label, const QString& decode) {
    m_strLabel = label;
    m_strDecode = decode;
    update();
}

// Tests the 12 x 12 square the arrow is drawn in: at a height of 20 that is x 5 to 16 and y 4 to
// 15. m_fExpandable is not consulted, so the caller decides whether there is an arrow to hit.
bool ChannelLabel::hitExpandArrow(const QPoint& pos) const {
    const QPoint p = mapFromParent(pos);
    const int t = (height() - 12) / 2;
    return p.x() >= 5 && p.x() <= 16 && p.y() >= t && p.y() <= t + 11;
}

// Four pixels less than the height, held between 10 and 15: a height of 16 gives 12, a height of
// 30 gives 15.
int ChannelLabel::settingsIconSize() const {
    return qBound(10, height() - 4, 15);
}

bool ChannelLabel::hitSettingsIcon(const QPoint& pos) const {
    if ((m_iLabelType != LABEL_BUS && m_iLabelType != LABEL_PROTOCOL) || !m_fSettingsIcon)
        return false;
    const QPoint p = mapFromParent(pos);
    const int s = settingsIconSize();
    // The columns match the drawn icon: at width 100 and size 15 both span x 82 to 96.
    return p.x() >= width() - 3 - s && p.x() <= width() - 4 && p.y() >= 2 && p.y() <= s + 2;
}

// Selection takes precedence over the label kind.
QColor ChannelLabel::backgroundColor() const {
    if (m_fSelected)
        return QColor(0, 0, 255);
    switch (m_iLabelType) {
    case LABEL_BUS:
        return QColor(255, 255, 196);
    case LABEL_PROTOCOL:
        return QColor(200, 255, 255);
    case LABEL_EXT_SCOPE:
        return QColor(254, 220, 230);
    case LABEL_STACKED_SCOPE:
        return QColor(255, 220, 169);
    default:
        return QColor(240, 240, 240);
    }
}

int ChannelLabel::decodeTextLeft(int areaLeft, int areaWidth, int textWidth) {
    return textWidth <= areaWidth ? areaLeft + areaWidth - textWidth : areaLeft;
}

// Example: width 100, arrow present, 15-pixel icon shown. The text area runs from 21 to 80, 60
// pixels, and a 20-pixel name gets x 61 and width 20. A name wider than 60 gets the whole area and
// is elided in paintEvent. On a very narrow label the widths stop at 0 instead of going negative.
QRect ChannelLabel::decodeTextRect(int textWidth) const {
    const int left = textAreaLeft();
    int right = width() - 1;
    if (m_fSettingsIcon && (m_iLabelType == LABEL_BUS || m_iLabelType == LABEL_PROTOCOL))
        right = width() - 3 - settingsIconSize() - 2;
    const int areaWidth = qMax(0, right + 1 - left);
    const int x = decodeTextLeft(left, areaWidth, textWidth);
    return QRect(x, 0, qMax(0, left + areaWidth - x), height());
}

// A 200 x 30 label with a 64-pixel picture gives a side of 27, placed at x 172, y 1.
QRect ChannelLabel::scopePictureRect(const QSize& widget, const QSize& picture) {
    int v = int(0.9 * widget.height());
    if (v >= picture.width())
        v = picture.width();
    return QRect(widget.width() - 1 - v, (widget.height() - v) / 2, v, v);
}

void ChannelLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFont labelFont = getFontSetting(FONT_CHANNEL_LABEL);
    p.setFont(labelFont);
    const QPen white(QColor(QStringLiteral("white")));
    const QPen black(QColor(QStringLiteral("black")));
    const QPen gray(QColor(QStringLiteral("gray")));
    const QPen savedPen = p.pen();
    const QRect r(0, 0, width(), height());

    p.fillRect(r, backgroundColor());
    if (m_fSelected) {
        p.setPen(white);
    } else {
        if (isScopeKind(m_iLabelType)) {
            QPixmap pic(QString::fromLatin1(kScopePicture));
            if (!pic.isNull()) {
                const QRect target = scopePictureRect(size(), pic.size());
                if (target.width() < pic.width())
                    pic = pic.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
                p.setOpacity(0.4);
                p.drawPixmap(target, pic);
                // Back to full opacity, or the texts and icons drawn later would be faint too.
                p.setOpacity(1.0);
            }
        }
        p.setPen(isEnabled() ? black : gray);
    }

    const int left = textAreaLeft();
    if (m_fExpandable)
        p.drawPixmap(5, (height() - 12) / 2, arrowPicture(m_fExpanded, m_fSelected ? Qt::white : Qt::black));

    if (m_fSettingsIcon && (m_iLabelType == LABEL_BUS || m_iLabelType == LABEL_PROTOCOL)) {
        const int s = settingsIconSize();
        const QPixmap icon(QString::fromLatin1(kSettingsPicture));
        if (!icon.isNull())
            p.drawPixmap(QRect(width() - 3 - s, 2, s, s), icon);
    }

    const QRect area(left, 0, width() - left, height());
    p.drawText(area.translated(2, 0), Qt::AlignLeft | Qt::AlignVCenter, m_strLabel);

    QFont small = labelFont;
    // pointSizeF() is -1 for a font sized in pixels, so such a font keeps its size.
    if (small.pointSizeF() > 2)
        small.setPointSizeF(small.pointSizeF() - 2);
    p.setFont(small);
    // Measured after the small font is set, since the box must fit the text in the font it is
    // drawn with.
    const QRect box = decodeTextRect(p.fontMetrics().horizontalAdvance(m_strDecode));
    // A name longer than its box shows that it is cut instead of running under the icon.
    p.drawText(box, Qt::AlignLeft | Qt::AlignBottom,
               p.fontMetrics().elidedText(m_strDecode, Qt::ElideRight, box.width()));

    // QRect built from two corners includes both, so the mark is 4 x 4 pixels.
    if (m_fGlitchMark)
        p.fillRect(QRect(QPoint(2, 2), QPoint(5, 5)), Qt::red);

    p.setFont(labelFont);
    p.setPen(savedPen);
}
