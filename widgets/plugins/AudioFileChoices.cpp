/*
 * Switches an audio plug-in's file and waveform choices off where the host saves no audio, and
 * turns the waveform box into the context's drawing flag on OK. The dialog clears the boxes first,
 * reads the waveform box, lets the base class store the settings and then sets the flag.
 */
#include "widgets/plugins/AudioFileChoices.h"

#include "engine/plugins/PluginInterface.h"

#include <QCheckBox>

namespace vqplugin {

void hideAudioFileChoices(QWidget* dialog, const DecodeDataSetting* context, std::initializer_list<const char*> names) {
    if (!context || !(context->displayFlags & kHostSavesNoAudio))
        return;
    for (const char* name : names)
        if (auto* box = dialog->findChild<QCheckBox*>(QLatin1String(name))) {
            // Hiding alone would not do: a hidden box keeps its state, and accept() still reads
            // it.
            box->setChecked(false);
            box->hide();
        }
}

void storeWaveformDrawing(DecodeDataSetting* context, bool drawn) {
    if (!context)
        return;
    if (drawn)
        context->displayFlags |= VQ_DISPLAY_PLUGIN_DRAWS;
    else
        context->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
}

} // namespace vqplugin

DeclaredAudioFileDlg::DeclaredAudioFileDlg(DecodeDataSetting* context,
                                           const vqplugin::SettingsDeclaration& declaration, QWidget* parent)
    : DeclaredSettingsDlg(context, declaration, parent) {
    useSectionFrame();
}

void DeclaredAudioFileDlg::hideAudioFileChoices() {
    vqplugin::hideAudioFileChoices(this, m_context, {"saveWav", "waveform"});
}

void DeclaredAudioFileDlg::accept() {
    DecodeDataSetting* c = m_context;
    // A host that saves no audio draws no waveform and writes no file.
    hideAudioFileChoices();
    auto* waveform = findChild<QCheckBox*>(QStringLiteral("waveform"));
    const bool wave = waveform && waveform->isChecked();
    // The box is read before this call. The flag changes only if result() then says the dialog was
    // accepted.
    DeclaredSettingsDlg::accept();
    if (result() == Accepted)
        vqplugin::storeWaveformDrawing(c, wave);
}
