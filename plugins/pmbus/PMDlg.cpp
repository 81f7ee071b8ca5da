#include "plugins/pmbus/PMDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/cDoubleInputEdit.h"
#include "plugins/pmbus/AnalysisPM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

using namespace pmbus;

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

uint32_t selected(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0u : uint32_t(box->currentIndex());
}

QHBoxLayout* headingRow(QWidget* parent, QWidget** icon, const char* caption) {
    auto* row = new QHBoxLayout;
    *icon = new QWidget(parent);
    (*icon)->setFixedSize(32, 32);
    row->addWidget(*icon);
    row->addWidget(new QLabel(QLatin1String(caption), parent));
    row->addStretch();
    return row;
}

} // namespace

PMDlg::PMDlg(DecodeDataSetting* context, QWidget* parent) : QDialog(parent), m_context(context) {
    setWindowTitle(QStringLiteral("PMBus Rev. 1.3.1 Settings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* top = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    left->addLayout(headingRow(this, &m_icons[0], "Channel"));
    auto* channel = new QGroupBox(this);
    auto* cg = new QGridLayout(channel);
    m_sck = new QSpinBox(channel);
    m_sck->setObjectName(QStringLiteral("sckChannel"));
    m_sda = new QSpinBox(channel);
    m_sda->setObjectName(QStringLiteral("sdaChannel"));
    m_sckLabel = new QLabel(channel);
    m_sckLabel->setObjectName(QStringLiteral("sckLabel"));
    m_sdaLabel = new QLabel(channel);
    m_sdaLabel->setObjectName(QStringLiteral("sdaLabel"));
    cg->addWidget(new QLabel(QStringLiteral("Clock Channel (SCK)"), channel), 0, 0);
    cg->addWidget(m_sckLabel, 0, 1);
    cg->addWidget(m_sck, 0, 2);
    cg->addWidget(new QLabel(QStringLiteral("Data Channel (SDA)"), channel), 1, 0);
    cg->addWidget(m_sdaLabel, 1, 1);
    cg->addWidget(m_sda, 1, 2);

    m_pec = new QCheckBox(QStringLiteral("Decode With PEC"), channel);
    m_pec->setObjectName(QStringLiteral("decodeWithPec"));
    m_eightBit = new QCheckBox(QStringLiteral("8-bit addressing (Include R/W in Address)"), channel);
    m_eightBit->setObjectName(QStringLiteral("eightBit"));
    m_stretching = new QCheckBox(QStringLiteral("Clock Stretching"), channel);
    m_stretching->setObjectName(QStringLiteral("clockStretching"));
    m_timeoutCheck = new QCheckBox(QStringLiteral("Timeout Check"), channel);
    m_timeoutCheck->setObjectName(QStringLiteral("timeoutCheck"));
    m_timeout = new cDoubleInputEdit(channel);
    m_timeout->setObjectName(QStringLiteral("timeout"));
    m_timeout->setMaxLength(31);
    m_timeoutUnit = new QLabel(QStringLiteral("us"), channel);
    m_timeoutUnit->setObjectName(QStringLiteral("timeoutUnit"));
    m_glitch = new QCheckBox(QStringLiteral("Ignore glitch"), channel);
    m_glitch->setObjectName(QStringLiteral("ignoreGlitch"));
    m_filter = new QSpinBox(channel);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setRange(2, 7);
    m_filterValue = new QLabel(channel);
    m_filterValue->setObjectName(QStringLiteral("filterValue"));
    cg->addWidget(m_pec, 2, 0, 1, 3);
    cg->addWidget(m_eightBit, 3, 0, 1, 3);
    cg->addWidget(m_stretching, 4, 0, 1, 3);
    cg->addWidget(m_timeoutCheck, 5, 0);
    cg->addWidget(m_timeout, 5, 1);
    cg->addWidget(m_timeoutUnit, 5, 2);
    cg->addWidget(m_glitch, 6, 0, 1, 3);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Filter pulses with <"), channel));
    filterRow->addWidget(m_filterValue);
    filterRow->addWidget(m_filter);
    filterRow->addWidget(new QLabel(QStringLiteral("sample points"), channel));
    cg->addLayout(filterRow, 7, 0, 1, 3);
    left->addWidget(channel);

    left->addLayout(headingRow(this, &m_icons[2], "Range"));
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
    left->addWidget(range);
    left->addStretch();

    right->addLayout(headingRow(this, &m_icons[1], "Color"));
    auto* colourGrid = new QGridLayout;
    m_start = colourPicker(this, "colourStart");
    m_address = colourPicker(this, "colourAddress");
    m_write = colourPicker(this, "colourWrite");
    m_read = colourPicker(this, "colourRead");
    m_command = colourPicker(this, "colourCommand");
    m_data = colourPicker(this, "colourData");
    m_ack = colourPicker(this, "colourAck");
    m_stop = colourPicker(this, "colourStop");
    m_pecColour = colourPicker(this, "colourPec");
    const std::pair<const char*, CColorPicker*> pickers[] = {
        {"Start", m_start},     {"Address", m_address}, {"Write", m_write}, {"Read", m_read},
        {"Command", m_command}, {"Data", m_data},       {"ACK", m_ack},     {"Stop", m_stop}};
    int r = 0;
    for (const auto& p : pickers) {
        colourGrid->addWidget(new QLabel(QLatin1String(p.first), this), r, 0);
        colourGrid->addWidget(p.second, r++, 1);
    }
    // The PEC colour is kept in the settings but not offered.
    auto* pecLabel = new QLabel(QStringLiteral("PEC"), this);
    colourGrid->addWidget(pecLabel, r, 0);
    colourGrid->addWidget(m_pecColour, r, 1);
    pecLabel->hide();
    m_pecColour->hide();
    right->addLayout(colourGrid);
    right->addStretch();

    top->addSpacing(24); // room for the separator
    auto* buttons = new QHBoxLayout;
    auto* defaults = new QPushButton(QStringLiteral("Default"), this);
    defaults->setObjectName(QStringLiteral("defaultButton"));
    defaults->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(defaults);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);

    connect(defaults, &QPushButton::clicked, this, [this] { onDefault(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_stretching, &QCheckBox::clicked, this, [this] { onStretchingClicked(); });
    connect(m_timeoutCheck, &QCheckBox::clicked, this, [this] { onTimeoutClicked(); });
    connect(m_timeout, &QLineEdit::textChanged, this, [this] { updateOk(); });
    connect(m_sck, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_sck, m_sckLabel); });
    connect(m_sda, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_sda, m_sdaLabel); });
    connect(m_filter, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int v) { m_filterValue->setText(QString::number(v)); });

    load();
}

