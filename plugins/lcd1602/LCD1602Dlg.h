#pragma once
// "LCD1602 Ver. 1.0 Settings": the channel of every role (RS, RW, E, DB0 ..
// DB7), the 8- or 4-line interface, the merged report, the eleven kind
// colours and the decode range of one DecodeDataSetting. Default fills the
// controls only; OK writes the record.
#include "widgets/plugins/PluginSettingsDlg.h"

class QRadioButton;

class LCD1602Dlg : public PluginSettingsDlg {
public:
    explicit LCD1602Dlg(DecodeDataSetting* context, QWidget* parent = nullptr);

    void onDefault() override;
    void accept() override;

    static constexpr int kRoles = 11;
    static constexpr int kColours = 11;

private:
    void load();
    void applyLinesRule();

    // Role order.
    QSpinBox* m_channels[kRoles];
    QLabel* m_labels[kRoles];
    QRadioButton* m_lines8 = nullptr;
    QRadioButton* m_lines4 = nullptr;
    QCheckBox* m_merge;
    // Kind order.
    CColorPicker* m_colours[kColours];
};
