#pragma once
// A menu entry drawn by a widget of its own: two texts side by side (a value
// and a smaller gray note) or one picture, highlighted under the mouse.
#include <QPixmap>
#include <QPointer>
#include <QWidgetAction>

class QHBoxLayout;
class QLabel;

class MyWidgetAction : public QWidgetAction {
    Q_OBJECT
public:
    enum Kind { TwoTexts = 0, Picture = 1 };

    MyWidgetAction(const QString& mainText, const QString& secondText, QObject* parent);
    MyWidgetAction(const QPixmap& picture, qint32 width, qint32 height, QObject* parent);
    ~MyWidgetAction() override;

    int kind() const { return m_iKind; }
    QString mainText() const { return m_strMain; }
    QString secondText() const { return m_strSecond; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    int m_iKind = TwoTexts;
    QString m_strMain;
    QString m_strSecond;
    QPixmap m_picture;
    qint32 m_iWidth = 0;
    qint32 m_iHeight = 0;
    // Guarded: the base may delete the widget first, when the entry leaves its
    // menu.
    QPointer<QWidget> m_pWidget;
    QHBoxLayout* m_pLayout = nullptr;
    QLabel* m_pLabel1 = nullptr;
    QLabel* m_pLabel2 = nullptr;
};
