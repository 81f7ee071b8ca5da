#pragma once
// The settings dialog of the MHL CBUS plug-in: the dialog of cbus::kSettings.
// Only OK, Cancel and closing write the record (and Default its role count).
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CBUSDlg : public DeclaredSettingsDlg {
public:
    explicit CBUSDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
};
