#include "plugins/uart/CUartDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginInterface.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/uart/VkUart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace uart;

namespace {

const char* const kBauds[] = {"110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
                              "19200", "38400", "57600", "115200", "230400", "460800", "921600"};

CColorPicker* colourPicker(QWidget* parent, const char* name) {
    auto* p = new CColorPicker(parent);
    p->setObjectName(QLatin1String(name));
    vqplugin::fillItems(p);
    return p;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(QLatin1String(text), parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

void selectIndex(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

uint32_t selected(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0u : uint32_t(box->currentIndex());
}

QLineEdit* patternEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(2);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), e));
    e->setFixedWidth(40);
    return e;
}

QString hexByte(uint32_t v) {
    return QStringLiteral("%1").arg(v & 0xFFu, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

CUartDlg::CUartDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QStringLiteral("UART Settings"), parent) {

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto titleRow = [&](const char* caption, int icon, int title) {
        auto* row = new QHBoxLayout;
        if (icon >= 0) {
            m_icons[icon] = new QWidget(this);
            m_icons[icon]->setFixedSize(32, 32);
            row->addWidget(m_icons[icon]);
        }
        m_titles[title] = new QLabel(QLatin1String(caption), this);
        row->addWidget(m_titles[title]);
        row->addStretch();
        return row;
    };
    left->addLayout(titleRow("Parameter", 0, 0));

    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cg = new QGridLayout(channel);
    m_txSpin = new QSpinBox(channel);
    m_txSpin->setObjectName(QStringLiteral("txChannel"));
    m_rxSpin = new QSpinBox(channel);
    m_rxSpin->setObjectName(QStringLiteral("rxChannel"));
    m_txLabel = new QLabel(channel);
    m_txLabel->setObjectName(QStringLiteral("txLabel"));
    m_rxLabel = new QLabel(channel);
    m_rxLabel->setObjectName(QStringLiteral("rxLabel"));
    m_txColour = colourPicker(channel, "txColour");
    m_rxColour = colourPicker(channel, "rxColour");
    m_rx = check(channel, "rx", "Rx");
    cg->addWidget(new QLabel(QStringLiteral("Tx"), channel), 0, 0);
    cg->addWidget(m_txLabel, 0, 1);
    cg->addWidget(m_txSpin, 0, 2);
    cg->addWidget(m_txColour, 0, 3);
    cg->addWidget(m_rx, 1, 0);
    cg->addWidget(m_rxLabel, 1, 1);
    cg->addWidget(m_rxSpin, 1, 2);
    cg->addWidget(m_rxColour, 1, 3);
    left->addWidget(channel);

    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    auto* fg = new QGridLayout(format);
    m_autoDetect = check(format, "autoDetect", "Auto Detect");
    m_baud = combo(format, "baudRate", {});
    m_baud->setEditable(true);
    for (const char* b : kBauds)
        m_baud->addItem(QLatin1String(b));
    m_polarity = combo(format, "polarity", {QStringLiteral("Idle high"), QStringLiteral("Idle low")});
    m_parity = combo(format, "parity",
                     {QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                      QStringLiteral("Mark"), QStringLiteral("Space")});
    m_dataBits = combo(format, "dataBits", {});
    for (int b = 4; b <= 16; ++b)
        m_dataBits->addItem(QString::number(b));
    m_stopBits = combo(format, "stopBits", {});
    for (int i = 0; i < 8; ++i) {
        QString t = QString::asprintf("%.1f", 1.0 + i * 0.5);
        if (t.endsWith(QLatin1String(".0")))
            t.chop(2);
        m_stopBits->addItem(t);
    }
    m_bitNumbers = new QLabel(QStringLiteral("0-7"), format);
    m_bitNumbers->setObjectName(QStringLiteral("bitNumbers"));
    m_picture = new QWidget(format);
    m_picture->setObjectName(QStringLiteral("framePicture"));
    m_picture->setFixedSize(285, 50);
    m_msbFirst = check(format, "msbFirst", "MSB First");
    m_invert = check(format, "invertBits", "Invert Bits");
    m_showSP = check(format, "showSP", "Show S/P");
    fg->addWidget(m_autoDetect, 0, 0, 1, 2);
    const std::pair<const char*, QComboBox*> lists[] = {{"Baud Rate", m_baud},
                                                        {"Polarity", m_polarity},
                                                        {"Parity", m_parity},
                                                        {"Data Bits", m_dataBits},
                                                        {"Stop Bits", m_stopBits}};
    int r = 1;
    for (const auto& l : lists) {
        fg->addWidget(new QLabel(QLatin1String(l.first), format), r, 0);
        fg->addWidget(l.second, r++, 1);
    }
    fg->addWidget(m_bitNumbers, r++, 0, 1, 2);
    fg->addWidget(m_picture, r++, 0, 1, 2);
    fg->addWidget(m_msbFirst, r, 0);
    fg->addWidget(m_invert, r++, 1);
    fg->addWidget(m_showSP, r++, 0);
    left->addWidget(format);

    right->addLayout(titleRow("Waveform Area Settings", -1, 1));
    auto* wave = new QGridLayout;
    m_showScale = check(this, "showScale", "Show Scale");
    m_decode = combo(this, "decode", {QStringLiteral("Tx"), QStringLiteral("Rx")});
    wave->addWidget(m_showScale, 0, 0, 1, 2);
    wave->addWidget(new QLabel(QStringLiteral("Decode"), this), 1, 0);
    wave->addWidget(m_decode, 1, 1);
    right->addLayout(wave);

    right->addLayout(titleRow("Report Area Settings", -1, 2));
    auto* report = new QGridLayout;
    m_reportSize = combo(this, "reportSize", {QStringLiteral("16"), QStringLiteral("32")});
    m_idleWrap = check(this, "idleBreakWrap", "Idle, Break Line Wrap");
    m_asciiOnly = check(this, "asciiOnly", "Show ASCII Only");
    m_lineWrap = check(this, "lineWrap", "Line Wrap (<= 8Bits)");
    m_patternColour = colourPicker(this, "patternColour");
    m_firstPatternLabel = new QLabel(QStringLiteral("1st pattern"), this);
    m_firstPattern = patternEdit(this, "firstPattern");
    m_secondPatternOn = check(this, "secondPatternOn", "2nd pattern");
    m_secondPattern = patternEdit(this, "secondPattern");
    report->addWidget(new QLabel(QStringLiteral("Report Size"), this), 0, 0);
    report->addWidget(m_reportSize, 0, 1);
    report->addWidget(m_idleWrap, 1, 0, 1, 2);
    report->addWidget(m_asciiOnly, 2, 0, 1, 2);
    report->addWidget(m_lineWrap, 3, 0);
    report->addWidget(m_patternColour, 3, 1);
    report->addWidget(m_firstPatternLabel, 4, 0);
    report->addWidget(m_firstPattern, 4, 1);
    report->addWidget(m_secondPatternOn, 5, 0);
    report->addWidget(m_secondPattern, 5, 1);
    right->addLayout(report);

    right->addLayout(titleRow("Range", 1, 3));
    auto* range = new QGridLayout;
    const QStringList markers = {QStringLiteral("Cursor Trigger(T)"), QStringLiteral("Cursor A"),
                                 QStringLiteral("Cursor B"),          QStringLiteral("Cursor C"),
                                 QStringLiteral("Cursor D"),          QStringLiteral("Cursor E")};
    m_from = combo(this, "rangeFrom", QStringList{QStringLiteral("Buffer Head")} + markers);
    m_to = combo(this, "rangeTo", QStringList{QStringLiteral("Buffer Tail")} + markers);
    range->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("To"), this), 1, 0);
    range->addWidget(m_to, 1, 1);
    right->addLayout(range);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("Default"), this);
    defaults->setObjectName(QStringLiteral("defaultButton"));
    defaults->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    connect(defaults, &QPushButton::clicked, this, [this] { onDefault(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_autoDetect, &QCheckBox::toggled, this, [this] { updateAutoDetect(); });
    connect(m_dataBits, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_autoDetect->isChecked())
            updateDataBitsText();
    });
    connect(m_parity, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { update(); });
    connect(m_polarity, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { update(); });
    connect(m_rx, &QCheckBox::toggled, this, [this] { updateRx(); });
    connect(m_lineWrap, &QCheckBox::toggled, this, [this] { updateLineWrap(); });
    connect(m_secondPatternOn, &QCheckBox::toggled, this, [this] { updateSecondPattern(); });
    connect(m_txSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_txSpin, m_txLabel); });
    connect(m_rxSpin, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_rxSpin, m_rxLabel); });
}

