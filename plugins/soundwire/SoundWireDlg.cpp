#include "plugins/soundwire/SoundWireDlg.h"

#include "engine/plugins/ChannelText.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/soundwire/SoundWireSettings.h"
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

constexpr uint32_t kDisplayWaveform = 0x8000u;
constexpr uint32_t kGroupLetterFlag = 0x1000u;
const char* const kRoleNames[2] = {"Clock", "Data"};

QTranslator* soundWireTranslator() {
    // Loaded again for each dialog: the host may have switched its language.
    static QTranslator t;
    return vqplugin::reloadDialogTranslator(&t, QStringLiteral(":/soundwire/lang/soundwire_"));
}

QStringList numbered(const char* prefix, int count) {
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::fromLatin1(prefix) + QString::number(i);
    return l;
}

// Radio buttons of one set: a click checks the one and clears the others.
void exclusive(std::initializer_list<QRadioButton*> set) {
    const std::vector<QRadioButton*> all(set);
    for (QRadioButton* r : all) {
        r->setAutoExclusive(false);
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
    const int v = m_step(value(), steps > 0 ? 1 : -1);
    setValue(v);
}

int SoundWireDlg::stepColumn(int v, int steps) {
    if (v & 1)
        return steps > 0 ? v + 1 : v - 1;
    if (steps > 0)
        return v >= 2 && v <= 14 ? v + 2 : v;
    return v >= 4 && v <= 16 ? v - 2 : v;
}

int SoundWireDlg::stepRow(int v, int steps) {
    return steps > 0 ? (v >= 48 && v <= 255 ? v + 1 : v) : (v >= 49 && v <= 256 ? v - 1 : v);
}

int SoundWireDlg::stepWordLength(int v, int steps) {
    return steps > 0 ? (v <= 62 ? v + 1 : v) : (v >= 1 && v <= 63 ? v - 1 : v);
}

int SoundWireDlg::stepInterval(int v, int steps) {
    return steps > 0 ? (v >= 2 && v <= 65534 ? v + 1 : v) : (v >= 3 && v <= 65535 ? v - 1 : v);
}

int SoundWireDlg::stepOffset(int v, int steps) {
    return steps > 0 ? (v <= 254 ? v + 1 : v) : (v >= 1 && v <= 255 ? v - 1 : v);
}

SoundWireDlg::SoundWireDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QStringLiteral("SoundWire Settings"), parent) {
    setObjectName(QStringLiteral("SoundWireDlg"));
    writeDefaults(m_context);
    build();
    const QTranslator* t = soundWireTranslator();
    vqplugin::translateDialogTexts(this, t, "SoundWireDlg", findChildren<QComboBox*>());
    load();
}

QSpinBox* SoundWireDlg::number(const char* name, int lo, int hi, SoundWireSpin::Step step) {
    auto* s = new SoundWireSpin(this, step);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(lo, hi);
    connect(s, &QSpinBox::textChanged, this, [this] { updateOk(); });
    return s;
}

