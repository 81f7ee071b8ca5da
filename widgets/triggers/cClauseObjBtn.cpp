/*
 * Paints the graph's buttons and turns mouse events into their signals. A cClauseObjBtn keeps a
 * packed list of object numbers ended by -1, a state and two timer conditions; its paintEvent
 * picks a plain or a split layout from these. It handles press and release itself and emits its
 * own signals, whereas cVqClosableBtn keeps the normal clicked() and records where the release
 * happened. Both share the colours and the close mark drawn here.
 */
#include "widgets/triggers/cClauseObjBtn.h"

#include "widgets/resources/TriggerResources.h"

#include <QCloseEvent>
#include <QHash>
#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {
const char* const kButtonNames[4] = {"State", "State", "Counter", "Timer"};
const char* const kTabNames[4] = {"Event", "Event", "Counter Setting", "Timer Setting"};

const QColor kFrame(153, 204, 255);
const QColor kTimerLine(7, 142, 47);

// Code 2 (">=") is green, 3 ("<") is red and other codes are black.
QColor conditionColour(int code) {
    if (code == 2)
        return QColor(34, 177, 36);
    if (code == 3)
        return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

// Each path is loaded once. A failed load is cached too, as a null pixmap, so the resources must
// be initialised before the first lookup.
const QPixmap& pixmap(const char* path) {
    initTriggerResources();
    static QHash<QString, QPixmap> cache;
    const QString key = QString::fromLatin1(path);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QPixmap(key));
    return *it;
}
} // namespace

QString clauseItemButtonName(int kind) {
    return QString::fromLatin1(kButtonNames[kind >= 0 && kind < 4 ? kind : 0]);
}

QString clauseItemTabName(int kind) {
    return QString::fromLatin1(kTabNames[kind >= 0 && kind < 4 ? kind : 0]);
}

const QColor& clauseButtonNormalColour() {
    static const QColor c(230, 235, 253);
    return c;
}
const QColor& clauseButtonHoverColour() {
    static const QColor c(202, 221, 220);
    return c;
}
const QColor& clauseButtonPressedColour() {
    static const QColor c(144, 185, 183);
    return c;
}
const QColor& clauseButtonCurrentColour() {
    static const QColor c(255, 204, 153);
    return c;
}

void drawClauseCloseMark(QPainter& painter, const QRect& rect) {
    const QPixmap& mark = pixmap(":/icon/res/VAV_BTN_CANCEL.png");
    // In a rectangle 100 wide starting at 0, right() is 99 and the mark covers x 91 to 97 and y 2
    // to 8, the same pixels that cVqClosableBtn::onCloseMark tests.
    painter.drawPixmap(QRect(rect.right() + 1 - 9, rect.top() + 2, 7, 7), mark);
}

// ---- cClauseObjBtn ----

cClauseObjBtn::cClauseObjBtn(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // Free places need -1, since 0 is a usable object number (bit 0 of objectMask).
    for (int& o : m_objects)
        o = -1;
}

// Takes the first free place and returns false when all are used. Duplicates are not looked for.
bool cClauseObjBtn::addObject(int object) {
    for (int& o : m_objects) {
        if (o == -1) {
            o = object;
            return true;
        }
    }
    return false;
}

bool cClauseObjBtn::removeObjectAt(int i) {
    if (i < 0 || i >= kMaxObjects || m_objects[i] == -1)
        return false;
    // The rest moves down so that no gap appears, because objectCount stops at the first -1:
    // removing place 1 of 4, 7, 2 leaves 4, 2.
    for (int k = i; k < kMaxObjects - 1; ++k)
        m_objects[k] = m_objects[k + 1];
    m_objects[kMaxObjects - 1] = -1;
    return true;
}

int cClauseObjBtn::objectAt(int i) const {
    return i >= 0 && i < kMaxObjects ? m_objects[i] : -1;
}

int cClauseObjBtn::objectCount() const {
    int n = 0;
    while (n < kMaxObjects && m_objects[n] != -1)
        ++n;
    return n;
}

