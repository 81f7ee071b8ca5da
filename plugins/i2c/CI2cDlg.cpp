#include "plugins/i2c/CI2cDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/cDoubleInputEdit.h"
#include "plugins/i2c/VkI2C.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

using namespace i2c;

namespace {

CColorPicker* colourPicker(QWidget* parent, const char* name) {
    auto* p = new CColorPicker(parent);
    p->setObjectName(QLatin1String(name));
    vqplugin::fillItems(p);
    return p;
}

void selectIndex(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

int selected(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0 : box->currentIndex();
}

} // namespace

CI2cDlg::CI2cDlg(DecodeDataSetting* context, QWidget* parent) : QDialog(parent), m_context(context) {
    setWindowTitle(QStringLiteral("I2C Ver. 2.1 Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    // Parameters: channels, address mode, report.
    auto* iconRow = [&](const char* caption, int i) {
        auto* row = new QHBoxLayout;
        m_icons[i] = new QWidget(this);
        m_icons[i]->setFixedSize(32, 32);
        row->addWidget(m_icons[i]);
        row->addWidget(new QLabel(QLatin1String(caption), this));
        row->addStretch();
        return row;
    }("Parameters", 0);
    left->addLayout(iconRow);

    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cg = new QGridLayout(channel);
    m_scl = new QSpinBox(channel);
    m_scl->setObjectName(QStringLiteral("sclChannel"));
    m_sda = new QSpinBox(channel);
    m_sda->setObjectName(QStringLiteral("sdaChannel"));
    m_sclLabel = new QLabel(channel);
    m_sclLabel->setObjectName(QStringLiteral("sclLabel"));
    m_sdaLabel = new QLabel(channel);
    m_sdaLabel->setObjectName(QStringLiteral("sdaLabel"));
    cg->addWidget(new QLabel(QStringLiteral("Clock Channel (SCL)"), channel), 0, 0);
    cg->addWidget(m_sclLabel, 0, 1);
    cg->addWidget(m_scl, 0, 2);
    cg->addWidget(new QLabel(QStringLiteral("Data Channel (SDA)"), channel), 1, 0);
    cg->addWidget(m_sdaLabel, 1, 1);
    cg->addWidget(m_sda, 1, 2);
    left->addWidget(channel);

    auto* mode = new QGroupBox(QStringLiteral("Address mode"), this);
    auto* mg = new QVBoxLayout(mode);
    m_sevenBit = new QRadioButton(QStringLiteral("7-bit addressing"), mode);
    m_sevenBit->setObjectName(QStringLiteral("sevenBit"));
    m_eightBit = new QRadioButton(QStringLiteral("8-bit addressing (Include R/W in Address)"), mode);
    m_eightBit->setObjectName(QStringLiteral("eightBit"));
    mg->addWidget(m_sevenBit);
    mg->addWidget(m_eightBit);
    left->addWidget(mode);

    auto* report = new QGroupBox(QStringLiteral("Report"), this);
    auto* rg = new QGridLayout(report);
    m_columns = new QComboBox(report);
    m_columns->setObjectName(QStringLiteral("columns"));
    m_columns->addItems({QStringLiteral("8 Columns"), QStringLiteral("16 Columns")});
    m_showNack = new QCheckBox(QStringLiteral("Show NACK"), report);
    m_showNack->setObjectName(QStringLiteral("showNack"));
    m_ascii = new QCheckBox(QStringLiteral("Unwrap the ASCII frame"), report);
    m_ascii->setObjectName(QStringLiteral("unwrapAscii"));
    m_stretch = new QCheckBox(QStringLiteral("Clock Stretching"), report);
    m_stretch->setObjectName(QStringLiteral("clockStretching"));
    m_timeoutLabel = new QLabel(QStringLiteral("Timeout Check"), report);
    m_timeout = new cDoubleInputEdit(report);
    m_timeout->setObjectName(QStringLiteral("timeout"));
    m_timeout->setMaxLength(31);
    m_timeoutUnit = new QLabel(QStringLiteral("us"), report);
    m_glitch = new QCheckBox(QStringLiteral("Ignore glitch"), report);
    m_glitch->setObjectName(QStringLiteral("ignoreGlitch"));
    m_filter = new QSpinBox(report);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setRange(2, 7);
    m_filterValue = new QLabel(report);
    m_filterValue->setObjectName(QStringLiteral("filterValue"));
    rg->addWidget(new QLabel(QStringLiteral("Show data in report"), report), 0, 0);
    rg->addWidget(m_columns, 0, 1, 1, 2);
    rg->addWidget(m_showNack, 1, 0);
    rg->addWidget(m_ascii, 1, 1, 1, 3);
    rg->addWidget(m_stretch, 2, 0);
    rg->addWidget(m_timeoutLabel, 3, 0);
    rg->addWidget(m_timeout, 3, 1);
    rg->addWidget(m_timeoutUnit, 3, 2);
    rg->addWidget(m_glitch, 4, 0);
    rg->addWidget(new QLabel(QStringLiteral("Filter pulses with <"), report), 5, 0);
    rg->addWidget(m_filterValue, 5, 1);
    rg->addWidget(m_filter, 5, 2);
    rg->addWidget(new QLabel(QStringLiteral("sample points"), report), 5, 3);
    left->addWidget(report);

    // Colour and range.
    right->addLayout([&]() {
        auto* row = new QHBoxLayout;
        m_icons[1] = new QWidget(this);
        m_icons[1]->setFixedSize(32, 32);
        row->addWidget(m_icons[1]);
        row->addWidget(new QLabel(QStringLiteral("Color"), this));
        row->addStretch();
        return row;
    }());
    auto* colourGrid = new QGridLayout;
    m_start = colourPicker(this, "colourStart");
    m_restart = colourPicker(this, "colourRestart");
    m_address = colourPicker(this, "colourAddress");
    m_dataWrite = colourPicker(this, "colourDataWrite");
    m_dataRead = colourPicker(this, "colourDataRead");
    m_stop = colourPicker(this, "colourStop");
    m_hidden1 = colourPicker(this, "colourHidden1");
    m_hidden2 = colourPicker(this, "colourHidden2");
    m_hidden1->hide();
    m_hidden2->hide();
    const std::pair<const char*, CColorPicker*> pickers[] = {
        {"Start", m_start},          {"Re-Start", m_restart},   {"Address", m_address},
        {"Data Write", m_dataWrite}, {"Data Read", m_dataRead}, {"Stop", m_stop}};
    int r = 0;
    for (const auto& p : pickers) {
        colourGrid->addWidget(new QLabel(QLatin1String(p.first), this), r, 0);
        colourGrid->addWidget(p.second, r++, 1);
    }
    right->addLayout(colourGrid);

    right->addLayout([&]() {
        auto* row = new QHBoxLayout;
        m_icons[2] = new QWidget(this);
        m_icons[2]->setFixedSize(32, 32);
        row->addWidget(m_icons[2]);
        row->addWidget(new QLabel(QStringLiteral("Range"), this));
        row->addStretch();
        return row;
    }());
    auto* range = new QGroupBox(QStringLiteral("Decode Range"), this);
    auto* rangeGrid = new QGridLayout(range);
    m_from = new QComboBox(range);
    m_from->setObjectName(QStringLiteral("rangeFrom"));
    m_to = new QComboBox(range);
    m_to->setObjectName(QStringLiteral("rangeTo"));
    const QStringList markers = {QStringLiteral("Cursor Trigger(T)"), QStringLiteral("Cursor A"),
                                 QStringLiteral("Cursor B"),          QStringLiteral("Cursor C"),
                                 QStringLiteral("Cursor D"),          QStringLiteral("Cursor E")};
    m_from->addItem(QStringLiteral("Buffer Head"));
    m_from->addItems(markers);
    m_to->addItem(QStringLiteral("Buffer Tail"));
    m_to->addItems(markers);
    rangeGrid->addWidget(new QLabel(QStringLiteral("From"), range), 0, 0);
    rangeGrid->addWidget(m_from, 0, 1);
    rangeGrid->addWidget(new QLabel(QStringLiteral("To"), range), 1, 0);
    rangeGrid->addWidget(m_to, 1, 1);
    right->addWidget(range);
    right->addStretch();

    top->addSpacing(24); // room for the separator
    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("Default"), this);
    defaults->setObjectName(QStringLiteral("defaultButton"));
    defaults->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);

    connect(defaults, &QPushButton::clicked, this, [this] { onDefault(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_stretch, &QCheckBox::toggled, this, [this] { updateTimeoutControls(); });
    connect(m_scl, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_scl, m_sclLabel); });
    connect(m_sda, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_sda, m_sdaLabel); });
    connect(m_filter, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int v) { m_filterValue->setText(QString::number(v)); });

    load();
}

