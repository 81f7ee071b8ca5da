#pragma once
// "Mini/Micro LED  Settings": the DCLK, LE and Data channels, the model and
// chip, the Data-mode options (clock multiplier, DDR, data edge, word size,
// bit order, delay, latch skipping), the mode, the item colours and the
// decode range of one DecodeDataSetting. A chip model fixes the Data-mode
// options. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class QCheckBox;
class QLineEdit;

class MiniLEDDlg : public PluginSettingsDlg {
public:
    explicit MiniLEDDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    void load();
    void fillChips(int model);
    // A chip model resets and locks the options; "User Defined" frees them.
    void applyModelRules();
    void setUnit(int index);
    void onModelChanged();

    QComboBox* m_channels[3];
    QComboBox* m_model;
    QComboBox* m_chip;
    QComboBox* m_ledArray;
    QComboBox* m_mode;
    QComboBox* m_wordSize;
    QComboBox* m_bitOrder;
    QComboBox* m_clock;
    QCheckBox* m_ddr;
    QComboBox* m_dataEdge;
    QCheckBox* m_skip;
    QComboBox* m_skipCount;
    QLineEdit* m_delay;
    QPushButton* m_unit;
    CColorPicker* m_cmdColour;
    CColorPicker* m_dataColour1;
    CColorPicker* m_dataColour2;
    int m_unitIndex = 0;
};