int CUartDlg::exec() {
    if (!onInitDialog()) {
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

bool CUartDlg::onInitDialog() {
    m_recordOk = m_context && m_context->size == VQ_DECODE_DATA_SETTING_SIZE;
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        return false;
    }
    const DecodeDataSetting* c = m_context;
    const uint32_t w0 = uint32_t(c->settingWords[kBaudWord]);
    const uint32_t w1 = uint32_t(c->settingWords[kRangeWord]);
    const uint32_t w2 = uint32_t(c->settingWords[kOptionWord]);
    const uint32_t w3 = uint32_t(c->settingWords[kColourWord]);
    const uint32_t flags = c->settingsFlags;

    const uint32_t baud = w0 & 0x3FFFFFFFu;
    const QString baudText = QString::number(baud ? baud : 9600u);
    const int at = m_baud->findText(baudText);
    if (at >= 0)
        m_baud->setCurrentIndex(at);
    else
        m_baud->setEditText(baudText);
    selectIndex(m_reportSize, (w1 & kReport32) ? 1 : 0);
    m_idleWrap->setChecked((w2 & kIdleBreakWrap) != 0);
    m_asciiOnly->setChecked((w1 & kAsciiOnly) != 0);

    const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
    m_txSpin->setRange(0, last);
    m_rxSpin->setRange(0, last);

    if (((w3 >> 24) & 0xFF) == 1) {
        const bool swapped = (w2 & kShownIsRx) != 0;
        m_txSpin->setValue(c->roleChannels[swapped ? 1 : 0]);
        m_rxSpin->setValue(c->roleChannels[swapped ? 0 : 1]);
        selectIndex(m_from, int((w1 >> 8) & 15));
        selectIndex(m_to, int((w1 >> 12) & 15));
        selectIndex(m_txColour, int(w3 & 15));
        selectIndex(m_rxColour, int((w3 >> 4) & 15));
        selectIndex(m_patternColour, int((w3 >> 8) & 15));
        m_firstPattern->setText(hexByte(w2));
        m_secondPattern->setText(hexByte(w2 >> 8));
        selectIndex(m_decode, swapped ? 1 : 0);
    } else {
        m_txSpin->setValue(c->roleChannels[0]);
        m_rxSpin->setValue(c->roleChannels[1]);
        QString first = hexByte(w2), second = hexByte(w2 >> 8);
        if (first == QLatin1String("00") || second == QLatin1String("00"))
            first = second = QStringLiteral("0A");
        m_firstPattern->setText(first);
        m_secondPattern->setText(second);
        selectIndex(m_patternColour, 2);
        selectIndex(m_txColour, 3);
        selectIndex(m_rxColour, 5);
        selectIndex(m_decode, 0);
    }
    updateChannelLabel(m_txSpin, m_txLabel);
    updateChannelLabel(m_rxSpin, m_rxLabel);

    selectIndex(m_dataBits, int((w1 >> 19) & 31));
    selectIndex(m_stopBits, int((w1 >> 5) & 7));
    selectIndex(m_parity, int((w1 >> 16) & 7));
    m_autoDetect->setChecked(!(flags & kFlagNoAutoDetect));
    m_showScale->setChecked(!(flags & kFlagNoScale));
    m_msbFirst->setChecked((flags & kFlagMsbFirst) != 0);
    m_rx->setChecked((flags & kFlagTwoDirections) != 0);
    m_lineWrap->setChecked((flags & kFlagPatternWrap) != 0);
    m_secondPatternOn->setChecked((flags & kFlagSecondPattern) != 0);
    selectIndex(m_polarity, (w0 >> 30) & 1 ? 1 : 0);
    if (!m_rx->isChecked())
        m_rxSpin->setValue(1); // the record keeps its channel until OK
    updateChannelLabel(m_rxSpin, m_rxLabel);
    updateAutoDetect();
    updateRx();
    updateLineWrap();
    m_invert->setChecked((w2 & kInvertData) != 0);
    m_showSP->setChecked((w2 & kShowStartStop) != 0);
    update();
    return true;
}

void CUartDlg::updateAutoDetect() {
    const bool on = m_autoDetect->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_baud), static_cast<QWidget*>(m_dataBits), static_cast<QWidget*>(m_parity),
          static_cast<QWidget*>(m_stopBits), static_cast<QWidget*>(m_polarity)})
        w->setEnabled(!on);
    if (on)
        m_bitNumbers->clear();
    else
        updateDataBitsText();
    update();
}

