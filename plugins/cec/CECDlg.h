#pragma once
// "CEC Settings": the dialog of cec::kSettings, its headings ruled.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CECDlg : public DeclaredSettingsDlg {
public:
    explicit CECDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
