/*
 * Builds the settings dialog by hand while most values travel through the declared rows of
 * kSettings, whose names the controls carry. The data rate is the exception: its row holds one
 * number in bit/s, but the dialog shows text and a unit. shown() therefore splits the number for
 * display and adjustStored() puts it together again. rateOfText() is the one parser behind the OK
 * button, accept() and the stored value, so all three agree on what counts as a number.
 */
#include "plugins/8b10b/C8b10bDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/8b10b/Vk8b10b.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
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
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>

using namespace enc8b10b;

namespace {

// Limits in bit/s that rateOfText() clamps to. The upper one also keeps its result within int32_t,
// the type adjustStored() stores.
constexpr int64_t kEnc8b10bLowestRate = 10000;
constexpr int64_t kEnc8b10bHighestRate = 800000000;
constexpr uint32_t kEnc8b10bFreshDisplayFlag = 0x8000;

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(C8b10bDlg, ":/enc8b10b/lang/enc8b10b_")

C8b10bDlg::C8b10bDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, enc8b10b::kSettings, parent) {
    const vqplugin::Setting* rows = kSettings.settings;
    auto* top = startFrame("C8b10bDlg", text("8b10b Decode Settings"));
    const auto tr = [this](const char* english) { return text(english); };
    auto check = [&](QWidget* parent, int row) {
        return named(new QCheckBox(text(rows[row].label), parent), QString::fromUtf8(rows[row].name));
    };

    QGridLayout* channel = addSection(top, 0, text("Channel"), 7004);
    channel->addWidget(new QLabel(text(rows[kRowChannel].label), this), 0, 0);
    m_channelText = named(new QLabel(this), QStringLiteral("label7005"));
    channel->addWidget(m_channelText, 0, 1);
    m_channel = named(new QSpinBox(this), QString::fromUtf8(rows[kRowChannel].name));
    channel->addWidget(m_channel, 0, 2);
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { updateChannelText(); });

    auto* option = new QGroupBox(text("Option"), this);
    auto* optionRow = new QHBoxLayout(option);
    m_invert = check(option, kRowInvert);
    m_lsb = check(option, kRowLsb);
    optionRow->addWidget(m_invert);
    optionRow->addWidget(m_lsb);
    channel->addWidget(option, 1, 0, 1, 3);

    const vqplugin::Setting& mode = rows[kRowRateMode];
    auto* rate = new QGroupBox(text(mode.label), this);
    auto* rateRow = new QHBoxLayout(rate);
    // The choices are indexed Manual 0, Auto 1, but the layout shows Auto first, hence the swapped
    // indexes.
    m_auto =
        named(new QRadioButton(text(mode.choices[1].text), rate), QString::fromUtf8(mode.choices[1].name));
    m_manual =
        named(new QRadioButton(text(mode.choices[0].text), rate), QString::fromUtf8(mode.choices[0].name));
    // The rate's row has no widget name, so this edit is filled by shown() and read by
    // adjustStored().
    m_rate = named(new QLineEdit(rate), QStringLiteral("edit8044"));
    m_unitButton = named(new QPushButton(QStringLiteral("Mbps"), rate), QStringLiteral("button8045"));
    rateRow->addWidget(m_auto);
    rateRow->addWidget(m_manual);
    rateRow->addWidget(m_rate);
    rateRow->addWidget(m_unitButton);
    channel->addWidget(rate, 2, 0, 1, 3);
    // clicked() reports user clicks, not setChecked() from code, so shown() has to call
    // applyRateMode() itself.
    connect(m_auto, &QRadioButton::clicked, this, [this] { applyRateMode(); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { applyRateMode(); });
    // Flips between 0 (Kbps) and 1 (Mbps) without converting the text: 400 Mbps becomes 400 Kbps.
    connect(m_unitButton, &QPushButton::clicked, this, [this] { setUnit(1 - m_unit); });
    connect(m_rate, &QLineEdit::textChanged, this, [this] { updateOk(); });

    auto* sync = new QGroupBox(text("Sync Symbol"), this);
    auto* syncGrid = new QGridLayout(sync);
    // The twelve sync rows must stay consecutive from kRowSync, since i selects both the row and
    // the box. Four boxes go on a line, so i = 5 lands at row 1, column 1.
    for (int i = 0; i < 12; ++i) {
        m_sync[i] = named(new QCheckBox(QString::fromUtf8(rows[kRowSync + i].label), sync),
                          QString::fromUtf8(rows[kRowSync + i].name));
        syncGrid->addWidget(m_sync[i], i / 4, i % 4);
    }
    channel->addWidget(sync, 3, 0, 1, 3);

    QGridLayout* colours = addSection(top, 1, text("Color"), 3057);
    colours->addWidget(new QLabel(text("User can assign color for specific pattern."), this), 0, 0, 1, 4);
    m_kColour = vqplugin::namedColourPicker(this, rows[kRowKColour].name);
    m_dColour = vqplugin::namedColourPicker(this, rows[kRowDColour].name);
    colours->addWidget(new QLabel(text(rows[kRowKColour].label), this), 1, 0);
    colours->addWidget(m_kColour, 1, 1);
    colours->addWidget(new QLabel(text(rows[kRowDColour].label), this), 1, 2);
    colours->addWidget(m_dColour, 1, 3);

    QGridLayout* range = addSection(top, 2, text("Range"), 1463);
    range->addWidget(vqplugin::decodeRangeGroup(this, &m_start, &m_end), 0, 0);

    addButtons(top, tr);
    vqplugin::translateDialogTexts(this, translator(), "C8b10bDlg", {m_start, m_end});
    // Kept last, when every control exists and has its name.
    bindDeclared();
}

