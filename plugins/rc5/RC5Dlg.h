#pragma once
// "RC-5 Settings": the dialog of rc5::kSettings.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CVqPhilipRC5Dlg : public DeclaredSettingsDlg {
public:
    explicit CVqPhilipRC5Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
