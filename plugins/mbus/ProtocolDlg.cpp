#include "plugins/mbus/ProtocolDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mbus/VkMBus.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace mbus;

namespace {

template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

const char* const kRates[] = {"110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                              "19200", "38400", "57600", "115200", "230400", "460800", "921600"};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(ProtocolDlg, ":/mbus/lang/mbus_")

ProtocolDlg::ProtocolDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("ProtocolDlg"));
    translator();
    setWindowTitle(text("MBus Settings"));
    auto* top = new QVBoxLayout(this);
    // A section's picture sits at its anchor, the engraved line beside it.
    const char* anchorNames[3] = {"picture1467", "picture1468", "picture1466"};
    auto anchorRow = [&](int i) {
        m_anchors[i] = named(new QWidget(this), anchorNames[i]);
        m_anchors[i]->setFixedSize(32, 32);
        top->addWidget(m_anchors[i]);
    };
    anchorRow(0);

    auto* channel = new QGroupBox(text("Channel"), this);
    auto* cg = new QGridLayout(channel);
    auto channelList = [&](const char* name) {
        auto* box = named(new QComboBox(channel), name);
        const int count = m_context && m_context->channelCount > 0 ? m_context->channelCount : 16;
        addChannelItems(box, m_context ? m_context->displayFlags : 0, count < 256 ? count : 256);
        return box;
    };
    auto polarityList = [&](const char* name) {
        auto* box = named(new QComboBox(channel), name);
        box->addItems({text("Auto"), text("Idle high"), text("Idle low")});
        return box;
    };
    m_master = channelList("masterChannel");
    m_masterPolarity = polarityList("masterPolarity");
    m_slave = named(new QCheckBox(text("Slave"), channel), "slave");
    m_slaveChannel = channelList("slaveChannel");
    m_slavePolarity = polarityList("slavePolarity");
    cg->addWidget(new QLabel(text("Master"), channel), 0, 0);
    cg->addWidget(m_master, 0, 1);
    cg->addWidget(new QLabel(text("Polarity"), channel), 0, 2);
    cg->addWidget(m_masterPolarity, 0, 3);
    cg->addWidget(m_slave, 1, 0);
    cg->addWidget(m_slaveChannel, 1, 1);
    cg->addWidget(new QLabel(text("Polarity"), channel), 1, 2);
    cg->addWidget(m_slavePolarity, 1, 3);
    m_auto = named(new QCheckBox(text("Auto Detect"), channel), "autoDetect");
    m_rate = named(new QComboBox(channel), "baudRate");
    m_rate->setEditable(true);
    for (const char* r : kRates)
        m_rate->addItem(QLatin1String(r));
    m_parity = named(new QComboBox(channel), "parity");
    m_parity->addItems({text("None"), text("Odd"), text("Even")});
    m_msbFirst = named(new QCheckBox(text("MSB first"), channel), "msbFirst");
    m_advanced = named(new QCheckBox(text("Adv. report"), channel), "advReport");
    cg->addWidget(m_auto, 2, 0);
    cg->addWidget(new QLabel(text("Baud Rate"), channel), 2, 2);
    cg->addWidget(m_rate, 2, 3);
    cg->addWidget(new QLabel(text("Parity"), channel), 3, 2);
    cg->addWidget(m_parity, 3, 3);
    cg->addWidget(m_msbFirst, 3, 0);
    cg->addWidget(m_advanced, 4, 0);
    top->addWidget(channel);

