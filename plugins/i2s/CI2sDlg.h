#pragma once
// "I2S Settings": the clock, word-select and data channels, the data bits,
// framing and report width, the audio options, the left and right colours
// and the decode range. A group of TDM frame settings is kept in the record
// but never offered. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CI2sDlg : public PluginSettingsDlg {
public:
    explicit CI2sDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
    void onDefault() override;
    void accept() override;
    // The hidden group takes input only for a framing the list does not offer.
    void onMode();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load(const DecodeDataSetting* c);
    QSpinBox* hiddenSpin(QGridLayout* grid, int row, const char* caption, const char* name, int lo, int hi);
    void updateOffset();

    QSpinBox* m_role[3] = {};
    QLabel* m_roleLabel[3] = {};
    QSpinBox* m_bits = nullptr;
    QCheckBox *m_fullScale = nullptr, *m_waveform = nullptr, *m_saveWav = nullptr;
    QCheckBox *m_playback = nullptr, *m_align = nullptr;
    QComboBox *m_mode = nullptr, *m_report = nullptr;
    CColorPicker *m_rightColour = nullptr, *m_leftColour = nullptr;
    QGroupBox* m_tdm = nullptr;
    QSpinBox *m_channelSize = nullptr, *m_channelLength = nullptr, *m_wordLength = nullptr;
    QSpinBox* m_offset = nullptr;
    QComboBox* m_latch = nullptr;
};
