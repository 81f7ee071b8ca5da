#pragma once
// "PCM Settings": the audio dialog of pcm::kSettings; the colour pickers
// carry their hint.
#include "widgets/plugins/DeclaredAudioDlg.h"

class CPCMDlg : public DeclaredAudioDlg {
public:
    explicit CPCMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
