#pragma once
// The two-column dialog of an audio decoder's declaration (PCM, TDM): the
// declared rows, and the "Sound reduction" group (its first box, "Save as
// WAV file", "Align common sampling rate", "Playback: " and the playback
// length) made here with its rules: the length's radio buttons enabled with
// "Playback: ", an unknown stored length checking none; the rows that need a
// limited channel count disabled and stored as 0 from `limit` up; the WAV
// and waveform boxes cleared and hidden where the host saves no audio; and
// OK setting the display flag of a drawn waveform.
#include "widgets/plugins/DeclaredSettingsDlg.h"

// Rows of the declaration, by index.
struct AudioRows {
    int first, saveWav, align, playback, length; // the group's rows (all SettingSlot::Own)
    int waveform;                                // the waveform box
    int channelCount;                            // the channel count's list ...
    int limit;                                   // ... from this choice up no limited row
    int limited[5];
    int limitedCount;
    bool rightColumn; // the group in the right column (else the left)
};

class DeclaredAudioDlg : public DeclaredSettingsDlg {
public:
    DeclaredAudioDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                     const AudioRows& rows, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;
    bool limitedCount() const;

private:
    void onPlayback();
    void onChannelCount();

    const AudioRows& m_rows;
    vqplugin::SoundReduction m_sound;
    QComboBox* m_channelCount = nullptr;
};
