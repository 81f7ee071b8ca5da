#include "plugins/j1850/J1850Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/j1850/VkJ1850.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

using namespace j1850;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
const int32_t kVpwDefaults[6] = {64000, 128000, 200000, 280000, 300000, 300000};
const int32_t kPwmDefaults[9] = {8000, 16000, 24000, 48000, 72000, 96000, 32000, 40000, 120000};
// Colour nibbles in word order: SOF, DATA, EOD, NB, IFR, EOF, IFS, BRK.
const int kDefaultColours[8] = {6, 10, 3, 4, 9, 5, 0, 15};
const char* const kPwmCaptions[9] = {"Active Phase \"1\"", "Active Phase \"0\"", "Bit Time",
                                     "SOF/EOD Time",       "EOF Time",           "IFS Time",
                                     "Active SOF",         "Active BRK",         "BRK To IFS Time"};
const char* const kVpwCaptions[6] = {"Short Pulse", "Long Pulse", "SOF/EOD Time",
                                     "EOF Time",    "BRK Time",   "IFS Time"};
constexpr int kNbColour = 3;
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(J1850Dlg, ":/j1850/lang/j1850_")

J1850Dlg::J1850Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("J1850 Settings"), {6, 10, 9, 15}, parent) {
    setObjectName(QStringLiteral("J1850Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));

    m_left->addLayout(headingRow(0, "Channel"));
    auto* channel = new QGroupBox(this);
    auto* cg = new QGridLayout(channel);
    addChannelRow(cg, 0, "Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);
    m_left->addWidget(channel);
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_channel, m_channelLabel); });

    addRadioPair(m_left, "Bit Order", {"LSB First", "lsbFirst", &m_lsb}, {"MSB First", "msbFirst", &m_msb});
    m_invert = new QCheckBox(QStringLiteral("Invert Waveform"), this);
    m_invert->setObjectName(QStringLiteral("invertWaveform"));
    m_left->addWidget(m_invert);

    auto* maker = new QGroupBox(QStringLiteral("Manufacture"), this);
    auto* mg = new QVBoxLayout(maker);
    m_manufacturer = new QComboBox(maker);
    m_manufacturer->setObjectName(QStringLiteral("manufacturer"));
    for (const Manufacturer& m : kManufacturers)
        m_manufacturer->addItem(QString::fromLatin1(m.name));
    mg->addWidget(m_manufacturer);
    m_left->addWidget(maker);

    auto* colourGrid = addColourGrid(m_left);
    addColourRows(colourGrid, 0,
                  {{"SOF", "colourSof", &m_colours[0]},
                   {"DATA", "colourData", &m_colours[1]},
                   {"EOD", "colourEod", &m_colours[2]},
                   {"NB", "colourNb", &m_colours[3]},
                   {"IFR", "colourIfr", &m_colours[4]},
                   {"EOF", "colourEof", &m_colours[5]},
                   {"IFS", "colourIfs", &m_colours[6]},
                   {"BRK", "colourBrk", &m_colours[7]}});
    if (QLayoutItem* nb = colourGrid->itemAtPosition(kNbColour, 0))
        m_nbLabel = qobject_cast<QLabel*>(nb->widget());
    if (m_nbLabel)
        m_nbLabel->setObjectName(QStringLiteral("nbLabel"));

    m_right->addLayout(headingRow(2, "Range"));
    m_right->addWidget(rangeGroup());

    addRadioPair(m_right, "Transfer Method", {"PWM", "pwm", &m_pwm}, {"VPW", "vpw", &m_vpw}, true);

    auto timingGroup = [this](const char* title, const char* prefix, const char* const* captions, int count,
                              QLineEdit** edits, QLabel** labels) {
        auto* g = new QGroupBox(QLatin1String(title), this);
        auto* grid = new QGridLayout(g);
        for (int i = 0; i < count; ++i) {
            labels[i] = new QLabel(QString::fromUtf8(captions[i]), g);
            edits[i] = new QLineEdit(g);
            edits[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1));
            grid->addWidget(labels[i], i, 0);
            grid->addWidget(edits[i], i, 1);
            grid->addWidget(new QLabel(QStringLiteral("us"), g), i, 2);
        }
        m_right->addWidget(g);
        return g;
    };
    m_pwmGroup = timingGroup("PWM Timing", "pwmT", kPwmCaptions, 9, m_pwmEdits, m_pwmLabels);
    m_vpwGroup = timingGroup("VPW Timing", "vpwT", kVpwCaptions, 6, m_vpwEdits, m_vpwLabels);
    m_pwmGroup->setObjectName(QStringLiteral("pwmTiming"));
    m_vpwGroup->setObjectName(QStringLiteral("vpwTiming"));
    m_right->addStretch();
    addButtons();
    translateDialogTexts(translator(), "J1850Dlg", "J1850 Settings");

    // Radios of different groups: each click checks one and clears the other.
    m_lsb->setAutoExclusive(false);
    m_msb->setAutoExclusive(false);
    connect(m_lsb, &QRadioButton::clicked, this, [this] {
        m_lsb->setChecked(true);
        m_msb->setChecked(false);
    });
    connect(m_msb, &QRadioButton::clicked, this, [this] {
        m_msb->setChecked(true);
        m_lsb->setChecked(false);
    });
    connect(m_pwm, &QRadioButton::clicked, this, [this] { showPwm(); });
    connect(m_vpw, &QRadioButton::clicked, this, [this] { showVpw(); });
    load();
}

