/*
 * Builds and runs the FlexRay settings dialog, which turns a DecodeDataSetting into controls and
 * back. The constructor creates and binds the controls, then load() shows the stored values, or
 * the defaults when the valid flag is clear. The index of the source combo box drives the rest: -1
 * stands for the oscilloscope, 0 for TxD and 1 for RxD, and showSource() adapts roles, ranges,
 * note and picture to it. Most settings travel through m_values, while source, rate text, role
 * count and the expandable row are worked out by hand in accept(), which is where the edits are
 * stored.
 */
#include "plugins/flexray/cVqDlgFlexRaySet.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/flexray/cFlexRayDecoder.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredBinding.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>

using vqplugin::namedColourPicker;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// Bits 1 and 2 of the flags word. For flags 0x25 the mask leaves 4, and shifting right by one
// gives 2, which is kSourceRx.
enum : uint32_t { kSourceBits = 3u << 1 };

// The pickers in the dialog's order and the colour group each sets.
struct ColourChoice {
    const char* caption;
    int group;
};
// Row order and group number differ near the end: CAS/MTS in row 12 sets group 13 and WUS in row
// 13 sets group 12. Each group from 0 to 14 must appear exactly once, because the constructor uses
// it as the index into m_colours.
const ColourChoice kColourChoices[15] = {{"Indicator Bits", 0},
                                         {"Frame ID", 1},
                                         {"Payload Length", 2},
                                         {"Header CRC", 3},
                                         {"Cycle count", 4},
                                         {"Data", 5},
                                         {"CRC", 6},
                                         {"TSS", 7},
                                         {"FSS", 8},
                                         {"BSS", 9},
                                         {"FES", 10},
                                         {"DTS", 11},
                                         {"CAS/MTS", 13},
                                         {"WUS", 12},
                                         {"Error", 14}};

