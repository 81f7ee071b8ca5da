#pragma once
// "DMX512 Settings": the dialog of dmx512::kSettings, its texts through the
// plug-in's translator, with the baud rate's edit of its own: enabled while
// not detected, checked on OK.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class DMX512Dlg : public DeclaredSettingsDlg {
public:
    explicit DMX512Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The baud rate of an edit text: digits only, 1 to 999999; 0 otherwise.
    static int32_t parseBaud(const QString& text);

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
    void updateBaudEdit();

    QCheckBox* m_auto;
    QLineEdit* m_baud;
};
