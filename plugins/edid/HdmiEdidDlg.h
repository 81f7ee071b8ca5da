#pragma once
// The settings dialog of the EDID/DDC plug-in: the SCL and SDA channels,
// the address mode, the glitch and statistics options, seven item colours
// and the decode range. Only OK writes the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class QRadioButton;

class HDMI_EDID_DLG : public PluginSettingsDlg {
public:
    explicit HDMI_EDID_DLG(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();

    QSpinBox* m_scl;
    QSpinBox* m_sda;
    QLabel* m_sclLabel;
    QLabel* m_sdaLabel;
    QRadioButton* m_sevenBit;
    QRadioButton* m_eightBit;
    QCheckBox* m_ignoreGlitch;
    QCheckBox* m_statistics;
    // Start, Stop, Address, Data, Read/Write, ACK, NACK.
    CColorPicker* m_pickers[7];
};
