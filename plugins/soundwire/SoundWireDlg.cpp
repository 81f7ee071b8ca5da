/*
 * Builds, fills and stores the settings dialog of the SoundWire decoder. number(), list() and
 * check() name each control they make after its row in kSettings, and that row supplies the range,
 * choices or label. The constructor builds the controls, has their texts translated and then loads
 * the record into them. Changes that affect other controls run updateControls(), which ends in
 * updateOk(), so the OK button follows the state of the entries. accept() checks the entries once
 * more before it stores the shown values in the record.
 */
#include "plugins/soundwire/SoundWireDlg.h"

#include "engine/plugins/ChannelText.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "widgets/plugins/DeclaredBinding.h"
#include "widgets/plugins/PluginSettingsDlg.h"
#include "widgets/plugins/VqChCEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace soundwire;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// Tested against displayFlags in accept(), which passes the result to parseChannelText().
constexpr uint32_t kGroupLetterFlag = 0x1000u;

// An unknown name yields the first row, so callers always get a valid reference. A misspelt name
// therefore shows up as the first row's label or range, not as an error.
const vqplugin::Setting& soundWireRow(const char* name) {
    for (int i = 0; i < kSettings.count; ++i)
        if (kSettings.settings[i].name && qstrcmp(kSettings.settings[i].name, name) == 0)
            return kSettings.settings[i];
    return kSettings.settings[0];
}

QString soundWireLabel(const char* name) {
    return QString::fromUtf8(soundWireRow(name).label);
}

// Every dialog shares this one static translator, so the returned pointer must not be deleted, and
// a reload replaces what an earlier dialog got.
QTranslator* soundWireTranslator() {
    // Loaded again for each dialog: the host may have switched its language.
    static QTranslator t;
    return vqplugin::reloadDialogTranslator(&t, QStringLiteral(":/soundwire/lang/soundwire_"));
}

// Counts from 0, so numbered("DP", 16) gives DP0 to DP15 and an item's place in this list equals
// its number.
QStringList numbered(const char* prefix, int count) {
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::fromLatin1(prefix) + QString::number(i);
    return l;
}

// Radio buttons of one set: a click checks the one and clears the others.
void exclusive(std::initializer_list<QRadioButton*> set) {
    // The handlers outlive the initializer list, whose storage ends with the call, so each one
    // captures a copy of this vector.
    const std::vector<QRadioButton*> all(set);
    for (QRadioButton* r : all) {
        // Qt's own exclusion would join all radio buttons with the same parent, and the file,
        // display and length sets all sit directly on the dialog. It would also refuse to uncheck
        // the last checked button, which load() needs for an unknown length.
        r->setAutoExclusive(false);
        // Without auto-exclusion, a click on a checked button clears it; this handler checks it
        // again. The signal comes from clicks and not from setChecked(), so loading values does
        // not trigger it.
        QObject::connect(r, &QRadioButton::clicked, r, [r, all] {
            for (QRadioButton* o : all)
                o->setChecked(o == r);
        });
    }
}

} // namespace

void SoundWireSpin::stepBy(int steps) {
    if (!m_step) {
        QSpinBox::stepBy(steps);
        return;
    }
    // The rule gets only the direction, so a page key, which asks for ten steps, moves the value
    // by one step of the rule.
    const int v = m_step(value(), steps > 0 ? 1 : -1);
    setValue(v);
}

int SoundWireDlg::stepColumn(int v, int steps) {
    // An odd count moves to the even neighbour in the chosen direction: 5 goes up to 6 or down to
    // 4.
    if (v & 1)
        return steps > 0 ? v + 1 : v - 1;
    // Even counts move by two and stop at the ends: 14 goes to 16 and 16 stays; below, 4 goes to 2
    // and 2 stays.
    if (steps > 0)
        return v >= 2 && v <= 14 ? v + 2 : v;
    return v >= 4 && v <= 16 ? v - 2 : v;
}

// Moves within 48 to 256. A value already outside these bounds stays where it is, whichever arrow
// is pressed.
int SoundWireDlg::stepRow(int v, int steps) {
    return steps > 0 ? (v >= 48 && v <= 255 ? v + 1 : v) : (v >= 49 && v <= 256 ? v - 1 : v);
}

// Moves within 0 to 63, with both ends holding their value.
int SoundWireDlg::stepWordLength(int v, int steps) {
    return steps > 0 ? (v <= 62 ? v + 1 : v) : (v >= 1 && v <= 63 ? v - 1 : v);
}

