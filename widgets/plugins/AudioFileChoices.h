#pragma once
// The audio plug-ins' dialogs: a host that saves no audio (display flag
// 0x2000) offers no waveform or WAV choice, and OK's waveform choice is
// whether the plug-in draws.
#include "widgets/plugins/DeclaredSettingsDlg.h"

#include <cstdint>
#include <initializer_list>

class QWidget;
struct DecodeDataSetting;

namespace vqplugin {

constexpr uint32_t kHostSavesNoAudio = 0x2000u;

// With such a host, the dialog's check boxes of these names unchecked and hidden.
void hideAudioFileChoices(QWidget* dialog, const DecodeDataSetting* context, std::initializer_list<const char*> names);
// The plug-in draws the decode (display flag VQ_DISPLAY_PLUGIN_DRAWS) or not.
void storeWaveformDrawing(DecodeDataSetting* context, bool drawn);

} // namespace vqplugin

// The two-column dialog of an audio plug-in with "saveWav" and "waveform"
// check boxes, in the sectioned frame's painting: OK stores and sets the
// drawing flag; with a host that saves no audio both boxes are off.
class DeclaredAudioFileDlg : public DeclaredSettingsDlg {
public:
    DeclaredAudioFileDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                         QWidget* parent = nullptr);
    void accept() override;

protected:
    // Called once the dialog's own controls are made.
    void hideAudioFileChoices();
};
