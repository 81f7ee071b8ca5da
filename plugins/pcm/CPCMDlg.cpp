/*
 * Builds the PCM settings dialog by giving the shared audio dialog the declared settings and the
 * rows it needs to find.
 */
#include "plugins/pcm/CPCMDlg.h"

#include "plugins/pcm/VkPCM.h"
#include "widgets/plugins/CColorPicker.h"

namespace {
const AudioRows kPcmAudioRows = {
    pcm::kRowWaveform,
    pcm::kRowSaveWav,
    pcm::kRowAlign,
    pcm::kRowPlayback,
    pcm::kRowPlayLength,
    pcm::kRowWaveform,
    pcm::kRowChannelCount,
    pcm::kUnlimitField,
    {pcm::kRowWaveform, pcm::kRowPlayback, pcm::kRowFullScale, pcm::kRowSaveWav, pcm::kRowAlign},
    5,
    false};
} // namespace

CPCMDlg::CPCMDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredAudioDlg(context, pcm::kSettings, kPcmAudioRows, parent) {
    setObjectName(QStringLiteral("CPCMDlg"));
    // findChildren sees only pickers that exist already, so this has to run after the base
    // constructor.
    for (CColorPicker* p : findChildren<CColorPicker*>())
        p->setToolTip(QStringLiteral("User can assign color for specific pattern."));
}
