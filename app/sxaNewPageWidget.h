#pragma once
// The two new-page buttons beside the tab bar of the main window's
// multi-document area: add a PA or an LA window.
#include <QWidget>

class QToolButton;

class sxaNewPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit sxaNewPageWidget(QWidget* parent = nullptr);

    // Both buttons together: off while an add runs and from 4 windows on.
    void setAddEnabled(bool enabled);
    bool isAddEnabled() const;
    QToolButton* addLaButton() const { return m_addLa; }
    QToolButton* addPaButton() const { return m_addPa; }

signals:
    void sig_AddPAClicked();
    void sig_AddLAClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* m_addPa;
    QToolButton* m_addLa;
};
