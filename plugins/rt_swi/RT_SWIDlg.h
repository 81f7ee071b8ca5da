#pragma once
// The RT_SWI settings dialog: the dialog of rt_swi::kSettings, the Data
// channel, the four item colours and the decode range (Start, End) in three
// sections, its texts through the plug-in's translator.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class RT_SWIDlg : public DeclaredSectionDlg {
public:
    explicit RT_SWIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    QComboBox* data() const;
    QComboBox* start() const;
    QComboBox* end() const;
    // 0 break, 1 break recovery, 2 command, 3 data.
    CColorPicker* colour(int i) const;

private:
    static QTranslator* translator();
};
