/*
 * Builds the Qi settings dialog entirely from the declaration qi::kSettings.
 */
#include "plugins/qi/cVqQIDlg.h"

#include "plugins/qi/VkQi.h"

cVqQIDlg::cVqQIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, qi::kSettings, parent) {}
