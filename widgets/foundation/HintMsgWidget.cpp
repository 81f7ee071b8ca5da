/*
 * Shows a short message with up to three link buttons in a rounded pop-up that fades out and
 * deletes itself. Showing it starts a countdown whose last ticks lower the opacity; the end of the
 * countdown or a loss of focus leads to dismiss(). While the first link is displayed, hovering
 * halts the countdown and leaving restarts it in full. Set the message before placing the pop-up,
 * since the message determines its size. Two helpers for centring and colouring arbitrary widgets
 * follow.
 */
#include "widgets/foundation/HintMsgWidget.h"

#include <QApplication>
#include <QColor>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

namespace {

constexpr int kFadeTicks = 20;
constexpr int kStayInterval = 150;  // ms per tick while nobody hovers
constexpr int kLeaveInterval = 100; // faster once the mouse has left

// The rectangle with each corner replaced by a quarter circle.
QRegion roundedRegion(int x, int y, int w, int h, int r) {
    // Cuts an r by r square out of each corner, then adds a circle of diameter 2r that touches
    // both edges there, so only the part outside the arc stays cut. Width and height must be at
    // least 2r, or the circles would reach beyond the rectangle.
    QRegion region(x, y, w, h);
    region -= QRegion(x, y, r, r);
    region -= QRegion(x + w - r, y, r, r);
    region -= QRegion(x, y + h - r, r, r);
    region -= QRegion(x + w - r, y + h - r, r, r);
    region += QRegion(x, y, 2 * r, 2 * r, QRegion::Ellipse);
    region += QRegion(x + w - 2 * r, y, 2 * r, 2 * r, QRegion::Ellipse);
    region += QRegion(x, y + h - 2 * r, 2 * r, 2 * r, QRegion::Ellipse);
    region += QRegion(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, QRegion::Ellipse);
    return region;
}

QPushButton* makeLinkButton(QWidget* parent, const char* name, const QFont& font) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    // An explicit hide keeps the button hidden when the pop-up is shown; setMessage() reveals
    // those that get a text.
    button->hide();
    return button;
}

} // namespace

HintMsgWidget::HintMsgWidget(QWidget* parent) : QDialog(parent, Qt::SplashScreen) {
    const QFont font(QStringLiteral("Arial"), 9);
    m_pTimer = new QTimer(this);
    m_pTimer->setObjectName(QStringLiteral("fadeTimer"));
    connect(m_pTimer, &QTimer::timeout, this, &HintMsgWidget::onTimer);

    m_pLabel = new QLabel(this);
    m_pLabel->setObjectName(QStringLiteral("lbMessage"));
    m_pLabel->setFont(font);
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLink1 = makeLinkButton(this, "bnText1", font);
    m_pLink2 = makeLinkButton(this, "bnText2", font);
    m_pLink3 = makeLinkButton(this, "bnText3", font);
    connect(m_pLink1, &QPushButton::clicked, this, &HintMsgWidget::on_Text1Clicked);
    connect(m_pLink2, &QPushButton::clicked, this, &HintMsgWidget::on_Text2Clicked);
    connect(m_pLink3, &QPushButton::clicked, this, &HintMsgWidget::on_Text3Clicked);

    m_pLayout = new QHBoxLayout;
    m_pLayout->addWidget(m_pLabel);
    m_pLayout->addWidget(m_pLink1);
    m_pLayout->addWidget(m_pLink2);
    m_pLayout->addWidget(m_pLink3);
    setLayout(m_pLayout);
}

// Deleting a child detaches it from its parent, so the base destructor does not delete it a second
// time.
HintMsgWidget::~HintMsgWidget() {
    delete m_pTimer;
    delete m_pLabel;
    delete m_pLink1;
    delete m_pLink2;
    delete m_pLink3;
    delete m_pLayout;
}

