#include "plugins/ps2/PS2Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/ps2/PS2Analysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ps2dec;

namespace {

// The colour group's icon: Host and Device by default, then green and red.
const int kPs2IconColours[4] = {4, 6, 11, 14};
const char* const kPs2Markers[] = {"Cursor Trigger(Ｔ)", "CursorＡ", "CursorＢ",
                                   "CursorＣ",           "CursorＤ", "CursorＥ"};

QString ps2Text(const char* english) {
    return QString::fromUtf8(english);
}

} // namespace

PS2Dlg::PS2Dlg(DecodeDataSetting* context, QWidget* parent) : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("PS2Dlg"));
    setWindowTitle(ps2Text("PS/2 Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [](const char* english) { return ps2Text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], ps2Text(caption), id);
    };

    QGridLayout* channels = section(0, "Channel", 4017);
    const int count = context && context->channelCount > 0 ? context->channelCount : 1;
    m_clock = named(new QSpinBox(this), QStringLiteral("spin7002"));
    m_data = named(new QSpinBox(this), QStringLiteral("spin10002"));
    m_clockLabel = named(new QLabel(this), QStringLiteral("label7000"));
    m_dataLabel = named(new QLabel(this), QStringLiteral("label10001"));
    for (QSpinBox* s : {m_clock, m_data})
        s->setRange(0, count - 1);
    channels->addWidget(new QLabel(ps2Text("Clock"), this), 0, 0);
    channels->addWidget(m_clockLabel, 0, 1);
    channels->addWidget(m_clock, 0, 2);
    channels->addWidget(new QLabel(ps2Text("Data"), this), 1, 0);
    channels->addWidget(m_dataLabel, 1, 1);
    channels->addWidget(m_data, 1, 2);
    connect(m_clock, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_clock, m_clockLabel); });
    connect(m_data, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_data, m_dataLabel); });
    m_matlab = named(new QCheckBox(ps2Text("Export Matlab File"), this), QStringLiteral("check10004"));
    channels->addWidget(m_matlab, 2, 0, 1, 3);

    auto* device = new QGroupBox(ps2Text("Device"), this);
    auto* deviceRows = new QVBoxLayout(device);
    m_keyboard = named(new QRadioButton(ps2Text("Keyboard"), device), QStringLiteral("radio10013"));
    m_mouse = named(new QRadioButton(ps2Text("Mouse"), device), QStringLiteral("radio10014"));
    m_other = named(new QRadioButton(ps2Text("Other(Only Display Raw Data)"), device),
                    QStringLiteral("radio10015"));
    for (QRadioButton* r : {m_keyboard, m_mouse, m_other})
        deviceRows->addWidget(r);
    connect(m_keyboard, &QRadioButton::clicked, this, [this] { keyboardChosen(); });
    connect(m_mouse, &QRadioButton::clicked, this, [this] { mouseChosen(); });
    connect(m_other, &QRadioButton::clicked, this, [this] { otherChosen(); });
    auto* startup = named(new QGroupBox(ps2Text("Startup Setting"), this), QStringLiteral("group10018"));
    auto* startupRows = new QGridLayout(startup);
    m_scanSetLabel = named(new QLabel(ps2Text("Scan Code Set"), startup), QStringLiteral("label10017"));
    m_scanSet = vqplugin::namedList(startup, "list10016", {"1", "2", "3"});
    m_mouseTypeLabel = named(new QLabel(ps2Text("Mouse Type"), startup), QStringLiteral("label10030"));
    m_mouseType = vqplugin::namedList(startup, "list10028",
                                      {"Standard PS/2 Mouse", "Scroll Whell Mouse", "Five Buttons Mouse"});
    startupRows->addWidget(m_scanSetLabel, 0, 0);
    startupRows->addWidget(m_scanSet, 0, 1);
    startupRows->addWidget(m_mouseTypeLabel, 1, 0);
    startupRows->addWidget(m_mouseType, 1, 1);
    channels->addWidget(device, 3, 0, 1, 3);
    channels->addWidget(startup, 4, 0, 1, 3);

    QGridLayout* colours = section(1, "Color", 4018);
    m_host = vqplugin::namedColourPicker(this, "colour4012");
    m_device = vqplugin::namedColourPicker(this, "colour4013");
    colours->addWidget(new QLabel(ps2Text("Host"), this), 0, 0);
    colours->addWidget(m_host, 0, 1);
    colours->addWidget(new QLabel(ps2Text("Device"), this), 0, 2);
    colours->addWidget(m_device, 0, 3);

    QGridLayout* range = section(2, "Range", 4019);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    m_from->addItem(ps2Text("Buffer Head"));
    m_to->addItem(ps2Text("Buffer Tail"));
    for (const char* marker : kPs2Markers) {
        m_from->addItem(ps2Text(marker));
        m_to->addItem(ps2Text(marker));
    }
    range->addWidget(new QLabel(ps2Text("Decode Range"), this), 0, 0, 1, 2);
    range->addWidget(new QLabel(ps2Text("From"), this), 1, 0);
    range->addWidget(m_from, 1, 1);
    range->addWidget(new QLabel(ps2Text("To"), this), 2, 0);
    range->addWidget(m_to, 2, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { loadDefaults(); });

    if (!context || !(context->settingsFlags & kFlagValid)) {
        loadDefaults();
        return;
    }
    m_clock->setValue(context->roleChannels[0]);
    m_data->setValue(context->roleChannels[1]);
    updateChannelLabel(m_clock, m_clockLabel);
    updateChannelLabel(m_data, m_dataLabel);
    const uint32_t marker = (context->settingsFlags >> 12) & 0xFu;
    const uint32_t words = uint32_t(context->settingWords[kOptionsWord]);
    const uint32_t colour = uint32_t(context->settingWords[kColourWord]);
    const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    if (marker == 0xA) {
        vqplugin::selectIndex(m_from, int((words >> 8) & 0xFu));
        vqplugin::selectIndex(m_to, int((words >> 12) & 0xFu));
        vqplugin::selectIndex(m_device, int((words >> 4) & 0xFu));
        vqplugin::selectIndex(m_host, int(words & 0xFu));
        m_matlab->setChecked((words & kExportMatlab) != 0);
        if (words & kModeKeyboard) {
            m_keyboard->setChecked(true);
            keyboardChosen();
        } else if (words & kModeMouse) {
            m_mouse->setChecked(true);
            mouseChosen();
        } else if (words & kModeOther) {
            m_other->setChecked(true);
            otherChosen();
        }
        vqplugin::selectIndex(m_scanSet, int((words >> 20) & 3u));
        vqplugin::selectIndex(m_mouseType, int((words >> 22) & 3u));
    } else if (marker == 0x8) {
        otherDefaults();
        vqplugin::selectIndex(m_from, int((colour >> 8) & 0xFu));
        vqplugin::selectIndex(m_to, int((colour >> 12) & 0xFu));
        vqplugin::selectIndex(m_device, int(colour & 0xFu));
        vqplugin::selectIndex(m_host, int((colour >> 4) & 0xFu));
        m_matlab->setChecked((words & 0x2u) != 0);
    } else if (marker == 0x0) {
        otherDefaults();
        vqplugin::selectIndex(m_from, int(words));
        vqplugin::selectIndex(m_to, int(colour));
        vqplugin::selectIndex(m_device, int(mode & 0xFu));
        vqplugin::selectIndex(m_host, int((mode >> 4) & 0xFu));
        m_matlab->setChecked((context->settingsFlags & 0x4u) != 0);
    } else {
        loadDefaults();
    }
}

