#pragma once
// The PMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "pa/framework/widgets/cCommonWidgetChange.h"

#include <functional>

class cPMBusParam;
class cSetClkStretchingDlg;
namespace Ui {
class cPMBusSetDlg;
}

class cPMBusSetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    cPMBusSetDlg(cPMBusParam* param, QWidget* parent = nullptr);
    ~cPMBusSetDlg() override;

    void doSettingOK() override;
    void doSettingDefault() override;

    Ui::cPMBusSetDlg* form() const { return m_ui; }
    // Runs the clock-stretching dialog; exec() unless a test answers it.
    std::function<int(cSetClkStretchingDlg*)> runClkDialog;

public slots:
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

private:
    void clearStretchOptions();

    Ui::cPMBusSetDlg* m_ui;
    cPMBusParam* m_param;
};