void C8b10bDlg::loadDefaults(DecodeDataSetting* context) {
    if (context)
        writeDefaults(context);
}

int64_t C8b10bDlg::rateOfText(const QString& text, int unit) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    // The sign and the fraction are dropped before scaling: "-2.7" in Mbps gives 2000000, while
    // "0.5" gives 0 and is then raised to 10000.
    const double rate = std::trunc(std::fabs(v)) * (unit ? 1e6 : 1e3);
    if (rate < double(kEnc8b10bLowestRate))
        return kEnc8b10bLowestRate;
    if (rate > double(kEnc8b10bHighestRate))
        return kEnc8b10bHighestRate;
    return int64_t(rate);
}

void C8b10bDlg::updateChannelText() {
    char label[32];
    vqplugin::channelLabelSimple(m_context ? m_context->displayFlags : 0, m_channel->value(), label,
                                 sizeof label);
    m_channelText->setText(QString::fromUtf8(label));
}

void C8b10bDlg::updateOk() {
    m_ok->setEnabled(rateOfText(m_rate->text(), m_unit) >= 0);
}

void C8b10bDlg::setUnit(int unit) {
    m_unit = unit;
    m_unitButton->setText(QLatin1String(unit ? "Mbps" : "Kbps"));
    updateOk();
}

void C8b10bDlg::showRate(uint32_t rate) {
    // From 1000000 bit/s up the rate is shown in Mbps: 400000000 becomes "400" Mbps and 250000
    // becomes "250" Kbps.
    const int unit = rate >= 1000000 ? 1 : 0;
    // setText() can trigger updateOk() while m_unit is still the old one; setUnit() then checks
    // again with the new unit.
    m_rate->setText(QString::number(rate / (unit ? 1000000u : 1000u)));
    setUnit(unit);
}

void C8b10bDlg::applyRateMode() {
    const bool manual = m_manual->isChecked();
    m_rate->setEnabled(manual);
    m_unitButton->setEnabled(manual);
}

void C8b10bDlg::shown(const std::vector<int32_t>& values, bool) {
    updateChannelText();
    applyRateMode();
    showRate(uint32_t(values[kRowRate]));
}

void C8b10bDlg::adjustStored(std::vector<int32_t>& values) const {
    // Stores the clamped rate, so an entry of 900 Mbps is saved as 800000000.
    values[kRowRate] = int32_t(rateOfText(m_rate->text(), m_unit));
}

void C8b10bDlg::accept() {
    if (rateOfText(m_rate->text(), m_unit) < 0)
        return; // OK is disabled: the text is no number
    // Cleared only once the rate has parsed, so a refused OK leaves the context's flags untouched.
    if (m_context)
        m_context->displayFlags &= ~kEnc8b10bFreshDisplayFlag;
    DeclaredFrameDlg::accept();
}
