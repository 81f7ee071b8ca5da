#pragma once
// "DALI2 Settings": the dialog of dali::kSettings, the Data channel, the
// seven item colours and the decode range (Start, End) in three sections.
// Only OK, Cancel and closing write the record; a colour word without its
// valid bit opens on the defaults.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class DALIDlg : public DeclaredSectionDlg {
public:
    explicit DALIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    QComboBox* data() const;
    QComboBox* start() const;
    QComboBox* end() const;
    CColorPicker* colour(int i) const;

private:
    static QTranslator* translator();
};
