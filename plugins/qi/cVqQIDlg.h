#pragma once
// "QI Parameter Settings": the channel, advanced decode, the seven item
// colours and the decode range of one DecodeDataSetting. Only OK, Cancel and
// closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class cVqQIDlg : public PluginSettingsDlg {
public:
    explicit cVqQIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();
    void showColours(uint32_t colours);

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QCheckBox* m_advanced;
    CColorPicker* m_pickers[7];
};
