#pragma once
// "DigitalLED Settings": the dialog of digitalled::kSettings, its texts
// through the plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class DigitalLEDDlg : public DeclaredSettingsDlg {
public:
    explicit DigitalLEDDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

private:
    static QTranslator* translator();
};
