#pragma once
// "I80 Settings": the channel of every role slot (WR, RD, CS, D0 .. D23, D/C),
// the bus width, bit order and report-data choice, the D/C option, four item
// colours and the decode range of one DecodeDataSetting. Default writes the
// identity channels into the record at once; OK writes the rest.
#include "widgets/plugins/PluginSettingsDlg.h"

class VqI80Dlg : public PluginSettingsDlg {
public:
    explicit VqI80Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    static constexpr int kSelectors = 28;

private:
    static QTranslator* translator();
    void load();
    void applyDcRule();
    void applyBusRule();
    int selectedWidth() const;

    // Role-slot order; entry 27 is the D/C selector.
    QSpinBox* m_channels[kSelectors];
    QLabel* m_labels[kSelectors];
    QLabel* m_captions[2] = {};
    QCheckBox* m_dc;
    QComboBox* m_bus;
    QComboBox* m_order;
    QComboBox* m_report;
    // Command, Data, Read, Write: colourWord's nibbles in order.
    CColorPicker* m_colours[4];
};
