#pragma once
// The settings dialog of the SAE J1850 plug-in: channel, bit order, inversion,
// manufacturer, item colours, decode range, the coding (PWM or VPW) and the
// timing of that coding, over one DecodeDataSetting. Only OK, Cancel and
// closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class J1850Dlg : public PluginSettingsDlg {
public:
    explicit J1850Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The body of DefaultSettings: the defaults without a dialog.
    static void loadDefaults(DecodeDataSetting* context);
    void onDefault() override;
    void accept() override;
    void showPwm();
    void showVpw();

    // A timing text in microseconds as nanoseconds; false when it is no
    // number, lies above 10000 us or does not fit the settings word.
    static bool parseTiming(const QString& text, int32_t* nanoseconds);
    static QString timingText(int32_t nanoseconds);

private:
    static QTranslator* translator();
    void load();
    void setTimings(QLineEdit* const* edits, const int32_t* values, int count);
    void storeTimings(QLineEdit* const* edits, QLabel* const* labels, const int32_t* defaults, int count);

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QRadioButton* m_lsb;
    QRadioButton* m_msb;
    QCheckBox* m_invert;
    QComboBox* m_manufacturer;
    CColorPicker* m_colours[8];
    QLabel* m_nbLabel = nullptr;
    QRadioButton* m_pwm;
    QRadioButton* m_vpw;
    QGroupBox* m_pwmGroup;
    QGroupBox* m_vpwGroup;
    QLineEdit* m_pwmEdits[9];
    QLabel* m_pwmLabels[9];
    QLineEdit* m_vpwEdits[6];
    QLabel* m_vpwLabels[6];
};
