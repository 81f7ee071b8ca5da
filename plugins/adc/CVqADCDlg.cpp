#include "plugins/adc/CVqADCDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/adc/AdcCurves.h"
#include "plugins/adc/CVqADCAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/DeclaredBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <climits>

using namespace adc;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

constexpr int32_t kAdcDefaultTop = 255;
// "Default" gives the step curve, DefaultSettings the ramp.
constexpr uint32_t kAdcButtonDefaultRange = 0x6000u;
constexpr uint16_t kAdcSettingsValid = 1u << 0;

// The ramp and step pictures beside their radio buttons, 100 x 72.
QPixmap adcCurvePicture(bool step) {
    const int ys[] = {60, 44, 22, 36, 12, 50, 30};
    QPolygon line;
    for (int i = 0; i < 7; ++i) {
        const int x = 6 + i * 14;
        if (step && i > 0)
            line << QPoint(x, ys[i - 1]);
        line << QPoint(x, ys[i]);
    }
    if (step)
        line << QPoint(96, ys[6]);
    return vqplugin::chartPicture(line);
}

// A bound as the 32-bit settings word holds it: saturated, never wrapped.
int32_t adcBoundWord(int64_t v) {
    return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CVqADCDlg, ":/adc/lang/adc_")

CVqADCDlg::CVqADCDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(fittingRecord(context), QStringLiteral("A/D Converter Settings"), {5, 12, 9, 14},
                        parent),
      m_values(kSettings, m_context) {
    setObjectName(QStringLiteral("CVqADCDlg"));
    useSectionFrame();
    setFont(vqplugin::dialogFont("Tahoma", 8));
    auto spinRow = [this](QGridLayout* grid, int row, QWidget* caption, QSpinBox*& spin, QLabel*& label,
                          int spinId, int labelId) {
        QWidget* parent = grid->parentWidget();
        label = named(new QLabel(parent), QStringLiteral("label%1").arg(labelId));
        spin = named(new QSpinBox(parent), QStringLiteral("spin%1").arg(spinId));
        setChannelRange(spin, spin);
        grid->addWidget(caption, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(spin, row, 2);
        QSpinBox* s = spin;
        QLabel* l = label;
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, s, l] { updateChannelLabel(s, l); });
    };

    // Parameters: the channels, the data options and the drawing.
    m_left->addLayout(headingRow(0, "Parameters"));
    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* channelGrid = new QGridLayout(channel);
    auto* dataChannel = new QGroupBox(QStringLiteral("Data Channel"), channel);
    auto* dataGrid = new QGridLayout(dataChannel);
    dataGrid->addWidget(new QLabel(QStringLiteral("Data Width"), dataChannel), 0, 0);
    m_width = named(new QComboBox(dataChannel), QStringLiteral("combo26002"));
    for (int n = 4; n <= 32; ++n)
        m_width->addItem(QStringLiteral("%1 Bit").arg(n));
    dataGrid->addWidget(m_width, 0, 1, 1, 2);
    spinRow(dataGrid, 1, new QLabel(QStringLiteral("Channel Start From"), dataChannel), m_firstData,
            m_firstDataText, 26003, 26006);
    channelGrid->addWidget(dataChannel, 0, 0, 1, 3);
    m_clock = namedCheck(channel, "CLK Channel", 26004);
    spinRow(channelGrid, 1, m_clock, m_clockSpin, m_clockText, 26005, 26007);
    m_cs = namedCheck(channel, "CS(OE) Channel", 26008);
    spinRow(channelGrid, 2, m_cs, m_csSpin, m_csText, 26010, 26009);
    m_left->addWidget(channel);

    auto* data = new QGroupBox(QStringLiteral("Data"), this);
    auto* dataBox = new QGridLayout(data);
    m_msb = namedCheck(data, "MSB First", 26011);
    dataBox->addWidget(m_msb, 0, 0, 1, 3);
    dataBox->addWidget(new QLabel(QStringLiteral("Mode"), data), 1, 0);
    m_signed = namedRadio(data, "Signed", 26031);
    m_unsigned = namedRadio(data, "Unsigned", 26033);
    dataBox->addWidget(m_signed, 1, 1);
    dataBox->addWidget(m_unsigned, 1, 2);
    dataBox->addWidget(new QLabel(QStringLiteral("Chip Select Edge"), data), 2, 0);
    m_activeHigh = namedRadio(data, "Active High", 26020);
    m_activeLow = namedRadio(data, "Active Low", 26025);
    dataBox->addWidget(m_activeHigh, 2, 1);
    dataBox->addWidget(m_activeLow, 2, 2);
    dataBox->addWidget(new QLabel(QStringLiteral("Data Edge"), data), 3, 0);
    m_rising = namedRadio(data, "Rising", 26019);
    m_falling = namedRadio(data, "Falling", 26027);
    dataBox->addWidget(m_rising, 3, 1);
    dataBox->addWidget(m_falling, 3, 2);
    m_signedModeBox = namedCheck(data, "Signed Mode", 26021);
    m_signedModeBox->hide();
    m_left->addWidget(data);

    auto* draw = new QGroupBox(QStringLiteral("Draw"), this);
    auto* drawGrid = new QGridLayout(draw);
    m_curve = namedCheck(draw, "Curve:Time(X)-Data(Y)", 26012);
    drawGrid->addWidget(m_curve, 0, 0, 1, 4);
    m_ramp = namedRadio(draw, "Ramp Function", 26026);
    m_step = namedRadio(draw, "Step Function", 26028);
    auto* rampPicture = named(new QLabel(draw), QStringLiteral("picture26029"));
    rampPicture->setPixmap(adcCurvePicture(false));
    auto* stepPicture = named(new QLabel(draw), QStringLiteral("picture26030"));
    stepPicture->setPixmap(adcCurvePicture(true));
    drawGrid->addWidget(m_ramp, 1, 0);
    drawGrid->addWidget(rampPicture, 1, 1);
    drawGrid->addWidget(m_step, 1, 2);
    drawGrid->addWidget(stepPicture, 1, 3);
    m_curveColourCaption = named(new QLabel(QStringLiteral("Color"), draw), QStringLiteral("label26017"));
    m_curveColour = vqplugin::namedColourPicker(draw, "colour26017");
    drawGrid->addWidget(m_curveColourCaption, 2, 0);
    drawGrid->addWidget(m_curveColour, 2, 1);
    m_dataBounds = namedCheck(draw, "Use the maximum and minimum as the bound of Y axis", 26018);
    drawGrid->addWidget(m_dataBounds, 3, 0, 1, 4);
    m_bound = namedCheck(draw, "Insert Y axis bound(Save it in the LA work directory)", 26023);
    drawGrid->addWidget(m_bound, 4, 0, 1, 4);
    m_topEdit = named(new QLineEdit(draw), QStringLiteral("edit26022"));
    m_bottomEdit = named(new QLineEdit(draw), QStringLiteral("edit26024"));
    drawGrid->addWidget(new QLabel(QStringLiteral("Top(Decimal)"), draw), 5, 0);
    drawGrid->addWidget(m_topEdit, 5, 1);
    drawGrid->addWidget(new QLabel(QStringLiteral("Bottom(Decimal)"), draw), 5, 2);
    drawGrid->addWidget(m_bottomEdit, 5, 3);
    m_left->addWidget(draw);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0, {{"DATA", "colour26014", &m_dataColour}});
    endRightColumn();
    m_from->setObjectName(QStringLiteral("combo26015"));
    m_to->setObjectName(QStringLiteral("combo26016"));

    keepOneChecked({m_signed, m_unsigned});
    keepOneChecked({m_activeHigh, m_activeLow});
    keepOneChecked({m_rising, m_falling});
    keepOneChecked({m_ramp, m_step});
    connect(m_clock, &QCheckBox::clicked, this, [this] {
        applyClockRule();
        applyChipSelectRule();
    });
    connect(m_cs, &QCheckBox::clicked, this, [this] { applyChipSelectRule(); });
    connect(m_curve, &QCheckBox::clicked, this, [this] { applyCurveRule(); });
    connect(m_bound, &QCheckBox::clicked, this, [this] {
        if (m_bound->isChecked())
            m_dataBounds->setChecked(false);
        applyBoundRule();
    });
    connect(m_dataBounds, &QCheckBox::clicked, this, [this] {
        if (m_dataBounds->isChecked()) {
            m_bound->setChecked(false);
            applyBoundRule();
        }
    });
    connect(m_signedModeBox, &QCheckBox::clicked, this, [this] { clampBound(m_bottomEdit); });
    m_topEdit->installEventFilter(this);
    m_bottomEdit->installEventFilter(this);
    vqplugin::bindNamedControls(m_values, this, m_from, m_to,
                                {kAdcRowWidth, kAdcRowRising, kAdcRowActiveHigh, kAdcRowSigned,
                                 kAdcRowActiveLow, kAdcRowFalling, kAdcRowRamp, kAdcRowTop, kAdcRowBottom});

    translateDialogTexts(translator(), "CVqADCDlg", "A/D Converter Settings");
    // The curve's colour caption has a text of its own, apart from the section's "Color".
    const QString curveColour = translator()->translate("CVqADCDlg", "Color", "curve");
    if (!curveColour.isEmpty())
        m_curveColourCaption->setText(curveColour);

    if (!m_context)
        return;
    DecodeDataSetting* c = m_context;
    if (!(c->settingsFlags & kAdcSettingsValid)) {
        c->settingWords[kWordWidth] = 8;
        c->settingWords[kWordInput] = int32_t(kDefaultInput);
        c->settingWords[kWordRange] = int32_t(kDefaultRange);
        c->settingWords[kWordTop] = kAdcDefaultTop;
        c->settingWords[kWordBottom] = 0;
        for (int i = 0; i < 3; ++i)
            c->roleChannels[i] = i;
    }
    loadControls();
    if (!(c->settingsFlags & kRampStepValid)) {
        m_ramp->setChecked(true);
        m_step->setChecked(false);
    }
}

