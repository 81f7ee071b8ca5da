/*
 * Builds the dialog from nec::kSettings in the section frame; loadDefaults hands over to
 * nec::writeDefaults.
 */
#include "plugins/nec_ir/NECDlg.h"

#include "plugins/nec_ir/VqNECAnalysis.h"

NECDlg::NECDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, nec::kSettings, parent) {
    useSectionFrame();
}

void NECDlg::loadDefaults(DecodeDataSetting* context) {
    nec::writeDefaults(context);
}
