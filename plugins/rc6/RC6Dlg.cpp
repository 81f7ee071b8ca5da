/*
 * Builds the RC-6 settings dialog by handing rc6::kSettings to DeclaredSettingsDlg.
 */
#include "plugins/rc6/RC6Dlg.h"

#include "plugins/rc6/VkRC6.h"

RC6Dlg::RC6Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, rc6::kSettings, parent) {}
