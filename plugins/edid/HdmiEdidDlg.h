#pragma once
// "DDC(EDID) Setting": the dialog of ddc::kSettings. Only OK writes the
// record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class HDMI_EDID_DLG : public DeclaredSettingsDlg {
public:
    explicit HDMI_EDID_DLG(DecodeDataSetting* context, QWidget* parent = nullptr);
};
