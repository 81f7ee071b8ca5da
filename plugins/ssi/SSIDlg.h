#pragma once
// The settings dialog of the SSI plug-in: the dialog of ssi::kSettings,
// English or Chinese after the host's language. Its hooks: the highlight
// values' hex edits beside their colours (two hexadecimal characters kept as
// typed), and "Merge continuous unknown" enabled under Network and Receive
// alone.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class SSIDlg : public DeclaredSettingsDlg {
public:
    explicit SSIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: selections only, nothing written.
    void onDefault() override;

    // A value edit's text as stored: empty 0, one digit as 0 and that digit,
    // a character that is no hexadecimal digit counts 0.
    static uint32_t parseHexEdit(const QString& text);

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void updateMerge();
    void showValues(bool stored);
    // Keeps a value edit to two hexadecimal characters as it is typed.
    void validateHexEdit(QLineEdit* edit);
    static QTranslator* translator();
    QString text(const char* english) const;
    void translateTexts();

    QLineEdit* m_value[4];
};
