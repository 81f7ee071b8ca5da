#pragma once
// "7-Segment Settings": the dialog of sevenseg::kSettings, its texts through
// the plug-in's translator. DP's box enables its channel, and OK stores that
// channel and the eighth role only while DP is in use.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class SevenSegDlg : public DeclaredSettingsDlg {
public:
    explicit SevenSegDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    void enableDp(bool on);
};
