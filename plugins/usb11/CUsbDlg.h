#pragma once
// "USB1.1 Settings": the D+ and D- channels, the speed, the standard
// requests, the report's marked PID, bytes per row and PID filter, the scale,
// the decode range and the item colours. Only OK, Cancel and closing write
// the record (Default writes the roles and the colour and option words).
#include "widgets/plugins/PluginSettingsDlg.h"

class CUsbDlg : public PluginSettingsDlg {
public:
    explicit CUsbDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;
    // A record of another size: "Plugin Version Incompatible!" and cancelled.
    int exec() override;

private:
    void load();

    bool m_recordOk;
    QSpinBox* m_dPlus;
    QSpinBox* m_dMinus;
    QLabel* m_dPlusLabel;
    QLabel* m_dMinusLabel;
    QRadioButton* m_auto;
    QRadioButton* m_low;
    QRadioButton* m_full;
    QCheckBox* m_requests;
    QCheckBox* m_scale;
    QComboBox* m_markPid;
    QComboBox* m_showData;
    QCheckBox* m_filters[10];
    CColorPicker* m_colours[8];        // the colour word's nibbles 0..7
    CColorPicker* m_requestColours[5]; // the option word's nibbles 1..5
};
