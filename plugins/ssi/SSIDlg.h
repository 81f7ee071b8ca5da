#pragma once
// The settings dialog of the SSI plug-in: the SCK, FS and DATA channels, the
// frame mode and line direction, four highlighted data values with their
// colours and the decode range; English, or Chinese after the host's
// language. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class SSIDlg : public PluginSettingsDlg {
public:
    explicit SSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: selections only, nothing written.
    void onDefault() override;
    void accept() override;

    // A value edit's text as stored: empty 0, one digit as 0 and that digit,
    // a character that is no hexadecimal digit counts 0.
    static uint32_t parseHexEdit(const QString& text);

private:
    void load();
    void updateMerge();
    // Keeps a value edit to two hexadecimal characters as it is typed.
    void validateHexEdit(QLineEdit* edit);
    static QTranslator* translator();
    QString text(const char* english) const;
    void translateTexts();

    QSpinBox* m_channel[3];
    QLabel* m_channelLabel[3];
    QRadioButton* m_normal;
    QRadioButton* m_network;
    QRadioButton* m_transmit;
    QRadioButton* m_receive;
    QCheckBox* m_merge;
    QLineEdit* m_value[4];
    CColorPicker* m_colour[4];
};
