#pragma once
// The settings dialog of the DMX512 plug-in: the data channel, the baud rate
// or its detection, and the decode range of one DecodeDataSetting. Only OK,
// Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class DMX512Dlg : public PluginSettingsDlg {
public:
    explicit DMX512Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The baud rate of an edit text: digits only, 1 to 999999; 0 otherwise.
    static int32_t parseBaud(const QString& text);

private:
    static QTranslator* translator();
    void load();
    void updateBaudEdit();

    QComboBox* m_channel;
    QCheckBox* m_auto;
    QLineEdit* m_baud;
    CColorPicker* m_colour;
};
