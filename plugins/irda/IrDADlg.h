#pragma once
// "IrDA Settings": the dialog of irda::kSettings, with the SIR and HDLC
// transfer rates beside their modes: the chosen mode's entry alone is
// enabled, OK waits for a number in it and refuses a rate above the sample
// rate with the message.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class QLineEdit;

class IrDADlg : public DeclaredSettingsDlg {
public:
    explicit IrDADlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void showRateRows();
    // The chosen mode's rate in bit/s; false when its entry holds no number.
    bool chosenRate(int32_t* bits) const;

    QRadioButton* m_sir;
    QRadioButton* m_hdlc;
    QRadioButton* m_fir;
    QLineEdit* m_sirRate;
    QLineEdit* m_hdlcRate;
    QLabel* m_sirLabels[2];
    QLabel* m_hdlcLabels[2];
};
