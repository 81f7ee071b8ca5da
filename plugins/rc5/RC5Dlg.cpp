/*
 * Builds the dialog by handing the RC-5 settings declaration to the shared base.
 */
#include "plugins/rc5/RC5Dlg.h"

#include "plugins/rc5/VqRC5Analysis.h"

CVqPhilipRC5Dlg::CVqPhilipRC5Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, rc5::kSettings, parent) {}
