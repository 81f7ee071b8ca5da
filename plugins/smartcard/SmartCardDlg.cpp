#include "plugins/smartcard/SmartCardDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/smartcard/AtrApduParser.h"
#include "plugins/smartcard/VkSmartCard.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <cstring>

using namespace smartcard;

namespace {

// Start, Data, Parity, End, Error: their nibbles of the colour word and defaults.
const int kColourShifts[5] = {28, 24, 20, 16, 12};
const int kDefaultCardColours[5] = {1, 5, 11, 1, 14};
const char* const kCardColourCaptions[5] = {"Start", "Data", "Parity", "End", "Error"};
const char* const kBaudItems[] = {"AUTO",  "110",   "300",   "600",    "1200",   "2400",   "4800",  "9600",
                                  "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
constexpr int kTimeoutLimit = 65535;
constexpr int kDefaultTimeout = 9600;

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(SmartCardDlg, ":/smartcard/lang/smartcard_")

QString SmartCardDlg::timeoutText(int etu) {
    if (etu <= 0)
        return QStringLiteral("(disabled)");
    const double t = double(etu) * 372.0 / 3571200.0;
    if (t < 0.001)
        return QString::asprintf("= %.1f us  @ 3.58 MHz", t * 1e6);
    if (t < 1)
        return QString::asprintf("= %.2f ms  @ 3.58 MHz", t * 1e3);
    return QString::asprintf("= %.3f s  @ 3.58 MHz", t);
}

SmartCardDlg::SmartCardDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("SmartCardDlg"));
    setWindowTitle(text("SmartCard Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };
    const int channels = context->channelCount > 0 ? context->channelCount : 1;
    auto channelSpin = [&](const char* name) {
        auto* s = named(new QSpinBox(this), QString::fromLatin1(name));
        s->setRange(0, channels - 1);
        return s;
    };

    QGridLayout* parameter = section(0, "Parameter", 4017);
    auto* channelBox = new QGroupBox(text("Channel"), this);
    auto* lines = new QGridLayout(channelBox);
    m_clkUsed = named(new QCheckBox(text("CLK"), this), QStringLiteral("clkUsed"));
    m_clk = channelSpin("clkChannel");
    m_data = channelSpin("dataChannel");
    m_rstUsed = named(new QCheckBox(text("RST"), this), QStringLiteral("rstUsed"));
    m_rst = channelSpin("rstChannel");
    lines->addWidget(m_clkUsed, 0, 0);
    lines->addWidget(m_clk, 0, 1);
    lines->addWidget(new QLabel(text("Data"), this), 1, 0);
    lines->addWidget(m_data, 1, 1);
    lines->addWidget(m_rstUsed, 2, 0);
    lines->addWidget(m_rst, 2, 1);
    parameter->addWidget(channelBox, 0, 0);

    auto* optionBox = new QGroupBox(text("Protocol Options"), this);
    auto* options = new QGridLayout(optionBox);
    m_baud = named(new QComboBox(this), QStringLiteral("baud"));
    m_baud->setEditable(true);
    for (const char* item : kBaudItems)
        m_baud->addItem(QString::fromLatin1(item));
    m_initState = named(new QComboBox(this), QStringLiteral("initState"));
    for (int s = 0; s < 16; ++s)
        m_initState->addItem(QString::fromLatin1(stateName(s)));
    m_timeout = named(new QLineEdit(this), QStringLiteral("timeout"));
    m_timeout->setMaxLength(5);
    m_timeout->setValidator(new QIntValidator(0, 99999, m_timeout));
    m_timeoutTime = named(new QLabel(this), QStringLiteral("timeoutTime"));
    m_msbFirst = named(new QCheckBox(text("MSB First"), this), QStringLiteral("msbFirst"));
    m_invert = named(new QCheckBox(text("Invert Bits"), this), QStringLiteral("invertBits"));
    options->addWidget(new QLabel(text("Baud Rate"), this), 0, 0);
    options->addWidget(m_baud, 0, 1, 1, 2);
    options->addWidget(new QLabel(text("Init State"), this), 1, 0);
    options->addWidget(m_initState, 1, 1, 1, 2);
    options->addWidget(new QLabel(text("Timeout"), this), 2, 0);
    options->addWidget(m_timeout, 2, 1);
    options->addWidget(new QLabel(QStringLiteral("etu"), this), 2, 2);
    options->addWidget(m_timeoutTime, 3, 1, 1, 2);
    options->addWidget(m_msbFirst, 4, 0);
    options->addWidget(m_invert, 4, 1);
    parameter->addWidget(optionBox, 0, 1);

    QGridLayout* colours = section(1, "Color", 4018);
    for (int i = 0; i < 5; ++i) {
        colours->addWidget(new QLabel(text(kCardColourCaptions[i]), this), i / 3, (i % 3) * 2);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i / 3, (i % 3) * 2 + 1);
    }

    QGridLayout* range = section(2, "Range", 4019);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text("From"), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel(text("To"), this), 1, 0);
    range->addWidget(m_to, 1, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });

    // What the record holds; older versions kept the lines in the roles.
    const uint32_t w0 = uint32_t(context->settingWords[kMainWord]);
    const uint32_t w1 = uint32_t(context->settingWords[kColourWord]);
    const uint32_t w2 = uint32_t(context->settingWords[kOptionWord]);
    const int version = int(w0 >> 24);
    vqplugin::selectIndex(m_initState, int(w2 >> 28));
    m_timeout->setText(QString::number(w0 & 0xFFFF));
    const uint32_t baud = w2 & kBaudMask;
    if (baud)
        m_baud->setEditText(QString::number(baud));
    else
        m_baud->setCurrentIndex(0);
    if (version == 0) {
        onDefault();
    } else {
        for (int i = 0; i < 5; ++i)
            vqplugin::selectIndex(m_colours[i], int((w1 >> kColourShifts[i]) & 15));
        if (version < 4) {
            m_clk->setValue(context->roleChannels[0]);
            m_data->setValue(context->roleChannels[1]);
            m_rst->setValue(version >= 2 && context->roleChannels[2] >= 0 ? context->roleChannels[2] : 2);
        } else {
            m_clk->setValue(context->roleChannels[kClkChannelRole]);
            m_data->setValue(context->roleChannels[kDataChannelRole]);
            m_rst->setValue(context->roleChannels[kRstChannelRole]);
        }
        vqplugin::selectIndex(m_from, int((w0 >> 20) & 15));
        vqplugin::selectIndex(m_to, int((w0 >> 16) & 15));
        m_clkUsed->setChecked(version == 1 || (w2 & kClkUsed));
        m_rstUsed->setChecked(version <= 2 || (w2 & kRstUsed));
        m_msbFirst->setChecked(w2 & kMsbFirst);
        m_invert->setChecked(w2 & kInvertBits);
    }
    timeoutEdited();
    linesChanged();
    connect(m_clkUsed, &QCheckBox::toggled, this, [this] { linesChanged(); });
    connect(m_rstUsed, &QCheckBox::toggled, this, [this] { linesChanged(); });
    connect(m_timeout, &QLineEdit::textChanged, this, [this] { timeoutEdited(); });
    connect(m_baud, &QComboBox::editTextChanged, this, [this] { updateOk(); });
    updateOk();
}

