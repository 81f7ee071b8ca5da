#pragma once
// "Microwire Settings": the four channels, the EEPROM part, the chip-select
// level and the two data edges, the report layout, the instruction colours
// and the decode range of one DecodeDataSetting. Settings of the two older
// layouts open as they were stored; OK stores the current layout.
#include "widgets/plugins/PluginSettingsDlg.h"

class CMicrowireDlg : public PluginSettingsDlg {
public:
    explicit CMicrowireDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // DefaultSettings: the decoder's defaults (DO on the rising edge) and the
    // accepted result. Static, so that it needs no window nor a GUI host.
    static void loadDefaults(DecodeDataSetting* context);
    // The "Default" button: the controls only (DO then on the falling edge).
    void onDefault() override;
    void accept() override;
    // The dialog's Chinese texts for the host's language; empty for English.
    static QTranslator* translator();

private:
    void load();
    void setPair(QRadioButton* on, QRadioButton* off, bool first);
    void updateOk();

    QSpinBox* m_channels[4];
    QLabel* m_labels[4];
    QComboBox* m_part;
    QComboBox* m_report;
    QRadioButton* m_csHigh;
    QRadioButton* m_csLow;
    QRadioButton* m_diRising;
    QRadioButton* m_diFalling;
    QRadioButton* m_doRising;
    QRadioButton* m_doFalling;
    CColorPicker* m_colours[7];
};
