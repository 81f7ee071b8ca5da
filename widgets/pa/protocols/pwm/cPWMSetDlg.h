#pragma once
// The PWM settings page: which of the six PWM inputs are measured (always
// PWM #1 .. #n), each one's pulse input and optional direction input with
// its polarity, the quantity charted, the sample rate, the RS485 lines for
// PWM #1 and #2, and the threshold.
#include "widgets/pa/framework/PAFormPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class VqSpinBox;
class cPWMParam;
namespace Ui {
class cPWMSetDlg;
}

class cPWMSetDlg : public cPASetPage<Ui::cPWMSetDlg, cPWMParam> {
    Q_OBJECT
public:
    static constexpr int kPWMs = 6;

    explicit cPWMSetDlg(cPWMParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

    // The page's pulse and direction input spin boxes of PWM k (0-based).
    VqSpinBox* pulseBox(int k) const { return m_pulse[k]; }
    VqSpinBox* directionBox(int k) const { return m_dir[k]; }

public slots:
    // The page into settings.
    void Update(cPWMParam* settings);

    void on_m_GB_PWM1_clicked(bool checked) { groupClicked(0, checked); }
    void on_m_GB_PWM2_clicked(bool checked) { groupClicked(1, checked); }
    void on_m_GB_PWM3_clicked(bool checked) { groupClicked(2, checked); }
    void on_m_GB_PWM4_clicked(bool checked) { groupClicked(3, checked); }
    void on_m_GB_PWM5_clicked(bool checked) { groupClicked(4, checked); }
    void on_m_GB_PWM6_clicked(bool checked) { groupClicked(5, checked); }
    void on_m_CK_Dir1_clicked(bool checked) { directionClicked(0, checked); }
    void on_m_CK_Dir2_clicked(bool checked) { directionClicked(1, checked); }
    void on_m_CK_Dir3_clicked(bool checked) { directionClicked(2, checked); }
    void on_m_CK_Dir4_clicked(bool checked) { directionClicked(3, checked); }
    void on_m_CK_Dir5_clicked(bool checked) { directionClicked(4, checked); }
    void on_m_CK_Dir6_clicked(bool checked) { directionClicked(5, checked); }
    void on_m_CK_RS485_TX_clicked(bool checked);
    void on_m_CK_RS485_RX_clicked(bool checked);

private:
    // The measured PWMs stay a prefix: checking one opens the next, unchecking
    // one closes every later one.
    void groupClicked(int k, bool checked);
    void directionClicked(int k, bool checked);

    VqSpinBox* m_pulse[kPWMs] = {};
    VqSpinBox* m_dir[kPWMs] = {};
    QGroupBox* m_group[kPWMs] = {};
    QCheckBox* m_dirCheck[kPWMs] = {};
    QComboBox* m_dirMsg[kPWMs] = {};
};
