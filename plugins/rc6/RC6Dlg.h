#pragma once
// "RC-6 Settings": the dialog of rc6::kSettings.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class RC6Dlg : public DeclaredSettingsDlg {
public:
    explicit RC6Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
