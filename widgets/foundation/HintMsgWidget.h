#pragma once
// A frameless pop-up that shows a short message, optionally with up to three
// clickable texts, over a window. It stays for a moment, fades out and deletes
// itself; losing the focus to anything outside it removes it at once.
#include <QDialog>

class QColor;
class QHBoxLayout;
class QLabel;
class QPoint;
class QPushButton;
class QTimer;

class HintMsgWidget : public QDialog {
    Q_OBJECT
public:
    explicit HintMsgWidget(QWidget* parent);
    ~HintMsgWidget() override;

    // An empty link text hides its button. Resizes the pop-up to fit.
    void setMessage(const QString& message, const QString& link1, const QString& link2, const QString& link3);

signals:
    void sig_Text1Clicked();
    void sig_Text2Clicked();
    void sig_Text3Clicked();

public slots:
    void onTimer();
    void on_Text1Clicked();
    void on_Text2Clicked();
    void on_Text3Clicked();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void dismiss();

    qint32 m_iFadeCount = 0;
    bool m_fDismissed = false;
    QTimer* m_pTimer = nullptr;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pLink1 = nullptr;
    QPushButton* m_pLink2 = nullptr;
    QPushButton* m_pLink3 = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
};

// Moves the widget so that its centre lies on the point.
void moveWidgetCenterTo(QWidget* widget, const QPoint& center);
// Colours a pop-up through its style sheet.
void setWidgetColors(QWidget* widget, const QColor& text, const QColor& background);
