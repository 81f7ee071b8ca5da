#pragma once
// The I2C settings page of the protocol dialog: channels, sample rate,
// address mode, clock stretching and threshold.
#include "pa/framework/widgets/cCommonWidgetChange.h"

#include <functional>

class cI2CParam;
class cSetClkStretchingDlg;
namespace Ui {
class cI2CSetDlg;
}

class cI2CSetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    // Rates the sample-rate list offers, then two it does not.
    static const quint64 kRates[8];

    cI2CSetDlg(cI2CParam* param, QWidget* parent = nullptr);
    ~cI2CSetDlg() override;

    void doSettingOK() override;
    void doSettingDefault() override;

    Ui::cI2CSetDlg* form() const { return m_ui; }
    // Runs the clock-stretching dialog; exec() unless a test answers it.
    std::function<int(cSetClkStretchingDlg*)> runClkDialog;

public slots:
    void on_bnClkStretching_clicked();
    void on_ckClkStretching_clicked(bool checked);

private:
    void clearStretchOptions();

    Ui::cI2CSetDlg* m_ui;
    cI2CParam* m_param;
};