// Moves within 2 to 65535; 2 does not go down and 65535 does not go up.
int SoundWireDlg::stepInterval(int v, int steps) {
    return steps > 0 ? (v >= 2 && v <= 65534 ? v + 1 : v) : (v >= 3 && v <= 65535 ? v - 1 : v);
}

int SoundWireDlg::stepOffset(int v, int steps) {
    return steps > 0 ? (v <= 254 ? v + 1 : v) : (v >= 1 && v <= 255 ? v - 1 : v);
}

SoundWireDlg::SoundWireDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString::fromUtf8(kSettings.title), parent), m_values(kSettings, context) {
    setObjectName(QStringLiteral("SoundWireDlg"));
    vqplugin::writeDefaultsUnlessStored(kSettings, m_context);
    // The controls must exist before their texts can be translated and before load() can bind them
    // to the settings rows.
    build();
    const QTranslator* t = soundWireTranslator();
    vqplugin::translateDialogTexts(this, t, "SoundWireDlg", findChildren<QComboBox*>());
    load();
}

// A null step rule leaves the arrows with the ordinary spin box behaviour. The object name must
// equal the row name, because build() reads it back to look up the label.
QSpinBox* SoundWireDlg::number(const char* name, SoundWireSpin::Step step) {
    auto* s = new SoundWireSpin(this, step);
    s->setObjectName(QString::fromLatin1(name));
    const vqplugin::Setting& row = soundWireRow(name);
    s->setRange(row.minimum, row.maximum);
    connect(s, &QSpinBox::textChanged, this, [this] { updateOk(); });
    return s;
}

QComboBox* SoundWireDlg::list(const char* name, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    const vqplugin::Setting& row = soundWireRow(name);
    // The row's own choices come first and the caller's items follow, so the place of a caller's
    // item shifts by choiceCount.
    for (int k = 0; k < row.choiceCount; ++k)
        c->addItem(QString::fromUtf8(row.choices[k].text));
    c->addItems(items);
    return c;
}

QCheckBox* SoundWireDlg::check(const char* name, QWidget* parent) {
    return named(new QCheckBox(soundWireLabel(name), parent), QString::fromLatin1(name));
}

