#pragma once
// "ITU-R BT.656 (CCIR656) Settings": the dialog of bt656::kSettings, its
// texts through the plug-in's translator. Data 8 and Data 9 are in use only
// with 10 data bits, which also decide the role count OK stores.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class VqITU656Dlg : public DeclaredSettingsDlg {
public:
    explicit VqITU656Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    void updateWidth();
};
