#pragma once
// "Mini/Micro LED  Settings": the dialog of miniled::kSettings, with the
// chips of the chosen model, a chip model's fixed options, and the delay
// (its sign, magnitude and unit) as its own. Only OK, Cancel and closing
// write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class MiniLEDDlg : public DeclaredSettingsDlg {
public:
    explicit MiniLEDDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void fillChips(int model);
    // A chip model resets and locks the options; "User Defined" frees them.
    void applyModelRules();
    void setUnit(int index);
    void onModelChanged();
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    QComboBox* m_model;
    QComboBox* m_chip;
    QCheckBox* m_skip;
    QComboBox* m_skipCount;
    QLineEdit* m_delay;
    QPushButton* m_unit;
    int m_unitIndex = 0;
};
