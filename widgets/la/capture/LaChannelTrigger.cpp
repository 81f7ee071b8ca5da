/*
 * Shows a grid of buttons, one per channel, each painted with its number and the icon of its
 * trigger condition, and changes a condition through one shared popup menu. The conditions live in
 * the buttons: loadCondition() unpacks a stage into them and storeCondition() packs them back. A
 * click notes the button in m_iMenuButton and opens the menu; on_TrigSelected() then applies the
 * choice. Icons are cut from one image of 12 by 16 pixel cells, with a column per condition.
 */
#include "widgets/la/capture/LaChannelTrigger.h"

#include "engine/la/capture/LaTrigCondition.h"
#include "widgets/resources/CaptureResources.h"

#include <QAction>
#include <QBitmap>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

namespace {

constexpr int kCellW = 12;
constexpr int kCellH = 16;
constexpr int kDisabledColumn = 6;

const QImage& conditionImage() {
    // Loaded once, on first use; the resources must be initialised before the path can be read.
    static const QImage image = [] {
        initCaptureResources();
        return QImage(QStringLiteral(":/image/res/Trig.bmp")).convertToFormat(QImage::Format_RGB32);
    }();
    return image;
}

QImage cell(int column, int y) {
    return conditionImage().copy(column * kCellW, y, kCellW, kCellH);
}

} // namespace

// ---- LaTrigButton ----

LaTrigButton::LaTrigButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void LaTrigButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The number gets about two thirds of the width: at w = 60, m is 40, the divider is at x = 41
    // and the icon starts at x = 45.
    const int m = (2 * (w - 1) + 2) / 3;
    QFont f = font();
    // A font sized in pixels reports a point size of -1, hence the floor of 1.
    f.setPointSize(qMax(1, f.pointSize() - 1));
    f.setWeight(2);
    p.setFont(f);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(QRect(QPoint(2, 0), QPoint(m, h - 1)), Qt::AlignCenter, text());
    p.setPen(Qt::gray);
    p.drawLine(m + 1, 2, m + 1, h - 5);

    const QColor light = isDown() ? Qt::gray : Qt::white;
    const QColor dark = isDown() ? Qt::white : Qt::gray;
    p.setPen(light);
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(dark);
    p.drawLine(0, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 0, w - 2, h - 2);

    // The icon's own mask stands in for the XOR/AND/XOR raster passes.
    const int column = isEnabled() ? condition : kDisabledColumn;
    p.drawPixmap((w - 1 + m + 1) / 2 - 5, (h - 1) / 2 - 8, LaChannelTrigger::buttonIcon(column));
}

// ---- LaChannelTrigger ----

QPixmap LaChannelTrigger::buttonIcon(int column) {
    if (column < 0 || column > kDisabledColumn)
        column = kTrigAny;
    // The alpha format must come first, as setPixel() could not store transparency in RGB32.
    // Bright pixels of the mask cell, 16 rows below the icon, become transparent.
    QImage icon = cell(column, 0).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = cell(column, 16);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qGray(mask.pixel(x, y)) >= 128)
                icon.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(icon);
}

QPixmap LaChannelTrigger::menuIcon(int code) {
    if (code < 0 || code >= kTrigCodeCount)
        code = kTrigAny;
    const QImage c = cell(code, 32);
    QPixmap pm = QPixmap::fromImage(c);
    // Menu cells, at y = 32, have no separate mask; a two-colour version of the cell itself serves
    // as one.
    pm.setMask(QBitmap::fromImage(c.convertToFormat(QImage::Format_MonoLSB, Qt::ThresholdDither)));
    return pm;
}

QPixmap LaChannelTrigger::conditionStrip(const QVector<int>& codes) {
    // A painter cannot work on a pixmap of zero width. Three codes give a strip of 36 by 16.
    if (codes.isEmpty())
        return QPixmap();
    QPixmap strip(kCellW * codes.size(), kCellH);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i < codes.size(); ++i)
        p.drawPixmap(kCellW * i, 0, menuIcon(codes[i]));
    return strip;
}