// One bit for each object: 0 and 3 give 9. Numbers outside 0 to 30 are left out, which keeps the
// shift clear of the sign bit.
int cClauseObjBtn::objectMask() const {
    int mask = 0;
    for (int i = 0; i < objectCount(); ++i)
        if (m_objects[i] >= 0 && m_objects[i] < 31)
            mask |= 1 << m_objects[i];
    return mask;
}

// Writing -1 before used places ends the list there for objectCount and objectMask, although the
// later places keep their numbers.
void cClauseObjBtn::setObject(int i, int object) {
    if (i >= 0 && i < kMaxObjects)
        m_objects[i] = object;
}

void cClauseObjBtn::setTimerConditions(int conditions) {
    // 0x0302 gives T1 code 2 and T2 code 3; bits above the low 16 are ignored.
    const int t1 = conditions & 0xFF, t2 = (conditions >> 8) & 0xFF;
    if (t1 == m_iTimer1Cond && t2 == m_iTimer2Cond)
        return;
    m_iTimer1Cond = t1;
    m_iTimer2Cond = t2;
    if (isVisible())
        update();
}

// The link, the selected, current and trigger flags and the closable setting survive, and no
// repaint is requested.
void cClauseObjBtn::clearButton() {
    m_fInUse = false;
    for (int& o : m_objects)
        o = -1;
    m_iState = -1;
    m_iTimer1Cond = m_iTimer2Cond = 0;
    m_iAnd = 0;
}

// The base handler is not called, so a mouse click does not produce clicked(); listeners need
// sig_Clicked or sig_CloseClicked.
void cClauseObjBtn::mousePressEvent(QMouseEvent* e) {
    m_pressPos = e->pos();
    setDown(true);
    e->accept();
}

void cClauseObjBtn::mouseReleaseEvent(QMouseEvent* e) {
    setDown(false);
    e->accept();
    // A button without a state (-1, as after clearButton) swallows the click.
    if (!m_fHovered || m_iState < 0)
        return;
    // The close area is the full height and wider than the drawn mark: at width 100 it starts at x
    // 86, the mark at 91.
    if (m_iClosable && e->pos().x() >= width() - kCloseArea)
        emit sig_CloseClicked(this);
    else
        emit sig_Clicked(this);
}

void cClauseObjBtn::enterEvent(QEvent* e) {
    // The flag limits sig_Touched to one per stay of the mouse. It is set after the signal, so a
    // slot still sees isHovered() false.
    if (!m_fHovered) {
        emit sig_Touched(this);
        m_fHovered = true;
    }
    QPushButton::enterEvent(e);
}

void cClauseObjBtn::leaveEvent(QEvent* e) {
    m_fHovered = false;
    QPushButton::leaveEvent(e);
}

void cClauseObjBtn::closeEvent(QCloseEvent* e) {
    e->accept();
}

void cClauseObjBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // Pressed wins over current, and current over normal.
    p.fillRect(r, isDown()     ? clauseButtonPressedColour()
                  : m_fCurrent ? clauseButtonCurrentColour()
                               : clauseButtonNormalColour());
    if (isChecked() || m_fSelected) {
        p.setPen(QPen(kFrame, 4));
        // The 4-pixel pen straddles its line, so the inset of 2 keeps the frame inside the button.
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
    if (m_iClosable)
        drawClauseCloseMark(p, r);
    QRect text = r;
    if (m_iState >= 0 && (m_iTimer1Cond || m_iTimer2Cond)) {
        const QPixmap& clock = pixmap(":/icon/res/ClauseTimerAND.png");
        // A closable button gives up 9 pixels to the mark. At width 100, right is 90, the clock
        // covers x 66 to 85 and the text ends at 64.
        const int right = text.right() - (m_iClosable ? 9 : 0);
        const QRect icon(right - 24, r.center().y() - 8, 20, 16);
        p.drawPixmap(icon, clock);
        text.setRight(icon.left() - 2);
        const QRect upper(text.left(), text.top(), text.width(), text.height() / 2);
        // The lower part takes the odd pixel: height 25 splits into 12 and 13.
        const QRect lower(text.left(), upper.bottom() + 1, text.width(), text.height() - upper.height());
        p.setPen(Qt::black);
        p.drawText(upper, Qt::AlignCenter, this->text());
        p.setPen(QPen(kTimerLine, 1));
        p.drawLine(lower.left() + 6, lower.top(), lower.right() - 6, lower.top());
        const QRect left(lower.left(), lower.top(), lower.width() / 2, lower.height());
        const QRect rightHalf(left.right() + 1, lower.top(), lower.width() - left.width(), lower.height());
        if (m_iTimer1Cond && m_iTimer2Cond)
            p.drawLine(left.right(), lower.top() + 2, left.right(), lower.bottom() - 2);
        const auto mark = [&](const QRect& where, const char* name, int code) {
            p.setPen(conditionColour(code));
            p.drawText(where, Qt::AlignCenter, QString::fromLatin1(name));
        };
        if (m_iTimer1Cond && m_iTimer2Cond) {
            mark(left, "T1", m_iTimer1Cond);
            mark(rightHalf, "T2", m_iTimer2Cond);
        } else if (m_iTimer1Cond) {
            mark(lower, "T1", m_iTimer1Cond);
        } else {
            mark(lower, "T2", m_iTimer2Cond);
        }
        // The caption is already drawn in the upper half, so the plain layout must not follow.
        return;
    }
    p.setPen(Qt::black);
    p.drawText(text, Qt::AlignCenter, this->text());
}

// ---- cVqClosableBtn ----

cVqClosableBtn::cVqClosableBtn(const QString& iconPath, int width, int height, QWidget* parent)
    : QPushButton(parent), m_strIcon(iconPath), m_iIconWidth(width), m_iIconHeight(height) {}

bool cVqClosableBtn::onCloseMark(const QPoint& pos) const {
    const int right = width();
    return pos.x() >= right - 9 && pos.x() <= right - 3 && pos.y() >= 2 && pos.y() <= 8;
}

void cVqClosableBtn::enterEvent(QEvent* e) {
    emit sig_Touched(this);
    QPushButton::enterEvent(e);
    // paintEvent chooses the hover colour from underMouse(), so entering and leaving each need a
    // repaint.
    update();
}

void cVqClosableBtn::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    update();
}

void cVqClosableBtn::mouseReleaseEvent(QMouseEvent* e) {
    // The base handler emits clicked() from within the call, so the position must be stored before
    // it. Afterwards it returns to (-1, -1), which is never on the mark, so a click from the
    // keyboard cannot pass for a close.
    m_releasePos = e->pos();
    QPushButton::mouseReleaseEvent(e);
    m_releasePos = QPoint(-1, -1);
}

void cVqClosableBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, isDown()       ? clauseButtonPressedColour()
                  : underMouse() ? clauseButtonHoverColour()
                                 : clauseButtonNormalColour());
    drawClauseCloseMark(p, r);
    initTriggerResources();
    const QPixmap icon(m_strIcon);
    const int cx = r.left() + r.width() / 8;
    // The icon is centred at an eighth of the width: for width 160 and an icon 16 wide it covers x
    // 12 to 27. The text then runs from 28 to 150, just short of the mark at 151.
    const QRect iconRect(cx - m_iIconWidth / 2, r.center().y() - m_iIconHeight / 2, m_iIconWidth,
                         m_iIconHeight);
    if (!icon.isNull())
        p.drawPixmap(iconRect, icon);
    const QRect textRect(iconRect.right() + 1, r.top(), r.right() - 9 - iconRect.right(), r.height());
    p.setPen(Qt::black);
    p.drawText(textRect, Qt::AlignCenter, text());
}

// ---- cVqTabCtrl ----

void cVqTabCtrl::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

void cVqTabCtrl::closeEvent(QCloseEvent* e) {
    e->accept();
}
