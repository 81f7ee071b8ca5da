#pragma once
// "Microchip_SWI Settings": the SWI channel, the data sheet, the colours of
// the two timing sets and the decode range of one DecodeDataSetting. Only OK,
// Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class MC_SWIDlg : public PluginSettingsDlg {
public:
    explicit MC_SWIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button.
    void onDefault() override;
    void accept() override;

private:
    void load();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QComboBox* m_dataSheet;
    CColorPicker* m_fromDevice;
    CColorPicker* m_toDevice;
};