// Creates every control before it connects the signals at the end, since updateControls()
// dereferences nearly all of them without a null check.
void SoundWireDlg::build() {
    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    left->addWidget(named(new QLabel(QStringLiteral("Parameter"), this), QStringLiteral("caption4014")));
    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cg = new QGridLayout(channel);
    // Row 0 is the clock and row 1 the data channel; load() and accept() use the same offset from
    // kRowClock.
    for (int r = 0; r < 2; ++r) {
        cg->addWidget(new QLabel(QString::fromUtf8(kSettings.settings[kRowClock + r].label), channel), r, 0);
        m_roleEdit[r] = named(new VqChCEdit(channel), QStringLiteral("role%1").arg(r));
        m_roleSpin[r] = named(new QSpinBox(channel), QStringLiteral("roleSpin%1").arg(r));
        m_roleSpin[r]->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        cg->addWidget(m_roleEdit[r], r, 1);
        cg->addWidget(m_roleSpin[r], r, 2);
    }
    left->addWidget(channel);

    auto* startup = new QGroupBox(QStringLiteral("Startup Setting"), this);
    auto* sg = new QGridLayout(startup);
    sg->addWidget(new QLabel(QStringLiteral("Delay:"), startup), 0, 0);
    m_delay = number("delay");
    sg->addWidget(m_delay, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("ns"), startup), 0, 2);
    m_ignoreFrameCtrl = check("ignoreFrameCtrl", startup);
    sg->addWidget(m_ignoreFrameCtrl, 1, 0, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("Bank: "), startup), 2, 0);
    m_bank0 = named(new QRadioButton(QStringLiteral("Bank 0"), startup), QStringLiteral("bank0"));
    m_bank1 = named(new QRadioButton(QStringLiteral("Bank 1"), startup), QStringLiteral("bank1"));
    sg->addWidget(m_bank0, 2, 1);
    sg->addWidget(m_bank1, 2, 2);
    left->addWidget(startup);

    auto* shape = new QGroupBox(QStringLiteral("Frame Shape"), this);
    auto* fg = new QGridLayout(shape);
    for (int b = 0; b < 2; ++b) {
        auto* bank = new QGroupBox(b ? QStringLiteral("Bank 1") : QStringLiteral("Bank 0"), shape);
        auto* bg = new QGridLayout(bank);
        bg->addWidget(new QLabel(QStringLiteral("Column"), bank), 0, 0);
        m_columns[b] = number(b ? "columns1" : "columns0", stepColumn);
        bg->addWidget(m_columns[b], 0, 1);
        bg->addWidget(new QLabel(QStringLiteral("Row"), bank), 1, 0);
        m_rows[b] = number(b ? "rows1" : "rows0", stepRow);
        bg->addWidget(m_rows[b], 1, 1);
        // With the editor read-only, the value changes by the arrows only, so stepColumn() and
        // stepRow() cannot be bypassed by typing an odd column count.
        m_columns[b]->findChild<QLineEdit*>()->setReadOnly(true);
        m_rows[b]->findChild<QLineEdit*>()->setReadOnly(true);
        fg->addWidget(bank, 0, b);
    }
    left->addWidget(shape);

    auto* report = new QGroupBox(QStringLiteral("Report Settings"), this);
    auto* rg = new QVBoxLayout(report);
    m_hidePing = check("hidePing", report);
    m_packetTable = check("packetTable", report);
    rg->addWidget(m_hidePing);
    rg->addWidget(m_packetTable);
    left->addWidget(report);

    left->addWidget(named(new QLabel(QStringLiteral("Range"), this), QStringLiteral("caption2263")));
    auto* range = new QGridLayout;
    // Both lists keep the same order, so the same index names the same trigger or cursor at either
    // end of the range.
    QStringList heads{QStringLiteral("Buffer Head"), QStringLiteral("Cursor Trigger(T)")};
    QStringList tails{QStringLiteral("Buffer Tail"), QStringLiteral("Cursor Trigger(T)")};
    for (const char* c : {"A", "B", "C", "D", "E"}) {
        heads << QStringLiteral("Cursor ") + QLatin1String(c);
        tails << QStringLiteral("Cursor ") + QLatin1String(c);
    }
    range->addWidget(new QLabel(QStringLiteral("Start"), this), 0, 0);
    range->addWidget(m_start = list("rangeStart", heads), 0, 1);
    range->addWidget(new QLabel(QStringLiteral("End"), this), 1, 0);
    range->addWidget(m_end = list("rangeEnd", tails), 1, 1);
    left->addLayout(range);
    left->addStretch();

    // The payload port and its audio.
    m_payload = check("payload", this);
    right->addWidget(m_payload);
    auto* ag = new QGridLayout;
    m_type = list("type");
    m_audioBank = list("audioBank");
    m_device = list("device", numbered("Device", 12));
    m_port = list("port", numbered("DP", 16));
    QComboBox* const audioLists[4] = {m_type, m_audioBank, m_device, m_port};
    // Two label and list pairs fill each grid row: i = 3 lands in row 1, with its label in column
    // 2 and its list in column 3. The labels go into the group too, so that updateControls() greys
    // them with their lists.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(soundWireLabel(audioLists[i]->objectName().toLatin1().constData()), this);
        ag->addWidget(l, i / 2, (i % 2) * 2);
        ag->addWidget(audioLists[i], i / 2, (i % 2) * 2 + 1);
        m_audioGroup[2 * i] = l;
        m_audioGroup[2 * i + 1] = audioLists[i];
    }
    right->addLayout(ag);

    auto* mg = new QGridLayout;
    m_hStart = list("hStart", numbered("", 16));
    m_hStop = list("hStop", numbered("", 16));
    m_packing = list("packing");
    m_flow = list("flow");
    m_interval = number("interval", stepInterval);
    m_offset1 = number("offset1", stepOffset);
    m_offset2 = number("offset2", stepOffset);
    m_wordLength = number("wordLength", stepWordLength);
    // The eight labels and grid rows follow this order, and m_manualGroup and m_manualLabels share
    // its index.
    QWidget* const manual[8] = {m_hStart,   m_hStop,   m_packing, m_flow,
                                m_interval, m_offset1, m_offset2, m_wordLength};
    for (int i = 0; i < 8; ++i) {
        m_manualLabels[i] = new QLabel(soundWireLabel(manual[i]->objectName().toLatin1().constData()), this);
        mg->addWidget(m_manualLabels[i], i, 0);
        mg->addWidget(manual[i], i, 1);
        m_manualGroup[i] = manual[i];
    }
    auto* chRow = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        // The channel boxes take the eight settings rows that follow the first eight manual ones,
        // so inserting a row there in kSettings would shift their names and labels.
        m_ch[i] = check(kSettings.settings[kRowFirstManual + 8 + i].name, this);
        chRow->addWidget(m_ch[i]);
    }
    right->addLayout(mg);
    right->addLayout(chRow);

    auto* rates = new QGridLayout;
    auto* audioRateLabel = new QLabel(soundWireLabel("audioRate"), this);
    m_audioRate = number("audioRate");
    auto* hz = new QLabel(QString::fromUtf8(soundWireRow("audioRate").unit), this);
    auto* pdmLabel = new QLabel(soundWireLabel("pdmRate"), this);
    m_pdmRate = number("pdmRate");
    auto* khz = new QLabel(QString::fromUtf8(soundWireRow("pdmRate").unit), this);
    rates->addWidget(pdmLabel, 0, 0);
    rates->addWidget(m_pdmRate, 0, 1);
    rates->addWidget(khz, 0, 2);
    rates->addWidget(audioRateLabel, 1, 0);
    rates->addWidget(m_audioRate, 1, 1);
    rates->addWidget(hz, 1, 2);
    m_pdmGroup[0] = pdmLabel;
    m_pdmGroup[1] = m_pdmRate;
    m_pdmGroup[2] = khz;
    right->addLayout(rates);
    // These two labels have no member pointer; updateControls() finds them by these names, which
    // must match the ones it compares.
    audioRateLabel->setObjectName(QStringLiteral("audioRateLabel"));
    hz->setObjectName(QStringLiteral("audioRateUnit"));

    auto* files = new QGridLayout;
    m_saveWav = check("saveWav", this);
    m_fileFull = named(new QRadioButton(QStringLiteral("Full Scale"), this), QStringLiteral("fileFullScale"));
    m_fileOriginal =
        named(new QRadioButton(QStringLiteral("Original"), this), QStringLiteral("fileOriginal"));
    m_saveTxt = check("saveTxt", this);
    m_display = check("displayAudio", this);
    m_displayFull =
        named(new QRadioButton(QStringLiteral("Full Scale"), this), QStringLiteral("displayFullScale"));
    m_displayOriginal =
        named(new QRadioButton(QStringLiteral("Original"), this), QStringLiteral("displayOriginal"));
    m_playback = check("playback", this);
    m_all = named(new QRadioButton(QStringLiteral("All"), this), QStringLiteral("lengthAll"));
    m_five = named(new QRadioButton(QStringLiteral("5 sec"), this), QStringLiteral("length5"));
    m_three = named(new QRadioButton(QStringLiteral("3 sec"), this), QStringLiteral("length3"));
    files->addWidget(m_saveWav, 0, 0);
    files->addWidget(m_fileFull, 0, 1);
    files->addWidget(m_fileOriginal, 0, 2);
    files->addWidget(m_saveTxt, 1, 0);
    files->addWidget(m_display, 2, 0);
    files->addWidget(m_displayFull, 2, 1);
    files->addWidget(m_displayOriginal, 2, 2);
    files->addWidget(m_playback, 3, 0);
    files->addWidget(m_all, 3, 1);
    files->addWidget(m_five, 3, 2);
    files->addWidget(m_three, 3, 3);
    right->addLayout(files);
    right->addStretch();
    exclusive({m_bank0, m_bank1});
    exclusive({m_fileFull, m_fileOriginal});
    exclusive({m_displayFull, m_displayOriginal});
    exclusive({m_all, m_five, m_three});

    // The button texts pass through unchanged here, because the constructor translates the
    // dialog's texts after build().
    addButtons(
        top, m_default, m_ok, m_cancel, [](const char* s) { return QString::fromUtf8(s); },
        [this] { onDefault(); });
    // These four boxes decide which other controls are enabled, and the type list below decides
    // whether the PDM clock is.
    for (QCheckBox* c : {m_payload, m_display, m_playback, m_saveWav})
        connect(c, &QCheckBox::toggled, this, [this] { updateControls(); });
    for (QComboBox* c : {m_type, m_port})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateControls(); });
}

