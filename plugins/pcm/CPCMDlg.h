#pragma once
// "PCM Settings": the three role channels, the word width, frame-sync mode,
// slot count, latch edge and start pulse, the slot colours, the audio
// options and the decode range. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CPCMDlg : public PluginSettingsDlg {
public:
    explicit CPCMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The enabling rules of the playback and channel-count choices.
    void onPlayback();
    void onChannelCount();

private:
    void load(const DecodeDataSetting* c);

    QSpinBox* m_role[3] = {};
    QLabel* m_roleLabel[3] = {};
    QSpinBox* m_bits = nullptr;
    QComboBox *m_mode = nullptr, *m_channels = nullptr, *m_latch = nullptr, *m_startPulse = nullptr;
    QCheckBox *m_lsbFirst = nullptr, *m_fullScale = nullptr, *m_waveform = nullptr, *m_saveWav = nullptr;
    QCheckBox *m_align = nullptr, *m_playback = nullptr;
    QRadioButton *m_all = nullptr, *m_five = nullptr, *m_three = nullptr;
    CColorPicker* m_colour[8] = {};
};
