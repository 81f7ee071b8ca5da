#pragma once
// "Microwire Settings": the dialog of microwire::kSettings. Settings of the
// two older layouts open as they were stored; OK stores the current layout,
// and waits for a part from the list (a stored id outside it selects none).
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CMicrowireDlg : public DeclaredSettingsDlg {
public:
    explicit CMicrowireDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // DefaultSettings: the decoder's defaults and the accepted result.
    // Static, so that it needs no window nor a GUI host.
    static void loadDefaults(DecodeDataSetting* context);
    void onDefault() override;
    void accept() override;
    // The dialog's Chinese texts for the host's language; empty for English.
    static QTranslator* translator();

private:
    void updateOk();

    QComboBox* m_part;
};
