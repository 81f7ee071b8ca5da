#pragma once
// "NEC Settings": the dialog of nec::kSettings, in the sectioned frame.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class NECDlg : public DeclaredSettingsDlg {
public:
    explicit NECDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record
    // (without "Ignore glitch", which the Default button sets).
    static void loadDefaults(DecodeDataSetting* context);
};
