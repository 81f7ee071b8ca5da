/*
 * Lays out the LTPI settings page in code and carries the settings blob to its controls and back.
 * The constructor builds the controls, connects them, loads the blob and only then watches for
 * changes; loadControls() and doSettingOK() are the two directions and must agree on every index
 * and offset. The page lists the probe wires by row, while the blob keeps lanes and inversion by
 * signal, so both directions convert between the two. m_loading marks the times when code, not the
 * user, moves the signal lists.
 */
#include "widgets/pa/protocols/ltpi/LTPISetDlg.h"

#include "engine/pa/protocols/ltpi/LTPISettingsRules.h"
#include "engine/pa/protocols/ltpi/LTPIVendor.h"
#include "engine/pa/protocols/ltpi/cLTPIParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/resources/LTPIProbePictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The place in this list is the signal number: it is the entry index of the signal lists, the
// index into laneChannel, the bit in laneInvert and the index of the duty boxes.
const char* const kSignalNames[4] = {"Tx CLK", "Tx DATA", "Rx CLK", "Rx DATA"};
// Stored as the rate itself but shown by index; entry 0 also stands in for a stored rate that is
// not listed.
const int kBaudRates[8] = {9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
// In the order of the "Byte 0" list, so its index picks the byte; loadControls() holds the reverse
// mapping and has to change along with it.
const quint8 kCommas[3] = {0xBC, 0xDC, 0xFC};
constexpr int kSetupByte0 = 16;
constexpr int kSetupByte1 = 224;
// The entry index of "Auto" in the latch mode list, which is also the stored value.
constexpr int kAutoLatch = 2;
constexpr int kDefaultThreshold = 1600;
const char* const kPlus = "+\n-";
const char* const kMinus = "-\n+";

// Clamps to 0..hi. With hi = 4, a stored 9 gives 4, and the -1 of an empty selection gives 0.
int limited(int v, int hi) {
    return v < 0 ? 0 : v > hi ? hi : v;
}
} // namespace

namespace Ui {
// The page's controls, laid out in code: every size scales with the screen.
class LTPISetDlg {
public:
    QComboBox* latchMode;
    QComboBox* glitchFilter;
    QGroupBox* phaseGroup;
    QLabel* phaseHint;
    QWidget* manualPhase;
    QSpinBox* shiftTx;
    QSpinBox* shiftRx;
    // Indexed by signal, unlike signal[] and polarity[] below, which are indexed by wire row.
    QSpinBox* duty[4];
    QCheckBox* oemEnable;
    QCheckBox* oemAdvanced;
    QPushButton* vendorOpen;
    QPushButton* vendorReload;
    QCheckBox* trigCrc;
    QCheckBox* trigSymbol;
    QCheckBox* trigDisparity;
    QCheckBox* trigData;
    QComboBox* trigDirection;
    QComboBox* trigByte0;
    QLineEdit* trigPattern;
    QComboBox* displayMode;
    QComboBox* baud;
    QComboBox* dataBits;
    QComboBox* parity;
    QComboBox* stopBits;
    QComboBox* idlePolarity;
    QGroupBox* probeGroup;
    // Row r shows the signal that its wire carries; doSettingOK() uses the selected entry, not r,
    // to address the blob's lanes.
    QComboBox* signal[4];
    QToolButton* polarity[4];

