/*
 * Builds the CAN settings dialog in code, fills it from the settings block and hands the shown
 * values back when OK is accepted. The constructor creates and names the widgets, then binds and
 * connects them, and calls load() last, because loading fires the slots just connected. Most rows
 * travel through m_values; the nominal rate, data-phase rate and sample point are converted by
 * hand in load(), onDefault() and accept(), which must stay in step. applyLine(), applyFd() and
 * updateOk() derive the enabled and visible state from the controls and run after each bulk
 * change.
 */
#include "plugins/can/cVqCANDlgSet.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/can/VkCan.h"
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
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>

using namespace can;
using vqplugin::namedColourPicker;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// Entry i labels the picker named "colour<i>"; reordering the captions alone would relabel the
// pickers without moving their values.
const char* const kColourCaptions[14] = {
    "Start of Frame", "Identifier",    "Data length code", "Data",       "CRC",
    "ACK Slot",       "End of Frame",  "RTR bit",          "SRR bit",    "IDE bit",
    "Reserved bit",   "Delimiter bit", "Error Frame",      "Error State"};

// The wiring of a line kind to the analyzer's probe: a transceiver, the bus
// pair and the probed wire drawn thick in red.
QPixmap wiringPicture(int line) {
    QPixmap pm(160, 64);
    pm.fill(Qt::white);
    QPainter p(&pm);
    vqplugin::startWiringPicture(&p, 6, QStringLiteral("CAN\nXCVR"));
    // `line` is the index of the line combo box: 0 is CAN_H, 1 CAN_L, 2 Tx. One wire matches it
    // and gets the probe pen.
    const QPen bus(QColor(0x40, 0x40, 0x40), 2), probe(QColor(0xD0, 0x20, 0x20), 3);
    // Tx runs from the controller side on the left; CAN_H and CAN_L to the bus.
    p.setPen(line == 2 ? probe : bus);
    p.drawLine(2, 32, 6, 32);
    p.setPen(line == 0 ? probe : bus);
    p.drawLine(50, 24, 150, 24);
    p.setPen(line == 1 ? probe : bus);
    p.drawLine(50, 40, 150, 40);
    p.setPen(Qt::black);
    p.drawText(96, 20, QStringLiteral("CAN_H"));
    p.drawText(96, 54, QStringLiteral("CAN_L"));
    // The dot sits on the probed wire: (120, 24) for CAN_H, (120, 40) for CAN_L, and (4, 32) on
    // the short Tx stub between x 2 and 6.
    const QPoint tip = line == 2 ? QPoint(4, 32) : QPoint(120, line == 0 ? 24 : 40);
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 1));
    p.setBrush(QColor(0xD0, 0x20, 0x20));
    p.drawEllipse(tip, 4, 4);
    if (line == 2)
        p.drawText(10, 62, QStringLiteral("Tx"));
    return pm;
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(cVqCANDlgSet, ":/can/lang/can_")

