#pragma once
// "IST Manchester Settings": the dialog of ist::kSettings, the line's
// channel, the item colours and the decode range in three sections.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class ISTDlg : public DeclaredSectionDlg {
public:
    explicit ISTDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