void HintMsgWidget::setMessage(const QString& message, const QString& link1, const QString& link2,
                               const QString& link3) {
    m_pLabel->setText(message);
    QPushButton* const buttons[] = {m_pLink1, m_pLink2, m_pLink3};
    const QString* const texts[] = {&link1, &link2, &link3};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setText(*texts[i]);
        buttons[i]->setVisible(!texts[i]->isEmpty());
    }
    // Runs after the buttons are shown or hidden, because hidden ones take no room in the layout.
    // The mask is cut from the resulting size and leaves out the bottom 4 pixels: a height of 40
    // shows 36.
    resize(sizeHint());
    setMask(roundedRegion(0, 0, width(), height() - 4, 4));
}

// Starting from 20, the first ten ticks keep full opacity (19 down to 10), the next nine lower it
// from 0.9 to 0.1, and the twentieth dismisses. That takes about 3 s at the normal interval and 2
// s after the mouse has left.
void HintMsgWidget::onTimer() {
    --m_iFadeCount;
    if (m_iFadeCount > 0) {
        setWindowOpacity(qMin(1.0, m_iFadeCount / 10.0));
        repaint();
        return;
    }
    dismiss();
}

void HintMsgWidget::on_Text1Clicked() {
    emit sig_Text1Clicked();
}
void HintMsgWidget::on_Text2Clicked() {
    emit sig_Text2Clicked();
}
void HintMsgWidget::on_Text3Clicked() {
    emit sig_Text3Clicked();
}

void HintMsgWidget::focusOutEvent(QFocusEvent* event) {
    QDialog::focusOutEvent(event);
    // A press on one of the link buttons takes the focus from the pop-up
    // itself; dismissing then would make the links unclickable.
    QWidget* now = QApplication::focusWidget();
    // A null focus widget means that no widget of this application has the focus, which dismisses
    // the pop-up too.
    if (now && (now == this || isAncestorOf(now)))
        return;
    dismiss();
}

void HintMsgWidget::enterEvent(QEvent* event) {
    QDialog::enterEvent(event);
    // Without a first link there is nothing to click, so hovering does not hold the message.
    if (m_pLink1->isHidden())
        return;
    setWindowOpacity(1.0);
    m_iFadeCount = kFadeTicks;
    m_pTimer->stop();
}

void HintMsgWidget::leaveEvent(QEvent* event) {
    QDialog::leaveEvent(event);
    if (m_pLink1->isHidden())
        return;
    // enterEvent() has put the count back to its full value, so the fade begins anew, only with
    // shorter ticks.
    m_pTimer->start(kLeaveInterval);
}

void HintMsgWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowOpacity(1.0);
    m_iFadeCount = kFadeTicks;
    m_pTimer->start(kStayInterval);
    // A separate top-level window only has the keyboard focus while active.
    activateWindow();
    // The pop-up itself takes the focus so that losing it reaches focusOutEvent().
    setFocus(Qt::OtherFocusReason);
}

void HintMsgWidget::dismiss() {
    // Hiding moves the focus, which comes back here.
    if (m_fDismissed)
        return;
    // Set before hide(), whose focus change would otherwise run this again. Nothing here resets
    // it, so an instance serves for one showing.
    m_fDismissed = true;
    m_pTimer->stop();
    hide();
    // Deletion waits for the event loop, since the timer or focus handler that called this is
    // still running on the object. The pop-up must therefore be created with new.
    deleteLater();
    close();
}

void moveWidgetCenterTo(QWidget* widget, const QPoint& center) {
    if (!widget)
        return;
    // Uses the current size, so any resizing has to come first. A 41 by 20 widget centred on (100,
    // 50) moves to (80, 40), as the halves are rounded down.
    widget->move(center.x() - widget->width() / 2, center.y() - widget->height() / 2);
}

void setWidgetColors(QWidget* widget, const QColor& text, const QColor& background) {
    if (!widget)
        return;
    // Replaces any style sheet the widget had, and its child widgets take on the colours too.
    // Alpha is dropped; black on white gives "background-color: rgb(255,255,255);color:
    // rgb(0,0,0)".
    widget->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3);color: rgb(%4,%5,%6)")
                              .arg(background.red())
                              .arg(background.green())
                              .arg(background.blue())
                              .arg(text.red())
                              .arg(text.green())
                              .arg(text.blue()));
}
