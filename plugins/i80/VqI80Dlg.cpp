/*
 * Rearranges the settings dialog built from the declared rows and keeps its selectors in step with
 * the bus width and the D/C box. Opening shows the stored record, or the defaults when there is
 * none, and then applies both rules. OK lets the base class store the settings first, then moves
 * the D/C channel to where the decoder reads it.
 */
#include "plugins/i80/VqI80Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/i80/VqI80Analysis.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>

using namespace i80;

VQ_PLUGIN_DIALOG_TRANSLATOR(VqI80Dlg, ":/i80/lang/i80_")

VqI80Dlg::VqI80Dlg(DecodeDataSetting* context, QWidget* parent) : DeclaredSettingsDlg(context, i80::kSettings, parent) {
    setObjectName(QStringLiteral("VqI80Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    // These names have to match the rows of kSettings: findChild returns null for an unknown name,
    // and the pointers are used unchecked.
    m_dc = findChild<QCheckBox*>(QStringLiteral("dcInUse"));
    m_bus = findChild<QComboBox*>(QStringLiteral("dataBus"));

    // WR, RD, CS and D/C over D0 to D11, D12 to D23 in a second column
    // beside them; "On D/C" as the D/C row's caption.
    QWidget* widgets[kSelectors][3] = {};
    int row = 0;
    QGridLayout* cg = gridOf(m_dc, &row);
    cg->removeWidget(m_dc);
    // All widgets are taken out before any is put back; otherwise itemAtPosition could find one
    // already moved into a cell still to be read.
    for (int slot = 0; slot < kSelectors; ++slot) {
        const vqplugin::Setting& s = i80::kSettings.settings[slot];
        m_channels[slot] = findChild<QSpinBox*>(QLatin1String(s.name));
        m_labels[slot] = findChild<QLabel*>(QLatin1String(s.textName));
        gridOf(m_channels[slot], &row);
        for (int k = 0; k < 3; ++k) {
            widgets[slot][k] = cg->itemAtPosition(row, k)->widget();
            cg->removeWidget(widgets[slot][k]);
        }
    }
    for (int slot = 0; slot < kSelectors; ++slot) {
        const int line = slot - kSlotData;
        const int at = slot < kSlotData ? slot : slot == kSlotDcKeep ? 3 : 4 + line % 12;
        const int column = slot != kSlotDcKeep && line >= 12 ? 3 : 0;
        for (int k = 0; k < 3; ++k)
            cg->addWidget(widgets[slot][k], at, column + k);
    }
    delete widgets[kSlotDcKeep][0]; // the empty caption
    cg->addWidget(m_dc, 3, 0);

    QGridLayout* colours = gridOf(findChild<QWidget*>(QStringLiteral("colourCommand")), &row);
    for (int i = 0; i < 2; ++i) {
        m_colours[i] = colours->itemAtPosition(row + i, 1)->widget();
        m_captions[i] = qobject_cast<QLabel*>(colours->itemAtPosition(row + i, 0)->widget());
    }

    // "Data Bus" lists the widths whose roles and D/C fit the device's channels.
    const int channels = context ? context->channelCount : 0;
    // Runs backwards so that a removal does not shift entries still to be tested. As the widths
    // ascend, only the tail goes and the list index stays an index into kBusWidths. With 16
    // channels, 12 bits just fit (3 + 12 + 1).
    for (int i = kWidthCount - 1; i >= 0; --i)
        if (3 + kBusWidths[i] + 1 > channels)
            m_bus->removeItem(i);
    translateDialogTexts(translator(), "VqI80Dlg", "I80 Settings");
    // With no width to choose (fewer than 8 channels) OK would store none.
    m_ok->setEnabled(m_bus->count() > 0);

    // clicked reports only the user's clicks, so code that sets the box has to call applyDcRule
    // itself.
    connect(m_dc, &QCheckBox::clicked, this, [this] { applyDcRule(); });
    connect(m_bus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyBusRule(); });
    if (!context)
        return;
    if (!vqplugin::hasStoredSettings(i80::kSettings, context)) {
        onDefault();
        return;
    }
    {
        // Keeps applyBusRule from running halfway through the loading; it is called once at the
        // end.
        const QSignalBlocker block(m_bus);
        declaredControls().showRecord(); // the bus among the widths listed
    }
    if (dcInUse(context)) {
        // The D/C channel OK stored after the data lines.
        context->roleChannels[kSlotDcKeep] = context->roleChannels[kSlotData + busWidth(context)];
        declaredControls().showValue(kSlotDcKeep, context->roleChannels[kSlotDcKeep]);
    }
    applyDcRule();
    applyBusRule();
}

// An empty list has index -1 and counts as 8 bits.
int VqI80Dlg::selectedWidth() const {
    const int i = m_bus->currentIndex();
    return i >= 0 && i < kWidthCount ? kBusWidths[i] : kBusWidths[1];
}

void VqI80Dlg::applyDcRule() {
    const bool on = m_dc->isChecked();
    m_channels[kSlotDcKeep]->setEnabled(on);
    m_labels[kSlotDcKeep]->setEnabled(on);
    for (int i = 0; i < 2; ++i) {
        m_colours[i]->setEnabled(on);
        if (m_captions[i])
            m_captions[i]->setEnabled(on);
    }
}

void VqI80Dlg::applyBusRule() {
    // At most 27, so the loop always turns the D/C selector off, and only a ticked box turns it on
    // again below.
    const int used = kSlotData + selectedWidth();
    for (int slot = 0; slot < kSelectors; ++slot) {
        const bool on = slot < used;
        m_channels[slot]->setEnabled(on);
        m_labels[slot]->setEnabled(on);
        if (on && m_context)
            m_channels[slot]->setValue(m_context->roleChannels[slot]);
        updateChannelLabel(m_channels[slot], m_labels[slot]);
    }
    if (m_dc->isChecked()) {
        m_channels[kSlotDcKeep]->setEnabled(true);
        m_labels[kSlotDcKeep]->setEnabled(true);
    }
}

// The record has to be set first, because applyBusRule copies its channels back into the selectors
// and would bring the former ones back.
void VqI80Dlg::onDefault() {
    // The identity channels go into the record at once.
    if (m_context)
        for (int slot = 0; slot < kSelectors; ++slot)
            m_context->roleChannels[slot] = slot;
    {
        const QSignalBlocker block(m_bus);
        DeclaredSettingsDlg::onDefault();
    }
    applyBusRule();
    applyDcRule();
}

void VqI80Dlg::accept() {
    const int index = m_bus->currentIndex();
    if (index < 0)
        return; // no width to store: the dialog stays open
    // Nothing below is written unless the base class really accepted.
    DecodeDataSetting* c = m_context;
    const bool dc = m_dc->isChecked();
    DeclaredSettingsDlg::accept();
    if (!c || result() != Accepted)
        return;
    const int w = kBusWidths[index];
    // For 8 bits with D/C the count is 12 and the D/C channel is copied to slot 11; slot 27 keeps
    // it for the dialog.
    c->roleCount = kSlotData + w + (dc ? 1 : 0);
    if (dc)
        c->roleChannels[kSlotData + w] = c->roleChannels[kSlotDcKeep];
}
