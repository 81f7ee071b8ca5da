#pragma once
// The settings dialog of the MHL CBUS plug-in: the CBUS channel, eight item
// colours and the decode range of one DecodeDataSetting. Only OK, Cancel and
// closing write the record (and Default its role count).
#include "widgets/plugins/PluginSettingsDlg.h"

class CBUSDlg : public PluginSettingsDlg {
public:
    explicit CBUSDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();

    QComboBox* m_channel;
    CColorPicker* m_pickers[8];
};