void PMDlg::updateChannelLabel(QSpinBox* spin, QLabel* label) {
    char text[32];
    vqplugin::channelLabel(m_context ? m_context->displayFlags : 0, spin->value(), text, sizeof text);
    label->setText(QString::fromUtf8(text));
}

void PMDlg::onStretchingClicked() {
    m_timeoutCheck->setEnabled(m_stretching->isChecked());
    if (!m_stretching->isChecked())
        m_timeoutCheck->setChecked(false);
    onTimeoutClicked();
}

void PMDlg::onTimeoutClicked() {
    const bool on = m_timeoutCheck->isChecked();
    m_timeout->setEnabled(on);
    m_timeoutUnit->setEnabled(on);
    updateOk();
}

// A timeout that is not a number is not stored: OK waits for a valid one.
void PMDlg::updateOk() {
    m_ok->setEnabled(!m_timeoutCheck->isChecked() || cDoubleInputEdit::isNumber(m_timeout->text()));
}

void PMDlg::load() {
    if (!m_context)
        return;
    const DecodeDataSetting* c = m_context;
    const uint32_t flags = c->settingsFlags & 0xFFu;
    if (flags & kFlagValid) {
        const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
        m_sck->setRange(0, last);
        m_sda->setRange(0, last);
        m_sck->setValue(c->roleChannels[0]);
        m_sda->setValue(c->roleChannels[1]);
        updateChannelLabel(m_sck, m_sckLabel);
        updateChannelLabel(m_sda, m_sdaLabel);
        m_pec->setChecked((flags & kFlagPec) != 0);
        m_eightBit->setChecked((flags & kFlagEightBit) != 0);
        const uint32_t w1 = uint32_t(c->settingWords[kWordColour1]);
        const uint32_t w2 = uint32_t(c->settingWords[kWordColour2]);
        m_glitch->setChecked(((w1 >> 16) & 0xF) != 0);
        const int f = int((w2 >> 28) & 0xF);
        m_filter->setValue(f == 0 ? 2 : f + 1);
        m_filterValue->setText(QString::number(m_filter->value()));
        const uint32_t rangeWord = uint32_t(c->settingWords[kWordRange]);
        selectIndex(m_from, int(rangeWord & 0xF));
        selectIndex(m_to, int((rangeWord >> 4) & 0xF));
        const Colours k = colours(c);
        selectIndex(m_start, k.start);
        selectIndex(m_address, k.address);
        selectIndex(m_write, k.write);
        selectIndex(m_read, k.read);
        selectIndex(m_command, k.command);
        selectIndex(m_data, k.data);
        selectIndex(m_pecColour, k.pec);
        selectIndex(m_ack, k.restart);
        selectIndex(m_stop, k.stop);
    } else {
        const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
        m_sck->setRange(0, last);
        m_sda->setRange(0, last);
        onDefault();
    }

    m_timeout->setText(QStringLiteral("35000"));
    m_stretching->setChecked((flags & kFlagStretching) != 0);
    onStretchingClicked();
    // "Timeout Check" exists only under "Clock Stretching".
    m_timeoutCheck->setChecked((flags & kFlagTimeout) != 0 && m_stretching->isChecked());
    if (m_timeoutCheck->isChecked()) {
        const double us = timeoutMicroseconds(c);
        m_timeout->setText(us == 0 ? QString() : QLocale::c().toString(us, 'g', 15));
    }
    onTimeoutClicked();
}