QString J1850Dlg::timingText(int32_t ns) {
    return QString::asprintf("%0.3f", double(ns) / 1000.0);
}

bool J1850Dlg::parseTiming(const QString& text, int32_t* ns) {
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || bytes.contains('x') || bytes.contains('X'))
        return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(bytes.constData(), &end);
    if (end == bytes.constData() || *end != 0 || errno == ERANGE)
        return false;
    const float value = float(parsed);
    if (!std::isfinite(value) || value > 10000.0f)
        return false;
    const float scaled = value * 1000.0f;
    // A negative value passes as long as its nanoseconds fit the word.
    if (!(scaled > float(INT32_MIN)))
        return false;
    *ns = int32_t(scaled);
    return true;
}

void J1850Dlg::setTimings(QLineEdit* const* edits, const int32_t* values, int count) {
    for (int i = 0; i < count; ++i)
        edits[i]->setText(timingText(values[i]));
}

void J1850Dlg::showPwm() {
    m_pwm->setChecked(true);
    m_vpw->setChecked(false);
    m_pwmGroup->setEnabled(true);
    m_vpwGroup->setEnabled(false);
    m_manufacturer->setEnabled(false);
    if (m_nbLabel)
        m_nbLabel->setEnabled(false);
    m_colours[kNbColour]->setEnabled(false);
}

void J1850Dlg::showVpw() {
    m_vpw->setChecked(true);
    m_pwm->setChecked(false);
    m_vpwGroup->setEnabled(true);
    m_pwmGroup->setEnabled(false);
    m_manufacturer->setEnabled(true);
    if (m_nbLabel)
        m_nbLabel->setEnabled(true);
    m_colours[kNbColour]->setEnabled(true);
}

void J1850Dlg::load() {
    setTimings(m_pwmEdits, kPwmDefaults, 9);
    setTimings(m_vpwEdits, kVpwDefaults, 6);
    const DecodeDataSetting* c = m_context;
    if (!c || !(c->settingsFlags & 1u)) {
        if (c)
            setChannelRange(m_channel, m_channel);
        onDefault();
        return;
    }
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t options = uint32_t(c->settingWords[kWordOptions]);
    const bool lsb = (options & kOptLsbFirst) != 0;
    m_lsb->setChecked(lsb);
    m_msb->setChecked(!lsb);
    const bool pwm = (options & kOptPwm) != 0;
    if (pwm)
        showPwm();
    else
        showVpw();
    m_invert->setChecked((options & kOptInvert) != 0);
    selectIndex(m_manufacturer, c->settingWords[kWordManufacturer]);
    selectIndex(m_from, int(options & 0xFu));
    selectIndex(m_to, int((options >> 4) & 0xFu));
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    for (int k = 0; k < 8; ++k)
        selectIndex(m_colours[k], int((colours >> (4 * k)) & 0xFu));
    if (pwm)
        setTimings(m_pwmEdits, &c->settingWords[kWordTiming], 9);
    else
        setTimings(m_vpwEdits, &c->settingWords[kWordTiming], 6);
}

void J1850Dlg::onDefault() {
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_msb->setChecked(true);
    m_lsb->setChecked(false);
    m_invert->setChecked(false);
    showVpw();
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    for (int k = 0; k < 8; ++k)
        selectIndex(m_colours[k], kDefaultColours[k]);
    setTimings(m_pwmEdits, kPwmDefaults, 9);
    setTimings(m_vpwEdits, kVpwDefaults, 6);
}

void J1850Dlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

void J1850Dlg::storeTimings(QLineEdit* const* edits, QLabel* const* labels, const int32_t* defaults,
                            int count) {
    for (int i = 0; i < count; ++i) {
        int32_t ns = 0;
        if (!parseTiming(edits[i]->text(), &ns)) {
            vqplugin::messageBox(
                this, windowTitle(),
                QStringLiteral("The ' %1 ' input timing parameter is invalid, return to default value.")
                    .arg(labels[i]->text()));
            ns = defaults[i];
        }
        m_context->settingWords[kWordTiming + i] = ns;
    }
}

void J1850Dlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->settingsFlags = uint16_t(c->settingsFlags & 0xFF00u);
        c->settingWords[kWordColours] = 0;
        c->settingWords[kWordOptions] = 0;
        c->settingWords[kWordManufacturer] = 0;
        for (int i = 0; i < 9; ++i)
            c->settingWords[kWordTiming + i] = 0;
        c->roleChannels[0] = m_channel->value();
        uint32_t options = uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4;
        if (m_lsb->isChecked())
            options |= kOptLsbFirst;
        if (m_pwm->isChecked())
            options |= kOptPwm;
        if (m_invert->isChecked())
            options |= kOptInvert;
        c->settingWords[kWordOptions] = int32_t(options);
        c->settingWords[kWordManufacturer] = selectedIndex(m_manufacturer);
        uint32_t colours = 0;
        for (int k = 0; k < 8; ++k)
            colours |= uint32_t(selectedIndex(m_colours[k]) & 0xF) << (4 * k);
        c->settingWords[kWordColours] = int32_t(colours);
        if (m_pwm->isChecked())
            storeTimings(m_pwmEdits, m_pwmLabels, kPwmDefaults, 9);
        else
            storeTimings(m_vpwEdits, m_vpwLabels, kVpwDefaults, 6);
        c->settingsFlags = uint16_t(c->settingsFlags | 1u);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