QComboBox* SoundWireDlg::list(const char* name, const QStringList& items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

void SoundWireDlg::writeDefaults(DecodeDataSetting* c) {
    if (!c || (uint32_t(c->settingWords[kOptions]) & kSavedByDialog))
        return;
    c->roleChannels[0] = 0;
    c->roleChannels[1] = 1;
    for (int i = 0; i < 7; ++i)
        c->settingWords[i] = int32_t(kDefaultWords[i]);
}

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
    for (int r = 0; r < 2; ++r) {
        cg->addWidget(new QLabel(QString::fromLatin1(kRoleNames[r]), channel), r, 0);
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
    m_delay = number("delay", 0, 4000);
    m_delay->setMaximum(4000);
    sg->addWidget(m_delay, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("ns"), startup), 0, 2);
    m_ignoreFrameCtrl = named(new QCheckBox(QStringLiteral("Ignore SCP Frame Ctrl CMD"), startup),
                              QStringLiteral("ignoreFrameCtrl"));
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
        m_columns[b] = number(b ? "columns1" : "columns0", 2, 16, stepColumn);
        bg->addWidget(m_columns[b], 0, 1);
        bg->addWidget(new QLabel(QStringLiteral("Row"), bank), 1, 0);
        m_rows[b] = number(b ? "rows1" : "rows0", 48, 256, stepRow);
        bg->addWidget(m_rows[b], 1, 1);
        m_columns[b]->findChild<QLineEdit*>()->setReadOnly(true);
        m_rows[b]->findChild<QLineEdit*>()->setReadOnly(true);
        fg->addWidget(bank, 0, b);
    }
    left->addWidget(shape);

    auto* report = new QGroupBox(QStringLiteral("Report Settings"), this);
    auto* rg = new QVBoxLayout(report);
    m_hidePing =
        named(new QCheckBox(QStringLiteral("Hide all Ping OpCode"), report), QStringLiteral("hidePing"));
    m_packetTable =
        named(new QCheckBox(QStringLiteral("Show Packet Table"), report), QStringLiteral("packetTable"));
    rg->addWidget(m_hidePing);
    rg->addWidget(m_packetTable);
    left->addWidget(report);

    left->addWidget(named(new QLabel(QStringLiteral("Range"), this), QStringLiteral("caption2263")));
    auto* range = new QGridLayout;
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
    m_payload = named(new QCheckBox(QStringLiteral("Enable Payload Data"), this), QStringLiteral("payload"));
    right->addWidget(m_payload);
    auto* ag = new QGridLayout;
    const char* const audioCaptions[4] = {"Type:", "Bank:", "Device:", "DPn:"};
    m_type = list("type", {QStringLiteral("PCM"), QStringLiteral("PDM")});
    m_audioBank = list("audioBank", {QStringLiteral("Bank0"), QStringLiteral("Bank1")});
    m_device = list("device", numbered("Device", 12));
    m_port = list("port", numbered("DP", 16));
    QComboBox* const audioLists[4] = {m_type, m_audioBank, m_device, m_port};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromLatin1(audioCaptions[i]), this);
        ag->addWidget(l, i / 2, (i % 2) * 2);
        ag->addWidget(audioLists[i], i / 2, (i % 2) * 2 + 1);
        m_audioGroup[2 * i] = l;
        m_audioGroup[2 * i + 1] = audioLists[i];
    }
    right->addLayout(ag);

    auto* mg = new QGridLayout;
    const char* const manualCaptions[8] = {
        "HStart:",          "HStop:",    "Block Packing Mode:", "Port Flow Mode:",
        "Sample Interval:", "Offset 1:", "Offset 2:",           "Word Length:"};
    m_hStart = list("hStart", numbered("", 16));
    m_hStop = list("hStop", numbered("", 16));
    m_packing = list("packing", {QStringLiteral("Block-per-Port"), QStringLiteral("Block-per-Channel")});
    m_flow = list("flow", {QStringLiteral("Normal (isochronous)"), QStringLiteral("Tx-Controlled"),
                           QStringLiteral("Rx-Controlled"), QStringLiteral("Full-Asynchronous")});
    m_interval = number("interval", 0, 65535, stepInterval);
    m_offset1 = number("offset1", 0, 255, stepOffset);
    m_offset2 = number("offset2", 0, 255, stepOffset);
    m_wordLength = number("wordLength", 0, 63, stepWordLength);
    QWidget* const manual[8] = {m_hStart,   m_hStop,   m_packing, m_flow,
                                m_interval, m_offset1, m_offset2, m_wordLength};
    for (int i = 0; i < 8; ++i) {
        m_manualLabels[i] = new QLabel(QString::fromLatin1(manualCaptions[i]), this);
        mg->addWidget(m_manualLabels[i], i, 0);
        mg->addWidget(manual[i], i, 1);
        m_manualGroup[i] = manual[i];
    }
    auto* chRow = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        m_ch[i] =
            named(new QCheckBox(QStringLiteral("CH%1").arg(i + 1), this), QStringLiteral("ch%1").arg(i + 1));
        chRow->addWidget(m_ch[i]);
    }
    right->addLayout(mg);
    right->addLayout(chRow);

    auto* rates = new QGridLayout;
    auto* audioRateLabel = new QLabel(QStringLiteral("Audio Sample Rate:"), this);
    m_audioRate = number("audioRate", 4000, 192000);
    auto* hz = new QLabel(QStringLiteral("Hz"), this);
    auto* pdmLabel = new QLabel(QStringLiteral("PDM Sample Rate:"), this);
    m_pdmRate = number("pdmRate", 512, 4800);
    auto* khz = new QLabel(QStringLiteral("kHz"), this);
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
    audioRateLabel->setObjectName(QStringLiteral("audioRateLabel"));
    hz->setObjectName(QStringLiteral("audioRateUnit"));

    auto* files = new QGridLayout;
    m_saveWav = named(new QCheckBox(QStringLiteral("Save as .wav"), this), QStringLiteral("saveWav"));
    m_fileFull = named(new QRadioButton(QStringLiteral("Full Scale"), this), QStringLiteral("fileFullScale"));
    m_fileOriginal =
        named(new QRadioButton(QStringLiteral("Original"), this), QStringLiteral("fileOriginal"));
    m_saveTxt = named(new QCheckBox(QStringLiteral("Save as Txt file"), this), QStringLiteral("saveTxt"));
    m_display = named(new QCheckBox(QStringLiteral("Display Audio"), this), QStringLiteral("displayAudio"));
    m_displayFull =
        named(new QRadioButton(QStringLiteral("Full Scale"), this), QStringLiteral("displayFullScale"));
    m_displayOriginal =
        named(new QRadioButton(QStringLiteral("Original"), this), QStringLiteral("displayOriginal"));
    m_playback = named(new QCheckBox(QStringLiteral("Playback"), this), QStringLiteral("playback"));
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

    addButtons(
        top, m_default, m_ok, m_cancel, [](const char* s) { return QString::fromUtf8(s); },
        [this] { onDefault(); });
    for (QCheckBox* c : {m_payload, m_display, m_playback, m_saveWav})
        connect(c, &QCheckBox::toggled, this, [this] { updateControls(); });
    for (QComboBox* c : {m_type, m_port})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateControls(); });
}

