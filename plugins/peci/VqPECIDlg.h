#pragma once
// "PECI Settings": the channel, the item colours, the decode range, the report
// mode and the two SYNC options of one DecodeDataSetting. Only OK, Cancel and
// closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class VqPECIDlg : public PluginSettingsDlg {
public:
    explicit VqPECIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QRadioButton* m_normal;
    QRadioButton* m_advance;
    QCheckBox* m_noSync;
    QCheckBox* m_noSyncCompare;
    CColorPicker* m_sync;
    CColorPicker* m_address;
    CColorPicker* m_length;
    CColorPicker* m_fcs;
    CColorPicker* m_data;
};
