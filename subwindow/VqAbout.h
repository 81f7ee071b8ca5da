#pragma once
// The about box of the sub-windows' tool bar: logo, product line, version and
// rights notice, with an update check running on its own thread meanwhile.
#include "subwindow/VqUpdateChecker.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace Ui {
class VqAbout;
}

class VqAbout : public QDialog {
    Q_OBJECT
public:
    explicit VqAbout(QWidget* parent = nullptr);
    ~VqAbout() override;

    // The running check; null once it has ended and gone.
    VqUpdateChecker* updateChecker() const { return m_checker; }
    QString statusText() const;
    bool isChecking() const { return tmrDots.isActive(); }

signals:
    void sig_ForceStop();

public slots:
    void on_bnUpdate_clicked();
    void on_UpdataCheckDone(bool fHasUpdate, QString strNewVersion);
    void on_UpdateNewVersionText();
    void on_bnClose_clicked();

protected:
    // Ctrl with the right button on the logo opens the advanced trigger
    // timing settings, for a logic-analyzer window's tool bar only.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::VqAbout* ui;
    QTimer tmrDots;
    QPointer<VqUpdateChecker> m_checker;
};
