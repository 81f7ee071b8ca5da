#include "plugins/i80/VqI80Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/i80/VqI80Analysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>

using namespace i80;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(VqI80Dlg, ":/i80/lang/i80_")

namespace {

const char* const kWidthTexts[kWidthCount] = {"4 Bit",  "8 Bit",  "9 Bit",  "12 Bit",
                                              "16 Bit", "18 Bit", "20 Bit", "24 Bit"};

QComboBox* listRow(QGridLayout* grid, int row, const char* caption, const char* name,
                   const QStringList& items) {
    QWidget* parent = grid->parentWidget();
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    grid->addWidget(new QLabel(QLatin1String(caption), parent), row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    return box;
}

} // namespace

VqI80Dlg::VqI80Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("I80 Settings"), {0, 2, 3, 5}, parent) {
    setObjectName(QStringLiteral("VqI80Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));

    QGridLayout* cg = channelGroup("Channel");
    if (auto* box = qobject_cast<QGroupBox*>(cg->parentWidget()))
        box->setTitle(QStringLiteral("Select Channel"));
    // D12 to D23 in a second column beside D0 to D11.
    auto* upper = new QGridLayout;
    cg->addLayout(upper, 0, 3, 16, 3);
    for (int slot = 0; slot < kSlots; ++slot) {
        const char* role = slot == kSlotDcKeep ? "D/C" : kRoleNames[slot];
        const QByteArray name = slot == kSlotDcKeep ? QByteArray("DC") : QByteArray(role);
        const QByteArray spin = "channel" + name, label = "label" + name;
        const int line = slot - kSlotData;
        // D/C's row is the one of its box, under CS.
        const int row = slot < kSlotData ? slot : slot == kSlotDcKeep ? 3 : 4 + line % 12;
        addChannelRow(line >= 12 && slot != kSlotDcKeep ? upper : cg, row, slot == kSlotDcKeep ? "" : role,
                      spin.constData(), label.constData(), &m_channels[slot], &m_labels[slot]);
    }
    m_dc = new QCheckBox(QStringLiteral("On D/C"), cg->parentWidget());
    m_dc->setObjectName(QStringLiteral("dcInUse"));
    cg->addWidget(m_dc, 3, 0);

    auto* busBox = new QWidget(this);
    m_left->addWidget(busBox);
    auto* bg = new QGridLayout(busBox);
    bg->setContentsMargins(0, 0, 0, 0);
    m_bus = listRow(bg, 0, "Data Bus", "dataBus", {});
    m_order =
        listRow(bg, 1, "Bit Order", "bitOrder", {QStringLiteral("LSB First"), QStringLiteral("MSB First")});
    m_report = listRow(bg, 2, "Report Data", "reportData",
                       {QStringLiteral("8 Column"), QStringLiteral("16 Column")});
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    addColourRows(colours, 0,
                  {{"Command", "colourCommand", &m_colours[kColourCommand]},
                   {"Data", "colourData", &m_colours[kColourData]},
                   {"Read", "colourRead", &m_colours[kColourRead]},
                   {"Write", "colourWrite", &m_colours[kColourWrite]}});
    for (int i = 0; i < 2; ++i) {
        QLayoutItem* item = colours->itemAtPosition(i, 0);
        m_captions[i] = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    }
    endRightColumn();

    // "Data Bus" lists the widths whose roles and D/C fit the device's channels.
    const int channels = m_context ? m_context->channelCount : 0;
    for (int i = 0; i < kWidthCount; ++i)
        if (3 + kBusWidths[i] + 1 <= channels)
            m_bus->addItem(QLatin1String(kWidthTexts[i]));
    translateDialogTexts(translator(), "VqI80Dlg", "I80 Settings");
    // With no width to choose (fewer than 8 channels) OK would store none.
    m_ok->setEnabled(m_bus->count() > 0);

    for (int slot = 0; slot < kSlots; ++slot)
        m_channels[slot]->setRange(0, channels > 0 ? channels - 1 : 0);
    connect(m_dc, &QCheckBox::clicked, this, [this] { applyDcRule(); });
    connect(m_bus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyBusRule(); });
    load();
}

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
    const int used = kSlotData + selectedWidth();
    for (int slot = 0; slot < kSlots; ++slot) {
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

void VqI80Dlg::load() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    if (!(c->settingsFlags & kFlagStored)) {
        onDefault();
        return;
    }
    for (int slot = 0; slot < kSlots; ++slot) {
        m_channels[slot]->setValue(c->roleChannels[slot]);
        updateChannelLabel(m_channels[slot], m_labels[slot]);
    }
    const bool dc = dcInUse(c);
    m_dc->setChecked(dc);
    if (dc) {
        c->roleChannels[kSlotDcKeep] = c->roleChannels[kSlotData + busWidth(c)];
        m_channels[kSlotDcKeep]->setValue(c->roleChannels[kSlotDcKeep]);
        updateChannelLabel(m_channels[kSlotDcKeep], m_labels[kSlotDcKeep]);
    }
    applyDcRule();
    const uint32_t bus = uint32_t(c->settingWords[kWordBus]);
    {
        const QSignalBlocker block(m_bus);
        selectIndex(m_bus, int(bus & 0xF));
    }
    selectIndex(m_order, int((bus >> 4) & 0xF));
    selectIndex(m_report, int((bus >> 8) & 0xF));
    applyBusRule();
    for (int i = 0; i < 4; ++i)
        selectIndex(m_colours[i], colourOf(c, i));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
}

void VqI80Dlg::onDefault() {
    for (int slot = 0; slot < kSlots; ++slot) {
        m_channels[slot]->setValue(slot);
        updateChannelLabel(m_channels[slot], m_labels[slot]);
        if (m_context)
            m_context->roleChannels[slot] = slot;
    }
    m_dc->setChecked(false);
    {
        const QSignalBlocker block(m_bus);
        selectIndex(m_bus, 1);
    }
    selectIndex(m_order, 0);
    selectIndex(m_report, 0);
    applyBusRule();
    applyDcRule();
    const int colours[4] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i)
        selectIndex(m_colours[i], colours[i]);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void VqI80Dlg::accept() {
    DecodeDataSetting* c = m_context;
    const int index = m_bus->currentIndex();
    if (c && index >= 0 && index < kWidthCount) {
        const int w = kBusWidths[index];
        c->settingsFlags = kFlagStored;
        for (int slot = 0; slot < kSlots; ++slot)
            c->roleChannels[slot] = m_channels[slot]->value();
        c->settingWords[kWordBus] = int32_t(uint32_t(index) | uint32_t(selectedIndex(m_order)) << 4 |
                                            uint32_t(selectedIndex(m_report)) << 8);
        if (m_dc->isChecked()) {
            c->settingsFlags |= kFlagDc;
            c->roleCount = kSlotData + w + 1;
            c->roleChannels[kSlotData + w] = c->roleChannels[kSlotDcKeep];
        } else {
            c->roleCount = kSlotData + w;
        }
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_to)) << 4 | uint32_t(selectedIndex(m_from)));
        uint32_t colours = 0;
        for (int i = 0; i < 4; ++i)
            colours |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << (4 * i);
        c->settingWords[kWordColour] = int32_t(colours);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    } else if (index < 0) {
        return; // no width to store: the dialog stays open
    }
    QDialog::accept();
}