void CI2cDlg::updateChannelLabel(QSpinBox* spin, QLabel* label) {
    char text[32];
    vqplugin::channelLabel(m_context ? m_context->displayFlags : 0, spin->value(), text, sizeof text);
    label->setText(QString::fromUtf8(text));
}

void CI2cDlg::updateTimeoutControls() {
    const bool on = m_stretch->isChecked();
    m_timeoutLabel->setEnabled(on);
    m_timeout->setEnabled(on);
    m_timeoutUnit->setEnabled(on);
}

void CI2cDlg::load() {
    if (!m_context)
        return;
    const DecodeDataSetting* c = m_context;
    const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
    m_scl->setRange(0, last);
    m_sda->setRange(0, last);
    m_scl->setValue(c->roleChannels[0]);
    m_sda->setValue(c->roleChannels[1]);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);

    const uint32_t colourWord = uint32_t(c->settingWords[kWordColours]);
    selectIndex(m_address, int(colourWord & 0xF));
    selectIndex(m_dataWrite, int((colourWord >> 4) & 0xF));
    selectIndex(m_dataRead, int((colourWord >> 8) & 0xF));
    selectIndex(m_start, int((colourWord >> 16) & 0xF));
    selectIndex(m_restart, int((colourWord >> 20) & 0xF));
    selectIndex(m_stop, int((colourWord >> 24) & 0xF));
    const uint32_t rangeWord = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(rangeWord & 0xF));
    selectIndex(m_to, int((rangeWord >> 4) & 0xF));

    const uint32_t flags = c->settingsFlags;
    m_stretch->setChecked((flags & kFlagDuration) != 0);
    if (m_stretch->isChecked())
        m_timeout->setText(timeoutText(c->settingWords[kWordTimeoutInt], c->settingWords[kWordTimeoutFrac],
                                       c->settingWords[kWordTimeoutDigits]));
    updateTimeoutControls();
    m_showNack->setChecked((flags & kFlagShowNack) != 0);
    m_ascii->setChecked((flags & kFlagAscii) != 0);
    const uint32_t options = uint32_t(c->settingWords[kWordOptions]);
    m_glitch->setChecked((options & 1) != 0);
    const int f = int((options >> 28) & 0xF);
    m_filter->setValue(f == 0 ? 2 : f + 1);
    m_filterValue->setText(QString::number(m_filter->value()));
    selectIndex(m_columns, (options & 0xF00u) ? 1 : 0);
    const bool eight = !(rangeWord & kRangeSevenBit) && (rangeWord & kRangeEightBit);
    m_eightBit->setChecked(eight);
    m_sevenBit->setChecked(!eight);

    if (!(flags & kFlagWritten))
        onDefault();
}

