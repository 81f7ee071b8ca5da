#pragma once
// The audio plug-ins' dialogs: a host that saves no audio (display flag
// 0x2000) offers no waveform or WAV choice, and OK's waveform choice is
// whether the plug-in draws.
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
