#pragma once
// "RC-6 Settings": the channel, the field width, the idle rows of the
// report, the encoding method, the item colours and the decode range of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class RC6Dlg : public PluginSettingsDlg {
public:
    explicit RC6Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QComboBox* m_width;
    QCheckBox* m_noIdle;
    QRadioButton* m_envelope;
    QRadioButton* m_carrier;
    CColorPicker* m_colours[6];
};
