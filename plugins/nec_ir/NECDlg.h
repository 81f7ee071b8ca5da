#pragma once
// "NEC Settings": the channel, the options, the item colours and the decode
// range of one DecodeDataSetting. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class NECDlg : public PluginSettingsDlg {
public:
    explicit NECDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record
    // (without "Ignore glitch", which the Default button sets).
    static void loadDefaults(DecodeDataSetting* context);
    void onDefault() override;
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void showColours(uint32_t colours);

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QCheckBox* m_extended;
    QCheckBox* m_noIdle;
    QCheckBox* m_swap;
    QCheckBox* m_ignoreGlitch;
    CColorPicker* m_pickers[7];
};
