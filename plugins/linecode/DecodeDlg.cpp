#include "plugins/linecode/DecodeDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/linecode/VkDecode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

using namespace linecode;

namespace {

template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QComboBox* rangeList(QWidget* parent, const char* name, const char* first) {
    auto* box = named(new QComboBox(parent), name);
    box->addItem(QLatin1String(first));
    box->addItem(QStringLiteral("Cursor Trigger(T)"));
    for (char c = 'A'; c <= 'E'; ++c)
        box->addItem(QStringLiteral("Cursor %1").arg(QLatin1Char(c)));
    return box;
}

void selectIndex(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

int selected(const QComboBox* box) {
    return box->currentIndex() < 0 ? 0 : box->currentIndex();
}

// Half-bit levels of the picture's bits 0 1 1 0 1 0 0 1 in each line code.
std::vector<int> halfBits(int code) {
    static const int bits[] = {0, 1, 1, 0, 1, 0, 0, 1};
    std::vector<int> out;
    int level = 0, previous = 1;
    for (int b : bits) {
        switch (code) {
        case kNrziOne:
        case kNrziZero:
            if (b == (code == kNrziOne ? 1 : 0))
                level ^= 1;
            out.insert(out.end(), {level, level});
            break;
        case kManchesterThomas:
            out.insert(out.end(), {b, 1 - b});
            break;
        case kManchesterIeee:
            out.insert(out.end(), {1 - b, b});
            break;
        case kDiffManchester:
            if (b == 0)
                level ^= 1;
            out.insert(out.end(), {level, 1 - level});
            level ^= 1;
            break;
        case kBiphaseMark:
            level ^= 1;
            out.push_back(level);
            if (b)
                level ^= 1;
            out.push_back(level);
            break;
        case kMiller:
            if (b == 0 && previous == 0)
                level ^= 1;
            out.push_back(level);
            if (b)
                level ^= 1;
            out.push_back(level);
            break;
        default: // Modified Miller: a pause in the second half for a 1, at the start for a 0 not after a 1
            if (b)
                out.insert(out.end(), {1, 0});
            else
                out.insert(out.end(), {previous ? 1 : 0, 1});
            break;
        }
        previous = b;
    }
    return out;
}

} // namespace

QPixmap DecodeDlg::picture(int lineCode) {
    static const int kPictureOf[kLineCodes] = {0, 1, 2, 3, 4, 5, 6, 7, 3};
    const int code = kPictureOf[lineCode >= 0 && lineCode < kLineCodes ? lineCode : 0];
    const std::vector<int> levels = halfBits(code);
    const int half = 12, high = 8, low = 36;
    QPixmap pixmap(int(levels.size()) * half + 8, 48);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    for (size_t i = 0; i <= levels.size(); i += 2)
        p.drawLine(4 + int(i) * half, 2, 4 + int(i) * half, 46);
    p.setPen(QPen(Qt::blue, 2));
    int x = 4, y = levels.empty() || levels[0] ? high : low;
    for (int level : levels) {
        const int ny = level ? high : low;
        if (ny != y)
            p.drawLine(x, y, x, ny);
        p.drawLine(x, ny, x + half, ny);
        x += half;
        y = ny;
    }
    return pixmap;
}

DecodeDlg::DecodeDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QStringLiteral("Line Decoding Settings"), parent) {
    auto* top = new QVBoxLayout(this);

    auto* decoding = new QGroupBox(QStringLiteral("Select Decoding"), this);
    auto* dl = new QGridLayout(decoding);
    dl->addWidget(
        new QLabel(QStringLiteral("Select waveform format for decode. And set  the parameters."), decoding),
        0, 0, 1, 3);
    m_lineCode = named(new QComboBox(decoding), "lineCode");
    for (const char* name : kLineCodeNames)
        m_lineCode->addItem(QLatin1String(name));
    dl->addWidget(m_lineCode, 1, 0, 1, 2);
    m_picture = named(new QLabel(decoding), "picture");
    dl->addWidget(m_picture, 1, 2, 3, 1);
    m_showUnknown = named(new QCheckBox(QStringLiteral("Show Unknown"), decoding), "showUnknown");
    m_showBus = named(new QCheckBox(QStringLiteral("Show Bus"), decoding), "showBus");
    dl->addWidget(m_showUnknown, 2, 0);
    dl->addWidget(m_showBus, 2, 1);
    m_autoDetect = named(new QCheckBox(QStringLiteral("Auto-Detect Data Rate"), decoding), "autoDetect");
    dl->addWidget(m_autoDetect, 3, 0, 1, 2);
    dl->addWidget(new QLabel(QStringLiteral("Data Rate"), decoding), 4, 0);
    m_rate = named(new QLineEdit(decoding), "dataRate");
    dl->addWidget(m_rate, 4, 1);
    top->addWidget(decoding);

    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cl = new QHBoxLayout(channel);
    cl->addWidget(new QLabel(QStringLiteral("Data Channel"), channel));
    m_channelLabel = named(new QLabel(channel), "channelLabel");
    cl->addWidget(m_channelLabel);
    m_channel = named(new QSpinBox(channel), "channel");
    m_channel->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    cl->addWidget(m_channel);
    top->addWidget(channel);

    auto* range = new QGroupBox(QStringLiteral("Range"), this);
    auto* rl = new QGridLayout(range);
    rl->addWidget(new QLabel(QStringLiteral("Decode Range"), range), 0, 0, 1, 2);
    rl->addWidget(new QLabel(QStringLiteral("From"), range), 1, 0);
    m_from = rangeList(range, "from", "Buffer Head");
    rl->addWidget(m_from, 1, 1);
    rl->addWidget(new QLabel(QStringLiteral("To"), range), 2, 0);
    m_to = rangeList(range, "to", "Buffer Tail");
    rl->addWidget(m_to, 2, 1);
    top->addWidget(range);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = named(new QPushButton(QStringLiteral("OK"), this), "ok");
    m_cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cancel");
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addSpacing(12); // room for the separator lines above the buttons
    top->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_lineCode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showPicture(); });
    connect(m_autoDetect, &QCheckBox::toggled, this, [this](bool on) {
        m_rate->setEnabled(!on);
        refreshOk();
    });
    connect(m_rate, &QLineEdit::textChanged, this, [this] { refreshOk(); });
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { showChannel(); });
    load();
}

