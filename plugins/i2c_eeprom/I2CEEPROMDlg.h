#pragma once
// "I2C(EEPROM 24 Series) Settings": the two channels, the device-address
// style, the word-address width, the 24LCS61/62 mode, the glitch filter, the
// thirteen item colours and the decode range of one DecodeDataSetting, in
// English or the host's Chinese. Only OK writes the record; Cancel and closing
// write the cancelled result.
#include "widgets/plugins/PluginSettingsDlg.h"

class I2CEEPROMDlg : public PluginSettingsDlg {
public:
    explicit I2CEEPROMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size is refused with a message before the dialog shows.
    int exec() override;
    void onDefault() override;
    void accept() override;
    // Whether the record could be loaded (its size is the interface's).
    bool recordAccepted() const { return m_recordOk; }

private:
    static QTranslator* translator();
    void load();
    // The enabling rules between the addressing choices, the width and the
    // 24LCS61/62 box.
    void applyDependencies();

    bool m_recordOk = false;
    QSpinBox* m_scl;
    QSpinBox* m_sda;
    QLabel* m_sclLabel;
    QLabel* m_sdaLabel;
    QRadioButton* m_controlCode;
    QRadioButton* m_sevenBit;
    QRadioButton* m_eightBit;
    QComboBox* m_width;
    QCheckBox* m_lcs;
    QCheckBox* m_ignoreGlitch;
    QCheckBox* m_eightBitHidden;
    CColorPicker* m_colours[13];
};
