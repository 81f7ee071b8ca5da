/*
 * Builds the HDMI-CEC settings dialog entirely from its declared settings table.
 */
#include "plugins/cec/CECDlg.h"

#include "plugins/cec/VqCEC_Analysis.h"

CECDlg::CECDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, cec::kSettings, parent) {
    useSectionFrame();
}