void DecodeDlg::load() {
    if (!m_context)
        return;
    const uint32_t range = uint32_t(m_context->settingWords[kRangeWord]);
    const uint32_t mode = uint32_t(m_context->settingWords[kModeWord]);
    const int channels = m_context->channelCount > 0 ? m_context->channelCount : 1;
    m_channel->setRange(0, channels - 1);
    m_channel->setValue(m_context->roleChannels[0]);
    showChannel();
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    selectIndex(m_lineCode, int(mode & kCodeMask));
    m_showUnknown->setChecked(mode & kShowUnknown);
    m_showBus->setChecked(mode & kShowBus);
    m_autoDetect->setChecked(!(mode & kManualRate));
    m_rate->setEnabled(mode & kManualRate);
    m_rate->setText(QString::fromStdString(rateText(m_context->settingWords[kRateWord])));
    showPicture();
    refreshOk();
}

void DecodeDlg::showPicture() {
    m_picture->setPixmap(picture(selected(m_lineCode)));
}

void DecodeDlg::showChannel() {
    char text[32];
    vqplugin::channelLabelSimple(m_context ? m_context->displayFlags : 0, m_channel->value() & 0xFFFF, text,
                                 sizeof text);
    m_channelLabel->setText(QString::fromUtf8(text));
}

void DecodeDlg::refreshOk() {
    // The rate counts only while Auto-Detect is off; then it must be a number.
    int32_t rate = 0;
    m_ok->setEnabled(m_autoDetect->isChecked() || parseRate(m_rate->text().toUtf8().constData(), &rate));
}

void DecodeDlg::accept() {
    if (!m_ok->isEnabled())
        return;
    if (m_context) {
        DecodeDataSetting& c = *m_context;
        c.dialogResult = VQ_DIALOG_ACCEPTED;
        c.roleChannels[0] = m_channel->value();
        c.settingWords[kRangeWord] = int32_t(selected(m_to) * 16 + selected(m_from));
        uint32_t mode = uint32_t(selected(m_lineCode)) & kCodeMask;
        if (m_showUnknown->isChecked())
            mode += kShowUnknown;
        if (m_showBus->isChecked()) {
            mode += kShowBus;
            c.displayFlags &= ~kPluginDraws;
        } else {
            c.displayFlags = kPluginDraws;
        }
        if (!m_autoDetect->isChecked())
            mode += kManualRate;
        c.settingWords[kModeWord] = int32_t(mode);
        int32_t rate = 0;
        if (parseRate(m_rate->text().toUtf8().constData(), &rate))
            c.settingWords[kRateWord] = rate; // an unread text keeps the stored rate
    }
    QDialog::accept();
}

void DecodeDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Two separator lines above the buttons, as the dialog's frame has them.
    QPainter p(this);
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_cancel->geometry().top() - 10);
}