void CUartDlg::updateDataBitsText() {
    m_bitNumbers->setText(QStringLiteral("0-%1").arg(m_dataBits->currentIndex() + 3));
}

void CUartDlg::updateRx() {
    const bool on = m_rx->isChecked();
    m_rxLabel->setEnabled(on);
    m_rxSpin->setEnabled(on);
    m_rxColour->setEnabled(on);
    m_decode->setEnabled(on);
}

void CUartDlg::updateLineWrap() {
    const bool on = m_lineWrap->isChecked();
    m_firstPattern->setEnabled(on);
    m_firstPatternLabel->setEnabled(on);
    if (on) {
        m_secondPatternOn->setEnabled(true);
    } else {
        m_secondPatternOn->setChecked(false);
        m_secondPatternOn->setEnabled(false);
        m_secondPattern->setEnabled(false);
    }
    updateSecondPattern();
}

void CUartDlg::updateSecondPattern() {
    const bool on = m_secondPatternOn->isChecked();
    m_patternColour->setEnabled(on);
    m_secondPattern->setEnabled(on);
}

void CUartDlg::onDefault() {
    m_msbFirst->setChecked(false);
    m_autoDetect->setChecked(true);
    m_rx->setChecked(false);
    m_lineWrap->setChecked(false);
    m_secondPatternOn->setChecked(false);
    m_idleWrap->setChecked(true);
    updateAutoDetect();
    updateLineWrap();
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_firstPattern->setText(QStringLiteral("0A"));
    m_secondPattern->setText(QStringLiteral("00"));
    updateRx();
    m_polarity->setCurrentIndex(0);
    m_showScale->setChecked(true);
    m_decode->setCurrentIndex(0);
    m_txSpin->setValue(0);
    m_rxSpin->setValue(1);
    updateChannelLabel(m_txSpin, m_txLabel);
    updateChannelLabel(m_rxSpin, m_rxLabel);
    m_patternColour->setCurrentIndex(2);
    m_txColour->setCurrentIndex(3);
    m_rxColour->setCurrentIndex(5);
    m_invert->setChecked(false);
    m_showSP->setChecked(false);
    m_reportSize->setCurrentIndex(0);
    if (m_recordOk)
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
}

