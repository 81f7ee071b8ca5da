#include "plugins/digital_led/DigitalLEDDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/digital_led/VkDigitalLED.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QTranslator>

using namespace digitalled;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(DigitalLEDDlg, ":/digitalled/lang/digitalled_")

DigitalLEDDlg::DigitalLEDDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("DigitalLED Settings"), {2, 3, 5, 4}, parent) {
    setObjectName(QStringLiteral("DigitalLEDDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    QGridLayout* cg = channelGroup("Parameter");
    QWidget* channel = cg->parentWidget();
    m_channel = new QComboBox(channel);
    m_channel->setObjectName(QStringLiteral("dataChannel"));
    addChannelItems(m_channel, context ? context->displayFlags : 0,
                    context && context->channelCount > 0 ? context->channelCount : 1);
    cg->addWidget(new QLabel(QStringLiteral("Data"), channel), 0, 0);
    cg->addWidget(m_channel, 0, 1);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Downstream", "colourDownstream", &m_colours[0]},
                   {"Upstream", "colourUpstream", &m_colours[1]},
                   {"Freq. sync", "colourFreqSync", &m_colours[2]},
                   {"Instruction", "colourInstruction", &m_colours[3]},
                   {"Address", "colourAddress", &m_colours[4]},
                   {"Data", "colourData", &m_colours[5]},
                   {"CRC", "colourCrc", &m_colours[6]},
                   {"EOC", "colourEoc", &m_colours[7]}});
    endRightColumn("Start", "End");
    translateDialogTexts(translator(), "DigitalLEDDlg", "DigitalLED Settings");
    load();
}

void DigitalLEDDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c)
        return;
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    if ((range >> 28) != 1) {
        onDefault();
        return;
    }
    selectIndex(m_channel, int(range & 0xFF));
    selectIndex(m_from, int((range >> 8) & 0xF));
    selectIndex(m_to, int((range >> 12) & 0xF));
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colours[i], colourOf(c, i));
}

void DigitalLEDDlg::onDefault() {
    m_channel->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colours[i], int((kDefaultColours >> (28 - 4 * i)) & 0xF));
}

void DigitalLEDDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        const uint32_t channel = uint32_t(selectedIndex(m_channel));
        c->roleCount = 1;
        c->roleChannels[0] = int32_t(channel);
        c->settingWords[kWordRange] =
            int32_t(kRangeStored | (channel & 0xFF) | uint32_t(selectedIndex(m_from)) << 8 |
                    uint32_t(selectedIndex(m_to)) << 12);
        uint32_t colours = 0;
        for (int i = 0; i < 8; ++i)
            colours |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << (28 - 4 * i);
        c->settingWords[kWordColour] = int32_t(colours);
        c->settingWords[kWordMode] = int32_t(kModeStored);
        c->settingsFlags = 0x2001;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
