#include "plugins/lcd1602/LCD1602Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/lcd1602/VqLCD1602Analysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace lcd1602;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

constexpr int kDefaultColours[LCD1602Dlg::kColours] = {2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 9};

} // namespace

LCD1602Dlg::LCD1602Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("LCD1602 Ver. 1.0 Settings"), {0, 2, 3, 5}, parent) {
    setObjectName(QStringLiteral("LCD1602Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));

    QGridLayout* cg = channelGroup("Channel");
    for (int role = 0; role < kRoles; ++role) {
        const QByteArray name(kRoleNames[role]);
        const QByteArray spin = "channel" + name, label = "label" + name;
        addChannelRow(cg, role, kRoleNames[role], spin.constData(), label.constData(), &m_channels[role],
                      &m_labels[role]);
    }
    addRadioPair(m_left, "Data Mode", {"8 Lines", "lines8", &m_lines8}, {"4 Lines", "lines4", &m_lines4});
    m_merge = new QCheckBox(QStringLiteral("To merge the same command"), this);
    m_merge->setObjectName(QStringLiteral("mergeSame"));
    m_left->addWidget(m_merge);
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    colours->addWidget(new QLabel(QStringLiteral("Setting Commands Color"), this), 0, 0, 1, 2);
    addColourRows(colours, 1,
                  {{"SCREEN CLEAR", "colour0", &m_colours[0]},
                   {"CURSOR RETURN", "colour1", &m_colours[1]},
                   {"INPUT SET", "colour2", &m_colours[2]},
                   {"DISPLAY SWITCH", "colour3", &m_colours[3]},
                   {"SHIFT", "colour4", &m_colours[4]},
                   {"FUNCTION SET", "colour5", &m_colours[5]},
                   {"CGRAM AD SET", "colour6", &m_colours[6]},
                   {"DDRAM AD SET", "colour7", &m_colours[7]},
                   {"BUSY/AD READ CT ", "colour8", &m_colours[8]},
                   {"DATA WRITE", "colour9", &m_colours[9]},
                   {"DATA READ", "colour10", &m_colours[10]}});
    endRightColumn();

    const int channels = m_context ? m_context->channelCount : 0;
    for (int role = 0; role < kRoles; ++role)
        m_channels[role]->setRange(0, channels > 0 ? channels - 1 : 0);
    connect(m_lines8, &QRadioButton::clicked, this, [this] { applyLinesRule(); });
    connect(m_lines4, &QRadioButton::clicked, this, [this] { applyLinesRule(); });
    load();
}

void LCD1602Dlg::applyLinesRule() {
    const bool eight = m_lines8->isChecked();
    for (int role = kRoleData + 4; role < kRoles; ++role) {
        m_channels[role]->setEnabled(eight);
        m_labels[role]->setEnabled(eight);
    }
}

void LCD1602Dlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c || !(c->settingsFlags & kFlagStored)) {
        onDefault();
        return;
    }
    for (int role = 0; role < kRoles; ++role) {
        m_channels[role]->setValue(c->roleChannels[role]);
        updateChannelLabel(m_channels[role], m_labels[role]);
    }
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    m_merge->setChecked(merged(c));
    (fourBit(c) ? m_lines4 : m_lines8)->setChecked(true);
    applyLinesRule();
    for (int k = 0; k < kColours; ++k)
        selectIndex(m_colours[k], kindColour(c, k));
}

void LCD1602Dlg::onDefault() {
    for (int role = 0; role < kRoles; ++role) {
        m_channels[role]->setValue(role);
        updateChannelLabel(m_channels[role], m_labels[role]);
    }
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    // Unlike DefaultSettings, the dialog's Default ticks the merged report.
    m_merge->setChecked(true);
    m_lines8->setChecked(true);
    applyLinesRule();
    for (int k = 0; k < kColours; ++k)
        selectIndex(m_colours[k], kDefaultColours[k]);
}

void LCD1602Dlg::accept() {
    DecodeDataSetting* c = m_context;
    if (c) {
        c->displayFlags = 0;
        uint16_t flags = kFlagStored;
        for (int role = 0; role < kRoles; ++role)
            c->roleChannels[role] = m_channels[role]->value();
        c->settingWords[kWordRange] = int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        if (m_merge->isChecked())
            flags |= kFlagMerge;
        if (m_lines4->isChecked()) {
            flags |= kFlagFourBit;
            c->roleCount = kRoles4;
        } else {
            c->roleCount = kRoles8;
        }
        uint32_t colour = 0, transfer = 0;
        for (int k = 0; k < 8; ++k)
            colour |= uint32_t(selectedIndex(m_colours[k]) & 0xF) << (4 * k);
        for (int k = 8; k < kColours; ++k)
            transfer |= uint32_t(selectedIndex(m_colours[k]) & 0xF) << (4 * (k - 8));
        c->settingWords[kWordColour] = int32_t(colour);
        c->settingWords[kWordTransferColour] = int32_t(transfer);
        c->settingsFlags = flags;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