void CI2cDlg::onDefault() {
    m_scl->setValue(0);
    m_sda->setValue(1);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    m_sevenBit->setChecked(true);
    m_eightBit->setChecked(false);
    m_showNack->setChecked(false);
    m_ascii->setChecked(false);
    m_stretch->setChecked(false);
    m_glitch->setChecked(true);
    m_filter->setValue(2);
    m_filterValue->setText(QStringLiteral("2"));
    m_columns->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_start->setCurrentIndex(12);
    m_restart->setCurrentIndex(8);
    m_address->setCurrentIndex(5);
    m_dataWrite->setCurrentIndex(4);
    m_dataRead->setCurrentIndex(6);
    m_stop->setCurrentIndex(11);
    updateTimeoutControls();
}

void CI2cDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_scl->value();
        c->roleChannels[1] = m_sda->value();
        const bool nack = m_showNack->isChecked();
        uint32_t rangeWord = uint32_t(selected(m_from)) + 16u * uint32_t(selected(m_to)) + (nack ? 256u : 0u);
        if (m_eightBit->isChecked())
            rangeWord += kRangeEightBit;
        if (m_sevenBit->isChecked())
            rangeWord += kRangeSevenBit;
        c->settingWords[kWordRange] = int32_t(rangeWord);
        const uint32_t colourWord =
            uint32_t(selected(m_address)) + 16u * uint32_t(selected(m_dataWrite)) +
            256u * uint32_t(selected(m_dataRead)) + 4096u * uint32_t(selected(m_hidden1)) +
            65536u * uint32_t(selected(m_start)) + 0x100000u * uint32_t(selected(m_restart)) +
            0x1000000u * uint32_t(selected(m_stop)) + 0x10000000u * uint32_t(selected(m_hidden2));
        c->settingWords[kWordColours] = int32_t(colourWord);
        const uint32_t options = (m_glitch->isChecked() ? 1u : 0u) + 256u * uint32_t(selected(m_columns)) +
                                 0x10000000u * uint32_t(m_filter->value() - 1);
        c->settingWords[kWordOptions] = int32_t(options);
        if (m_stretch->isChecked())
            parseTimeout(m_timeout->text(), &c->settingWords[kWordTimeoutInt],
                         &c->settingWords[kWordTimeoutFrac], &c->settingWords[kWordTimeoutDigits]);
        const uint32_t flags =
            1u + (nack ? 2u : 0u) + (m_stretch->isChecked() ? 8u : 0u) + (m_ascii->isChecked() ? 16u : 0u);
        c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | flags);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CI2cDlg::reject() {
    if (m_context)
        m_context->dialogResult = VQ_DIALOG_CANCELLED;
    QDialog::reject();
}

