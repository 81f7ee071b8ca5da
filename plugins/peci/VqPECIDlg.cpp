/*
 * Adds no behaviour of its own; the base dialog works from peci::kSettings.
 */
#include "plugins/peci/VqPECIDlg.h"

#include "plugins/peci/VkPECI.h"

VqPECIDlg::VqPECIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, peci::kSettings, parent) {}
