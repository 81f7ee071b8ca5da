#pragma once
// The settings dialog of the LED controller plug-in: the Data channel, the
// decode range, the item colours, the chip model with its pulse timings,
// reset level and word size, the colour order and the display, read and
// stored through ledctrl::kSettings. Only OK, Cancel and closing write the
// record.
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginRecordDlg.h"
#include <QSpinBox>
#include <functional>

namespace ledctrl {

// A chip preset: times in ns, reset in us; reset level and bit size are list indexes.
struct ChipPreset {
    const char* model;
    int t0min, t0max, t1min, t1max, reset, resetLevel, bitSize;
};
extern const ChipPreset ledChipPresets[6];

} // namespace ledctrl

// A value field whose arrows ask the dialog for the next value: the limits
// depend on the neighbouring fields. Up is a step of +1.
class LedStepField : public QSpinBox {
public:
    explicit LedStepField(QWidget* parent);
    std::function<void(int)> onStep;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class LED_CtrlDlg : public PluginRecordDlg {
public:
    explicit LED_CtrlDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button.
    void onDefault();
    void accept() override;

private:
    void load();
    void applyCustomPreset();
    void showRow(const ledctrl::ChipPreset& row);
    void setTimes(int t0min, int t0max, int t1min, int t1max, int reset);
    void enableChipControls(bool on);
    void refreshForBitSize();
    void onModelChanged(int index);
    void onValueRadio();
    void onColourRadio();
    void step(LedStepField* field, int steps);

    QComboBox* m_channel;
    QRadioButton* m_value;
    QRadioButton* m_colour;
    QComboBox* m_model;
    LedStepField* m_t0min;
    LedStepField* m_t0max;
    LedStepField* m_t1min;
    LedStepField* m_t1max;
    QComboBox* m_resetLevel;
    LedStepField* m_reset;
    QComboBox* m_bitSize;
    QLabel* m_gainLabel;
    QComboBox* m_order;
    QComboBox* m_display;
    QLabel* m_colourLabels[4];
    CColorPicker* m_colours[4]; // C1, C2, Data, Data2
    QComboBox* m_from;
    QComboBox* m_to;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_default;
    int m_modelIndex = 0;
    bool m_colourFlag = false;
    DeclaredControls m_values;
};