int CVqADCDlg::exec() {
    return execIfFits(m_context != nullptr, QStringLiteral("A/D Converter"));
}

void CVqADCDlg::loadDefaults(DecodeDataSetting* context) {
    if (context)
        writeDefaults(context);
}

int64_t CVqADCDlg::upperLimit(int width) {
    return (int64_t(1) << width) - 1;
}

int64_t CVqADCDlg::lowerLimit(int width, bool isSigned) {
    return isSigned ? -(int64_t(1) << width) : 0;
}

int64_t CVqADCDlg::clampedValue(const QString& text, int width, bool isSigned) {
    const int64_t v = vqplugin::leadingNumber(text);
    const int64_t hi = upperLimit(width), lo = lowerLimit(width, isSigned);
    return v > hi ? hi : v < lo ? lo : v;
}

void CVqADCDlg::clampBound(QLineEdit* edit) {
    if (!m_bound->isChecked())
        return;
    edit->setText(QString::number(clampedValue(edit->text(), dataWidth(), m_signed->isChecked())));
}

bool CVqADCDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == m_topEdit || watched == m_bottomEdit))
        clampBound(static_cast<QLineEdit*>(watched));
    return PluginSettingsDlg::eventFilter(watched, event);
}

int CVqADCDlg::dataWidth() const {
    return selectedIndex(m_width) + 4;
}

