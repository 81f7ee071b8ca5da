#pragma once
// The DisplayPort AUX settings page of the protocol dialog: the AUX and HPD
// channels or the dedicated DP AUX port, the threshold, the data rate, the
// DPCD interpretation rows and the DP/eDP version the DPCD texts follow.
#include "widgets/pa/framework/PAFormPage.h"

class cDP_AUXParam;
class DpVerDlg;
namespace Ui {
class cDP_AUXSetDlg;
}

class cDP_AUXSetDlg : public cPASetPage<Ui::cDP_AUXSetDlg, cDP_AUXParam> {
    Q_OBJECT
public:
    cDP_AUXSetDlg(cDP_AUXParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    DpVerDlg* versionChooser() const { return m_version; }

private:
    DpVerDlg* m_version;
};
