#pragma once
// The settings dialogs of the MCTP plug-in: cVqMCTPDlg edits the settings copy
// of an adapter (channels, advanced decoding, SPDM startup sizes, colours,
// range); its "Configure..." opens cVqMctpAddrDlg on the working address list.
// Loaded and stored through mctp::kSettings; only OK writes the copy (and the
// address file).
#include "plugins/mctp/MctpAddressList.h"

#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/DeclaredSettingsDlg.h"
#include "widgets/plugins/PluginDialogControls.h"

#include <QDialog>

namespace mctp {
// The three 32x32 section icons side by side (channel, colours, range) in the
// top row, their masks (black where the icon shows) in the row below.
const QPixmap& sectionIcons();
} // namespace mctp

class cVqMctpAddrDlg : public QDialog {
public:
    // `list` may be null; OK copies the working list into it.
    explicit cVqMctpAddrDlg(mctp::AddressList* list, QWidget* parent = nullptr);

    void onSelect();
    void onAddUpdate();
    void onRemove();
    void onDefault();
    void accept() override;

    const mctp::AddressList& workingList() const { return m_work; }
    QTreeWidget* view() const { return m_view; }
    QLineEdit* addressEdit() const { return m_address; }
    QComboBox* typeBox() const { return m_type; }

private:
    void refill();

    mctp::AddressList* m_list;
    mctp::AddressList m_work;
    QTreeWidget* m_view;
    QLineEdit* m_address;
    QComboBox* m_type;
};

class cVqMCTPDlg : public QDialog {
public:
    cVqMCTPDlg(vqplugin::DecodeParams* params, QWidget* parent = nullptr);

    void onDefault();
    void onConfigure();
    void accept() override;
    void reject() override;

    mctp::AddressList& workingList() { return m_addresses; }
    // The placeholders the section icons are drawn over, and the Cancel button
    // the etched line is placed by.
    QWidget* iconPlaceholder(int i) const { return m_icons[i]; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showChannel(QSpinBox* spin, QLabel* label);
    void loadControls();

    vqplugin::DecodeParams* m_params;
    vqplugin::DecodeParams m_opened; // the copy as it came: Cancel puts it back
    mctp::AddressList m_addresses;
    QSpinBox* m_scl;
    QSpinBox* m_sda;
    QLabel* m_sclLabel;
    QLabel* m_sdaLabel;
    QCheckBox* m_decode[6];
    QLineEdit* m_sizes[4]; // S, H, A, E
    CColorPicker* m_colours[12];
    QComboBox* m_from;
    QComboBox* m_to;
    QWidget* m_icons[3];
    QPushButton* m_cancel;
    // The block as a record, for the declared controls.
    DecodeDataSetting m_shown;
    DeclaredControls m_values;
};