void SoundWireDlg::load() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    c->roleCount = 2;
    const uint32_t options = uint32_t(c->settingWords[kOptions]);
    const uint32_t rate = uint32_t(c->settingWords[kAudioSampleRate]);
    const uint32_t pdm = uint32_t(c->settingWords[kPdmRateAndPort]);
    const uint32_t sel = uint32_t(c->settingWords[kAudioSelection]);
    const uint32_t shapes = uint32_t(c->settingWords[kFrameShapes]);
    const uint32_t timing = uint32_t(c->settingWords[kPortTiming]);
    const uint32_t layout = uint32_t(c->settingWords[kPortLayout]);

    const int cols[2] = {bank0Columns(shapes), bank1Columns(shapes)};
    const int rows[2] = {bank0Rows(shapes), bank1Rows(shapes)};
    for (int b = 0; b < 2; ++b) {
        m_columns[b]->setValue((cols[b] & 1) || cols[b] < 2 || cols[b] > 16 ? 2 : cols[b]);
        m_rows[b]->setValue(rows[b] < 48 || rows[b] > 256 ? 48 : rows[b]);
    }
    for (int r = 0; r < 2; ++r) {
        m_roles[r].bind(m_roleEdit[r], m_roleSpin[r], c->channelCount, c->displayFlags);
        m_roles[r].set(c->roleChannels[r]);
    }
    m_delay->setValue(int(delayNs(options)));
    selectIndex(m_start, int((options >> 16) & 15));
    selectIndex(m_end, int((options >> 20) & 15));
    m_hidePing->setChecked(options & kHidePing);
    m_ignoreFrameCtrl->setChecked(options & kIgnoreFrameCtrl);
    m_packetTable->setChecked(options & kPacketTable);
    m_payload->setChecked(options & kPayload);
    m_bank1->setChecked(options & kStartBank1);
    m_bank0->setChecked(!(options & kStartBank1));

    const int pdmRate = int(pdm & 0xFFFF);
    m_pdmRate->setValue(pdmRate < 512 || pdmRate > 4800 ? 4800 : pdmRate);
    const int audioRate = int(rate & 0xFFFFFF);
    m_audioRate->setValue(audioRate < 4000 || audioRate > 192000 ? 4000 : audioRate);
    selectIndex(m_type, int((sel >> 20) & 15));
    selectIndex(m_port, int((pdm >> 16) & 15));
    selectIndex(m_device, int((sel >> 8) & 15));
    selectIndex(m_audioBank, int((sel >> 19) & 1));
    m_display->setChecked(sel & kDisplayAudio);
    m_playback->setChecked(sel & kPlayback);
    m_displayFull->setChecked((sel >> 16) & 1);
    m_displayOriginal->setChecked(!((sel >> 16) & 1));
    const int length = int((sel >> 12) & 15);
    m_all->setChecked(length == 0);
    m_three->setChecked(length == 1);
    m_five->setChecked(length == 2);
    m_saveWav->setChecked(shapes & kSaveWav);
    m_fileFull->setChecked(shapes & kWavFullScale);
    m_fileOriginal->setChecked(!(shapes & kWavFullScale));
    m_saveTxt->setChecked(shapes & kSaveTxt);

    if (c->settingsFlags != 0 && savedMarker(options) == 2) {
        m_interval->setValue(int((timing >> 12) & 0xFFFF));
        selectIndex(m_hStart, int((timing >> 8) & 15));
        selectIndex(m_hStop, int((timing >> 4) & 15));
        selectIndex(m_packing, int((timing >> 2) & 3));
        selectIndex(m_flow, int(timing & 3));
        m_wordLength->setValue(int((layout >> 24) & 63));
        for (int i = 0; i < 8; ++i)
            m_ch[i]->setChecked((layout >> (16 + i)) & 1);
        m_offset2->setValue(int((layout >> 8) & 0xFF));
        m_offset1->setValue(int(layout & 0xFF));
    } else {
        m_interval->setValue(96);
        m_hStart->setCurrentIndex(1);
        m_hStop->setCurrentIndex(1);
        m_packing->setCurrentIndex(0);
        m_flow->setCurrentIndex(0);
        m_wordLength->setValue(0);
        for (QCheckBox* ch : m_ch)
            ch->setChecked(false);
        m_offset1->setValue(0);
        m_offset2->setValue(0);
    }
    updateControls();
}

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
    const bool pdm = on && m_type->currentIndex() == 1;
    for (QWidget* w : m_pdmGroup)
        w->setEnabled(pdm);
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

