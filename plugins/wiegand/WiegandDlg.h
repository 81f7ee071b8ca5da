#pragma once
// "Wiegand Settings": the dialog of wiegand::kSettings, its headings ruled
// and its texts through the plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class WiegandDlg : public DeclaredSettingsDlg {
public:
    explicit WiegandDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
};