uint32_t CUartDlg::baudFromText(const QString& text) {
    uint64_t v = 0;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            break;
        v = v * 10 + uint64_t(ch.unicode() - '0');
        if (v > 0x3FFFFFFFu)
            return 0x3FFFFFFFu; // the field holds 30 bits; more would change the polarity bit
    }
    return uint32_t(v);
}

void CUartDlg::accept() {
    if (m_recordOk) {
        DecodeDataSetting* c = m_context;
        const bool rx = m_rx->isChecked();
        const bool rxShown = rx && m_decode->currentIndex() == 1;
        c->roleChannels[0] = m_txSpin->value();
        if (rx) {
            if (rxShown) {
                c->roleChannels[0] = m_rxSpin->value();
                c->roleChannels[1] = m_txSpin->value();
            } else {
                c->roleChannels[1] = m_rxSpin->value();
            }
            c->roleCount = 2;
        } else {
            c->roleCount = 1;
        }
        c->settingWords[kBaudWord] =
            int32_t(baudFromText(m_baud->currentText()) | selected(m_polarity) << 30);
        uint32_t w1 = selected(m_stopBits) << 5 | selected(m_from) << 8 | selected(m_to) << 12 |
                      selected(m_parity) << 16 | selected(m_dataBits) << 19 | 1u << 25 |
                      selected(m_reportSize) << 29;
        if (m_asciiOnly->isChecked())
            w1 |= kAsciiOnly;
        c->settingWords[kRangeWord] = int32_t(w1);
        uint32_t w2 = (m_firstPattern->text().toUInt(nullptr, 16) & 0xFFu) |
                      (m_secondPattern->text().toUInt(nullptr, 16) & 0xFFu) << 8 | 1u << 29;
        if (m_idleWrap->isChecked())
            w2 |= kIdleBreakWrap;
        if (rxShown)
            w2 |= kShownIsRx;
        if (m_showSP->isChecked())
            w2 |= kShowStartStop;
        if (m_invert->isChecked())
            w2 |= kInvertData;
        c->settingWords[kOptionWord] = int32_t(w2);
        c->settingWords[kColourWord] = int32_t(0x01000000u | selected(m_txColour) |
                                               selected(m_rxColour) << 4 | selected(m_patternColour) << 8);
        uint32_t flags = 0;
        if (m_msbFirst->isChecked())
            flags |= kFlagMsbFirst;
        if (!m_showScale->isChecked())
            flags |= kFlagNoScale;
        if (rx)
            flags |= kFlagTwoDirections;
        if (!m_autoDetect->isChecked())
            flags |= kFlagNoAutoDetect;
        if (m_lineWrap->isChecked())
            flags |= kFlagPatternWrap;
        if (m_secondPatternOn->isChecked())
            flags |= kFlagSecondPattern;
        c->settingsFlags = uint16_t(flags);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CUartDlg::reject() {
    // A record of another size is left untouched.
    if (m_recordOk)
        PluginRecordDlg::reject();
    else
        QDialog::reject();
}

void CUartDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    // Etched lines under the group titles.
    for (QLabel* t : m_titles) {
        const QRect g = t->geometry();
        vqplugin::drawEtchedLine(&p, g.left(), g.left() + 200, g.bottom() + 2);
    }
    // Group icons: a serial frame and a range bracket.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
    for (int i = 0; i < 2; ++i) {
        const QRect r(m_icons[i]->mapTo(this, QPoint(0, 0)), QSize(32, 32));
        if (i == 0) {
            const QPoint pts[] = {{2, 10},  {8, 10},  {8, 22},  {14, 22},
                                  {14, 10}, {20, 10}, {20, 22}, {30, 22}};
            QPolygon wave;
            for (const QPoint& q : pts)
                wave << r.topLeft() + q;
            p.drawPolyline(wave);
        } else {
            p.drawLine(r.left() + 4, r.top() + 6, r.left() + 4, r.top() + 26);
            p.drawLine(r.left() + 28, r.top() + 6, r.left() + 28, r.top() + 26);
            p.drawLine(r.left() + 4, r.top() + 16, r.left() + 28, r.top() + 16);
        }
    }
    if (m_autoDetect->isChecked())
        return;
    // The frame illustration: idle, start, data, parity (when any) and stop,
    // drawn for the chosen polarity.
    const QRect r(m_picture->mapTo(this, QPoint(0, 0)), m_picture->size());
    const bool idleLow = m_polarity->currentIndex() == 1;
    const bool parity = m_parity->currentIndex() == 1 || m_parity->currentIndex() == 2;
    const int high = r.top() + 10, low = r.bottom() - 10;
    auto y = [&](bool level) { return level != idleLow ? high : low; };
    const int steps = 12 + (parity ? 1 : 0);
    const int w = r.width() / (steps + 1);
    p.setPen(QPen(Qt::black, 1));
    QPolygon line;
    int x = r.left();
    auto step = [&](bool level) {
        line << QPoint(x, y(level));
        x += w;
        line << QPoint(x, y(level));
    };
    step(true);
    step(false);
    for (int i = 0; i < 8; ++i)
        step(i & 1);
    if (parity)
        step(true);
    step(true);
    step(true);
    p.drawPolyline(line);
    p.drawText(QRect(r.left() + w, r.top(), w, 10), Qt::AlignCenter, QStringLiteral("S"));
    if (parity)
        p.drawText(QRect(r.left() + 10 * w, r.top(), w, 10), Qt::AlignCenter, QStringLiteral("P"));
}