bool SoundWireDlg::entriesValid() const {
    // The stored delay holds 0 to 255 ns, although its up-down offers more.
    for (const QSpinBox* s : findChildren<QSpinBox*>())
        if (!s->hasAcceptableInput())
            return false;
    return m_delay->value() <= 255;
}

void SoundWireDlg::updateOk() {
    if (m_ok)
        m_ok->setEnabled(entriesValid());
}

void SoundWireDlg::onDefault() {
    for (int r = 0; r < 2; ++r)
        m_roles[r].set(r);
    for (int b = 0; b < 2; ++b) {
        m_rows[b]->setValue(48);
        m_columns[b]->setValue(2);
    }
    m_payload->setChecked(false);
    m_packetTable->setChecked(false);
    m_start->setCurrentIndex(0);
    m_end->setCurrentIndex(0);
    m_delay->setValue(40);
    m_type->setCurrentIndex(0);
    m_port->setCurrentIndex(0);
    m_pdmRate->setValue(4800);
    m_audioRate->setValue(192000);
    m_display->setChecked(false);
    m_playback->setChecked(false);
    m_displayOriginal->setChecked(true);
    m_displayFull->setChecked(false);
    m_three->setChecked(true);
    m_all->setChecked(false);
    m_five->setChecked(false);
    m_ignoreFrameCtrl->setChecked(false);
    m_hStart->setCurrentIndex(1);
    m_hStop->setCurrentIndex(1);
    m_packing->setCurrentIndex(0);
    m_flow->setCurrentIndex(0);
    m_interval->setValue(96);
    m_offset1->setValue(0);
    m_offset2->setValue(0);
    m_wordLength->setValue(0);
    for (QCheckBox* ch : m_ch)
        ch->setChecked(false);
    updateControls();
    if (m_context)
        m_context->settingWords[kOptions] |= int32_t(kSavedByDialog);
}

