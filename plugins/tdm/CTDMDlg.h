#pragma once
// "TDM Settings": the audio dialog of tdm::kSettings, with the frame mode's
// timing picture, the data offset disabled for the standard I2S mode, the
// slot width stored as the larger of the two widths, and OK disabled while
// the channel count is one the frame word cannot hold (17 to 32).
#include "widgets/plugins/DeclaredAudioDlg.h"

class TdmTimingPicture;

class CTDMDlg : public DeclaredAudioDlg {
public:
    explicit CTDMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;
    bool entriesValid() const;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void onChannelCount();
    void onMode();

    QComboBox* m_mode = nullptr;
    QComboBox* m_channels = nullptr;
    QSpinBox* m_offset = nullptr;
    TdmTimingPicture* m_picture = nullptr;
};
