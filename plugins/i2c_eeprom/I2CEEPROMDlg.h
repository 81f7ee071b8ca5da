#pragma once
// "I2C(EEPROM 24 Series) Settings": the dialog of i2c_eeprom::kSettings, in
// English or the host's Chinese, with the enabling rules between the
// addressing, the width and the 24LCS61/62 box. Only OK writes the record;
// Cancel and closing write the cancelled result.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class I2CEEPROMDlg : public DeclaredSettingsDlg {
public:
    explicit I2CEEPROMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size is refused with a message before the dialog shows.
    int exec() override;
    void onDefault() override;
    void accept() override;
    // Whether the record could be loaded (its size is the interface's).
    bool recordAccepted() const { return m_recordOk; }

private:
    static QTranslator* translator();
    // The enabling rules between the addressing choices, the width and the
    // 24LCS61/62 box.
    void applyDependencies();
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    bool m_recordOk = false;
};