void SoundWireDlg::accept() {
    if (!entriesValid())
        return;
    if (DecodeDataSetting* c = m_context) {
        c->roleCount = 2;
        const bool letters = c->displayFlags & kGroupLetterFlag;
        for (int r = 0; r < 2; ++r)
            c->roleChannels[r] = parseChannelText(m_roleEdit[r]->text().toUtf8().constData(), letters);
        uint32_t options = uint32_t(selectedIndex(m_start)) << 16 | uint32_t(selectedIndex(m_end)) << 20;
        options |= uint32_t(m_delay->value() & 0xFF) << 8;
        if (!m_bank0->isChecked())
            options |= kStartBank1;
        options |= kSavedByDialog;
        if (m_packetTable->isChecked())
            options |= kPacketTable;
        if (m_payload->isChecked())
            options |= kPayload;
        options |= 1u << 25;
        if (m_ignoreFrameCtrl->isChecked())
            options |= kIgnoreFrameCtrl;
        if (m_hidePing->isChecked())
            options |= kHidePing;
        c->settingWords[kOptions] = int32_t(options);
        c->settingWords[kAudioSampleRate] = int32_t(m_audioRate->value());
        c->settingWords[kPdmRateAndPort] =
            int32_t(uint32_t(selectedIndex(m_port)) << 16 | uint32_t(m_pdmRate->value()));
        const uint32_t length = m_five->isChecked() ? 2 : m_three->isChecked() ? 1 : 0;
        const uint32_t sel =
            uint32_t(selectedIndex(m_type)) << 20 | uint32_t(selectedIndex(m_audioBank)) << 19 |
            uint32_t(m_display->isChecked()) << 18 | uint32_t(m_playback->isChecked()) << 17 |
            uint32_t(m_displayFull->isChecked()) << 16 | length << 12 |
            uint32_t(selectedIndex(m_device)) << 8;
        c->settingWords[kAudioSelection] = int32_t(sel);
        const uint32_t shapes = uint32_t(m_columns[0]->value()) << 27 | uint32_t(m_rows[0]->value()) << 18 |
                                uint32_t(m_columns[1]->value()) << 13 | uint32_t(m_rows[1]->value()) << 4 |
                                uint32_t(m_saveWav->isChecked()) * 8 | uint32_t(m_fileFull->isChecked()) * 4 |
                                uint32_t(m_saveTxt->isChecked()) * 2;
        c->settingWords[kFrameShapes] = int32_t(shapes);
        c->settingWords[kPortTiming] =
            int32_t(uint32_t(m_interval->value()) << 12 | uint32_t(selectedIndex(m_hStart)) << 8 |
                    uint32_t(selectedIndex(m_hStop)) << 4 | uint32_t(selectedIndex(m_packing)) << 2 |
                    uint32_t(selectedIndex(m_flow)));
        uint32_t chs = 0;
        for (int i = 0; i < 8; ++i)
            chs |= uint32_t(m_ch[i]->isChecked()) << i;
        c->settingWords[kPortLayout] =
            int32_t(uint32_t(m_wordLength->value()) << 24 | chs << 16 | uint32_t(m_offset2->value()) << 8 |
                    uint32_t(m_offset1->value()));
        if (m_display->isChecked())
            c->displayFlags |= kDisplayWaveform;
        else
            c->displayFlags &= ~kDisplayWaveform;
        c->settingsFlags = 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