cVqCANDlgSet::cVqCANDlgSet(DecodeDataSetting* context, QWidget* parent)
    : BusSourceDlg(context, QStringLiteral("CAN Settings"), {0, 1, 3, 12}, 1052, QPalette::Window, 500,
                   parent),
      m_values(can::kSettings, context) {
    setObjectName(QStringLiteral("cVqCANDlgSet"));
    setFont(vqplugin::dialogFont("Tahoma", 8));

    QGridLayout* cg = channelGroup("Setting");
    QWidget* channel = cg->parentWidget();
    m_line = new QComboBox(channel);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->addItems({QStringLiteral("CAN_H"), QStringLiteral("CAN_L(Rx)"), QStringLiteral("Tx")});
    cg->addWidget(m_line, 0, 0, 1, 3);
    addPairRows(cg, 1, "lineCaption", m_caption, m_channelText, m_channel);
    // Each lambda copies its own spin box and label pointers, so the two rows stay independent
    // after the loop variables are gone.
    for (int i = 0; i < 2; ++i) {
        QSpinBox* s = m_channel[i];
        QLabel* l = m_channelText[i];
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, s, l] { updateChannelLabel(s, l); });
    }
    m_caption[0]->setText(QStringLiteral("CAN_H"));
    m_caption[1]->setText(QStringLiteral("CAN_L"));
    addDsoNote(cg, 3);
    m_note->setText(QStringLiteral("The data source from DSO"));

    QLabel* hint = nullptr;
    auto* rate = autoRateGrid(
        {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("33.333"),
         QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("83.333"), QStringLiteral("100"),
         QStringLiteral("125"), QStringLiteral("150"), QStringLiteral("250"), QStringLiteral("300"),
         QStringLiteral("450"), QStringLiteral("500"), QStringLiteral("750"), QStringLiteral("1000")},
        "Kbps", "(5 Kbps ~ 1 Mbps)", &hint);
    rate->addWidget(makeScaleBox(), 2, 0, 1, 3);
    m_left->addLayout(rate);

    m_fd = new QCheckBox(QStringLiteral("CAN FD"), this);
    m_fd->setObjectName(QStringLiteral("canFd"));
    m_left->addWidget(m_fd);
    auto* fd = new QGroupBox(this);
    auto* fg = new QGridLayout(fd);
    // Both radio buttons have the group box as parent, which is what makes Qt treat them as
    // mutually exclusive.
    m_iso = new QRadioButton(QStringLiteral("ISO-CRC"), fd);
    m_iso->setObjectName(QStringLiteral("isoCrc"));
    m_nonIso = new QRadioButton(QStringLiteral("Non ISO-CRC"), fd);
    m_nonIso->setObjectName(QStringLiteral("nonIsoCrc"));
    fg->addWidget(m_iso, 0, 0);
    fg->addWidget(m_nonIso, 0, 1, 1, 2);
    m_dataPhaseLabel = new QLabel(QStringLiteral("Data phase"), fd);
    m_dataPhase = new QComboBox(fd);
    m_dataPhase->setObjectName(QStringLiteral("dataPhase"));
    m_dataPhase->setEditable(true);
    // The list offers 250 and then steps of 500, but the box is editable, so a rate in between
    // such as 750 can be typed; accept() stores it in steps of 250.
    m_dataPhase->addItem(QStringLiteral("250"));
    for (int r = 500; r <= 10000; r += 500)
        m_dataPhase->addItem(QString::number(r));
    m_dataPhaseUnit = new QLabel(QStringLiteral("Kbps"), fd);
    fg->addWidget(m_dataPhaseLabel, 1, 0);
    fg->addWidget(m_dataPhase, 1, 1);
    fg->addWidget(m_dataPhaseUnit, 1, 2);
    m_samplePointText = new QLabel(QStringLiteral("Sample Point [00%]"), fd);
    m_samplePointText->setObjectName(QStringLiteral("samplePointText"));
    m_samplePoint = new QSlider(Qt::Horizontal, fd);
    m_samplePoint->setObjectName(QStringLiteral("samplePoint"));
    m_samplePoint->setRange(70, 80);
    m_samplePoint->setTickInterval(1);
    m_samplePoint->setTickPosition(QSlider::TicksBelow);
    fg->addWidget(m_samplePointText, 2, 0);
    fg->addWidget(m_samplePoint, 2, 1, 1, 2);
    m_left->addWidget(fd);

    auto* report = new QGridLayout;
    m_dataFilter = new QCheckBox(QStringLiteral("Data Filter"), this);
    m_dataFilter->setObjectName(QStringLiteral("dataFilter"));
    m_filterCount = new QSpinBox(this);
    m_filterCount->setObjectName(QStringLiteral("filterCount"));
    m_filterCount->setRange(8, 63);
    m_reportData = new QComboBox(this);
    m_reportData->setObjectName(QStringLiteral("reportData"));
    m_reportData->addItems({QStringLiteral("8-Byte"), QStringLiteral("16-Byte"), QStringLiteral("32-Byte")});
    report->addWidget(m_dataFilter, 0, 0);
    report->addWidget(m_filterCount, 0, 1);
    report->addWidget(new QLabel(QStringLiteral("Report Data"), this), 1, 0);
    report->addWidget(m_reportData, 1, 1);
    m_left->addLayout(report);
    m_left->addStretch();

    auto* colours = addColourGrid(m_right);
    for (int i = 0; i < 14; ++i) {
        m_colours[i] = namedColourPicker(this, qPrintable(QStringLiteral("colour%1").arg(i)));
        colours->addWidget(new QLabel(QLatin1String(kColourCaptions[i]), this), i, 0);
        colours->addWidget(m_colours[i], i, 1);
    }
    endRightColumn();
    // Runs once the widgets exist, since it works on the built dialog. Captions that applyLine()
    // sets later do not pass through it.
    translateTexts();
    // The binding relies on the object names given above, so it has to follow the last named
    // control. The three listed rows are the ones load() and accept() handle themselves.
    vqplugin::bindNamedControls(m_values, this, m_from, m_to, {kRowRate, kRowDataPhase, kRowSamplePoint});

    connect(m_line, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyLine(); });
    // `clicked` fires for the user's click but not for setChecked(). With `toggled`, showing a
    // stored CAN FD choice would already couple the automatic rate and overwrite its stored state.
    connect(m_fd, &QCheckBox::clicked, this, [this] { applyFd(true); });
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) { m_rate->setEnabled(!on); });
    connect(m_dataFilter, &QCheckBox::toggled, m_filterCount, &QWidget::setEnabled);
    connect(m_samplePoint, &QSlider::valueChanged, this, [this] { updateSamplePointText(); });
    connect(m_rate, &QComboBox::editTextChanged, this, [this] { updateOk(); });
    connect(m_dataPhase, &QComboBox::editTextChanged, this, [this] { updateOk(); });
    // The DSO note blinks: its background flips at every tick.
    m_timer.start();

    load();
}

