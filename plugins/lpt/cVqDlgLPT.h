#pragma once
// "LPT(EPP) Setting": the channels of the printer-port roles, the four item
// colours, the decode range and the address-table report, all through an
// LPTSettingsView on the record. "Default" writes the defaults at once (also
// on opening a record that holds no settings yet), OK writes the rest.
#include "widgets/plugins/PluginRecordDlg.h"

#include <memory>

class QCheckBox;

namespace lpt {
class LPTSettingsView;
}

class cVqDlgLPT : public PluginRecordDlg {
public:
    explicit cVqDlgLPT(DecodeDataSetting* context, QWidget* parent = nullptr);
    ~cVqDlgLPT() override;

    // The "Default" button.
    void onDefault();
    void accept() override;

    // 0 Data0, 1 to 4 /nWrite, /nWait, /nDStrb, /nAStrb, 5 /nInit, 6 /nIntr.
    QSpinBox* spin(int row) const { return m_spins[row]; }
    QLabel* channelText(int row) const { return m_labels[row]; }
    // "Data[7:0] => [%s:%s]".
    QLabel* dataLines() const { return m_dataLines; }
    // 0 /nInit, 1 /nIntr.
    QCheckBox* optionalRole(int i) const { return m_optional[i]; }
    QCheckBox* addressTable() const { return m_addressTable; }
    // Read Address, Write Address, Read Data, Write Data.
    CColorPicker* colour(int kind) const { return m_colours[kind]; }
    QComboBox* from() const { return m_from; }
    QComboBox* to() const { return m_to; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The channel texts of every row, and of the data lines.
    void showChannelTexts();
    void showDefaults();

    std::unique_ptr<lpt::LPTSettingsView> m_view;
    QSpinBox* m_spins[7];
    QLabel* m_labels[7];
    QLabel* m_dataLines;
    QCheckBox* m_optional[2];
    QCheckBox* m_addressTable;
    CColorPicker* m_colours[4];
    QComboBox* m_from;
    QComboBox* m_to;
    QWidget* m_icons[3];
    QPushButton* m_default;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
