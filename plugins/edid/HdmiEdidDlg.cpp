#include "plugins/edid/HdmiEdidDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/edid/DdcEdidDecoder.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The colour slot of each picker, in the pickers' order.
const int kEdidPickerSlots[7] = {0, 1, 4, 5, 6, 2, 3};
const int kEdidIconColours[4] = {0, 1, 4, 5};
} // namespace

HDMI_EDID_DLG::HDMI_EDID_DLG(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("DDC(EDID) Setting"), kEdidIconColours, parent) {
    QGridLayout* cg = channelGroup("Parameter Setting");
    if (auto* box = qobject_cast<QGroupBox*>(cg->parentWidget()))
        box->setTitle(QStringLiteral("Channel Setting"));
    addChannelRow(cg, 0, "SCL", "sclChannel", "sclLabel", &m_scl, &m_sclLabel);
    addChannelRow(cg, 1, "SDA", "sdaChannel", "sdaLabel", &m_sda, &m_sdaLabel);
    addRadioPair(m_left, "Address Mode", {"7-Bit Addressing", "sevenBit", &m_sevenBit},
                 {"8-Bit Addressing(Include R/W in address)", "eightBit", &m_eightBit});
    m_ignoreGlitch = new QCheckBox(QStringLiteral("Ignore glitch"), this);
    m_ignoreGlitch->setObjectName(QStringLiteral("ignoreGlitch"));
    m_statistics = new QCheckBox(QStringLiteral("Statistics Mode"), this);
    m_statistics->setObjectName(QStringLiteral("statistics"));
    m_left->addWidget(m_ignoreGlitch);
    m_left->addWidget(m_statistics);
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    addColourRows(colours, 0,
                  {{"Start", "colourStart", &m_pickers[0]},
                   {"Stop", "colourStop", &m_pickers[1]},
                   {"Address", "colourAddress", &m_pickers[2]},
                   {"Data", "colourData", &m_pickers[3]},
                   {"Read/Write", "colourReadWrite", &m_pickers[4]},
                   {"ACK", "colourAck", &m_pickers[5]},
                   {"NACK", "colourNack", &m_pickers[6]}});
    endRightColumn("From", "to");
    // Both lists offer the same seven positions.
    const char* const positions[] = {"Buffer Head", "Cursor Trigger (T)", "Cursor A", "Cursor B",
                                     "Cursor C",    "Cursor D",           "Cursor E"};
    for (QComboBox* box : {m_from, m_to})
        for (int i = 0; i < box->count() && i < 7; ++i)
            box->setItemText(i, QString::fromUtf8(positions[i]));
    connect(m_scl, qOverload<int>(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_scl, m_sclLabel); });
    connect(m_sda, qOverload<int>(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_sda, m_sdaLabel); });
    load();
}

void HDMI_EDID_DLG::load() {
    setChannelRange(m_scl, m_sda);
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return;
    const uint32_t range = uint32_t(c->settingWords[ddc::kWordRange]);
    m_ignoreGlitch->setChecked((range & ddc::kRangeGlitch) != 0);
    m_statistics->setChecked((range & ddc::kRangeStatistics) != 0);
    const bool eight = (range & ddc::kRangeEightBit) != 0;
    m_eightBit->setChecked(eight);
    m_sevenBit->setChecked(!eight);
    const uint32_t colour = uint32_t(c->settingWords[ddc::kWordColour]);
    for (int i = 0; i < 7; ++i)
        vqplugin::selectIndex(m_pickers[i], int((colour >> (4 * kEdidPickerSlots[i])) & 0xF));
    // A selector past the lists selects their first entry.
    vqplugin::selectIndex(m_from, int(range & 0xF));
    vqplugin::selectIndex(m_to, int((range >> 4) & 0xF));
    m_scl->setValue(c->roleChannels[0]);
    m_sda->setValue(c->roleChannels[1]);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
}

void HDMI_EDID_DLG::onDefault() {
    for (int i = 0; i < 7; ++i)
        vqplugin::selectIndex(m_pickers[i], i);
    m_scl->setValue(0);
    m_sda->setValue(1);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    m_ignoreGlitch->setChecked(false);
    m_statistics->setChecked(false);
    m_eightBit->setChecked(true);
    m_sevenBit->setChecked(false);
}

void HDMI_EDID_DLG::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleCount = 2;
        c->roleChannels[0] = m_scl->value();
        c->roleChannels[1] = m_sda->value();
        // The slots no picker offers keep their nibbles.
        uint32_t colour = uint32_t(c->settingWords[ddc::kWordColour]);
        for (int i = 0; i < 7; ++i) {
            const int shift = 4 * kEdidPickerSlots[i];
            colour = (colour & ~(0xFu << shift)) | uint32_t(vqplugin::selectedIndex(m_pickers[i]) & 0xF) << shift;
        }
        c->settingWords[ddc::kWordColour] = int32_t(colour);
        uint32_t range = uint32_t(vqplugin::selectedIndex(m_from) & 0xF) |
                         uint32_t(vqplugin::selectedIndex(m_to) & 0xF) << 4;
        if (m_ignoreGlitch->isChecked())
            range |= ddc::kRangeGlitch;
        if (m_eightBit->isChecked())
            range |= ddc::kRangeEightBit;
        if (m_statistics->isChecked())
            range |= ddc::kRangeStatistics;
        c->settingWords[ddc::kWordRange] = int32_t(range);
        c->settingsFlags |= 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
