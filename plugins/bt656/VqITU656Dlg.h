#pragma once
// "ITU-R BT.656 (CCIR656) Settings": the clock and data channels, the data
// width, the item colours, the decode range, the (hidden) stream count and
// "Save RAW Data" of one DecodeDataSetting. Only OK, Cancel and closing write
// the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class VqITU656Dlg : public PluginSettingsDlg {
public:
    explicit VqITU656Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    static QTranslator* translator();
    void load();
    void updateWidth();

    // Role 0 the clock, roles 1 to 10 Data0 to Data9.
    QSpinBox* m_spin[11];
    QLabel* m_channelText[11];
    QComboBox* m_width;
    QComboBox* m_streams;
    QLabel* m_streamsLabel;
    QCheckBox* m_saveRaw;
    // By colour nibble: SAV, EAV, blanking, CR, CB, Y.
    CColorPicker* m_colour[6];
};
