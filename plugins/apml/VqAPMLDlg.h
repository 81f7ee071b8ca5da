#pragma once
// "APML Rev. 1.06 Settings": the SCL and SDA channels, the addressing, PEC
// and glitch options, the decode range and the seven item colours of one
// DecodeDataSetting. A record of another size is refused untouched;
// "Default" writes the defaults into the record at once.
#include "widgets/plugins/PluginSettingsDlg.h"

class VqAPMLDlg : public PluginSettingsDlg {
public:
    explicit VqAPMLDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and no dialog.
    int exec() override;
    void onDefault() override;
    void accept() override;
    void reject() override;

    // The defaults of an opening record without this plug-in's settings
    // and of "Default": the channels and the three settings words.
    static void storeDefaults(DecodeDataSetting* context);

private:
    void load();

    bool m_recordOk = false;
    QSpinBox* m_scl;
    QSpinBox* m_sda;
    QLabel* m_sclLabel;
    QLabel* m_sdaLabel;
    QCheckBox* m_eightBit;
    QCheckBox* m_pec;
    QCheckBox* m_ignoreGlitch;
    CColorPicker* m_colours[7];
};
