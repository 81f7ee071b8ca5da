#pragma once
// "PWM Settings": the PWM channel, the report's RPM conversion, unit and
// edges, the trend view with its source trace, the speed curves and encoder
// (edited in their own dialogs), the duty colours and the decode range of one
// DecodeDataSetting. Opening marks the record configured (writing the
// defaults into one that was not) and "Default" writes the marker and the
// channel at once; everything else is written by OK.
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <cstdint>

class CPWMDlg : public PluginSettingsDlg {
public:
    explicit CPWMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // the record left as it is.
    int exec() override;
    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);
    void onDefault() override;
    void accept() override;

    // The dialogs' translations (each dialog its own context).
    static QTranslator* translator();

    // What the sub-dialogs edit until OK stores it.
    uint32_t workingSpeedWord() const { return m_speedWord; }
    void setWorkingSpeedWord(uint32_t word) { m_speedWord = word; }
    uint32_t workingLines() const { return m_lines; }
    void setWorkingLines(uint32_t lines) { m_lines = lines; }
    int32_t workingChannel(int i) const { return m_curveChannels[i]; }
    void setWorkingChannel(int i, int32_t channel) { m_curveChannels[i] = channel; }
    DecodeDataSetting* context() const { return m_context; }
    // The last "Speed Curve" dialog's result (0 after "Default").
    int speedCurveResult() const { return m_speedResult; }

    // The "..." buttons: the sub-dialogs run modal.
    void openSpeedCurve();
    void openEncoder();

    QSpinBox* channel() const { return m_channel; }
    QLabel* channelText() const { return m_channelText; }
    QLabel* channelCaption() const { return m_channelCaption; }
    QComboBox* rpmConversion() const { return m_rpm; }
    QCheckBox* showExtremes() const { return m_extremes; }
    QComboBox* unit() const { return m_unit; }
    QComboBox* startPulse() const { return m_startPulse; }
    QComboBox* dutyCalculation() const { return m_dutyCalc; }
    QCheckBox* drawCurve() const { return m_draw; }
    QCheckBox* source() const { return m_source; }
    QRadioButton* style(int i) const { return m_style[i]; }
    QLabel* stylePicture(int i) const { return m_stylePictures[i]; }
    CColorPicker* sourceColour() const { return m_sourceColour; }
    QRadioButton* dutyView() const { return m_dutyView; }
    QRadioButton* freqView() const { return m_freqView; }
    QRadioButton* rpmView() const { return m_rpmView; }
    QCheckBox* drawZeroHz() const { return m_zeroHz; }
    QCheckBox* speedCurve() const { return m_speed; }
    QPushButton* speedCurveButton() const { return m_speedButton; }
    QCheckBox* encoder() const { return m_encoder; }
    QPushButton* encoderButton() const { return m_encoderButton; }
    CColorPicker* curveColour() const { return m_curveColour; }
    // 0 for 0%~9% up to 9 for 90%~100%.
    CColorPicker* dutyColour(int decile) const { return m_duty[decile]; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }

private:
    QString text(const char* english) const;
    void load();
    void applyDrawRule();
    void applySourceRule();
    void applyDutyRule();
    void applyFreqRule();
    void applyRpmRule();
    void applySpeedRule();
    void applyEncoderRule();
    void setViewsChecked(QRadioButton* view);

    QSpinBox* m_channel;
    QLabel* m_channelText;
    QLabel* m_channelCaption;
    QComboBox* m_rpm;
    QCheckBox* m_extremes;
    QComboBox* m_unit;
    QComboBox* m_startPulse;
    QComboBox* m_dutyCalc;
    QCheckBox* m_draw;
    QCheckBox* m_source;
    QRadioButton* m_style[3];
    QLabel* m_stylePictures[3];
    CColorPicker* m_sourceColour;
    QRadioButton* m_dutyView;
    QRadioButton* m_freqView;
    QRadioButton* m_rpmView;
    QCheckBox* m_zeroHz;
    QCheckBox* m_speed;
    QPushButton* m_speedButton;
    QCheckBox* m_encoder;
    QPushButton* m_encoderButton;
    CColorPicker* m_curveColour;
    CColorPicker* m_duty[10];
    uint32_t m_speedWord = 0;
    uint32_t m_lines = 0;
    int32_t m_curveChannels[6] = {0, 1, 2, 3, 4, 5};
    int m_speedResult = 0;
    DeclaredControls m_values;
};
