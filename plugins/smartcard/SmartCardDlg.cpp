#include "plugins/smartcard/SmartCardDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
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

const int kDefaultCardColours[5] = {1, 5, 11, 1, 14};
const char* const kBaudItems[] = {"AUTO",  "110",   "300",   "600",    "1200",   "2400",   "4800",  "9600",
                                  "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
constexpr int kTimeoutLimit = 65535;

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
    : DeclaredFrameDlg(context, smartcard::kSettings, parent) {
    const vqplugin::Setting* rows = kSettings.settings;
    auto* top = startFrame("SmartCardDlg", text("SmartCard Settings"));
    const auto tr = [this](const char* english) { return text(english); };
    auto channelSpin = [&](int row) { return named(new QSpinBox(this), QString::fromUtf8(rows[row].name)); };
    auto check = [&](int row) {
        return named(new QCheckBox(text(rows[row].label), this), QString::fromUtf8(rows[row].name));
    };

    QGridLayout* parameter = addSection(top, 0, text("Parameter"), 4017);
    auto* channelBox = new QGroupBox(text("Channel"), this);
    auto* lines = new QGridLayout(channelBox);
    m_clkUsed = check(kRowClkUsed);
    m_clk = channelSpin(kRowClk);
    m_data = channelSpin(kRowData);
    m_rstUsed = check(kRowRstUsed);
    m_rst = channelSpin(kRowRst);
    lines->addWidget(m_clkUsed, 0, 0);
    lines->addWidget(m_clk, 0, 1);
    lines->addWidget(new QLabel(text(rows[kRowData].label), this), 1, 0);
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
    m_initState = named(new QComboBox(this), QString::fromUtf8(rows[kRowInitState].name));
    for (int s = 0; s < 16; ++s)
        m_initState->addItem(QString::fromLatin1(stateName(s)));
    m_timeout = named(new QLineEdit(this), QStringLiteral("timeout"));
    m_timeout->setMaxLength(5);
    m_timeout->setValidator(new QIntValidator(0, 99999, m_timeout));
    m_timeoutTime = named(new QLabel(this), QStringLiteral("timeoutTime"));
    m_msbFirst = check(kRowMsbFirst);
    m_invert = check(kRowInvert);
    options->addWidget(new QLabel(text(rows[kRowBaud].label), this), 0, 0);
    options->addWidget(m_baud, 0, 1, 1, 2);
    options->addWidget(new QLabel(text(rows[kRowInitState].label), this), 1, 0);
    options->addWidget(m_initState, 1, 1, 1, 2);
    options->addWidget(new QLabel(text(rows[kRowTimeout].label), this), 2, 0);
    options->addWidget(m_timeout, 2, 1);
    options->addWidget(new QLabel(QString::fromUtf8(rows[kRowTimeout].unit), this), 2, 2);
    options->addWidget(m_timeoutTime, 3, 1, 1, 2);
    options->addWidget(m_msbFirst, 4, 0);
    options->addWidget(m_invert, 4, 1);
    parameter->addWidget(optionBox, 0, 1);

    QGridLayout* colours = addSection(top, 1, text("Color"), 4018);
    for (int i = 0; i < 5; ++i) {
        colours->addWidget(new QLabel(text(rows[kRowColours + i].label), this), i / 3, (i % 3) * 2);
        m_colours[i] = named(new CColorPicker(this), QString::fromUtf8(rows[kRowColours + i].name));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i / 3, (i % 3) * 2 + 1);
    }

    QGridLayout* range = addSection(top, 2, text("Range"), 4019);
    m_from = named(new QComboBox(this), QString::fromUtf8(rows[kRowFrom].name));
    m_to = named(new QComboBox(this), QString::fromUtf8(rows[kRowTo].name));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text(rows[kRowFrom].label), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel(text(rows[kRowTo].label), this), 1, 0);
    range->addWidget(m_to, 1, 1);

    addButtons(top, tr);

    bindDeclared();
    connect(m_clkUsed, &QCheckBox::toggled, this, [this] { linesChanged(); });
    connect(m_rstUsed, &QCheckBox::toggled, this, [this] { linesChanged(); });
    connect(m_timeout, &QLineEdit::textChanged, this, [this] { timeoutEdited(); });
    connect(m_baud, &QComboBox::editTextChanged, this, [this] { updateOk(); });
}

bool SmartCardDlg::showsRecord() const {
    return m_context && (uint32_t(m_context->settingWords[kMainWord]) >> 24) != 0;
}

void SmartCardDlg::shown(const std::vector<int32_t>& values, bool) {
    const int32_t baud = values[kRowBaud];
    if (baud) {
        m_baud->setEditText(QString::number(baud));
    } else {
        m_baud->setCurrentIndex(0);
        m_baud->setEditText(QStringLiteral("AUTO"));
    }
    m_timeout->setText(QString::number(values[kRowTimeout]));
    timeoutEdited();
    linesChanged();
    updateOk();
}

void SmartCardDlg::adjustStored(std::vector<int32_t>& values) const {
    const long baud = baudValue();
    values[kRowBaud] = int32_t(baud >= 0x100000 ? 0xFFFFF : baud);
    const int etu = m_timeout->text().toInt();
    values[kRowTimeout] = etu > kTimeoutLimit ? kTimeoutLimit : etu < 0 ? 0 : etu;
    // The lines in use from role 0: CLK where used, DATA, RST where used.
    int roles = 0;
    if (values[kRowClkUsed])
        values[size_t(kRowRoles + roles++)] = values[kRowClk];
    values[size_t(kRowRoles + roles++)] = values[kRowData];
    if (values[kRowRstUsed])
        values[size_t(kRowRoles + roles++)] = values[kRowRst];
    for (int i = roles; i < 3; ++i)
        values[size_t(kRowRoles + i)] = -1;
    values[kRowRoleCount] = roles;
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

void SmartCardDlg::accept() {
    bool timeoutOk = false;
    m_timeout->text().toInt(&timeoutOk);
    if (baudValue() < 0 || !timeoutOk)
        return; // OK is disabled then; a stray key press changes nothing
    if (m_context)
        memset(m_context->reserved406, 0, sizeof m_context->reserved406);
    DeclaredFrameDlg::accept();
}

void SmartCardDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    vqplugin::paintCaptionRules(this, m_captions, m_cancel, m_icons, kDefaultCardColours, false);
}
