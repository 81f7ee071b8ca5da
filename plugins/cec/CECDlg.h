#pragma once
// "CEC Settings": the channel, the item colours, the report format and the
// decode range of one DecodeDataSetting. Only OK, Cancel and closing write
// the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CECDlg : public PluginSettingsDlg {
public:
    explicit CECDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);
    void onDefault() override;
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void showColours(uint32_t format);

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QRadioButton* m_default;
    QRadioButton* m_advanced;
    CColorPicker* m_start;
    CColorPicker* m_header;
    CColorPicker* m_data;
    CColorPicker* m_eom;
    CColorPicker* m_ack;
    CColorPicker* m_opcode;
};
