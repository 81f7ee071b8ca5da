#pragma once
// The CAN settings dialog: line and channel, nominal rate (fixed or found on
// the line), CAN FD (CRC kind, data-phase rate, sample point), report data
// options, the 14 item colours and the decode range, laid out on the bus
// frame and loaded and stored through can::kSettings. Only OK writes the
// settings block; Cancel and closing leave it and write the cancelled result.
#include "widgets/plugins/BusSourceDlg.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

class cVqCANDlgSet : public BusSourceDlg {
public:
    explicit cVqCANDlgSet(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // A rate text as OK stores it: a number truncated and clamped to
    // [low, high]; false for a text that is not a finite number.
    static bool rateFromText(const QString& text, int low, int high, int* rate);
    // The wiring picture's numbers: 1052 CAN_H, 1053 CAN_L, 1006 Tx.

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    // Every static text of the built dialog through the translator.
    void translateTexts();
    void load();
    void applyLine();
    // coupleAutoRate: a click (and Default): classic CAN checks the automatic rate.
    void applyFd(bool coupleAutoRate);
    void updateOk();
    void updateSamplePointText();

    QComboBox* m_line;
    QLabel* m_caption[2];
    QLabel* m_channelText[2];
    QSpinBox* m_channel[2];
    QCheckBox* m_fd;
    QRadioButton* m_iso;
    QRadioButton* m_nonIso;
    QLabel* m_dataPhaseLabel;
    QComboBox* m_dataPhase;
    QLabel* m_dataPhaseUnit;
    QLabel* m_samplePointText;
    QSlider* m_samplePoint;
    QCheckBox* m_dataFilter;
    QSpinBox* m_filterCount;
    QComboBox* m_reportData;
    CColorPicker* m_colours[14];
    DeclaredControls m_values;
};