// Without a record the controls stay as build() left them.
void SoundWireDlg::load() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    c->roleCount = 2;
    vqplugin::bindNamedControls(m_values, this, m_start, m_end, {kRowClock, kRowData});
    // Each channel is shown by two controls, a text field and a spin box, so both are bound to its
    // row here, before the stored values are shown.
    for (int r = 0; r < 2; ++r)
        m_values.setEntry(kRowClock + r, m_roleEdit[r], m_roleSpin[r]);
    vqplugin::showStoredValues(m_values, c);
    // A length of no button checks none.
    if (uint32_t((c->settingWords[kAudioSelection] >> 12) & 15) > 2)
        for (QRadioButton* r : {m_all, m_five, m_three})
            r->setChecked(false);
    // The manual port's words hold what this dialog saved, else nothing yet.
    if (c->settingsFlags == 0 || savedMarker(uint32_t(c->settingWords[kOptions])) != 2)
        for (int i = kRowFirstManual; i < kRowFirstManual + kManualRows; ++i)
            m_values.showValue(i, kSettings.settings[i].defaultValue);
    // Qt signals a change only when a state really differs, so a stored value equal to the initial
    // one would leave the enabled states unset without this call.
    updateControls();
}

// Changes only what is enabled, never a value, so switching the payload off and on again keeps the
// entries.
void SoundWireDlg::updateControls() {
    const bool on = m_payload->isChecked();
    for (QWidget* w : m_audioGroup)
        if (w)
            w->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(m_audioRate), static_cast<QWidget*>(m_display),
                       static_cast<QWidget*>(m_playback), static_cast<QWidget*>(m_saveWav),
                       static_cast<QWidget*>(m_saveTxt)})
        w->setEnabled(on);
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName() == QLatin1String("audioRateLabel") ||
            l->objectName() == QLatin1String("audioRateUnit"))
            l->setEnabled(on);
    // Index 1 of the type list is PDM, the same number as SoundWireAudio::kPdm; the PDM clock has
    // no use for PCM.
    const bool pdm = on && m_type->currentIndex() == 1;
    for (QWidget* w : m_pdmGroup)
        w->setEnabled(pdm);
    // A disabled box can still be checked, so the payload state is tested along with the box that
    // owns these buttons, here and for the two pairs below.
    for (QRadioButton* r : {m_all, m_five, m_three})
        r->setEnabled(on && m_playback->isChecked());
    m_displayFull->setEnabled(on && m_display->isChecked());
    m_displayOriginal->setEnabled(on && m_display->isChecked());
    m_fileFull->setEnabled(on && m_saveWav->isChecked());
    m_fileOriginal->setEnabled(on && m_saveWav->isChecked());
    for (int i = 0; i < 8; ++i) {
        m_manualGroup[i]->setEnabled(on);
        m_manualLabels[i]->setEnabled(on);
        m_ch[i]->setEnabled(on);
    }
    updateOk();
}