void cVqCANDlgSet::translateTexts() {
    vqplugin::translateDialogTexts(this, translator(), "cVqCANDlgSet", {m_reportData, m_from, m_to});
}

void cVqCANDlgSet::load() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    // The range is set before the values are shown, because a spin box clamps whatever is set
    // outside its current range.
    setChannelRange(m_channel[0], m_channel[1]);
    vqplugin::showStoredValues(m_values, c);
    // The nominal rate in Kbps occupies bits 16 to 27 of the first settings word: 0x01F40000 gives
    // 0x1F4, shown as "500.00".
    const uint32_t range = uint32_t(c->settingWords[0]);
    m_rate->setEditText(QString::asprintf("%.2f", double((range >> 16) & 0xFFF)));
    m_rate->setEnabled(!m_auto->isChecked());
    m_dataPhase->setEditText(QString::number(can::dataRateFromSettings(c->settingsFlags, range)));
    m_samplePoint->setValue(vqplugin::readSetting(can::kSettings.settings[kRowSamplePoint], c));
    // Called directly because valueChanged stays silent when the value does not change: a stored
    // 70 equals the slider's minimum, and the label would keep its "[00%]" placeholder.
    updateSamplePointText();
    m_filterCount->setEnabled(m_dataFilter->isChecked());

    // A block without the valid flag gets the defaults on top of what was just shown; the rows
    // onDefault() spares keep the block's values.
    if (!(c->settingsFlags & kFlagValid))
        onDefault();
    updateChannelLabel(m_channel[0], m_channelText[0]);
    updateChannelLabel(m_channel[1], m_channelText[1]);
    // applyLine() enables the scale box and applyFd() then disables it for CAN FD, so during
    // loading applyFd() has to come second.
    applyLine();
    // The stored choice of the automatic rate stays as it was: only a click
    // on "CAN FD" couples the two.
    applyFd(false);
    updateOk();
}

void cVqCANDlgSet::applyLine() {
    static const char* const kCaptions[3] = {"CAN_H", "CAN_L", "Tx"};
    static const int kPictures[3] = {1052, 1053, 1006};
    const int line = selectedIndex(m_line);
    m_caption[0]->setText(QLatin1String(kCaptions[line]));
    // Every line kind is decoded from a single channel, so the second row of the pair is emptied,
    // disabled and hidden whichever line is chosen.
    m_caption[1]->clear();
    m_channelText[1]->setEnabled(false);
    m_channelText[1]->hide();
    m_channel[1]->setEnabled(false);
    m_channel[1]->hide();
    m_note->clear();
    m_scale->setEnabled(true);
    m_picture = kPictures[line];
    m_wiring->setPixmap(wiringPicture(line));
    updateChannelLabel(m_channel[0], m_channelText[0]);
}

