#pragma once
// "LCD1602 Ver. 1.0 Settings": the dialog of lcd1602::kSettings. The
// 4-line interface disables DB4 .. DB7 (their channels are still stored) and
// stores a role count of 7.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class LCD1602Dlg : public DeclaredSettingsDlg {
public:
    explicit LCD1602Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void applyLinesRule();

    QRadioButton* m_lines8;
    QRadioButton* m_lines4;
};
