#pragma once
// "PDM Settings": the clock and data channels, the left and right colours,
// mono or stereo with their latch edges, the PDM clock (or its detection),
// the audio rate chosen by ratio or by frequency, the decode range and the
// playback, waveform and WAV options. Only OK, Cancel and closing write the
// record.
#include "widgets/plugins/PluginSettingsDlg.h"

class PDMDlg : public PluginSettingsDlg {
public:
    explicit PDMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
    // A channel as the dialog names it: " A5" with group letters, else " CH 5".
    static QString channelLabel(uint32_t displayFlags, int channel);

    void onDefault() override;
    void accept() override;
    // Which controls take input, from the check boxes and radio buttons.
    void enableRules();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load(const DecodeDataSetting* c);
    void channelRow(QGridLayout* grid, int row, const char* caption, int role, const char* name);
    // Checks `on` and clears the others of its set.
    void choose(std::initializer_list<QRadioButton*> set, QRadioButton* on);
    void chooseRateMode(bool byFrequency);

    QSpinBox* m_role[2] = {};
    QLabel* m_roleText[2] = {};
    CColorPicker *m_leftColour = nullptr, *m_rightColour = nullptr;
    QRadioButton *m_mono = nullptr, *m_stereo = nullptr;
    QComboBox *m_monoEdge = nullptr, *m_stereoEdge = nullptr, *m_ratio = nullptr;
    QCheckBox *m_bitStream = nullptr, *m_detect = nullptr;
    QSpinBox *m_pdmRate = nullptr, *m_audioRate = nullptr;
    QRadioButton *m_byRatio = nullptr, *m_byFrequency = nullptr;
    QCheckBox *m_playback = nullptr, *m_waveform = nullptr, *m_saveWav = nullptr;
    QRadioButton *m_all = nullptr, *m_five = nullptr, *m_three = nullptr;
    QRadioButton *m_drawFull = nullptr, *m_drawOriginal = nullptr;
    QRadioButton *m_wavFull = nullptr, *m_wavOriginal = nullptr;
};
