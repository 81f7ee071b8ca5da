#pragma once
// The settings dialog of the DisplayPort AUX plug-in: channel, mode, the
// DPCD and EDID description switches with the DP/eDP version and link
// coding, the first transaction's direction, the reply timeout, six label
// colours and the decode range. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class VqDPAuxChDlg : public PluginSettingsDlg {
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
    void load();
    void setUnit(int unit);

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QComboBox* m_mode;
    QCheckBox* m_showDpcd;
    QCheckBox* m_showEdid;
    QRadioButton* m_dpRadio;
    QRadioButton* m_edpRadio;
    QComboBox* m_dp;
    QComboBox* m_edp;
    QLabel* m_codingLabel;
    QComboBox* m_coding;
    QComboBox* m_startup;
    QLabel* m_timeoutLabel;
    QLineEdit* m_replyTimeout;
    QPushButton* m_unitButton;
    int m_unit = 1;
    CColorPicker* m_colours[6];
};
