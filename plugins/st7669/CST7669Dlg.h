#pragma once
// "ST7669 Ver. 1.3a Settings": the dialog of st7669::kSettings. The type
// enables the LCD SI and A0 channels it has and places them in roles 3 and 4.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CST7669Dlg : public DeclaredSettingsDlg {
public:
    explicit CST7669Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // nothing of it read or written.
    int exec() override;
    // LCD SI keeps its position.
    void onDefault() override;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    void applyTypeRule();

    bool m_recordOk;
    QComboBox* m_type;
};
