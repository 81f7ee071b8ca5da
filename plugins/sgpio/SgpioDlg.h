#pragma once
// "SGPIO Settings": the dialog of sgpio::kSettings, with the rules of the
// mode and the data lines on the lists (at least one line stays checked;
// one line alone fixes the display and takes role 2). Only OK, Cancel and
// closing write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class SgpioDlg : public DeclaredSettingsDlg {
public:
    explicit SgpioDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    bool userMode() const;
    void applyMode();
    void applyLineSelection();
    template <class T> T* control(const char* name) const { return findChild<T*>(QLatin1String(name)); }

    QCheckBox* m_doCheck;
    QCheckBox* m_diCheck;
    QComboBox* m_doList;
    QComboBox* m_diList;
    QComboBox* m_mode;
    QComboBox* m_display;
    QComboBox* m_outLatch;
    QComboBox* m_inLatch;
    QLabel* m_outColourLabel;
    QLabel* m_inColourLabel;
};