    void setupUi(::LTPISetDlg* page);

private:
    ::LTPISetDlg* m_page = nullptr;
    int px(int pixels) const { return m_page->scaled(pixels); }
    QLabel* bold(const QString& text, QWidget* parent) const;
    QLabel* field(const QString& text, QWidget* parent) const;
    QComboBox* combo(const char* name, const QStringList& items, int width, QWidget* parent) const;
    QWidget* boxed(QWidget* control, int width, QWidget* parent) const;
    QSpinBox* spin(const char* name, int lo, int hi, const QString& tip, QWidget* parent) const;
    QGroupBox* sampling(QWidget* parent);
    QGroupBox* phase(QWidget* parent);
    QGroupBox* vendor(QWidget* parent);
    QGroupBox* trigger(QWidget* parent);
    QGroupBox* tunnel(QWidget* parent);
    QGroupBox* probe(QWidget* parent);
};

// The two columns take the fixed widths of their controls: the page is no
// wider than the dialog gives it, so the groups keep tight margins.
template <class Layout> Layout* compactLayout(Layout* l) {
    // Narrow sides: the two columns fit the page area only so.
    l->setContentsMargins(3, 4, 3, 4);
    l->setSpacing(4);
    // Returns the layout with its own type, so a builder can create it, tighten it and keep the
    // pointer in one expression.
    return l;
}

QLabel* LTPISetDlg::bold(const QString& text, QWidget* parent) const {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* LTPISetDlg::field(const QString& text, QWidget* parent) const {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The width is in unscaled pixels; 0 leaves the list free to follow its layout, as inside boxed().
QComboBox* LTPISetDlg::combo(const char* name, const QStringList& items, int width, QWidget* parent) const {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    if (width > 0)
        c->setFixedWidth(px(width));
    return c;
}

// Fixes the width of a cell rather than of the control: the control is made with width 0 and fills
// the wrapper, whose margins are zero.
QWidget* LTPISetDlg::boxed(QWidget* control, int width, QWidget* parent) const {
    auto* box = new QWidget(parent);
    box->setFixedWidth(px(width));
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    control->setParent(box);
    l->addWidget(control);
    return box;
}

QSpinBox* LTPISetDlg::spin(const char* name, int lo, int hi, const QString& tip, QWidget* parent) const {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    s->setToolTip(tip);
    s->setFixedWidth(px(80));
    return s;
}

QGroupBox* LTPISetDlg::sampling(QWidget* parent) {
    auto* g = new QGroupBox(QObject::tr("Sampling"), parent);
    auto* grid = compactLayout(new QGridLayout(g));
    // The entry index is stored as latchMode, so the order SDR, DDR, Auto is fixed by the blob.
    latchMode =
        combo("cbLatchMode", {QStringLiteral("SDR"), QStringLiteral("DDR"), QStringLiteral("Auto")}, 0, g);
    latchMode->setToolTip(
        QObject::tr("latch_mode: sample on one edge (SDR), both edges (DDR), or auto-detect"));
    glitchFilter =
        combo("cbGlitchFilter",
              {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0, g);
    glitchFilter->setToolTip(QObject::tr("glitch_filter: ignore pulses narrower than the selected width"));
    grid->addWidget(field(QObject::tr("Latch mode:"), g), 0, 0);
    grid->addWidget(boxed(latchMode, 80, g), 0, 1);
    grid->addWidget(field(QObject::tr("Glitch filter:"), g), 1, 0);
    grid->addWidget(boxed(glitchFilter, 80, g), 1, 1);
    return g;
}

QGroupBox* LTPISetDlg::phase(QWidget* parent) {
    phaseGroup = new QGroupBox(QObject::tr("Phase Control"), parent);
    auto* v = compactLayout(new QVBoxLayout(phaseGroup));
    phaseHint = new QLabel(phaseGroup);
    phaseHint->setObjectName(QStringLiteral("lblPhaseHint"));
    phaseHint->setWordWrap(true);
    v->addWidget(phaseHint);
    // All manual controls sit in this one widget, so OnLatchModeChanged() can show or hide them
    // together while the hint above stays visible.
    manualPhase = new QWidget(phaseGroup);
    manualPhase->setObjectName(QStringLiteral("wManualPhase"));
    v->addWidget(manualPhase);
    auto* grid = new QGridLayout(manualPhase);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(bold(QObject::tr("Manual sampling shift"), manualPhase), 0, 0, 1, 4);
    shiftTx = spin("sbShiftTx", 0, 15, QObject::tr("wave_shift_tx: shift the Tx sampling point (0-15)"),
                   manualPhase);
    shiftRx = spin("sbShiftRx", 0, 15, QObject::tr("wave_shift_rx: shift the Rx sampling point (0-15)"),
                   manualPhase);
    grid->addWidget(field(QObject::tr("Tx:"), manualPhase), 1, 0);
    grid->addWidget(shiftTx, 1, 1);
    grid->addWidget(field(QObject::tr("Rx:"), manualPhase), 1, 2);
    grid->addWidget(shiftRx, 1, 3);
    QLabel* dutyTitle =
        bold(QObject::tr("Manual high-duty adjustment  (-1 shorten, +1 to +3 lengthen)"), manualPhase);
    dutyTitle->setWordWrap(true);
    grid->addWidget(dutyTitle, 2, 0, 1, 4);
    const QString tip =
        QObject::tr("-1 = wave_duty_dec (shorten, single step); 1-3 = wave_duty_inc (lengthen)");
    // Two signals share a row, each with a label and a box. For k = 3 the row is 3 + 1 = 4, the
    // label's column 2 and the box's column 3.
    for (int k = 0; k < 4; ++k) {
        const QByteArray name = "sbDuty" + QByteArray::number(k);
        // One box covers two stored fields: -1 belongs to waveDutyDec and 1 to 3 to waveDutyInc,
        // so a signal cannot be shortened and lengthened at once.
        duty[k] = spin(name.constData(), -1, 3, tip, manualPhase);
        grid->addWidget(field(QStringLiteral("%1:").arg(QLatin1String(kSignalNames[k])), manualPhase),
                        3 + k / 2, 2 * (k % 2));
        grid->addWidget(duty[k], 3 + k / 2, 2 * (k % 2) + 1);
    }
    return phaseGroup;
}

QGroupBox* LTPISetDlg::vendor(QWidget* parent) {
    auto* g = new QGroupBox(QObject::tr("OEM / Vendor Parsing"), parent);
    auto* grid = compactLayout(new QGridLayout(g));
    oemEnable = new QCheckBox(QObject::tr("Enable OEM/vendor custom-field parsing"), g);
    oemEnable->setObjectName(QStringLiteral("ckOemEnable"));
    oemAdvanced = new QCheckBox(QObject::tr("Advanced (cross-byte / scale / signed / little-endian)"), g);
    oemAdvanced->setObjectName(QStringLiteral("ckOemAdvanced"));
    grid->addWidget(oemEnable, 0, 0);
    grid->addWidget(oemAdvanced, 1, 0);
    // Made without a parent; addLayout() below puts it under the grid, which then owns it.
    auto* row = new QHBoxLayout;
    vendorOpen = new QPushButton(QObject::tr("Open / Edit File"), g);
    vendorOpen->setObjectName(QStringLiteral("btnVendorOpen"));
    vendorOpen->setFixedWidth(px(115));
    vendorReload = new QPushButton(QObject::tr("Reload"), g);
    vendorReload->setObjectName(QStringLiteral("btnVendorReload"));
    vendorReload->setFixedWidth(px(85));
    row->addWidget(vendorOpen);
    row->addWidget(vendorReload);
    row->addStretch();
    grid->addLayout(row, 2, 0);
    return g;
}

QGroupBox* LTPISetDlg::trigger(QWidget* parent) {
    auto* g = new QGroupBox(QObject::tr("Trigger On"), parent);
    auto* grid = compactLayout(new QGridLayout(g));
    grid->addWidget(bold(QObject::tr("Error conditions"), g), 0, 0, 1, 2);
    trigCrc = new QCheckBox(QObject::tr("CRC error"), g);
    trigCrc->setObjectName(QStringLiteral("ckTrigCrc"));
    trigSymbol = new QCheckBox(QObject::tr("Symbol error"), g);
    trigSymbol->setObjectName(QStringLiteral("ckTrigSymbol"));
    trigDisparity = new QCheckBox(QObject::tr("Disparity error"), g);
    trigDisparity->setObjectName(QStringLiteral("ckTrigDisparity"));
    grid->addWidget(trigCrc, 1, 0);
    grid->addWidget(trigSymbol, 1, 1);
    grid->addWidget(trigDisparity, 2, 0);
    grid->addWidget(bold(QObject::tr("Data condition"), g), 3, 0, 1, 2);
    auto* sub = new QGridLayout;
    sub->setSpacing(4);
    trigData = new QCheckBox(g);
    trigData->setObjectName(QStringLiteral("ckTrigData"));
    // Entry 0 is Tx, which is what doSettingOK() tests for when it stores the pattern and what
    // loadControls() selects when bit 0x20 is set.
    trigDirection = combo("cbTrigDirection", {QStringLiteral("Tx"), QStringLiteral("Rx")}, 205, g);
    trigByte0 = combo(
        "cbTrigByte0",
        {QStringLiteral("K28.5 (BC)"), QStringLiteral("K28.6 (DC)"), QStringLiteral("K28.7 (FC)")}, 205, g);
    trigPattern = new QLineEdit(g);
    trigPattern->setObjectName(QStringLiteral("edTrigPattern"));
    trigPattern->setPlaceholderText(QStringLiteral("3C 01"));
    trigPattern->setFixedWidth(px(205));
    sub->addWidget(trigData, 0, 0);
    sub->addWidget(new QLabel(QObject::tr("Data pattern:"), g), 0, 1);
    sub->addWidget(trigDirection, 0, 2);
    sub->addWidget(new QLabel(QObject::tr("Byte 0:"), g), 1, 1);
    sub->addWidget(trigByte0, 1, 2);
    sub->addWidget(new QLabel(QObject::tr("Byte 1-15 (hex):"), g), 2, 1);
    sub->addWidget(trigPattern, 2, 2);
    grid->addLayout(sub, 4, 0, 1, 2);
    return g;
}

QGroupBox* LTPISetDlg::tunnel(QWidget* parent) {
    auto* g = new QGroupBox(QObject::tr("Tunnel Report (Report 2)"), parent);
    auto* grid = compactLayout(new QGridLayout(g));
    grid->addWidget(bold(QObject::tr("Report presentation"), g), 0, 0, 1, 2);
    // Entries 0 and 1 are stored as 1 and 2, so the index must not be written to the blob as it
    // stands.
    displayMode = combo("cbDisplayMode",
                        {QObject::tr("Combined (transactions)"), QObject::tr("Separate (events)")}, 190, g);
    displayMode->setToolTip(QObject::tr(
        "Combined: I2C transaction, UART burst and LL/NL GPIO on one row.\nSeparate: I2C elements, "
        "UART bytes and LL/NL GPIO on individual rows."));
    grid->addWidget(field(QObject::tr("Display mode:"), g), 1, 0);
    grid->addWidget(displayMode, 1, 1);
    grid->addWidget(bold(QObject::tr("UART decoding"), g), 2, 0, 1, 2);
    QStringList rates;
    for (int r : kBaudRates)
        rates << QString::number(r);
    baud = combo("cbBaud", rates, 0, g);
    // The entry index is the number of data bits less 5: entry 3 is 8 bits. stopBits below is
    // offset by 1 in the same way.
    dataBits = combo("cbDataBits",
                     {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                      QStringLiteral("9")},
                     0, g);
    parity = combo("cbParity",
                   {QObject::tr("None"), QObject::tr("Odd"), QObject::tr("Even"), QObject::tr("Mark"),
                    QObject::tr("Space")},
                   0, g);
    stopBits = combo("cbStopBits", {QStringLiteral("1"), QStringLiteral("2")}, 0, g);
    idlePolarity = combo("cbIdlePolarity", {QObject::tr("Low"), QObject::tr("High")}, 0, g);
    const QString labels[5] = {QObject::tr("Baud rate:"), QObject::tr("Data bits:"), QObject::tr("Parity:"),
                               QObject::tr("Stop bits:"), QObject::tr("Idle polarity:")};
    QComboBox* const boxes[5] = {baud, dataBits, parity, stopBits, idlePolarity};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(field(labels[i], g), 3 + i, 0);
        grid->addWidget(boxes[i], 3 + i, 1);
    }
    return g;
}

QGroupBox* LTPISetDlg::probe(QWidget* parent) {
    // Runs before the pictures are loaded below, since their ":/" paths are looked up among the
    // registered Qt resources.
    initLTPIProbeResources();
    probeGroup = new QGroupBox(QObject::tr("Probe Connection"), parent);
    probeGroup->setObjectName(QStringLiteral("gbProbe"));
    auto* grid = new QGridLayout(probeGroup);
    grid->addWidget(bold(QObject::tr("Physical Connection"), probeGroup), 0, 0, 1, 2);
    const char* const pictures[2] = {":/image/res/SPA/LTPI_WS_TX.png", ":/image/res/SPA/LTPI_WS_RX.png"};
    QStringList names;
    for (const char* n : kSignalNames)
        names << QLatin1String(n);
    for (int p = 0; p < 2; ++p) {
        auto* picture = new QLabel(probeGroup);
        picture->setPixmap(QPixmap(QLatin1String(pictures[p])));
        grid->addWidget(picture, 1 + p, 0);
        auto* rows = new QVBoxLayout;
        // Each picture gets two rows: p = 0 takes rows 0 and 1, p = 1 takes rows 2 and 3. The row
        // number also forms the object names.
        for (int r = 2 * p; r < 2 * p + 2; ++r) {
            auto* line = new QHBoxLayout;
            polarity[r] = new QToolButton(probeGroup);
            polarity[r]->setObjectName(QStringLiteral("btnPolarity%1").arg(r));
            polarity[r]->setCheckable(true);
            polarity[r]->setText(QLatin1String(kPlus));
            QFont f = polarity[r]->font();
            f.setPointSize(5);
            polarity[r]->setFont(f);
            polarity[r]->setMaximumHeight(px(28));
            // Keeps the bytes alive while combo() reads them through a plain pointer; the object
            // name itself is a copy.
            const QByteArray name = "cbSignal" + QByteArray::number(r);
            signal[r] = combo(name.constData(), names, 0, probeGroup);
            line->addWidget(polarity[r]);
            line->addWidget(boxed(signal[r], 80, probeGroup));
            rows->addLayout(line);
        }
        grid->addLayout(rows, 1 + p, 1);
    }
    return probeGroup;
}

void LTPISetDlg::setupUi(::LTPISetDlg* page) {
    // Must come first: the builders below scale their widths through px(), which calls into
    // m_page.
    m_page = page;
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 4, 0, 4);
    columns->setSpacing(4);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(sampling(page));
    left->addWidget(phase(page));
    left->addWidget(vendor(page));
    left->addWidget(probe(page));
    // The group is hidden, not left out: its lists and buttons are still loaded from the blob, and
    // doSettingOK() reads the lanes from them.
    probeGroup->hide();
    left->addStretch();
    right->addWidget(trigger(page));
    right->addWidget(tunnel(page));
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
}
} // namespace Ui

// An empty vendorFile means the default path; another path lets the caller keep the page on a file
// of its own.
LTPISetDlg::LTPISetDlg(cLTPIParam* settings, QWidget* parent, const QString& vendorFile)
    : cPASetPage(settings, parent), m_vendorFile(vendorFile.isEmpty() ? ltpiVendorFilePath() : vendorFile) {
    setObjectName(QStringLiteral("LTPISetDlg"));
    setWindowTitle(tr("LTPI Settings"));
    setFont(QFont(QStringLiteral("Arial"), 10));
    // Held as a member so that a caller can replace it; OnVendorOpen() also accepts an empty one
    // and then opens nothing.
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    const LTPISettingsBlob& s = m_param->blob();
    const bool port = s.header.extPort != 0;
    m_channelWidget->rateDetectKind = 19;
    m_channelWidget->setupChannels(protocolChannelsOr(s.header.protocolCode, 16), kLTPILanes, 0,
                                   m_thresWidget, port, false);
    m_ui->setupUi(this);
    const QString tip = tr("File: %1").arg(m_vendorFile);
    m_ui->vendorOpen->setToolTip(tip);
    m_ui->vendorReload->setToolTip(tip);
    connect(m_ui->vendorOpen, &QPushButton::clicked, this, &LTPISetDlg::OnVendorOpen);
    connect(m_ui->vendorReload, &QPushButton::clicked, this, &LTPISetDlg::OnVendorReload);
    connect(m_ui->latchMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LTPISetDlg::OnLatchModeChanged);
    for (int r = 0; r < kLTPILanes; ++r) {
        connect(m_ui->signal[r], qOverload<int>(&QComboBox::currentIndexChanged), this,
                &LTPISetDlg::OnChannelSwap);
        connect(m_ui->polarity[r], &QToolButton::toggled, this, &LTPISetDlg::OnPolarityToggle);
    }
    loadControls();
    m_thresWidget->setThresholdEnabled(!port);
    // The threshold is written through quint16 and read back through short, so a negative one
    // survives: -500 is held as 65036 and shown as -500 again.
    m_thresWidget->setThreshold(short(s.header.laThreshold));
    // Hidden here, yet the widget still holds the threshold that doSettingOK() stores.
    m_thresWidget->hide();
    // Comes after loadControls(), so showing the stored settings is not taken for a change by the
    // user.
    watchWidgets(this);
}

// Scales from 96 dpi and never below the given size. At 120 dpi the factor is 1.25 and 115 becomes
// 143.75, rounded to 144; at 72 dpi it stays 115.
int LTPISetDlg::scaled(int pixels) const {
    const double factor = qMax(1.0, logicalDpiX() / 96.0);
    return int(std::lround(pixels * factor));
}

// rowSignal gives the signal of each row, and invert has one bit per signal, not per row. With
// signal 2 in row 0 and invert = 4, (4 >> 2) & 1 is 1, so row 0 shows as inverted.
void LTPISetDlg::showRowSignals(const int rowSignal[4], int invert) {
    // While the lists are set one by one, two rows can show the same signal for a moment. The flag
    // keeps OnChannelSwap() from treating that as a user's choice and moving another row.
    m_loading = true;
    for (int r = 0; r < kLTPILanes; ++r) {
        m_ui->signal[r]->setCurrentIndex(rowSignal[r]);
        const bool inverted = (invert >> rowSignal[r]) & 1;
        m_ui->polarity[r]->setChecked(inverted);
        // The text is set here as well as in OnPolarityToggle(), because a button that already has
        // the wanted state emits no toggled signal.
        m_ui->polarity[r]->setText(QLatin1String(inverted ? kMinus : kPlus));
    }
    m_loading = false;
}

void LTPISetDlg::loadControls() {
    LTPISettingsBlob& s = m_param->blob();
    int rowSignal[4];
    // Turns the blob's channel per signal into a signal per row, the reverse of the first loop in
    // doSettingOK().
    ltpiRowSignals(s.laneChannel, rowSignal);
    showRowSignals(rowSignal, s.laneInvert);
    m_ui->oemEnable->setChecked(s.oemParseEnable != 0);
    m_ui->oemAdvanced->setChecked(s.oemAdvanced != 0);
    int baud = 0;
    // Starts at 1 because index 0 is already the answer when nothing matches: 115200 gives 4,
    // while an unlisted rate shows 9600.
    for (int i = 1; i < 8; ++i)
        if (s.uartBaud == kBaudRates[i])
            baud = i;
    m_ui->baud->setCurrentIndex(baud);
    // A value outside its list shows the nearest entry: a list left on no
    // entry would store a value of none at OK.
    m_ui->dataBits->setCurrentIndex(limited(s.uartDataBits - 5, 4));
    m_ui->parity->setCurrentIndex(limited(s.uartParity, 4));
    m_ui->stopBits->setCurrentIndex(limited(s.uartStopBits - 1, 1));
    m_ui->idlePolarity->setCurrentIndex(limited(s.uartIdlePolarity, 1));
    // Only 2 selects "Separate"; any other stored value shows "Combined" and is written back as 1
    // at OK.
    m_ui->displayMode->setCurrentIndex(s.tunnelDisplayMode == 2 ? 1 : 0);
    m_ui->latchMode->setCurrentIndex(limited(s.latchMode, 2));
    m_ui->glitchFilter->setCurrentIndex(limited(s.glitchFilter, 3));
    // Loading is not read-only: this byte is set in the blob as soon as the page opens.
    s.setupByte1 = kSetupByte1;
    // Keeps the low four bits, the range of the spin box: a stored 18 shows as 2.
    m_ui->shiftTx->setValue(s.waveShiftTx & 15);
    m_ui->shiftRx->setValue(s.waveShiftRx & 15);
    for (int k = 0; k < kLTPILanes; ++k)
        m_ui->duty[k]->setValue(ltpiDutyValue(s.waveDutyDec, s.waveDutyInc, k));
    // With the trigger off, all four boxes are shown clear whatever flags are stored. With it on,
    // flags of 0xA0 tick CRC (0x80) and disparity (0x20).
    const bool on = s.triggerEnable != 0;
    m_ui->trigCrc->setChecked(on && (s.triggerErrorFlags & 0x80));
    m_ui->trigSymbol->setChecked(on && (s.triggerErrorFlags & 0x40));
    m_ui->trigDisparity->setChecked(on && (s.triggerErrorFlags & 0x20));
    m_ui->trigData->setChecked(on && s.triggerDataEnable != 0);
    m_ui->trigDirection->setCurrentIndex(s.triggerPattern[3] & 0x20 ? 0 : 1);
    const int n = ltpiPatternCount(s.triggerPattern);
    const quint8 comma = s.triggerPattern[4];
    // The comma byte counts only when the pattern holds something; an empty pattern or an unlisted
    // byte shows the first entry, K28.5.
    m_ui->trigByte0->setCurrentIndex(n == 0 ? 0 : comma == 0xDC ? 1 : comma == 0xFC ? 2 : 0);
    m_ui->trigPattern->setText(ltpiPatternTailText(s.triggerPattern));
    // Called directly because the list emits no change when the stored mode is the entry it
    // already shows, as with SDR on a new page; the hint and the manual controls would then not be
    // set.
    OnLatchModeChanged(m_ui->latchMode->currentIndex());
}

void LTPISetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    LTPISettingsBlob& s = m_param->blob();
    s.header.extPort = kLTPIPortSelection;
    int invert = 0;
    quint16 mask = 0;
    // Goes from rows to signals. If row 0 shows signal 2, laneChannel[2] becomes the first lane
    // input, and an inverted row 0 sets bit 2. Each signal must be in exactly one row, which
    // OnChannelSwap() looks after; a signal in no row would keep its old channel.
    for (int r = 0; r < kLTPILanes; ++r) {
        const int sig = limited(m_ui->signal[r]->currentIndex(), 3);
        s.laneChannel[sig] = kLTPIFirstLaneInput + r;
        if (m_ui->polarity[r]->isChecked())
            invert |= 1 << sig;
    }
    // Needs the finished laneChannel table, hence a loop of its own. Channels 4 to 7 would give
    // 0x00F0; the & 31 keeps the shift within the width of the integer.
    for (int sig = 0; sig < kLTPILanes; ++sig)
        mask |= quint16(1u << (s.laneChannel[sig] & 31));
    s.laneInvert = invert & 15;
    s.header.channelMask = mask;
    s.setupByte0 = kSetupByte0;
    s.latchMode = limited(m_ui->latchMode->currentIndex(), 2);
    s.setupByte1 = kSetupByte1;
    s.glitchFilter = limited(m_ui->glitchFilter->currentIndex(), 3);
    // Cleared first and filled only for Auto, so SDR and DDR store no manual correction even
    // though the hidden boxes still hold their values.
    s.waveShiftTx = s.waveShiftRx = s.waveDutyDec = s.waveDutyInc = 0;
    if (s.latchMode == kAutoLatch) {
        s.waveShiftTx = m_ui->shiftTx->value() & 15;
        s.waveShiftRx = m_ui->shiftRx->value() & 15;
        int duty[4];
        for (int k = 0; k < kLTPILanes; ++k)
            duty[k] = m_ui->duty[k]->value();
        ltpiPackDuty(duty, &s.waveDutyDec, &s.waveDutyInc);
    }
    s.oemParseEnable = m_ui->oemEnable->isChecked() ? 1 : 0;
    s.oemAdvanced = m_ui->oemAdvanced->isChecked() ? 1 : 0;
    const int baud = m_ui->baud->currentIndex();
    // No selection falls back to the first rate instead of reading outside the table.
    s.uartBaud = baud >= 0 && baud < 8 ? kBaudRates[baud] : kBaudRates[0];
    s.uartDataBits = m_ui->dataBits->currentIndex() + 5;
    s.uartParity = m_ui->parity->currentIndex();
    s.uartStopBits = m_ui->stopBits->currentIndex() + 1;
    s.uartIdlePolarity = m_ui->idlePolarity->currentIndex();
    // The reverse of loadControls(): entry 1 is stored as 2, anything else as 1.
    s.tunnelDisplayMode = m_ui->displayMode->currentIndex() == 1 ? 2 : 1;
    s.partFormat = 3;
    const bool crc = m_ui->trigCrc->isChecked(), symbol = m_ui->trigSymbol->isChecked(),
               disparity = m_ui->trigDisparity->isChecked(), data = m_ui->trigData->isChecked();
    const bool any = crc || symbol || disparity || data;
    // The master flag follows from the four boxes, and loadControls() shows none of them ticked
    // without it.
    s.triggerEnable = any ? 1 : 0;
    s.triggerErrorFlags =
        quint8((any && crc ? 0x80 : 0) | (any && symbol ? 0x40 : 0) | (any && disparity ? 0x20 : 0));
    s.reserved241[0] = s.reserved241[1] = 0;
    s.triggerDataEnable = data ? 1 : 0;
    // Called whether or not the data box is ticked; triggerDataEnable alone says if the pattern
    // takes part in the trigger.
    ltpiStorePattern(s.triggerPattern, kCommas[limited(m_ui->trigByte0->currentIndex(), 2)],
                     m_ui->trigPattern->text(), m_ui->trigDirection->currentIndex() == 0);
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

// Sets the controls and leaves the blob to doSettingOK(), except for setupByte1, which is written
// at once. The vendor file and its path are not touched.
void LTPISetDlg::doSettingDefault() {
    // Row r carries signal r, and the 0 passed with it means that no signal is inverted.
    const int identity[4] = {0, 1, 2, 3};
    showRowSignals(identity, 0);
    m_ui->oemEnable->setChecked(false);
    m_ui->oemAdvanced->setChecked(false);
    m_ui->baud->setCurrentIndex(0);
    // These are entry indexes, not values: 3 is 8 data bits here, and 1 below is an idle level of
    // "High".
    m_ui->dataBits->setCurrentIndex(3);
    m_ui->parity->setCurrentIndex(0);
    m_ui->stopBits->setCurrentIndex(0);
    m_ui->idlePolarity->setCurrentIndex(1);
    m_ui->displayMode->setCurrentIndex(0);
    // If this changes the entry, OnLatchModeChanged() runs and shows the manual controls; if the
    // list was on Auto already, they are visible.
    m_ui->latchMode->setCurrentIndex(kAutoLatch);
    m_ui->glitchFilter->setCurrentIndex(0);
    m_param->blob().setupByte1 = kSetupByte1;
    m_ui->shiftTx->setValue(0);
    m_ui->shiftRx->setValue(0);
    for (QSpinBox* d : m_ui->duty)
        d->setValue(0);
    for (QCheckBox* c : {m_ui->trigCrc, m_ui->trigSymbol, m_ui->trigDisparity, m_ui->trigData})
        c->setChecked(false);
    m_ui->trigDirection->setCurrentIndex(0);
    m_ui->trigByte0->setCurrentIndex(0);
    m_ui->trigPattern->clear();
    m_thresWidget->setThreshold(kDefaultThreshold);
}

void LTPISetDlg::OnVendorOpen() {
    // Runs the same load as the Reload button before the file is handed to the desktop, so Reload
    // is needed again for edits made afterwards.
    ltpiLoadVendorFileAt(m_vendorFile);
    // Nothing is reported when the desktop cannot open it.
    if (openUrl)
        openUrl(QUrl::fromLocalFile(m_vendorFile));
}

void LTPISetDlg::OnVendorReload() {
    ltpiLoadVendorFileAt(m_vendorFile);
}

// Runs for all four lists and reads every row to find which one the user changed. With rows 0, 1,
// 2, 3 and row 0 set to signal 2, the helper gets 2, 1, 2, 3 and sender 0, and names the other row
// to be moved.
void LTPISetDlg::OnChannelSwap() {
    if (m_loading)
        return;
    int sender = -1;
    int rowSignal[4];
    for (int r = 0; r < kLTPILanes; ++r) {
        rowSignal[r] = m_ui->signal[r]->currentIndex();
        if (m_ui->signal[r] == QObject::sender())
            sender = r;
    }
    // sender() is set only while a signal is being delivered, so a plain call of this slot ends
    // here without changing a row.
    if (sender < 0)
        return;
    // The correction below changes another list, whose signal would come straight back into this
    // slot; the flag makes that inner call return.
    m_loading = true;
    const int duplicate = ltpiResolveSignalSwap(rowSignal, sender);
    // Negative means that no other row held the signal; otherwise the helper has put that row's
    // new signal into rowSignal.
    if (duplicate >= 0)
        m_ui->signal[duplicate]->setCurrentIndex(rowSignal[duplicate]);
    m_loading = false;
}

void LTPISetDlg::OnPolarityToggle() {
    // One slot serves the four buttons, so the one to relabel is found through the sender; a call
    // from anything else does nothing.
    auto* button = qobject_cast<QToolButton*>(QObject::sender());
    if (button)
        button->setText(QLatin1String(button->isChecked() ? kMinus : kPlus));
}

void LTPISetDlg::OnLatchModeChanged(int index) {
    m_ui->phaseHint->setText(index == 2   ? tr("Auto latch mode: manual phase correction is available.")
                             : index == 1 ? tr("DDR latch mode: phase is adjusted automatically.")
                                          : tr("SDR latch mode: phase is adjusted automatically."));
    // Only Auto offers the manual controls, in step with doSettingOK(), which stores their values
    // only in that mode.
    m_ui->manualPhase->setVisible(index == 2);
    // The hint and the hidden part change the height the group asks for, so the surrounding layout
    // is told to work it out again.
    m_ui->phaseGroup->updateGeometry();
}
