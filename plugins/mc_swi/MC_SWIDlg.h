#pragma once
// "Microchip_SWI Settings": the dialog of mcswi::kSettings.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class MC_SWIDlg : public DeclaredSettingsDlg {
public:
    explicit MC_SWIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The defaults shown, and the role count stored at once.
    void onDefault() override;
};
