#pragma once
// "SMI Settings": the dialog of smi::kSettings, its texts through the
// plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class SmiDlg : public DeclaredSettingsDlg {
public:
    explicit SmiDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

private:
    static QTranslator* translator();
};
