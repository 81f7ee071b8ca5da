#pragma once
// "RC-5 Settings": the channel, extended mode, the idle rows of the report,
// the encoding method, the item colours and the decode range of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CVqPhilipRC5Dlg : public PluginSettingsDlg {
public:
    explicit CVqPhilipRC5Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QCheckBox* m_extended;
    QCheckBox* m_noIdle;
    QRadioButton* m_envelope;
    QRadioButton* m_carrier;
    CColorPicker* m_colours[6];
};