void CVqADCDlg::applyClockRule() {
    const bool on = m_clock->isChecked();
    m_clockText->setEnabled(on);
    m_clockSpin->setEnabled(on);
    m_cs->setEnabled(on);
    m_rising->setEnabled(on);
    m_falling->setEnabled(on);
    if (!on)
        m_cs->setChecked(false); // a chip select without a clock decodes nothing
}

void CVqADCDlg::applyChipSelectRule() {
    const bool on = m_cs->isChecked();
    m_csText->setEnabled(on);
    m_csSpin->setEnabled(on);
    m_activeHigh->setEnabled(on);
    m_activeLow->setEnabled(on);
}

void CVqADCDlg::applyCurveRule() {
    const bool on = m_curve->isChecked();
    m_ramp->setEnabled(on);
    m_step->setEnabled(on);
}

void CVqADCDlg::applyBoundRule() {
    const bool on = m_bound->isChecked();
    m_topEdit->setEnabled(on);
    m_bottomEdit->setEnabled(on);
}

void CVqADCDlg::loadChannelControls() {
    const DecodeDataSetting* c = m_context;
    selectIndex(m_width, c->settingWords[kWordWidth] - 4);
    const uint32_t input = uint32_t(c->settingWords[kWordInput]);
    const int mode = int(input & 3u);
    int first = 0, clock = 0, cs = 0;
    if (mode == 0) {
        first = c->roleChannels[0];
    } else if (mode == 1) {
        clock = c->roleChannels[0];
        first = c->roleChannels[1];
    } else if (mode == 3) {
        clock = c->roleChannels[0];
        cs = c->roleChannels[1];
        first = c->roleChannels[2];
    }
    m_clock->setChecked(input & kClock);
    m_cs->setChecked(input & kChipSelect);
    const std::pair<QSpinBox*, int> spins[3] = {{m_firstData, first}, {m_clockSpin, clock}, {m_csSpin, cs}};
    for (const auto& s : spins)
        s.first->setValue(s.second);
    updateChannelLabel(m_firstData, m_firstDataText);
    updateChannelLabel(m_clockSpin, m_clockText);
    updateChannelLabel(m_csSpin, m_csText);
    applyClockRule();
    applyChipSelectRule();
}

