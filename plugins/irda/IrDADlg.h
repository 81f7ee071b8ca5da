#pragma once
// "IrDA Settings": the channel and its inversion, the item colours, the mode
// with the SIR and HDLC transfer rates, and the decode range of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class QLineEdit;

class IrDADlg : public PluginSettingsDlg {
public:
    explicit IrDADlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();
    void showRateRows();

    QComboBox* m_channel;
    QCheckBox* m_invert;
    QRadioButton* m_sir;
    QRadioButton* m_hdlc;
    QRadioButton* m_fir;
    QLineEdit* m_sirRate;
    QLineEdit* m_hdlcRate;
    QLabel* m_sirLabels[2];
    QLabel* m_hdlcLabels[2];
    CColorPicker* m_colours[5];
};