// Covers the spin boxes of the whole dialog, the disabled ones included, so an unacceptable entry
// blocks OK even while its control is greyed out.
bool SoundWireDlg::entriesValid() const {
    // The stored delay holds 0 to 255 ns, although its up-down offers more.
    for (const QSpinBox* s : findChildren<QSpinBox*>())
        if (!s->hasAcceptableInput())
            return false;
    return m_delay->value() <= 255;
}

void SoundWireDlg::updateOk() {
    // m_ok is null until addButtons() runs near the end of build(), while the spin boxes are
    // connected to this method earlier.
    if (m_ok)
        m_ok->setEnabled(entriesValid());
}

void SoundWireDlg::onDefault() {
    m_values.showDefaults();
    // The defaults can change the payload, type and file boxes, so the enabled states are worked
    // out again.
    updateControls();
}

void SoundWireDlg::accept() {
    // accept() can be called without the OK button, so its disabled state alone is no guarantee.
    // An invalid entry keeps the dialog open.
    if (!entriesValid())
        return;
    if (DecodeDataSetting* c = m_context) {
        std::vector<int32_t> values = m_values.shownValues();
        // The channel as its text names it, not the up-down's.
        const bool letters = c->displayFlags & kGroupLetterFlag;
        // The values are indexed by settings row, so the two channel entries can be replaced in
        // place before the whole set is stored.
        for (int r = 0; r < 2; ++r)
            values[size_t(kRowClock + r)] =
                parseChannelText(m_roleEdit[r]->text().toUtf8().constData(), letters);
        m_values.store(values);
    }
    QDialog::accept();
}
