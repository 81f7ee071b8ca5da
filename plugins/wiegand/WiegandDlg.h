#pragma once
// "Wiegand Settings": the channels of Data 0 and Data 1, the item colours
// and the decode range of one DecodeDataSetting. Only OK, Cancel and closing
// write the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class WiegandDlg : public PluginSettingsDlg {
public:
    explicit WiegandDlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    // The DefaultSettings export: the defaults straight into the record.
    static void loadDefaults(DecodeDataSetting* context);
    // The Chinese texts of the system's language (empty for English).
    static QTranslator* translator();
    void onDefault() override;
    void accept() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    QComboBox* m_data0;
    QComboBox* m_data1;
    CColorPicker* m_dataColour;
    CColorPicker* m_parityColour;
};
