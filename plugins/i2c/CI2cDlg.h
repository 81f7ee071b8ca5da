#pragma once
// The settings dialog of the I2C plug-in: the dialog of i2c::kSettings, with
// the timeout of clock stretching as its own (three words, written only
// while "Clock Stretching" is checked) and the filter's value text. Only OK,
// Cancel and closing write the record.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class CI2cDlg : public DeclaredSettingsDlg {
public:
    explicit CI2cDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The timeout text as the three settings words hold it: integer part,
    // fraction digits as an integer and their count (point included).
    static void parseTimeout(const QString& text, int32_t* integerPart, int32_t* fraction, int32_t* digits);
    static QString timeoutText(int32_t integerPart, int32_t fraction, int32_t digits);

private:
    void updateTimeoutControls();

    QCheckBox* m_stretch;
    QLabel* m_timeoutLabel;
};
