#include "plugins/nec_ir/NECDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/nec_ir/VqNECAnalysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace nec;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// The Default button's colours: Leader to Stop.
const int kNecDefaultPickers[7] = {1, 2, 3, 4, 5, 6, 8};
} // namespace

NECDlg::NECDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("NEC Settings"), {1, 2, 4, 8}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "NEC Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);
    struct Option {
        QCheckBox** box;
        const char* text;
        const char* name;
    };
    const Option options[] = {{&m_extended, "Extended Mode", "extendedMode"},
                              {&m_noIdle, "Display without idle in report", "withoutIdle"},
                              {&m_swap, "Swap Bits", "swapBits"},
                              {&m_ignoreGlitch, "Ignore glitch", "ignoreGlitch"}};
    for (const Option& o : options) {
        *o.box = new QCheckBox(QString::fromLatin1(o.text), this);
        (*o.box)->setObjectName(QLatin1String(o.name));
        m_left->addWidget(*o.box);
    }
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"Leader", "colourLeader", &m_pickers[0]},
                   {"Address", "colourAddress", &m_pickers[1]},
                   {"/Address", "colourInvAddress", &m_pickers[2]},
                   {"Command", "colourCommand", &m_pickers[3]},
                   {"/Command", "colourInvCommand", &m_pickers[4]},
                   {"Repeat", "colourRepeat", &m_pickers[5]},
                   {"Stop", "colourStop", &m_pickers[6]}});
    endRightColumn();
    setChannelRange(m_channel, m_channel);
    load();
}

void NECDlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

void NECDlg::showColours(uint32_t colours) {
    for (int i = 0; i < 7; ++i)
        selectIndex(m_pickers[i], int((colours >> (4 * i)) & 0xF));
}

void NECDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return;
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t flags = c->settingsFlags;
    m_extended->setChecked((flags & kExtended) != 0);
    m_noIdle->setChecked((flags & kNoIdle) != 0);
    m_swap->setChecked((flags & kSwapBits) != 0);
    m_ignoreGlitch->setChecked((flags & kIgnoreGlitch) != 0);
    showColours(uint32_t(c->settingWords[kWordColours]));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
}

void NECDlg::onDefault() {
    for (int i = 0; i < 7; ++i)
        selectIndex(m_pickers[i], kNecDefaultPickers[i]);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_extended->setChecked(false);
    m_noIdle->setChecked(true);
    m_swap->setChecked(false);
    m_ignoreGlitch->setChecked(true);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void NECDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_channel->value();
        uint32_t colours = 0;
        for (int i = 0; i < 7; ++i)
            colours |= uint32_t(selectedIndex(m_pickers[i])) << (4 * i);
        c->settingWords[kWordColours] = int32_t(colours);
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->settingsFlags = uint16_t(
            kValid | (m_extended->isChecked() ? kExtended : 0u) | (m_noIdle->isChecked() ? kNoIdle : 0u) |
            (m_swap->isChecked() ? kSwapBits : 0u) | (m_ignoreGlitch->isChecked() ? kIgnoreGlitch : 0u));
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void NECDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}
