#pragma once
// The settings dialog of the PROFIBUS plug-in over one DecodeDataSetting:
// channel, polarity, Auto Detect, bit rate, bit order, scale, ten field
// colours and the decode range. "Default" writes the defaults at once; OK
// stores the controls.
#include "widgets/plugins/PluginSettingsDlg.h"

class cVqProfiBusDlg : public PluginSettingsDlg {
public:
    explicit cVqProfiBusDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The bit rate a text gives: its decimal value, false when it is none.
    static bool parseBitRate(const QString& text, uint32_t* rate);

    QComboBox* bitRate() const { return m_rate; }
    QCheckBox* autoDetect() const { return m_auto; }

private:
    void load();
    void updateControls();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QComboBox* m_polarity;
    QCheckBox* m_auto;
    QComboBox* m_rate;
    QCheckBox* m_msb;
    QCheckBox* m_scale;
    CColorPicker* m_colours[10];
    CColorPicker* m_hidden[3]; // START, STOP, PARITY: kept, not offered
};
