#pragma once
// "TDM Settings": the three role channels, the frame mode with its timing
// picture, the slot and audio widths, the channel count, latch edge, start
// pulse and data offset, the audio options and the decode range. Only OK,
// Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class TdmTimingPicture;

class CTDMDlg : public PluginSettingsDlg {
public:
    explicit CTDMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The defaults a host without the dialog takes (DefaultSettings): 1.
    static int loadDefaults(DecodeDataSetting* context);

    void onDefault() override;
    void accept() override;

    // The enabling rules of the playback, channel-count and mode choices.
    void onPlayback();
    void onChannelCount();
    void onMode();
    // OK stays disabled while the channel count is one the frame word
    // cannot hold (17 to 32).
    bool entriesValid() const;

private:
    void load(const DecodeDataSetting* c);
    void spinRow(QGridLayout* grid, int row, const char* caption, const char* name, QSpinBox** spin, int lo,
                 int hi, int step, const char* suffix);

    QSpinBox* m_role[3] = {};
    QLabel* m_roleLabel[3] = {};
    QComboBox *m_mode = nullptr, *m_channels = nullptr, *m_latch = nullptr, *m_startPulse = nullptr;
    QSpinBox *m_slotBits = nullptr, *m_audioBits = nullptr, *m_offset = nullptr;
    QCheckBox *m_lsbFirst = nullptr, *m_waveform = nullptr, *m_fullScale = nullptr, *m_csv = nullptr;
    QCheckBox *m_saveWav = nullptr, *m_align = nullptr, *m_playback = nullptr;
    QRadioButton *m_all = nullptr, *m_five = nullptr, *m_three = nullptr;
    TdmTimingPicture* m_picture = nullptr;
};
