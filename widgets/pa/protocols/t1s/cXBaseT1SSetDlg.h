#pragma once
// The 10BASE-T1S settings page: the signal on an LA input or the dedicated
// port, the threshold, the sample rate, the preamble-count range, the two
// reference points and the trigger conditions, the event condition edited
// in the MII trigger dialog.
#include "widgets/pa/framework/PAFormPage.h"

#include <functional>

class XBaseT1S_SingleTrigDlg;
class cXBaseT1SParam;
namespace Ui {
class cXBaseT1SSetDlg;
}

class cXBaseT1SSetDlg : public cPASetPage<Ui::cXBaseT1SSetDlg, cXBaseT1SParam> {
    Q_OBJECT
public:
    explicit cXBaseT1SSetDlg(cXBaseT1SParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    // Runs the event-condition dialog; exec() unless a test answers it.
    std::function<int(XBaseT1S_SingleTrigDlg*)> runEventDialog;

public slots:
    void on_gbAddrData_clicked(bool checked);
    void on_btnEventTrig_clicked();
    void on_spPreambleMax_valueChanged(int arg1);

private:
    // An accepted dialog writes the condition into the settings at once.
    void openEventTriggerDialog();
};
