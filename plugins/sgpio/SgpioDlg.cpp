#include "plugins/sgpio/SgpioDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/sgpio/VkSGPIO.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace sgpio;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

SgpioDlg::SgpioDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("SGPIO Settings"), {3, 1, 4, 0}, parent) {
    const int channels = context ? context->channelCount : 0;
    const uint32_t flags = context ? context->displayFlags : 0;
    auto channelList = [&](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        addChannelItems(box, flags, channels);
        return box;
    };
    QGridLayout* cg = channelGroup("Channel");
    m_clock = channelList("clock");
    m_load = channelList("load");
    m_doList = channelList("doChannel");
    m_diList = channelList("diChannel");
    m_doCheck = new QCheckBox(QStringLiteral("DO"), this);
    m_doCheck->setObjectName(QStringLiteral("doCheck"));
    m_diCheck = new QCheckBox(QStringLiteral("DI"), this);
    m_diCheck->setObjectName(QStringLiteral("diCheck"));
    cg->addWidget(new QLabel(QStringLiteral("Clock"), this), 0, 0);
    cg->addWidget(m_clock, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Load"), this), 1, 0);
    cg->addWidget(m_load, 1, 1);
    cg->addWidget(m_doCheck, 2, 0);
    cg->addWidget(m_doList, 2, 1);
    cg->addWidget(m_diCheck, 3, 0);
    cg->addWidget(m_diList, 3, 1);

    auto* startup = new QGroupBox(QStringLiteral("Startup Settings"), this);
    startup->setObjectName(QStringLiteral("startupSettings"));
    auto* sg = new QGridLayout(startup);
    m_mode = vqplugin::namedList(this, "mode", {"3-bit Driver", "User Defined Data"});
    m_bytes = vqplugin::namedList(this, "bytePerColumn", {"8-bits", "16-bits"});
    m_packetStart = vqplugin::namedList(this, "packetStart", {"High", "Low"});
    m_loadLatch = vqplugin::namedList(this, "loadLatch", {"Rising", "Falling"});
    m_outLatch = vqplugin::namedList(this, "outLatch", {"Rising", "Falling"});
    m_inLatch = vqplugin::namedList(this, "inLatch", {"Rising", "Falling"});
    m_display = vqplugin::namedList(this, "display", {"DataOut", "DataIn"});
    m_significant = vqplugin::namedList(this, "significantBit", {"LSB", "MSB"});
    const std::pair<const char*, QComboBox*> rows[] = {{"Mode:", m_mode},
                                                       {"Byte per column:", m_bytes},
                                                       {"Packet Starts From:", m_packetStart},
                                                       {"Load Latch On:", m_loadLatch},
                                                       {"SGPMO Latch On:", m_outLatch},
                                                       {"SGPMI Latch On:", m_inLatch},
                                                       {"Display:", m_display},
                                                       {"Significant Bit: ", m_significant}};
    int row = 0;
    for (const auto& r : rows) {
        sg->addWidget(new QLabel(QString::fromLatin1(r.first), this), row, 0);
        sg->addWidget(r.second, row++, 1);
    }
    m_left->addWidget(startup);
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    m_colourStart = vqplugin::namedColourPicker(this, "colourStart");
    m_colourOut = vqplugin::namedColourPicker(this, "colourOut");
    m_colourIn = vqplugin::namedColourPicker(this, "colourIn");
    m_outColourLabel = new QLabel(QStringLiteral("DO"), this);
    m_outColourLabel->setObjectName(QStringLiteral("outColourLabel"));
    m_inColourLabel = new QLabel(QStringLiteral("DI"), this);
    m_inColourLabel->setObjectName(QStringLiteral("inColourLabel"));
    colours->addWidget(new QLabel(QStringLiteral("Load/Start"), this), 0, 0);
    colours->addWidget(m_colourStart, 0, 1);
    colours->addWidget(m_outColourLabel, 1, 0);
    colours->addWidget(m_colourOut, 1, 1);
    colours->addWidget(m_inColourLabel, 2, 0);
    colours->addWidget(m_colourIn, 2, 1);
    endRightColumn();

    // At least one data line stays selected.
    connect(m_doCheck, &QCheckBox::clicked, this, [this] {
        if (!m_doCheck->isChecked() && !m_diCheck->isChecked())
            m_doCheck->setChecked(true);
        applyLineSelection();
    });
    connect(m_diCheck, &QCheckBox::clicked, this, [this] {
        if (!m_diCheck->isChecked() && !m_doCheck->isChecked())
            m_diCheck->setChecked(true);
        applyLineSelection();
    });
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyMode(); });
    load();
    m_built = true;
}

bool SgpioDlg::userMode() const {
    return m_mode->currentIndex() == 1;
}

void SgpioDlg::applyMode() {
    const bool user = userMode();
    for (QComboBox* b : {m_bytes, m_packetStart, m_loadLatch, m_outLatch, m_inLatch})
        b->setEnabled(user);
    m_significant->setEnabled(!user);
    m_outColourLabel->setText(user ? QStringLiteral("SGPMO") : QStringLiteral("DO"));
    m_inColourLabel->setText(user ? QStringLiteral("SGPMI") : QStringLiteral("DI"));
}

