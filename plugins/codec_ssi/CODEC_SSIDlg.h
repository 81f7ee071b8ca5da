#pragma once
// "CODEC_SSI Settings": the dialog of codec_ssi::kSettings, the clock and
// data channels typed or stepped, its texts through the plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CODEC_SSIDlg : public DeclaredSettingsDlg {
public:
    explicit CODEC_SSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();

    // The channel an edit's text names, as OK stores it.
    int channelOf(int role) const;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;
};
