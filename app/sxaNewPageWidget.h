#pragma once
// The two new-page buttons beside the tab bar of the main window's
// multi-document area: add an LA or a PA window.
#include <QWidget>

class QToolButton;

class sxaNewPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit sxaNewPageWidget(QWidget* parent = nullptr);

    QToolButton* addLaButton() const { return m_addLa; }
    QToolButton* addPaButton() const { return m_addPa; }

signals:
    void sig_AddLAClicked();
    void sig_AddPAClicked();

private:
    QToolButton* m_addLa;
    QToolButton* m_addPa;
};
