#pragma once
// The SMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "pa/framework/widgets/cCommonWidgetChange.h"

#include <functional>

class cSMBusParam;
class cSetClkStretchingDlg;
namespace Ui {
class cSMBusSetDlg;
}

// Runs the clock-stretching dialog of `mode` (1 SMBus, 2 PMBus) titled
// "Clock Stretching Settings" on the four values the SMBus and PMBus blobs
// keep alike, and copies them back only when it is accepted. run stands in
// for exec() when set (tests answer the dialog through it).
void runBlobClkStretchDialog(QWidget* parent, int mode, quint8* stretchCheck, quint8* timeoutCheck,
                             quint8* violationCheck, qint32* timeoutNs,
                             const std::function<int(cSetClkStretchingDlg*)>& run);

class cSMBusSetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    cSMBusSetDlg(cSMBusParam* settings, QWidget* parent = nullptr);
    ~cSMBusSetDlg() override;

    void doSettingOK() override;
    void doSettingDefault() override;

    Ui::cSMBusSetDlg* form() const { return m_ui; }
    // Runs the clock-stretching dialog; exec() unless a test answers it.
    std::function<int(cSetClkStretchingDlg*)> runClkDialog;

public slots:
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

private:
    void clearStretchOptions();

    Ui::cSMBusSetDlg* m_ui;
    cSMBusParam* m_param;
};