void CI2cDlg::parseTimeout(const QString& text, int32_t* integerPart, int32_t* fraction, int32_t* digits) {
    const QString t = text.left(31);
    const int point = t.indexOf(QLatin1Char('.'));
    int d = point >= 0 ? t.size() - point : t.size();
    bool ok = false;
    double value = QLocale::c().toDouble(t.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        value = 0;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    const double whole = std::trunc(value);
    // The fraction word is 32 bits: keep at most nine digits of it.
    if (d > 9)
        d = 9;
    // The text is exact in decimal; the small nudge keeps 1.15 from truncating to 1.149.
    const double scaled = (value - whole) * std::pow(10.0, d);
    *integerPart = int32_t(whole);
    *fraction = int32_t(std::trunc(scaled + (scaled >= 0 ? 1e-6 : -1e-6)));
    *digits = d;
}

QString CI2cDlg::timeoutText(int32_t integerPart, int32_t fraction, int32_t digits) {
    int d = digits < 0 ? 0 : (digits > 30 ? 30 : digits);
    const double value = double(integerPart) + double(fraction) / std::pow(10.0, d);
    if (value == 0)
        return QStringLiteral("0.0");
    return QLocale::c().toString(value, 'g', 15);
}

void CI2cDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    // Separator above the buttons: grey over white.
    const int y = m_cancel->geometry().top() - 10;
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(5, y, width() - 6, y);
    p.setPen(Qt::white);
    p.drawLine(5, y + 1, width() - 6, y + 1);

    // Group icons: a clock wave, a palette and a range bracket.
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const QRect r(m_icons[i]->mapTo(this, QPoint(0, 0)), QSize(32, 32));
        p.setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
        p.setBrush(Qt::NoBrush);
        if (i == 0) {
            const QPoint pts[] = {{2, 22},  {8, 22},  {8, 10},  {16, 10},
                                  {16, 22}, {24, 22}, {24, 10}, {30, 10}};
            QPolygon wave;
            for (const QPoint& q : pts)
                wave << r.topLeft() + q;
            p.drawPolyline(wave);
        } else if (i == 1) {
            const int idx[] = {12, 5, 4, 11};
            for (int k = 0; k < 4; ++k) {
                const uint32_t c = vqplugin::backgroundColour(idx[k]);
                p.setBrush(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
                p.drawEllipse(QRect(r.left() + 2 + (k % 2) * 14, r.top() + 2 + (k / 2) * 14, 13, 13));
            }
        } else {
            p.drawLine(r.left() + 4, r.top() + 6, r.left() + 4, r.top() + 26);
            p.drawLine(r.left() + 28, r.top() + 6, r.left() + 28, r.top() + 26);
            p.drawLine(r.left() + 4, r.top() + 16, r.left() + 28, r.top() + 16);
        }
    }
}
