#pragma once
// "QI Parameter Settings": the dialog of qi::kSettings.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class cVqQIDlg : public DeclaredSettingsDlg {
public:
    explicit cVqQIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);
};
