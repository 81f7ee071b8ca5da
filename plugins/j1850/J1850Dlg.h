#pragma once
// The settings dialog of the SAE J1850 plug-in: the dialog of
// j1850::kSettings, with the timing edits of both codings as its own (the
// chosen coding's stored in the timing slots) and the coding's enables.
// Only OK, Cancel and closing write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class QGroupBox;

class J1850Dlg : public DeclaredSettingsDlg {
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
    void setTimings(QLineEdit* const* edits, const int32_t* values, int count);
    // The edits' nanoseconds; an invalid one is told and takes its default.
    void readTimings(QLineEdit* const* edits, QLabel* const* labels, const int32_t* defaults, int count,
                     int32_t* ns);
    // The coding's group and the manufacturer and NB colour it enables.
    void applyCoding(bool pwm);

    QRadioButton* m_pwm;
    QRadioButton* m_vpw;
    QGroupBox* m_pwmGroup;
    QGroupBox* m_vpwGroup;
    QLineEdit* m_pwmEdits[9];
    QLabel* m_pwmLabels[9];
    QLineEdit* m_vpwEdits[6];
    QLabel* m_vpwLabels[6];
};