void CVqADCDlg::loadOptionControls() {
    const DecodeDataSetting* c = m_context;
    const uint32_t input = uint32_t(c->settingWords[kWordInput]);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    m_msb->setChecked(input & kMsbFirst);
    m_curve->setChecked(input & kCurve);
    m_rising->setChecked(range & kRising);
    m_falling->setChecked(range & (1u << 14));
    m_activeLow->setChecked(range & (1u << 13));
    m_activeHigh->setChecked(range & kActiveHigh);
    m_signed->setChecked(range & kSigned);
    m_unsigned->setChecked(!(range & kSigned));
    m_bound->setChecked(range & kEnteredBounds);
    m_ramp->setChecked(range & kRamp);
    m_step->setChecked(!(range & kRamp));
    applyCurveRule();
    if (!m_clock->isChecked()) {
        m_falling->setChecked(true);
        m_rising->setChecked(false);
    }
    if (!m_cs->isChecked()) {
        m_activeLow->setChecked(true);
        m_activeHigh->setChecked(false);
    }
    applyBoundRule();
    if (m_bound->isChecked()) {
        const int32_t stored = c->settingWords[kWordTop];
        const int64_t top = stored > 0 ? stored : kAdcDefaultTop;
        const int32_t bottom = c->settingWords[kWordBottom];
        m_topEdit->setText(QString::number(top));
        m_bottomEdit->setText(QString::number(bottom > top ? 0 : bottom));
    } else {
        m_bottomEdit->setText(QStringLiteral("0"));
        m_topEdit->setText(QString::number(upperLimit(dataWidth())));
    }
}

void CVqADCDlg::loadControls() {
    loadChannelControls();
    const uint32_t input = uint32_t(m_context->settingWords[kWordInput]);
    selectIndex(m_dataColour, int((input >> 4) & 0xF));
    selectIndex(m_curveColour, int((input >> 8) & 0xF));
    m_dataBounds->setChecked(input & kDataBounds);
    const uint32_t range = uint32_t(m_context->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    loadOptionControls();
}

void CVqADCDlg::onDefault() {
    DecodeDataSetting* c = m_context;
    if (!c)
        return;
    const int roles = c->roleCount < 0 ? 0 : c->roleCount > 256 ? 256 : c->roleCount;
    for (int i = 0; i < roles; ++i)
        c->roleChannels[i] = i;
    c->settingWords[kWordWidth] = 8;
    c->settingWords[kWordInput] = int32_t(kDefaultInput);
    c->settingWords[kWordRange] = int32_t(kAdcButtonDefaultRange);
    c->settingWords[kWordTop] = kAdcDefaultTop;
    c->settingWords[kWordBottom] = 0;
    loadControls();
}

void CVqADCDlg::saveBoundsFile(int64_t top, int64_t bottom) {
    const std::string path = boundsFilePath();
    if (path.empty())
        return; // the host has named no work directory: the curve keeps its full range
    const QString file = QString::fromStdString(path);
    QSaveFile out(file);
    const QByteArray body =
        QByteArray::number(qlonglong(top)) + '\n' + QByteArray::number(qlonglong(bottom)) + '\n';
    if (!out.open(QIODevice::WriteOnly) || out.write(body) != body.size() || !out.commit()) {
        vqplugin::messageBox(this, QStringLiteral("A/D Converter"),
                             QStringLiteral("Cannot write the Y axis bounds to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(file), out.errorString()));
    }
}

void CVqADCDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        const int n = dataWidth();
        const bool isSigned = m_signed->isChecked();
        const int64_t top = clampedValue(m_topEdit->text(), n, isSigned);
        const int64_t bottom = clampedValue(m_bottomEdit->text(), n, isSigned);
        std::vector<int32_t> values = m_values.shownValues();
        values[kAdcRowWidth] = n;
        const QRadioButton* const radios[] = {m_rising, m_activeHigh, m_signed};
        for (int k = 0; k < 3; ++k)
            values[size_t(kAdcRowRising + k)] = radios[k]->isChecked() ? 1 : 0;
        values[kAdcRowActiveLow] = m_activeLow->isChecked() ? 1 : 0;
        values[kAdcRowFalling] = m_falling->isChecked() ? 1 : 0;
        values[kAdcRowRamp] = m_ramp->isChecked() ? 1 : 0;
        values[kAdcRowTop] = adcBoundWord(top);
        values[kAdcRowBottom] = adcBoundWord(bottom);
        // The lines in order: clock, chip select (with a clock only), then
        // the data lines from the first one on.
        const bool clock = m_clock->isChecked(), cs = clock && m_cs->isChecked();
        const int next = (clock ? 1 : 0) + (cs ? 1 : 0);
        values[kAdcRowRoleCount] = n + next;
        m_values.store(values);
        if (clock)
            c->roleChannels[0] = m_clockSpin->value();
        if (cs)
            c->roleChannels[1] = m_csSpin->value();
        for (int i = 0; i < n; ++i)
            c->roleChannels[next + i] = m_firstData->value() + i;
        if (m_bound->isChecked())
            saveBoundsFile(top, bottom);
    }
    QDialog::accept();
}
