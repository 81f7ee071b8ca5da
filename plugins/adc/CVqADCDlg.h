#pragma once
// "A/D Converter Settings": the data width and channels (with the optional
// clock and chip select), bit order, signed mode, the edges, the curve with
// its bounds and colours, and the decode range of one DecodeDataSetting.
// Opening a record without settings and "Default" write the record at once;
// everything else is written by OK.
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <cstdint>

class CVqADCDlg : public PluginSettingsDlg {
public:
    explicit CVqADCDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // A record of another size: "Plugin Version Incompatible!" and cancelled,
    // the record left as it is.
    int exec() override;
    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);
    void onDefault() override;
    void accept() override;

    // The bound limits of width n: 2^n - 1 above, -2^n (signed) or 0 below.
    static int64_t upperLimit(int width);
    static int64_t lowerLimit(int width, bool isSigned);
    // The edit's number (leading blanks, a sign, the digits up to the first
    // other character; none reads 0) kept in the limits of width and mode.
    static int64_t clampedValue(const QString& text, int width, bool isSigned);
    // What the edit losing the focus does while the bound box is checked.
    void clampBound(QLineEdit* edit);

    QComboBox* width() const { return m_width; }
    QSpinBox* firstData() const { return m_firstData; }
    QLabel* firstDataText() const { return m_firstDataText; }
    QCheckBox* clock() const { return m_clock; }
    QSpinBox* clockSpin() const { return m_clockSpin; }
    QLabel* clockText() const { return m_clockText; }
    QCheckBox* chipSelect() const { return m_cs; }
    QSpinBox* chipSelectSpin() const { return m_csSpin; }
    QLabel* chipSelectText() const { return m_csText; }
    QCheckBox* msbFirst() const { return m_msb; }
    QRadioButton* signedMode() const { return m_signed; }
    QRadioButton* unsignedMode() const { return m_unsigned; }
    QRadioButton* activeHigh() const { return m_activeHigh; }
    QRadioButton* activeLow() const { return m_activeLow; }
    QRadioButton* rising() const { return m_rising; }
    QRadioButton* falling() const { return m_falling; }
    QCheckBox* curve() const { return m_curve; }
    QRadioButton* ramp() const { return m_ramp; }
    QRadioButton* step() const { return m_step; }
    CColorPicker* curveColour() const { return m_curveColour; }
    CColorPicker* dataColour() const { return m_dataColour; }
    QCheckBox* dataBounds() const { return m_dataBounds; }
    QCheckBox* boundBox() const { return m_bound; }
    QLineEdit* top() const { return m_topEdit; }
    QLineEdit* bottom() const { return m_bottomEdit; }
    QCheckBox* signedModeBox() const { return m_signedModeBox; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void loadControls();
    void loadChannelControls();
    void loadOptionControls();
    void applyClockRule();
    void applyChipSelectRule();
    void applyCurveRule();
    void applyBoundRule();
    int dataWidth() const;
    // "ADC.txt" in the work directory: the two bounds, a line each.
    void saveBoundsFile(int64_t top, int64_t bottom);

    QComboBox* m_width;
    QSpinBox* m_firstData;
    QLabel* m_firstDataText;
    QCheckBox* m_clock;
    QSpinBox* m_clockSpin;
    QLabel* m_clockText;
    QCheckBox* m_cs;
    QSpinBox* m_csSpin;
    QLabel* m_csText;
    QCheckBox* m_msb;
    QRadioButton* m_signed;
    QRadioButton* m_unsigned;
    QRadioButton* m_activeHigh;
    QRadioButton* m_activeLow;
    QRadioButton* m_rising;
    QRadioButton* m_falling;
    QCheckBox* m_signedModeBox;
    QCheckBox* m_curve;
    QRadioButton* m_ramp;
    QRadioButton* m_step;
    QLabel* m_curveColourCaption;
    CColorPicker* m_curveColour;
    CColorPicker* m_dataColour;
    QCheckBox* m_dataBounds;
    QCheckBox* m_bound;
    QLineEdit* m_topEdit;
    QLineEdit* m_bottomEdit;
    DeclaredControls m_values;
};