// The wiring to the analyzer: the controller's TxD/TxEN or RxD/RxEN pins,
// or the bus pair BP/BM at an oscilloscope's probes.
QPixmap wiringPicture(bool oscilloscope) {
    QPixmap pm(160, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    vqplugin::startWiringPicture(&p, 56, QStringLiteral("FR\nXCVR"));
    const QPen wire(QColor(0x40, 0x40, 0x40), 2), probe(QColor(0xD0, 0x20, 0x20), 3);
    // Controller lines on the left, the bus pair on the right.
    p.setPen(oscilloscope ? wire : probe);
    p.drawLine(6, 24, 56, 24);
    p.drawLine(6, 40, 56, 40);
    // The two pens swap sides, so the thicker red pair shows where the analyzer connects and the
    // other pair is plain wire.
    p.setPen(oscilloscope ? probe : wire);
    p.drawLine(100, 24, 154, 24);
    p.drawLine(100, 40, 154, 40);
    p.setPen(Qt::black);
    p.drawText(8, 20, QStringLiteral("TxD/RxD"));
    p.drawText(8, 54, QStringLiteral("TxEN/RxEN"));
    p.drawText(126, 20, QStringLiteral("BP"));
    p.drawText(126, 54, QStringLiteral("BM"));
    return pm;
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(cVqDlgFlexRaySet, ":/flexray/lang/flexray_")

void cVqDlgFlexRaySet::loadDefaults(DecodeDataSetting* context) {
    if (context)
        flexray::writeDefaults(context);
}

// Converts Mbit/s text into units of 10 kbit/s, reading the decimal point the same way under every
// user locale. "2.5" gives 250, "0.5" is raised to 100 and "50" is lowered to 2000. On failure it
// returns false and leaves *rate untouched.
bool cVqDlgFlexRaySet::rateFromText(const QString& text, uint32_t* rate) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The number parser can accept "inf" and "nan", so those are turned away here.
    if (!ok || !std::isfinite(v))
        return false;
    // Held to the range before it becomes an integer: a large entry is the
    // top rate, never its low bits. The small lift keeps "2.3" at 230.
    const double units = std::trunc(v * 100 + 1e-6);
    *rate = units < 100 ? 100u : units > 2000 ? 2000u : uint32_t(units);
    return true;
}

cVqDlgFlexRaySet::cVqDlgFlexRaySet(DecodeDataSetting* context, QWidget* parent)
    : BusSourceDlg(context, QStringLiteral("FlexRay Settings"), {1, 5, 6, 14}, 10006, QPalette::WindowText,
                   1000, parent),
      m_values(flexray::kSettings, context) {
    setObjectName(QStringLiteral("cVqDlgFlexRaySet"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    QGridLayout* cg = channelGroup("Setting");
    QWidget* channel = cg->parentWidget();
    m_source = new QComboBox(channel);
    m_source->setObjectName(QStringLiteral("source"));
    m_source->addItems(
        {QStringLiteral("Communication Data (TxD)"), QStringLiteral("Communication Data (RxD)")});
    cg->addWidget(m_source, 0, 0, 1, 3);
    m_useEnable = new QCheckBox(QStringLiteral("Use RxEN"), channel);
    m_useEnable->setObjectName(QStringLiteral("useEnable"));
    cg->addWidget(m_useEnable, 1, 0, 1, 3);
    addPairRows(cg, 2, "role", m_role, m_channelText, m_channel);
    for (int i = 0; i < 2; ++i) {
        m_channelText[i]->setText(QStringLiteral("CH"));
        connect(m_channel[i], QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this] { updateChannelTexts(); });
    }
    // With a null context load() returns at once and these texts stay until the source changes;
    // otherwise showSource() replaces them during load().
    m_role[0]->setText(QStringLiteral("RxD"));
    m_role[1]->setText(QStringLiteral("RxEN"));
    addDsoNote(cg, 4);

    QLabel* hint = nullptr;
    auto* rate = autoRateGrid({QStringLiteral("2.5"), QStringLiteral("5"), QStringLiteral("10")}, "Mbps",
                              "(1 Mbps ~ 20 Mbps)", &hint);
    hint->setObjectName(QStringLiteral("rateHint"));
    rate->addWidget(new QLabel(QStringLiteral("FlexRay Channel"), this), 2, 0);
    m_flexrayChannel = new QComboBox(this);
    m_flexrayChannel->setObjectName(QStringLiteral("flexrayChannel"));
    m_flexrayChannel->addItems({QStringLiteral("Channel A"), QStringLiteral("Channel B")});
    rate->addWidget(m_flexrayChannel, 2, 1, 1, 2);
    rate->addWidget(makeScaleBox(), 3, 0, 1, 3);
    m_left->addLayout(rate);
    m_left->addStretch();

    auto* colours = addColourGrid(m_right);
    for (int i = 0; i < 15; ++i) {
        const ColourChoice& c = kColourChoices[i];
        // The object name carries the colour group, not the grid row, so the picker in row 12 is
        // "colour13".
        m_colours[c.group] = namedColourPicker(this, qPrintable(QStringLiteral("colour%1").arg(c.group)));
        colours->addWidget(new QLabel(QLatin1String(c.caption), this), i, 0);
        colours->addWidget(m_colours[c.group], i, 1);
    }
    endRightColumn();
    translateTexts();
    // Binding comes after all controls exist and before load(), which already shows values through
    // m_values. The source and rate rows are listed because this class converts them itself.
    vqplugin::bindNamedControls(m_values, this, m_from, m_to, {flexray::kRowSource, flexray::kRowRate});

    connect(m_source, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showSource(); });
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) { m_rate->setEnabled(!on); });
    connect(m_useEnable, &QCheckBox::toggled, this, [this] { updateSecondRole(); });
    connect(m_rate, &QComboBox::editTextChanged, this, [this] { updateOk(); });

    load();
}

void cVqDlgFlexRaySet::translateTexts() {
    vqplugin::translateDialogTexts(this, translator(), "cVqDlgFlexRaySet",
                                   {m_source, m_flexrayChannel, m_from, m_to});
}

// Having no entry selected is itself the oscilloscope state, so adding a combo box entry for it
// would break this test and the others on a negative index.
bool cVqDlgFlexRaySet::oscilloscopeMode() const {
    return m_source->currentIndex() < 0;
}

void cVqDlgFlexRaySet::load() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    const int source = int((c->settingsFlags & kSourceBits) >> 1);
    {
        // Source 3 selects no entry: the oscilloscope mode.
        const QSignalBlocker block(m_source);
        // Sources 1 and 2 become indexes 0 and 1. Source 3 asks for index 2, which the two-entry
        // box does not have, so Qt leaves it at -1.
        m_source->setCurrentIndex(source != 0 ? source - 1 : 0);
    }
    vqplugin::showStoredValues(m_values, c);
    m_scale->setEnabled(true);
    // Two decimals are enough to carry the unit: 250 is shown as "2.50", which rateFromText()
    // reads back as 250.
    m_rate->setEditText(QString::asprintf("%.2f", double(flexray::configuredRate(c)) / 100.0));
    // Set directly because toggled() fires only on a change and may not have run.
    m_rate->setEnabled(!m_auto->isChecked());
    if (!(c->settingsFlags & flexray::kFlagValid))
        onDefault();
    updateChannelTexts();
    // The source signal was blocked above, so the controls that depend on it are brought in line
    // here.
    showSource();
    updateOk();
}

