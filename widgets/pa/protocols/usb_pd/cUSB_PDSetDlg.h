#pragma once
// The USB PD page of the protocol settings dialog: the LA channels of CC1
// and CC2, the data rate, the LA threshold, and the VDM decoding option with
// the user's definition file "USBPD_VDM.txt" of the work folder.
#include "widgets/pa/framework/PAFormPage.h"

class cUSB_PDParam;
namespace Ui {
class cUSB_PDSetDlg;
}

class cUSB_PDSetDlg : public cPASetPage<Ui::cUSB_PDSetDlg, cUSB_PDParam> {
    Q_OBJECT
public:
    static constexpr int kDefaultThreshold = 500;
    static constexpr int kDefaultDataRate = 600000;

    cUSB_PDSetDlg(cUSB_PDParam* settings, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

public slots:
    void on_m_ckVDM_clicked();
    // Opens the definition file in the user's editor; the page does not
    // wait for it.
    void on_m_bnEditCustom_clicked();
    void on_m_bnRefreshCustom_clicked();

private:
    // The definition file's whole text into the edit; false, the edit as it
    // was, when it cannot be read.
    bool showDefinitionFile();
    void enableDefinitionControls();
};
