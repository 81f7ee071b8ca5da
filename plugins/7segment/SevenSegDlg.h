#pragma once
// "7-Segment Settings": the channels of the segments A to G and of DP, the
// display's polarity, the item colour and the decode range of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class SevenSegDlg : public PluginSettingsDlg {
public:
    explicit SevenSegDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    static QTranslator* translator();
    void load();
    void enableDp(bool on);

    // A .. G, DP.
    QSpinBox* m_channels[8];
    QLabel* m_labels[8];
    QCheckBox* m_dp;
    QRadioButton* m_cathode;
    QRadioButton* m_anode;
    CColorPicker* m_colour;
};
