#pragma once
// The settings dialog of the PMBus plug-in: edits the DecoderSettings of one
// DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class PMDlg : public PluginSettingsDlg {
public:
    explicit PMDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The "Default" button: the default choices in the controls.
    void onDefault() override;
    void accept() override;

private:
    void load();
    void onStretchingClicked();
    void onTimeoutClicked();
    void updateOk();

    QSpinBox* m_sck;
    QSpinBox* m_sda;
    QLabel* m_sckLabel;
    QLabel* m_sdaLabel;
    QCheckBox* m_pec;
    QCheckBox* m_eightBit;
    QCheckBox* m_stretching;
    QCheckBox* m_timeoutCheck;
    CColorPicker* m_start;
    CColorPicker* m_address;
    CColorPicker* m_write;
    CColorPicker* m_read;
    CColorPicker* m_command;
    CColorPicker* m_data;
    CColorPicker* m_ack;
    CColorPicker* m_stop;
    CColorPicker* m_pecColour;
};