void PS2Dlg::otherDefaults() {
    m_keyboard->setChecked(false);
    m_mouse->setChecked(false);
    m_other->setChecked(true);
    otherChosen();
    vqplugin::selectIndex(m_scanSet, 1);
    vqplugin::selectIndex(m_mouseType, 0);
}

void PS2Dlg::loadDefaults() {
    m_clock->setValue(0);
    m_data->setValue(1);
    updateChannelLabel(m_clock, m_clockLabel);
    updateChannelLabel(m_data, m_dataLabel);
    vqplugin::selectIndex(m_device, 6);
    vqplugin::selectIndex(m_host, 4);
    m_matlab->setChecked(false);
    otherDefaults();
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
}

void PS2Dlg::keyboardChosen() {
    m_scanSetLabel->setEnabled(true);
    m_scanSet->setEnabled(true);
    m_mouseTypeLabel->setEnabled(false);
    m_mouseType->setEnabled(false);
    m_matlab->setChecked(false);
    m_matlab->setEnabled(false);
}

void PS2Dlg::mouseChosen() {
    m_scanSetLabel->setEnabled(false);
    m_scanSet->setEnabled(false);
    m_mouseTypeLabel->setEnabled(true);
    m_mouseType->setEnabled(true);
    m_matlab->setChecked(false);
    m_matlab->setEnabled(false);
}

void PS2Dlg::otherChosen() {
    for (QWidget* w : {static_cast<QWidget*>(m_scanSetLabel), static_cast<QWidget*>(m_scanSet),
                       static_cast<QWidget*>(m_mouseTypeLabel), static_cast<QWidget*>(m_mouseType)})
        w->setEnabled(false);
    m_matlab->setEnabled(true);
}

void PS2Dlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->settingsFlags = kLayoutCurrent | kFlagValid;
        c->roleChannels[0] = m_clock->value();
        c->roleChannels[1] = m_data->value();
        uint32_t words = uint32_t(vqplugin::selectedIndex(m_from) & 0xF) << 8;
        words |= uint32_t(vqplugin::selectedIndex(m_to) & 0xF) << 12;
        words |= uint32_t(vqplugin::selectedIndex(m_device) & 0xF) << 4;
        words |= uint32_t(vqplugin::selectedIndex(m_host) & 0xF);
        words |= m_keyboard->isChecked() ? kModeKeyboard : 0;
        words |= m_mouse->isChecked() ? kModeMouse : 0;
        words |= m_other->isChecked() ? kModeOther : 0;
        words |= m_matlab->isChecked() ? kExportMatlab : 0;
        words |= uint32_t(vqplugin::selectedIndex(m_scanSet) & 3) << 20;
        words |= uint32_t(vqplugin::selectedIndex(m_mouseType) & 3) << 22;
        c->settingWords[kOptionsWord] = int32_t(words);
        c->settingWords[kColourWord] = 0;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void PS2Dlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, r.right() + 5, width() - 5, r.center().y());
    }
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kPs2IconColours);
}
