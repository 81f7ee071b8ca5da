#pragma once
// "DigitalLED Settings": the Data channel, the colours of the eight item
// kinds and the decode range of one DecodeDataSetting. Only OK, Cancel and
// closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class DigitalLEDDlg : public PluginSettingsDlg {
public:
    explicit DigitalLEDDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    static QTranslator* translator();
    void load();

    QComboBox* m_channel;
    // Downstream, Upstream, Freq. sync, Instruction, Address, Data, CRC, EOC:
    // colourWord's nibbles from the top.
    CColorPicker* m_colours[8];
};