void cVqDlgFlexRaySet::showSource() {
    const int source = m_source->currentIndex();
    if (source < 0) {
        m_useEnable->hide();
        m_role[0]->setText(QStringLiteral("BP"));
        m_role[1]->setText(QStringLiteral("BM"));
        // Zero-based channels 0 to 5, shown as DSO 1 to DSO 6 by updateChannelTexts().
        m_channel[0]->setRange(0, 5);
        m_channel[1]->setRange(0, 5);
        m_note->setText(text("The Data source from DSO"));
        m_timer.start();
        m_scale->setEnabled(false);
    } else {
        // Only RxD can be decoded without its enable line, so the choice is hidden for TxD.
        m_useEnable->setVisible(source == 1);
        m_role[0]->setText(QLatin1String(source == 0 ? "TxD" : "RxD"));
        m_role[1]->setText(QLatin1String(source == 0 ? "TxEN" : "RxEN"));
        setChannelRange(m_channel[0], m_channel[1]);
        m_note->clear();
        m_scale->setEnabled(true);
        stopBlinking();
    }
    updateSecondRole();
    m_picture = source < 0 ? 10005 : 10006;
    m_wiring->setPixmap(wiringPicture(source < 0));
    // The label wording depends on the mode as well as the number, so it is refreshed even if no
    // spin box value changed.
    updateChannelTexts();
}

void cVqDlgFlexRaySet::updateSecondRole() {
    // The second channel is off only for RxD with the box unchecked. accept() uses the same
    // condition to store a role count of 1, so the two must change together.
    const bool on = m_source->currentIndex() != 1 || m_useEnable->isChecked();
    m_role[1]->setEnabled(on);
    m_channelText[1]->setEnabled(on);
    m_channel[1]->setEnabled(on);
}

void cVqDlgFlexRaySet::updateChannelTexts() {
    for (int i = 0; i < 2; ++i) {
        if (oscilloscopeMode())
            m_channelText[i]->setText(QStringLiteral("DSO %1").arg(m_channel[i]->value() + 1));
        else
            updateChannelLabel(m_channel[i], m_channelText[i]);
    }
}

void cVqDlgFlexRaySet::updateOk() {
    uint32_t r;
    // Only the validity counts here, not the value: "50" keeps OK enabled and is stored as 2000.
    if (m_ok)
        m_ok->setEnabled(rateFromText(m_rate->currentText(), &r));
}

void cVqDlgFlexRaySet::onDefault() {
    m_source->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex(0) emits nothing when the index is already 0.
    showSource();
    // "Use RxEN" keeps what it shows.
    vqplugin::showDefaultsBut(m_values, {m_useEnable});
    // As the dialog always did: both up-downs to 0..5 until the source changes.
    m_channel[0]->setRange(0, 5);
    m_channel[1]->setRange(0, 5);
    updateChannelTexts();
    // The rate is not covered by the bound values, so its text is set by hand; "10" parses to
    // 1000.
    m_rate->setEditText(QStringLiteral("10"));
    m_rate->setEnabled(false);
    m_scale->setEnabled(false);
    updateOk();
}

void cVqDlgFlexRaySet::accept() {
    uint32_t rate = 0;
    // OK is disabled while the rate is no number; a click that gets here anyway stores nothing.
    if (!rateFromText(m_rate->currentText(), &rate))
        return;
    const int source = m_source->currentIndex();
    // Starts from what the bound controls show; the four rows below are then overwritten, so this
    // has to come first.
    std::vector<int32_t> values = m_values.shownValues();
    // Indexes -1, 0 and 1 become kSourceScope, kSourceTx and kSourceRx.
    values[flexray::kRowSource] = source + 1;
    values[flexray::kRowRate] = int32_t(rate);
    values[flexray::kRowRoleCount] = source == 1 && !m_useEnable->isChecked() ? 1 : 2;
    values[flexray::kRowExpandable] = source < 0 ? 1 : 0;
    m_values.store(values);
    QDialog::accept();
}