void PMDlg::onDefault() {
    m_sck->setValue(0);
    m_sda->setValue(1);
    updateChannelLabel(m_sck, m_sckLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    m_pec->setChecked(false);
    m_eightBit->setChecked(false);
    m_glitch->setChecked(true);
    m_start->setCurrentIndex(0);
    m_address->setCurrentIndex(1);
    m_write->setCurrentIndex(2);
    m_read->setCurrentIndex(3);
    m_command->setCurrentIndex(5);
    m_data->setCurrentIndex(6);
    m_pecColour->setCurrentIndex(12);
    m_ack->setCurrentIndex(10);
    m_stop->setCurrentIndex(11);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_filter->setValue(2);
    m_filterValue->setText(QStringLiteral("2"));
}

void PMDlg::accept() {
    if (!m_ok->isEnabled())
        return;
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const uint32_t flags = 1u | (m_pec->isChecked() ? kFlagPec : 0u) |
                               (m_eightBit->isChecked() ? kFlagEightBit : 0u) |
                               (m_timeoutCheck->isChecked() ? kFlagTimeout : 0u) |
                               (m_stretching->isChecked() ? kFlagStretching : 0u);
        c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | flags);
        c->roleChannels[0] = m_sck->value();
        c->roleChannels[1] = m_sda->value();
        c->settingWords[kWordRange] = int32_t(selected(m_to) * 16u + selected(m_from));
        c->settingWords[kWordColour1] =
            int32_t(selected(m_start) | selected(m_address) << 4 | selected(m_write) << 8 |
                    selected(m_read) << 12 | (m_glitch->isChecked() ? 1u : 0u) << 16);
        c->settingWords[kWordColour2] =
            int32_t(selected(m_command) | selected(m_data) << 4 | selected(m_pecColour) << 8 |
                    selected(m_ack) << 12 | selected(m_stop) << 16 | uint32_t(m_filter->value() - 1) << 28);
        if (m_timeoutCheck->isChecked())
            cDoubleInputEdit::splitDecimal(m_timeout->text(), &c->settingWords[kWordTimeoutWhole],
                                           &c->settingWords[kWordTimeoutFraction],
                                           &c->settingWords[kWordTimeoutScale]);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void PMDlg::reject() {
    if (m_context)
        m_context->dialogResult = VQ_DIALOG_CANCELLED;
    QDialog::reject();
}

void PMDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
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
            QPolygon wave;
            for (const QPoint& q : {QPoint(2, 22), QPoint(8, 22), QPoint(8, 10), QPoint(16, 10),
                                    QPoint(16, 22), QPoint(24, 22), QPoint(24, 10), QPoint(30, 10)})
                wave << r.topLeft() + q;
            p.drawPolyline(wave);
        } else if (i == 1) {
            const int idx[] = {0, 1, 5, 11};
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
