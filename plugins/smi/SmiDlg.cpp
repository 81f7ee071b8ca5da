#include "plugins/smi/SmiDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/smi/VkSMI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QTranslator>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// The Default button's colours, nibble order Attn .. Attn desel.
const int kSmiDefaultPicks[smi::kColourCount] = {0, 2, 3, 7, 6, 0};
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(SmiDlg, ":/smi/lang/smi_")

SmiDlg::SmiDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("SMI Settings"), {0, 2, 3, 7}, parent) {
    setObjectName(QStringLiteral("SmiDlg"));
    QGridLayout* cg = channelGroup("Channel");
    QWidget* channel = cg->parentWidget();
    const int channels = context && context->channelCount > 0 ? context->channelCount : 1;
    const uint32_t flags = context ? context->displayFlags : 0;
    m_clock = new QComboBox(channel);
    m_clock->setObjectName(QStringLiteral("clockChannel"));
    m_data = new QComboBox(channel);
    m_data->setObjectName(QStringLiteral("dataChannel"));
    addChannelItems(m_clock, flags, channels);
    addChannelItems(m_data, flags, channels);
    cg->addWidget(new QLabel(QStringLiteral("Clk"), channel), 0, 0);
    cg->addWidget(m_clock, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Data"), channel), 1, 0);
    cg->addWidget(m_data, 1, 1);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Attn", "colourAttn", &m_pickers[0]},
                   {"Sel/Desel", "colourSelect", &m_pickers[1]},
                   {"R/W", "colourReadWrite", &m_pickers[2]},
                   {"Address", "colourAddress", &m_pickers[3]},
                   {"Data", "colourData", &m_pickers[4]},
                   {"Attn desel", "colourAttnDesel", &m_pickers[5]}});
    endRightColumn();
    translateDialogTexts(translator(), "SmiDlg", "SMI Settings");
    load();
}

void SmiDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return; // no stored settings: the Default button's choices stand
    // A stored choice past a list selects its first entry.
    selectIndex(m_clock, c->roleChannels[0]);
    selectIndex(m_data, c->roleChannels[1]);
    const uint32_t range = uint32_t(c->settingWords[smi::kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    for (int i = 0; i < smi::kColourCount; ++i)
        selectIndex(m_pickers[i], smi::colourIndex(c, i));
}

void SmiDlg::onDefault() {
    selectIndex(m_clock, 0);
    selectIndex(m_data, 1);
    for (int i = 0; i < smi::kColourCount; ++i)
        selectIndex(m_pickers[i], kSmiDefaultPicks[i]);
    selectIndex(m_from, 0);
    selectIndex(m_to, 0);
}

void SmiDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->roleChannels[0] = selectedIndex(m_clock);
        c->roleChannels[1] = selectedIndex(m_data);
        c->settingsFlags = 1;
        c->settingWords[smi::kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from) & 0xF) | uint32_t(selectedIndex(m_to) & 0xF) << 4);
        uint32_t colours = 0;
        for (int i = 0; i < smi::kColourCount; ++i)
            colours |= uint32_t(selectedIndex(m_pickers[i]) & 0xF) << (4 * i);
        c->settingWords[smi::kWordColour] = int32_t(colours);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