void SgpioDlg::applyLineSelection() {
    const bool out = m_doCheck->isChecked(), in = m_diCheck->isChecked();
    const bool user = userMode();
    if (out && in) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_display, m_doList, m_diList, m_outLatch, m_inLatch})
            w->setEnabled(true);
        if (!user) {
            m_outLatch->setEnabled(false);
            m_inLatch->setEnabled(false);
        }
    } else if (in) {
        m_display->setEnabled(false);
        m_display->setCurrentIndex(1);
        m_diList->setEnabled(true);
        m_doList->setEnabled(false);
        m_outLatch->setEnabled(false);
        m_inLatch->setEnabled(user);
    } else {
        m_display->setEnabled(false);
        m_display->setCurrentIndex(0);
        m_doList->setEnabled(true);
        m_diList->setEnabled(false);
        m_inLatch->setEnabled(false);
        m_outLatch->setEnabled(user);
    }
}

void SgpioDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (c) {
        selectIndex(m_clock, c->roleChannels[0]);
        selectIndex(m_load, c->roleChannels[1]);
        selectIndex(m_doList, c->roleChannels[2]);
        selectIndex(m_diList, c->roleChannels[3]);
        const uint32_t range = uint32_t(c->settingWords[kWordRange]);
        selectIndex(m_from, int(range & 0xF));
        selectIndex(m_to, int((range >> 4) & 0xF));
        const bool out = range & kSelectOut, in = range & kSelectIn;
        m_doCheck->setChecked(out || !in);
        m_diCheck->setChecked(in || !out);
        if (out || in) {
            m_doList->setEnabled(out);
            m_diList->setEnabled(in);
        }
        // With SDataIn alone its channel is role 2.
        if (in && !out)
            selectIndex(m_diList, c->roleChannels[2]);
        const uint32_t colours = uint32_t(c->settingWords[kWordColour]);
        selectIndex(m_colourStart, int(colours & 0xF));
        selectIndex(m_colourOut, int((colours >> 4) & 0xF));
        selectIndex(m_colourIn, int((colours >> 8) & 0xF));
        const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
        m_mode->setCurrentIndex((mode & kUserData) ? 1 : 0);
        m_display->setCurrentIndex((mode & kDisplayIn) ? 1 : 0);
        m_bytes->setCurrentIndex((mode & 0xFF) == 16 ? 1 : 0);
        m_packetStart->setCurrentIndex((mode & kStartLow) ? 1 : 0);
        m_loadLatch->setCurrentIndex((mode & kLoadFalling) ? 1 : 0);
        m_outLatch->setCurrentIndex((mode & kOutFalling) ? 1 : 0);
        m_inLatch->setCurrentIndex((mode & kInFalling) ? 1 : 0);
        m_significant->setCurrentIndex((range & kMsbFirst) ? 1 : 0);
    }
    applyMode();
    applyLineSelection();
}

void SgpioDlg::onDefault() {
    m_doList->setEnabled(true);
    m_diList->setEnabled(true);
    selectIndex(m_clock, 0);
    selectIndex(m_load, 1);
    selectIndex(m_doList, 2);
    selectIndex(m_diList, 3);
    selectIndex(m_colourStart, 3);
    selectIndex(m_colourOut, 1);
    selectIndex(m_colourIn, 4);
    m_doCheck->setChecked(true);
    m_diCheck->setChecked(true);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_mode->setCurrentIndex(0);
    m_display->setCurrentIndex(0);
    m_bytes->setCurrentIndex(1);
    m_packetStart->setCurrentIndex(1);
    m_loadLatch->setCurrentIndex(0);
    m_outLatch->setCurrentIndex(0);
    m_inLatch->setCurrentIndex(1);
    m_significant->setCurrentIndex(0);
    if (m_built) {
        applyMode();
        applyLineSelection();
    }
}

void SgpioDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const bool out = m_doCheck->isChecked(), in = m_diCheck->isChecked();
        c->roleChannels[0] = selectedIndex(m_clock);
        c->roleChannels[1] = selectedIndex(m_load);
        if (out && in) {
            c->roleCount = 4;
            c->roleChannels[2] = selectedIndex(m_doList);
            c->roleChannels[3] = selectedIndex(m_diList);
        } else {
            c->roleCount = 3;
            c->roleChannels[2] = selectedIndex(out ? m_doList : m_diList);
        }
        c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | 1u);
        c->settingWords[kWordRange] = int32_t(
            uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 | uint32_t(out) << 8 |
            uint32_t(in) << 9 | uint32_t(m_significant->currentIndex() == 1) << 12);
        c->settingWords[kWordColour] =
            int32_t(uint32_t(selectedIndex(m_colourStart)) | uint32_t(selectedIndex(m_colourOut)) << 4 |
                    uint32_t(selectedIndex(m_colourIn)) << 8);
        c->settingWords[kWordMode] = int32_t(
            (m_bytes->currentIndex() == 1 ? 16u : 8u) | uint32_t(m_display->currentIndex() == 1) << 8 |
            uint32_t(userMode()) << 9 | uint32_t(m_packetStart->currentIndex() == 1) << 10 |
            uint32_t(m_loadLatch->currentIndex() == 1) << 11 |
            uint32_t(m_outLatch->currentIndex() == 1) << 12 | uint32_t(m_inLatch->currentIndex() == 1) << 13);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
