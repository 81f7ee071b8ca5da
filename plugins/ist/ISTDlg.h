#pragma once
// The settings dialog of the IST plug-in: the line's channel, the item
// colours and the decode range. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class ISTDlg : public PluginSettingsDlg {
public:
    explicit ISTDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: selections only, nothing written.
    void onDefault() override;
    void accept() override;

private:
    void load();

    QComboBox* m_channel;
    CColorPicker* m_colours[7]; // SYNC, R/W, Address, Dummy, Data, CRC OK, CRC Err
};
