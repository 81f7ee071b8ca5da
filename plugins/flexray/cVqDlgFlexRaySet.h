#pragma once
// The FlexRay settings dialog: the signal source (TxD/TxEN, RxD with an
// optional RxEN, or an oscilloscope's BP/BM when the source list has no
// selection), the two channels, the data rate or its automatic detection,
// the FlexRay channel, the waveform scale, fifteen item colours and the
// decode range, laid out on the bus frame and loaded and stored through
// flexray::kSettings. Only OK writes the settings block; Cancel and closing
// write the cancelled result.
#include "widgets/plugins/BusSourceDlg.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"

class cVqDlgFlexRaySet : public BusSourceDlg {
public:
    explicit cVqDlgFlexRaySet(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The defaults as DefaultSettings stores them, without a dialog.
    static void loadDefaults(DecodeDataSetting* context);
    // A rate text in Mbit/s as OK stores it, in units of 10 kbit/s held to
    // 100..2000; false for a text that is not a finite number.
    static bool rateFromText(const QString& text, uint32_t* rate);

    void onDefault() override;
    void accept() override;
    void showSource();

    bool oscilloscopeMode() const;
    // The wiring picture's numbers: 10005 oscilloscope, 10006 TxD and RxD.

private:
    static QTranslator* translator();
    QString text(const char* english) const;
    void translateTexts();
    void load();
    void updateChannelTexts();
    void updateSecondRole();
    void updateOk();

    QComboBox* m_source;
    QCheckBox* m_useEnable;
    QLabel* m_role[2];
    QLabel* m_channelText[2];
    QSpinBox* m_channel[2];
    QComboBox* m_flexrayChannel;
    CColorPicker* m_colours[15];
    DeclaredControls m_values;
};
