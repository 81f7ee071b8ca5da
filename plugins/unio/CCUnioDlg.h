#pragma once
// "UNI/O Settings": the SCIO channel, the 8- or 12-bit device address, the
// two edge jitter tolerances, the report's column mode, the ten item colours
// and the decode range. Only OK, Cancel and closing write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class CCUnioDlg : public PluginSettingsDlg {
public:
    explicit CCUnioDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    static QTranslator* translator();
    void load();

    QSpinBox* m_channel;
    QLabel* m_channelLabel;
    QRadioButton* m_eightBits;
    QRadioButton* m_twelveBits;
    QComboBox* m_inputTolerance;
    QComboBox* m_outputTolerance;
    QComboBox* m_columns;
    // Start Header, MAK/NoMAK, SAK/NoSAK, Unknown, Device Address (the colour
    // word), Command, Address, Data, Hold, Standby Pulse (the tolerance word).
    CColorPicker* m_colours[10];
};
