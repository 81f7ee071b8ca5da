#pragma once
// The SPI settings page: the four signals, the threshold, clock edge, word
// width, bit order, chip-select polarity, sample rate and word wrap. The idle
// time controls are built but hidden, so the instrument runs without one.
#include "widgets/pa/framework/PAFormPage.h"

class cSPIParam;
namespace Ui {
class cSPISetDlg;
}

class cSPISetDlg : public cPASetPage<Ui::cSPISetDlg, cSPIParam> {
    Q_OBJECT
public:
    explicit cSPISetDlg(cSPIParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

public slots:
    // The slider position of an idle time in ns, and its unit's index.
    int GetIdleValue(int iValue);
    int GetIdleUnit(int iValue);
    // The idle time in ns the controls show.
    int IdleValue();
    void on_m_btnIdleUnit_clicked();
    void on_m_SL_Idle_valueChanged(int value);
};