// With CAN FD on, the automatic rate is always unchecked. With it off, the rate is checked only
// when coupleAutoRate is set; otherwise the user's stored choice stands.
void cVqCANDlgSet::applyFd(bool coupleAutoRate) {
    const bool fd = m_fd->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_iso, m_nonIso, m_dataPhaseLabel, m_dataPhase,
                                                      m_dataPhaseUnit, m_samplePointText, m_samplePoint})
        w->setEnabled(fd);
    m_scale->setEnabled(!fd);
    m_auto->setEnabled(!fd);
    // Classic CAN goes back to the automatic rate; CAN FD needs a set one.
    if (coupleAutoRate || fd)
        m_auto->setChecked(!fd);
    // Set explicitly after the possible change above, as the toggled slot does not run when m_auto
    // already had the wanted state.
    m_rate->setEnabled(!m_auto->isChecked());
}

void cVqCANDlgSet::updateSamplePointText() {
    m_samplePointText->setText(text("Sample Point [%1%]").arg(m_samplePoint->value()));
}

bool cVqCANDlgSet::rateFromText(const QString& text, int low, int high, int* rate) {
    bool ok = false;
    // The C locale reads "33.333" with a decimal point whatever the system language. "inf" and
    // "nan" are turned down, and *rate is left untouched on failure.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    // Truncation and clamping happen on the double, so a huge number is never cast to int out of
    // range. With limits 5 and 1000, 33.333 gives 33, 0.4 gives 5 and 5000 gives 1000.
    const double t = std::trunc(v);
    *rate = t < low ? low : t > high ? high : int(t);
    return true;
}

// Numbers out of range are clamped and leave OK enabled; only text that is no finite number
// disables it. The data-phase text counts even with CAN FD off, because accept() converts both.
void cVqCANDlgSet::updateOk() {
    int r;
    if (m_ok)
        m_ok->setEnabled(rateFromText(m_rate->currentText(), 5, 1000, &r) &&
                         rateFromText(m_dataPhase->currentText(), 250, 10000, &r));
}

void cVqCANDlgSet::onDefault() {
    // The report data and the data filter keep what they show.
    vqplugin::showDefaultsBut(m_values, {m_reportData, m_dataFilter, m_filterCount});
    applyLine();
    m_rate->setEditText(QString::number(can::kSettings.settings[kRowRate].defaultValue));
    m_auto->setEnabled(true);
    applyFd(true);
    // The default is a step number, turned into Kbps by the reverse of the formula in accept():
    // step 7 would show 2000.
    m_dataPhase->setEditText(
        QString::number(250 + 250 * can::kSettings.settings[kRowDataPhase].defaultValue));
    m_samplePoint->setValue(can::kSettings.settings[kRowSamplePoint].defaultValue);
    updateOk();
}

void cVqCANDlgSet::accept() {
    int rate = 0, dataRate = 0;
    // OK is disabled while a rate is no number; a click that gets here anyway stores nothing.
    if (!rateFromText(m_rate->currentText(), 5, 1000, &rate) ||
        !rateFromText(m_dataPhase->currentText(), 250, 10000, &dataRate))
        return;
    // The vector is indexed by settings row; the four entries below replace what the generic
    // reading of the controls yields.
    std::vector<int32_t> values = m_values.shownValues();
    // The combo box counts from 0 and the setting from 1, so CAN_L(Rx), index 1, is handed over as
    // 2.
    values[kRowLine] += 1;
    values[kRowRate] = rate;
    // Steps of 250 Kbps above 250, rounded down: 2000 and 2100 both become 7, and 10000 becomes
    // 39.
    values[kRowDataPhase] = (dataRate - 250) / 250;
    values[kRowSamplePoint] = m_samplePoint->value();
    m_values.store(values);
    QDialog::accept();
}
