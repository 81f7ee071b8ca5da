#include "plugins/st7669/CST7669Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/st7669/CVkST7669.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace st7669;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

CST7669Dlg::CST7669Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("ST7669 Ver. 1.3a Settings"), {4, 6, 3, 5}, parent),
      m_recordOk(context && context->size == VQ_DECODE_DATA_SETTING_SIZE) {
    setObjectName(QStringLiteral("CST7669Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    if (!m_recordOk)
        m_context = nullptr; // nothing of a record of another layout is read or written

    m_left->addLayout(headingRow(0, "Parameter"));
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("Type"), this));
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("type"));
    // The items as the controller's tool has always shown them.
    m_type->addItems({QStringLiteral("8-bit Serial Interface"), QStringLiteral(" 8-bit Serail Interface + LCD SI"),
                      QStringLiteral(" 9-bit Serail Interface"), QStringLiteral(" 9-bit Serial Interface + LCD SI")});
    typeRow->addWidget(m_type, 1);
    m_left->addLayout(typeRow);

    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cg = new QGridLayout(channel);
    m_left->addWidget(channel);
    static const char* const captions[kChannels] = {"Chip Select Channel (/CS)", "Clock Channel (SCL)",
                                                    "Serial Data Input (MPU SI)", "Serial Data Input (LCD SI)",
                                                    "A0"};
    static const char* const spins[kChannels] = {"channelCs", "channelScl", "channelMpuSi", "channelLcdSi",
                                                 "channelA0"};
    static const char* const labels[kChannels] = {"labelCs", "labelScl", "labelMpuSi", "labelLcdSi", "labelA0"};
    for (int i = 0; i < kChannels; ++i)
        addChannelRow(cg, i, captions[i], spins[i], labels[i], &m_channels[i], &m_labels[i]);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"D/C", "colourDc", &m_colours[0]},
                   {"Command", "colourCommand", &m_colours[1]},
                   {"Data", "colourData", &m_colours[2]},
                   {"Read", "colourRead", &m_colours[3]}});
    endRightColumn();

    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyTypeRule(); });
    setChannelRange(m_channels[kCs], m_channels[kScl]);
    setChannelRange(m_channels[kMpuSi], m_channels[kLcdSi]);
    setChannelRange(m_channels[kA0], m_channels[kA0]);
    setChannel(kA0, 0);
    setChannel(kLcdSi, 0);
    if (m_recordOk)
        load();
}

int CST7669Dlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CST7669Dlg::setChannel(int which, int channel) {
    m_channels[which]->setValue(channel);
    updateChannelLabel(m_channels[which], m_labels[which]);
}

void CST7669Dlg::applyTypeRule() {
    const int type = m_type->currentIndex();
    for (int i = kCs; i <= kMpuSi; ++i) {
        m_channels[i]->setEnabled(true);
        m_labels[i]->setEnabled(true);
    }
    const bool a0 = type == k8Bit || type == k8BitRead;
    const bool lcd = type == k8BitRead || type == k9BitRead;
    m_channels[kA0]->setEnabled(a0);
    m_labels[kA0]->setEnabled(a0);
    m_channels[kLcdSi]->setEnabled(lcd);
    m_labels[kLcdSi]->setEnabled(lcd);
}

void CST7669Dlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!(c->settingsFlags & kFlagStored)) {
        onDefault();
        return;
    }
    for (int i = kCs; i <= kMpuSi; ++i)
        setChannel(i, c->roleChannels[i]);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    const int type = int(interfaceType(c)); // one above 3 shows as the decode reads it
    if (type == k8Bit) {
        setChannel(kA0, c->roleChannels[3]);
    } else if (type == k8BitRead) {
        setChannel(kLcdSi, c->roleChannels[3]);
        setChannel(kA0, c->roleChannels[4]);
    } else if (type == k9BitRead) {
        setChannel(kLcdSi, c->roleChannels[3]);
    }
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    selectIndex(m_type, type);
    applyTypeRule();
    const uint32_t colours = uint32_t(c->settingWords[kWordColour]);
    for (int i = 0; i < 4; ++i)
        selectIndex(m_colours[i], int((colours >> (4 * i)) & 0xF));
}

void CST7669Dlg::onDefault() {
    for (int i = kCs; i <= kMpuSi; ++i)
        setChannel(i, i);
    setChannel(kA0, 3);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_type->setCurrentIndex(k8Bit);
    applyTypeRule();
    static const int colours[4] = {4, 6, 3, 5};
    for (int i = 0; i < 4; ++i)
        selectIndex(m_colours[i], colours[i]);
}

void CST7669Dlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->settingsFlags = 0;
        c->settingWords[kWordUnused] = 0;
        for (int i = kCs; i <= kMpuSi; ++i)
            c->roleChannels[i] = m_channels[i]->value();
        const int type = selectedIndex(m_type);
        c->roleCount = roleCountOf(Type(type));
        if (type == k8Bit) {
            c->roleChannels[3] = m_channels[kA0]->value();
        } else if (type == k8BitRead) {
            c->roleChannels[3] = m_channels[kLcdSi]->value();
            c->roleChannels[4] = m_channels[kA0]->value();
        } else if (type == k9BitRead) {
            c->roleChannels[3] = m_channels[kLcdSi]->value();
        }
        c->settingWords[kWordRange] = int32_t(uint32_t(selectedIndex(m_from)) |
                                              uint32_t(selectedIndex(m_to)) << 4 | uint32_t(type) << 8);
        uint32_t colours = 0;
        for (int i = 0; i < 4; ++i)
            colours |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << (4 * i);
        c->settingWords[kWordColour] = int32_t(colours);
        c->settingsFlags |= kFlagStored;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
