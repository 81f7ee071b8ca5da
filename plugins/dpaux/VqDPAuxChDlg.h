#pragma once
// The settings dialog of the DisplayPort AUX plug-in: the dialog of
// dpaux::kSettings, with the DP/eDP pairing and the coding's enabling, and
// the reply timeout (stored and shown, read by no decoder) as its own. Only
// OK, Cancel and closing write the record (opening sets its role count).
#include "widgets/plugins/DeclaredSettingsDlg.h"

class VqDPAuxChDlg : public DeclaredSettingsDlg {
public:
    explicit VqDPAuxChDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The reply timeout as the timing word holds it (whole part and
    // thousandths) in its text form.
    static QString timeoutText(uint32_t timing);
    // The edit's value in thousandths, limited to 1..999999; false when the
    // text is not a number.
    static bool timeoutThousandths(const QString& text, uint32_t* out);
    // The DP version that goes with an eDP version (combo indexes).
    static int dpOfEdp(int edpIndex);

    // The reactions, as the controls run them.
    void onShowDpcd();
    void onDpVersion();
    void onEdpVersion();
    void onDpCombo();
    void onEdpCombo();
    void onUnit();
    void onTimeoutText();

private:
    void setUnit(int unit);

    QCheckBox* m_showDpcd;
    QRadioButton* m_dpRadio;
    QRadioButton* m_edpRadio;
    QComboBox* m_dp;
    QComboBox* m_edp;
    QLabel* m_codingLabel;
    QComboBox* m_coding;
    QLabel* m_timeoutLabel;
    QLineEdit* m_replyTimeout;
    QPushButton* m_unitButton;
    int m_unit = 1;
};