void SmartCardDlg::linesChanged() {
    m_clk->setEnabled(m_clkUsed->isChecked());
    m_rst->setEnabled(m_rstUsed->isChecked());
}

void SmartCardDlg::timeoutEdited() {
    bool ok = false;
    int etu = m_timeout->text().toInt(&ok);
    if (!ok)
        etu = 0;
    if (etu > kTimeoutLimit) {
        etu = kTimeoutLimit;
        m_timeout->setText(QString::number(etu));
    }
    m_timeoutTime->setText(timeoutText(etu));
    updateOk();
}

long SmartCardDlg::baudValue() const {
    const QString t = m_baud->currentText().trimmed();
    if (t == QLatin1String("AUTO"))
        return 0;
    if (t.isEmpty() || t.size() > 9)
        return -1;
    for (QChar ch : t)
        if (!ch.isDigit() || ch.unicode() > '9')
            return -1;
    return t.toLong();
}

void SmartCardDlg::updateOk() {
    bool timeoutOk = false;
    m_timeout->text().toInt(&timeoutOk);
    m_ok->setEnabled(baudValue() >= 0 && timeoutOk);
}

void SmartCardDlg::onDefault() {
    m_clk->setValue(0);
    m_data->setValue(1);
    m_rst->setValue(2);
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    for (int i = 0; i < 5; ++i)
        vqplugin::selectIndex(m_colours[i], kDefaultCardColours[i]);
    m_baud->setCurrentIndex(0);
    m_baud->setEditText(QStringLiteral("AUTO"));
    vqplugin::selectIndex(m_initState, 0);
    m_timeout->setText(QString::number(kDefaultTimeout));
    m_timeoutTime->setText(timeoutText(kDefaultTimeout));
    m_clkUsed->setChecked(true);
    m_rstUsed->setChecked(true);
    m_msbFirst->setChecked(false);
    m_invert->setChecked(false);
    linesChanged();
    updateOk();
}

