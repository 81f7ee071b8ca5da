#pragma once
// "SMI Settings": the clock and data channels, the six item colours and the
// decode range of one DecodeDataSetting. Only OK, Cancel and closing write
// the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class SmiDlg : public PluginSettingsDlg {
public:
    explicit SmiDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

private:
    static QTranslator* translator();
    void load();

    QComboBox* m_clock;
    QComboBox* m_data;
    CColorPicker* m_pickers[6];
};
