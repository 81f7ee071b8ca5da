#pragma once
// "APML Rev. 1.06 Settings": the dialog of apml::kSettings. A record of
// another size is refused untouched; a record without this plug-in's
// settings receives the defaults on opening, and "Default" writes them into
// the record at once.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class VqAPMLDlg : public DeclaredSettingsDlg {
public:
    explicit VqAPMLDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and no dialog.
    int exec() override;
    void onDefault() override;
    void accept() override;
    void reject() override;

private:
    bool m_recordOk = false;
};
