#pragma once
// "PDM Settings": the dialog of pdm::kSettings, with the choices' enabling,
// each radio button beside the control it chooses, the channel texts
// without the oscilloscope form, and a host that saves no audio showing no
// waveform or WAV choice. Only OK, Cancel and closing write the record.
#include "widgets/plugins/AudioFileChoices.h"

class PDMDlg : public DeclaredAudioFileDlg {
public:
    explicit PDMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
    // A channel as the dialog names it: " A5" with group letters, else " CH 5".
    static QString channelLabel(uint32_t displayFlags, int channel);

    void onDefault() override;
    // Which controls take input, from the check boxes and radio buttons.
    void enableRules();

private:
    void refreshChannelTexts();
    void chooseRateMode(bool byFrequency);
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }
};
