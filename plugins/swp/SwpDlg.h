#pragma once
// "SWP Settings": the dialog of swpdec::kSettings, the S1 and S2 channels,
// the data link layer (MAC or LLC), the three item colours and the decode
// range in three sections. The S2 box enables its channel list, and S2's
// channel is stored only while it is used.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class SwpDlg : public DeclaredSectionDlg {
public:
    explicit SwpDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "S2" box: its channel list follows it.
    void onS2();

    QComboBox* s1Channel() const;
    QComboBox* s2Channel() const;
    QCheckBox* s2Used() const;
    QRadioButton* mac() const;
    QRadioButton* llc() const;
    CColorPicker* colour(int i) const;
    QComboBox* from() const;
    QComboBox* to() const;

protected:
    void adjustStored(std::vector<int32_t>& values) const override;

private:
    static QTranslator* translator();
};
