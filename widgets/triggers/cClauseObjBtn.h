#pragma once
// The buttons of a state-machine trigger graph: a state, counter or timer
// button (cClauseObjBtn) carrying its trigger objects, its else link and the
// timer conditions it waits on; the "Trigger" target (cVqClosableBtn); and the
// tab control of the condition area (cVqTabCtrl).
#include <QPoint>
#include <QPushButton>
#include <QTabWidget>

class QColor;
class QPainter;
class QRect;

// Names of an item kind (0 condition, 2 counter, 3 timer; 1 reads as 0): on
// its graph button and on its tab.
QString clauseItemButtonName(int kind);
QString clauseItemTabName(int kind);

// The button colours: normal, mouse over, pressed, current.
const QColor& clauseButtonNormalColour();
const QColor& clauseButtonHoverColour();
const QColor& clauseButtonPressedColour();
const QColor& clauseButtonCurrentColour();

class cClauseObjBtn : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMaxObjects = 10;
    static constexpr int kCloseArea = 14; // the rightmost pixels take the close click

    explicit cClauseObjBtn(const QString& text, QWidget* parent = nullptr);

    // The object list: places before the first -1 are in use.
    bool addObject(int object);
    bool removeObjectAt(int i);
    int objectAt(int i) const;
    int objectCount() const;
    int objectMask() const;
    void setObject(int i, int object);

    int state() const { return m_iState; }
    void setState(int state) { m_iState = state; }
    int andFlag() const { return m_iAnd; }
    void setAndFlag(int flag) { m_iAnd = flag; }
    // t1 | t2 << 8, each 0 (none), 2 (">=") or 3 ("<").
    void setTimerConditions(int conditions);
    int timer1Condition() const { return m_iTimer1Cond; }
    int timer2Condition() const { return m_iTimer2Cond; }
    // Not in use, no objects or state, no timer conditions, OR.
    void clearButton();

    int link() const { return m_iLink; }
    void setLink(int link) { m_iLink = link; }
    bool inUse() const { return m_fInUse; }
    void setInUse(bool inUse) { m_fInUse = inUse; }
    bool isSelected() const { return m_fSelected; }
    void setSelected(bool selected) { m_fSelected = selected; }
    bool isCurrent() const { return m_fCurrent; }
    void setCurrent(bool current) { m_fCurrent = current; }
    bool triggerFlag() const { return m_fTrigger; }
    void setTriggerFlag(bool flag) { m_fTrigger = flag; }
    bool isHovered() const { return m_fHovered; }
    int closable() const { return m_iClosable; }
    void setClosable(int closable) { m_iClosable = closable; }

signals:
    void sig_Touched(QWidget* pWidget);
    void sig_Clicked(QWidget* pWidget);
    void sig_CloseClicked(QWidget* pWidget);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int m_iLink = -1;
    bool m_fInUse = false;
    bool m_fSelected = false;
    bool m_fCurrent = false;
    bool m_fTrigger = false;
    bool m_fHovered = false;
    int m_iState = -1;
    int m_objects[kMaxObjects];
    int m_iTimer1Cond = 0;
    int m_iTimer2Cond = 0;
    int m_iClosable = 1;
    int m_iAnd = 0;
    QPoint m_pressPos;
};

class cVqClosableBtn : public QPushButton {
    Q_OBJECT
public:
    cVqClosableBtn(const QString& iconPath, int width, int height, QWidget* parent = nullptr);
    // Whether a point of the button lies on its close mark.
    bool onCloseMark(const QPoint& pos) const;
    // Where the mouse was last released on the button (for its clicked()).
    QPoint lastReleasePos() const { return m_releasePos; }

signals:
    void sig_Touched(QWidget* pWidget);

protected:
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QPoint m_releasePos{-1, -1};
    QString m_strIcon;
    int m_iIconWidth;
    int m_iIconHeight;
};

// Mouse presses and close requests stop here.
class cVqTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// Draws the close mark of a closable graph button.
void drawClauseCloseMark(QPainter& painter, const QRect& rect);
