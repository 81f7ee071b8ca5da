#pragma once
// "UNI/O Settings": the dialog of unio::kSettings, its texts through the
// plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CCUnioDlg : public DeclaredSettingsDlg {
public:
    explicit CCUnioDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

private:
    static QTranslator* translator();
};
