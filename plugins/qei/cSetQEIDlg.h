#pragma once
// The settings dialog of the quadrature-encoder decoder: the QEA, QEB and
// INDX channels with the index channel's switch, pulses per rotation, the
// rising-edge start, "Draw Curve", the angle and speed colours and the decode
// range. OK writes the record; Cancel and closing leave it as it was.
#include "widgets/plugins/PluginSettingsDlg.h"

class cSetQEIDlg : public PluginSettingsDlg {
public:
    explicit cSetQEIDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    // The pulse edit's number; false unless it is a whole number above 0.
    static bool parsePulses(const QString& text, int32_t* pulses);

private:
    void load();
    void updateIndexControls();
    void refreshOk();

    QSpinBox* m_qea = nullptr;
    QSpinBox* m_qeb = nullptr;
    QSpinBox* m_indx = nullptr;
    QLabel* m_qeaLabel = nullptr;
    QLabel* m_qebLabel = nullptr;
    QLabel* m_indxLabel = nullptr;
    QCheckBox* m_useIndex = nullptr;
    QLineEdit* m_pulses = nullptr;
    QCheckBox* m_rising = nullptr;
    QCheckBox* m_drawCurve = nullptr;
    CColorPicker* m_angle = nullptr;
    CColorPicker* m_speed = nullptr;
};