LaChannelTrigger::LaChannelTrigger(int iChannelCount, QWidget* parent)
    : QWidget(parent), m_iChannelCount(qMax(0, iChannelCount)) {
    fillParent();
    setFont(QFont(QStringLiteral("Arial"), 9));
    for (int i = 0; i < m_iChannelCount; ++i) {
        auto* b = new LaTrigButton(QString::number(i), this);
        b->condition = kTrigAny;
        connect(b, &QPushButton::clicked, this, &LaChannelTrigger::on_TrigBtnClicked);
        m_buttons << b;
    }
    m_pMenu = new QMenu(this);
    layoutButtons();
    // Actions are added in code order because on_TrigSelected() takes an action's index as its
    // code.
    for (int k = 0; k < kTrigCodeCount; ++k)
        m_pMenu->addAction(QIcon(menuIcon(k)), trigCodeText(k));
    connect(m_pMenu, &QMenu::triggered, this, &LaChannelTrigger::on_TrigSelected);
    m_pMenu->resize(m_pMenu->sizeHint());
    m_iMenuButton = -1;
}

LaChannelTrigger::~LaChannelTrigger() {
    m_pMenu->close();
}

void LaChannelTrigger::fillParent() {
    // The whole of the parent, in the parent's own coordinates.
    if (parentWidget())
        setGeometry(QRect(QPoint(0, 0), parentWidget()->size()));
}

void LaChannelTrigger::loadCondition(int iStage, const quint16* words) {
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->condition = trigCodeLevelsFirst(words, iStage, i);
}

void LaChannelTrigger::storeCondition(int iStage, quint16* words) const {
    QVector<int> codes;
    for (LaTrigButton* b : m_buttons)
        codes << b->condition;
    // The codes go over as one array in channel order, since button i stands for channel i here
    // and in loadCondition().
    storeTrigStage(words, iStage, codes.constData(), codes.size());
}

void LaChannelTrigger::setAllDontCare() {
    for (LaTrigButton* b : m_buttons) {
        b->condition = kTrigAny;
        b->update();
    }
}

void LaChannelTrigger::clearEdgeConditions() {
    for (LaTrigButton* b : m_buttons) {
        if (isTrigEdgeCode(b->condition)) {
            b->condition = kTrigAny;
            b->update();
        }
    }
}

// Fills eight columns from right to left, with nine gaps. With a gap of 2 and W = 178, bw is 20:
// channel 0 starts at x = 156, channel 7 at x = 2, and channel 8 begins the next row at the right.
void LaChannelTrigger::layoutButtons() {
    const int W = width();
    const int H = height();
    const int bw = (W - 9 * m_iHGap) / 8;
    const int bh = (H - 9 * m_iVGap) / 8;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int c = i % 8;
        const int r = i / 8;
        m_buttons[i]->setGeometry(W - (c + 1) * (m_iHGap + bw), m_iVGap + r * (m_iVGap + bh), bw + 1, bh + 1);
    }
}

void LaChannelTrigger::on_TrigBtnClicked() {
    const int i = m_buttons.indexOf(qobject_cast<LaTrigButton*>(sender()));
    m_iMenuButton = i;
    if (i < 0)
        return;
    LaTrigButton* b = m_buttons[i];
    // popup() returns at once and the choice arrives later, which is why the button's index is
    // kept in a member.
    m_pMenu->popup(b->mapToGlobal(QPoint(0, b->height() - 1)));
}

void LaChannelTrigger::on_TrigSelected(QAction* pAction) {
    const int d = m_pMenu->actions().indexOf(pAction);
    QVector<int> codes;
    for (LaTrigButton* b : m_buttons)
        codes << b->condition;
    // Works on a copy, so a false result leaves the buttons as they were. The code below relies on
    // false for an index of -1, since it indexes m_buttons with it.
    if (!chooseTrigCode(codes.data(), codes.size(), m_iMenuButton, d))
        return;
    LaTrigButton* chosen = m_buttons[m_iMenuButton];
    chosen->condition = d;
    // The signal goes out before the loop, so if a listener resets conditions in this widget, the
    // loop still puts back what the copy holds.
    if (isTrigEdgeCode(d))
        emit sig_SelEdgeTrig();
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->condition != codes[i]) {
            m_buttons[i]->condition = codes[i];
            m_buttons[i]->update();
        }
    }
    chosen->update();
}

void LaChannelTrigger::on_tbSelectType_currentChanged(int) {
    layoutButtons();
}

void LaChannelTrigger::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void LaChannelTrigger::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Takes the parent's size again, as it may have changed since construction. The layout call
    // after it covers an unchanged size, which brings no resize event.
    fillParent();
    layoutButtons();
}
