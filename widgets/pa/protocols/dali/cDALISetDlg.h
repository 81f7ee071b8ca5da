#pragma once
// The DALI settings page of the protocol dialog: the DALI line on an LA
// channel or on the instrument's RS485 port, the polarity, the data rate and
// the LA threshold.
#include "widgets/pa/framework/PAFormPage.h"

class cDALIParam;
namespace Ui {
class cDALISetDlg;
}

class cDALISetDlg : public cPASetPage<Ui::cDALISetDlg, cDALIParam> {
    Q_OBJECT
public:
    static constexpr int kMinDataRate = 1000;
    static constexpr int kMaxDataRate = 100000000;
    static constexpr int kDefaultThreshold = 6000;

    cDALISetDlg(cDALIParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    // The panel's port choice: the polarity applies to the LA input only.
    // Not slots, so that no connection by name is looked for.
    void on_ch_widget_ext();
    void on_ch_widget_la();
};
