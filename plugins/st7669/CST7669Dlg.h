#pragma once
// "ST7669 Ver. 1.3a Settings": the interface type, the channels of /CS, SCL,
// MPU SI, LCD SI and A0 (those the type has enabled), four item colours and
// the decode range of one DecodeDataSetting. Only OK, Cancel and closing
// write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CST7669Dlg : public PluginSettingsDlg {
public:
    explicit CST7669Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // the record left as it is.
    int exec() override;
    void onDefault() override;
    void accept() override;

private:
    enum Channel { kCs, kScl, kMpuSi, kLcdSi, kA0, kChannels };
    void load();
    // The A0 and LCD SI controls the selected type uses are enabled.
    void applyTypeRule();
    void setChannel(int which, int channel);

    QComboBox* m_type;
    QSpinBox* m_channels[kChannels];
    QLabel* m_labels[kChannels];
    CColorPicker* m_colours[4]; // D/C, Command, Data, Read
    bool m_recordOk = false;
};