    anchorRow(1);
    auto* colour = new QGroupBox(text("Color"), this);
    auto* kg = new QGridLayout(colour);
    kg->addWidget(new QLabel(text("User can assign color for specific pattern."), colour), 0, 0, 1, 4);
    const char* captions[7] = {"Start / Stop", "L Field", "C Field",  "A Field",
                               "CI Field",     "Data",    "Check Sum"};
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = "colour" + QByteArray::number(i);
        m_colours[i] = vqplugin::namedColourPicker(colour, name.constData());
        kg->addWidget(new QLabel(text(captions[i]), colour), 1 + i / 2, (i % 2) * 2);
        kg->addWidget(m_colours[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    top->addWidget(colour);

    anchorRow(2);
    auto* range = vqplugin::decodeRangeGroup(this, &m_from, &m_to);
    range->setTitle(text("Range"));
    top->addWidget(range);

    addButtons(
        top, m_default, m_ok, m_cancel, [this](const char* english) { return text(english); },
        [this] { onDefault(); }, "Button", 0);
    connect(m_auto, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(m_slave, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(m_rate, &QComboBox::editTextChanged, this, [this] { updateEnabled(); });

    if (m_context && (m_context->settingsFlags & 1))
        load();
    else
        onDefault();
    updateEnabled();
}

void ProtocolDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    int colours[4];
    for (int k = 0; k < 4; ++k)
        colours[k] = m_colours[k]->currentIndex() < 0 ? k : m_colours[k]->currentIndex();
    for (int i = 0; i < 3; ++i) {
        const QRect r = m_anchors[i]->geometry();
        vqplugin::drawGroupIcon(&p, r, i, colours);
        vqplugin::drawEtchedLine(&p, r.right() + 6, width() - 10, r.center().y());
    }
}

int ProtocolDlg::typedRate() const {
    bool ok = false;
    const uint value = m_rate->currentText().trimmed().toUInt(&ok);
    return ok && value > 0 && value <= 0x7FFFFFFFu ? int(value) : 0;
}

void ProtocolDlg::updateEnabled() {
    m_rate->setEnabled(!m_auto->isChecked());
    m_slaveChannel->setEnabled(m_slave->isChecked());
    m_slavePolarity->setEnabled(m_slave->isChecked());
    // A rate that is no number is refused rather than stored as 0.
    m_ok->setEnabled(m_auto->isChecked() || typedRate() > 0);
}

void ProtocolDlg::load() {
    const DecodeDataSetting* c = m_context;
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    const bool two = c->roleCount == 2;
    m_slave->setChecked(two);
    vqplugin::selectIndex(m_master, c->roleChannels[0]);
    vqplugin::selectIndex(m_slaveChannel, c->roleChannels[1]);
    vqplugin::selectIndex(m_masterPolarity, polarityOf(mode, 0));
    vqplugin::selectIndex(m_slavePolarity, two ? polarityOf(mode, 1) : int(kPolarityIdleLow));
    m_msbFirst->setChecked(mode & kModeMsbFirst);
    m_advanced->setChecked(mode & kModeAdvanced);
    vqplugin::selectIndex(m_parity, parityMode(mode));
    const bool automatic = (mode & kModeAutoRate) != 0;
    m_auto->setChecked(automatic);
    const int rate = c->settingWords[kWordRate];
    m_rate->setEditText(automatic || rate == 0 ? QStringLiteral("9600") : QString::number(rate));
    for (int i = 0; i < 7; ++i)
        m_colours[i]->setCurrentIndex(int((uint32_t(c->settingWords[kWordColours]) >> (4 * i)) & 0xFu));
    vqplugin::selectIndex(m_from, int(mode & 0xFu));
    vqplugin::selectIndex(m_to, int((mode >> 4) & 0xFu));
    updateEnabled();
}

void ProtocolDlg::onDefault() {
    if (m_context)
        m_context->roleCount = 1;
    m_slave->setChecked(false);
    vqplugin::selectIndex(m_master, 0);
    vqplugin::selectIndex(m_slaveChannel, 1);
    vqplugin::selectIndex(m_slavePolarity, kPolarityIdleLow);
    vqplugin::selectIndex(m_masterPolarity, kPolarityIdleHigh);
    m_msbFirst->setChecked(false);
    m_advanced->setChecked(false);
    m_auto->setChecked(true);
    m_rate->setEditText(QStringLiteral("9600"));
    vqplugin::selectIndex(m_parity, 0);
    for (int i = 0; i < 7; ++i)
        m_colours[i]->setCurrentIndex(i);
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    updateEnabled();
}

void ProtocolDlg::accept() {
    if (!m_ok->isEnabled())
        return;
    DecodeDataSetting* c = m_context;
    if (c) {
        c->settingsFlags = 1;
        uint32_t mode = 0;
        c->settingWords[kWordColours] = 0;
        c->settingWords[kWordRate] = 0;
        c->roleChannels[0] = vqplugin::selectedIndex(m_master);
        mode |= uint32_t(vqplugin::selectedIndex(m_masterPolarity) & 3) << 18;
        if (m_slave->isChecked()) {
            c->roleCount = 2;
            c->roleChannels[1] = vqplugin::selectedIndex(m_slaveChannel);
            mode |= uint32_t(vqplugin::selectedIndex(m_slavePolarity) & 3) << 20;
        } else {
            c->roleCount = 1;
        }
        mode |= uint32_t(vqplugin::selectedIndex(m_parity) & 7) << 15;
        if (m_msbFirst->isChecked())
            mode |= kModeMsbFirst;
        if (m_advanced->isChecked())
            mode |= kModeAdvanced;
        if (m_auto->isChecked())
            mode |= kModeAutoRate;
        else
            c->settingWords[kWordRate] = typedRate();
        uint32_t colours = 0;
        for (int i = 0; i < 7; ++i)
            colours |= uint32_t(m_colours[i]->currentIndex() & 0xF) << (4 * i);
        c->settingWords[kWordColours] = int32_t(colours);
        mode |= uint32_t(vqplugin::selectedIndex(m_from) & 0xF) |
                uint32_t(vqplugin::selectedIndex(m_to) & 0xF) << 4;
        c->settingWords[kWordMode] = int32_t(mode);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
