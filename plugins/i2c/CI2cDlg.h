#pragma once
// The settings dialog of the I2C plug-in: edits the DecoderSettings of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CColorPicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class cDoubleInputEdit;
struct DecodeDataSetting;

class CI2cDlg : public PluginSettingsDlg {
public:
    explicit CI2cDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault() override;
    void accept() override;

    // The timeout text as the three settings words hold it: integer part,
    // fraction digits as an integer and their count (point included).
    static void parseTimeout(const QString& text, int32_t* integerPart, int32_t* fraction, int32_t* digits);
    static QString timeoutText(int32_t integerPart, int32_t fraction, int32_t digits);

private:
    void load();
    void updateTimeoutControls();

    QSpinBox* m_scl;
    QSpinBox* m_sda;
    QLabel* m_sclLabel;
    QLabel* m_sdaLabel;
    QRadioButton* m_sevenBit;
    QRadioButton* m_eightBit;
    QComboBox* m_columns;
    QCheckBox* m_showNack;
    QCheckBox* m_ascii;
    QCheckBox* m_stretch;
    QLabel* m_timeoutLabel;
    CColorPicker* m_start;
    CColorPicker* m_restart;
    CColorPicker* m_address;
    CColorPicker* m_dataWrite;
    CColorPicker* m_dataRead;
    CColorPicker* m_stop;
    CColorPicker* m_hidden1;
    CColorPicker* m_hidden2;
};
