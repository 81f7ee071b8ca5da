#pragma once
// "PECI Settings": the dialog of peci::kSettings.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class VqPECIDlg : public DeclaredSettingsDlg {
public:
    explicit VqPECIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
