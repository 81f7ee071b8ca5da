#pragma once
// "I80 Settings": the dialog of i80::kSettings, with the bus widths the
// capture's channels allow, the bus and D/C rules on the selectors, and OK's
// role count and D/C channel from them. Default writes the identity channels
// into the record at once; OK writes the rest.
#include "widgets/plugins/DeclaredSettingsDlg.h"

class VqI80Dlg : public DeclaredSettingsDlg {
public:
    explicit VqI80Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    static constexpr int kSelectors = 28;

private:
    static QTranslator* translator();
    void applyDcRule();
    void applyBusRule();
    int selectedWidth() const;

    // Role-slot order; entry 27 is the D/C selector.
    QSpinBox* m_channels[kSelectors];
    QLabel* m_labels[kSelectors];
    QLabel* m_captions[2] = {};
    QCheckBox* m_dc;
    QComboBox* m_bus;
    // Command, Data: the colours D/C gives.
    QWidget* m_colours[2];
};
