#pragma once
// "SWIM Settings": the dialog of swimdec::kSettings, the SWIM and reset
// channels, "Detail Report", the eight item colours and the decode range in
// three sections, its texts through the plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class VqSWIMDlg : public DeclaredSectionDlg {
public:
    explicit VqSWIMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void loadDefaults() override { onDefault(); }

    QComboBox* swimChannel() const;
    QComboBox* resetChannel() const;
    QCheckBox* detailReport() const;
    QComboBox* displayFormat() const;
    CColorPicker* colour(int i) const;
    QComboBox* from() const;
    QComboBox* to() const;

private:
    static QTranslator* translator();
};