void SmartCardDlg::accept() {
    const long baudEntry = baudValue();
    bool timeoutOk = false;
    const int etuEntry = m_timeout->text().toInt(&timeoutOk);
    if (baudEntry < 0 || !timeoutOk)
        return; // OK is disabled then; a stray key press changes nothing
    DecodeDataSetting* c = m_context;
    c->settingsFlags = 0x2080;
    memset(c->reserved406, 0, sizeof c->reserved406);
    const bool clk = m_clkUsed->isChecked(), rst = m_rstUsed->isChecked();
    c->roleChannels[kClkChannelRole] = m_clk->value();
    c->roleChannels[kDataChannelRole] = m_data->value();
    c->roleChannels[kRstChannelRole] = m_rst->value();
    int roles = 0;
    if (clk)
        c->roleChannels[roles++] = m_clk->value();
    c->roleChannels[roles++] = m_data->value();
    if (rst)
        c->roleChannels[roles++] = m_rst->value();
    for (int i = roles; i < 3; ++i)
        c->roleChannels[i] = -1;
    c->roleCount = roles;
    const uint32_t etu = uint32_t(etuEntry > kTimeoutLimit ? kTimeoutLimit : etuEntry < 0 ? 0 : etuEntry);
    c->settingWords[kMainWord] = int32_t(0x06000000u | uint32_t(vqplugin::selectedIndex(m_from) & 15) << 20 |
                                         uint32_t(vqplugin::selectedIndex(m_to) & 15) << 16 | etu);
    uint32_t colours = 0;
    for (int i = 0; i < 5; ++i)
        colours |= uint32_t(vqplugin::selectedIndex(m_colours[i]) & 15) << kColourShifts[i];
    c->settingWords[kColourWord] = int32_t(colours);
    const uint32_t baud = baudEntry >= 0x100000 ? 0xFFFFFu : uint32_t(baudEntry);
    c->settingWords[kOptionWord] =
        int32_t(baud | (clk ? kClkUsed : 0u) | (m_msbFirst->isChecked() ? kMsbFirst : 0u) |
                (m_invert->isChecked() ? kInvertBits : 0u) | (rst ? kRstUsed : 0u) |
                uint32_t(vqplugin::selectedIndex(m_initState) & 15) << 28);
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

void SmartCardDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, 5, width() - 5, r.bottom() + 2);
    }
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kDefaultCardColours);
}
