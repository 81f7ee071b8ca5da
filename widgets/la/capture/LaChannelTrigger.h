#pragma once
// The channel buttons of the single-level trigger: one small button per LA
// channel holding its condition (low, high, don't care, rising, falling,
// either), chosen from a pop-up menu and drawn as an icon of the condition
// image. A stage holds at most one edge: choosing one resets the others and
// tells the owner, which resets the edges of its other editors.
#include <QPushButton>
#include <QVector>
#include <QWidget>

class QAction;
class QMenu;

class LaTrigButton : public QPushButton {
    Q_OBJECT
public:
    explicit LaTrigButton(const QString& text, QWidget* parent = nullptr);

    qint32 condition = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class LaChannelTrigger : public QWidget {
    Q_OBJECT
public:
    LaChannelTrigger(int iChannelCount, QWidget* parent);
    ~LaChannelTrigger() override;

    // Stage words: the 128 16-bit words of the basic trigger program.
    void loadCondition(int iStage, const quint16* words);
    void storeCondition(int iStage, quint16* words) const;
    void setAllDontCare();
    void clearEdgeConditions();
    void layoutButtons();

    int channelCount() const { return m_iChannelCount; }
    LaTrigButton* button(int i) const { return m_buttons.value(i); }
    QMenu* conditionMenu() const { return m_pMenu; }
    int openMenuIndex() const { return m_iMenuButton; }

    // Cells of the condition image: the button icon of a column (code 0..5,
    // 6 the disabled look) with its mask applied, the menu icon of a code,
    // and a strip of menu icons 12 pixels apart.
    static QPixmap buttonIcon(int column);
    static QPixmap menuIcon(int code);
    static QPixmap conditionStrip(const QVector<int>& codes);

signals:
    void sig_SelEdgeTrig();

public slots:
    void on_TrigSelected(QAction* pAction);
    void on_TrigBtnClicked();
    void on_tbSelectType_currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillParent();

    QVector<LaTrigButton*> m_buttons;
    QMenu* m_pMenu = nullptr;
    int m_iMenuButton = -1;
    int m_iChannelCount = 0;
    int m_iHGap = 10;
    int m_iVGap = 10;
};
