#include "plugins/lineencode/EncodeDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/linecode/LineCodeCommon.h"
#include "plugins/lineencode/VkEncode.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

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
#include <QTranslator>
#include <QVBoxLayout>

#include <cstdlib>

using namespace lineencode;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TEXTS(EncodeDlg, ":/lineencode/lang/lineencode_")

std::vector<int> EncodeDlg::pictureLevels(int code) {
    static const int kBits[] = {0, 1, 1, 0, 1, 0, 0, 1};
    std::vector<int> out;
    const auto bit = [&](int a, int b, int c, int d) { out.insert(out.end(), {a, b, c, d}); };
    int level = 0, previous = 0, s = 0, i = 0, a = 0;
    static const int kMlt[4] = {0, 1, 0, 2};
    for (int b : kBits) {
        switch (code) {
        case kNrziOne:
        case kNrziZero:
            if (b == (code == kNrziOne ? 1 : 0))
                level ^= 1;
            bit(level, level, level, level);
            break;
        case kManchesterThomas:
            bit(b, b, 1 - b, 1 - b);
            break;
        case kManchesterIeee:
            bit(1 - b, 1 - b, b, b);
            break;
        case kDiffManchester:
            level ^= b;
            bit(level, level, 1 - level, 1 - level);
            break;
        case kAmi:
        case kAmiB8zs:
        case kAmiHdb3:
        case kPseudoternary:
            if (b == (code == kPseudoternary ? 0 : 1)) {
                bit(s + 1, s + 1, s + 1, s + 1);
                s = 1 - s;
            } else {
                bit(0, 0, 0, 0);
            }
            break;
        case kMlt3:
            if (b)
                i = (i + 1) & 3;
            bit(kMlt[i], kMlt[i], kMlt[i], kMlt[i]);
            break;
        case kCmi:
            if (b) {
                bit(a, a, a, a);
                a ^= 1;
            } else {
                bit(0, 0, 1, 1);
            }
            break;
        case kBiphaseMark:
            level ^= 1;
            if (b)
                bit(level, level, 1 - level, 1 - level), level ^= 1;
            else
                bit(level, level, level, level);
            break;
        case kMiller:
            if (b) {
                bit(level, level, 1 - level, 1 - level);
                level ^= 1;
            } else {
                if (previous == 0)
                    level ^= 1;
                bit(level, level, level, level);
            }
            break;
        default: // Modified Miller: a quarter-bit pause from the middle of a 1, at the start of a 0 after a 0
            if (b)
                bit(1, 1, 0, 1);
            else if (previous == 0)
                bit(0, 1, 1, 1);
            else
                bit(1, 1, 1, 1);
            break;
        }
        previous = b;
    }
    return out;
}

QPixmap EncodeDlg::picture(int code) {
    const std::vector<int> levels = pictureLevels(code >= 0 && code < kOutputCodes ? code : 0);
    const bool three = threeLevels(code);
    const int quarter = 6, high = 8, low = 40, middle = (high + low) / 2;
    const auto yOf = [&](int level) {
        return three ? (level == 1 ? high : level == 2 ? low : middle) : (level ? high : low);
    };
    QPixmap pixmap(int(levels.size()) * quarter + 8, 48);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    for (size_t k = 0; k <= levels.size(); k += 4)
        p.drawLine(4 + int(k) * quarter, 2, 4 + int(k) * quarter, 46);
    p.setPen(QPen(Qt::blue, 2));
    int x = 4, y = levels.empty() ? middle : yOf(levels[0]);
    for (int level : levels) {
        const int ny = yOf(level);
        if (ny != y)
            p.drawLine(x, y, x, ny);
        p.drawLine(x, ny, x + quarter, ny);
        x += quarter;
        y = ny;
    }
    return pixmap;
}

uint32_t EncodeDlg::labelNumber(const QString& label) {
    // At most 19 characters, the first three dropped: " CH 5" gives 5, the
    // oscilloscope and group forms give 0.
    const QByteArray text = label.left(19).toUtf8();
    if (text.size() <= 3)
        return 0;
    return uint32_t(atoi(text.constData() + 3)) & 0xFFu;
}

EncodeDlg::EncodeDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, vqplugin::translatedText(translator(), "EncodeDlg", "Line Encoding Settings"),
                      parent) {
    auto* top = new QVBoxLayout(this);

    auto* encoding = new QGroupBox(text("Select Encoding"), this);
    auto* el = new QGridLayout(encoding);
    el->addWidget(new QLabel(text("Select waveform format for encode. And set  the parameters."), encoding),
                  0, 0, 1, 3);
    m_code = named(new QComboBox(encoding), QStringLiteral("outputCode"));
    for (const char* name : kOutputCodeNames)
        m_code->addItem(text(name));
    el->addWidget(m_code, 1, 0, 1, 2);
    m_picture = named(new QLabel(encoding), QStringLiteral("picture"));
    el->addWidget(m_picture, 1, 2, 3, 1);
    m_autoDetect =
        named(new QCheckBox(text("Auto-Detect Data Rate"), encoding), QStringLiteral("autoDetect"));
    el->addWidget(m_autoDetect, 2, 0, 1, 2);
    el->addWidget(new QLabel(text("Data Rate"), encoding), 3, 0);
    m_rate = named(new QLineEdit(encoding), QStringLiteral("dataRate"));
    el->addWidget(m_rate, 3, 1);
    top->addWidget(encoding);

    auto* channel = new QGroupBox(text("Channel"), this);
    auto* cl = new QHBoxLayout(channel);
    cl->addWidget(new QLabel(text("Data Channel"), channel));
    m_channelLabel = named(new QLabel(channel), QStringLiteral("channelLabel"));
    cl->addWidget(m_channelLabel);
    m_channel = named(new QSpinBox(channel), QStringLiteral("channel"));
    cl->addWidget(m_channel);
    top->addWidget(channel);

    auto* range = new QGroupBox(text("Range"), this);
    auto* rl = new QGridLayout(range);
    rl->addWidget(new QLabel(text("Decode Range"), range), 0, 0, 1, 2);
    rl->addWidget(new QLabel(text("From"), range), 1, 0);
    m_from = named(new QComboBox(range), QStringLiteral("from"));
    m_to = named(new QComboBox(range), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, [this](const char* t) { return text(t); });
    rl->addWidget(m_from, 1, 1);
    rl->addWidget(new QLabel(text("To"), range), 2, 0);
    rl->addWidget(m_to, 2, 1);
    top->addWidget(range);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = named(new QPushButton(text("OK"), this), QStringLiteral("ok"));
    m_cancel = named(new QPushButton(text("Cancel"), this), QStringLiteral("cancel"));
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_code, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { showPicture(); });
    connect(m_autoDetect, &QCheckBox::toggled, this, [this](bool on) {
        m_rate->setEnabled(!on);
        refreshOk();
    });
    connect(m_rate, &QLineEdit::textChanged, this, [this] { refreshOk(); });
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { showChannel(); });
    load();
}

void EncodeDlg::load() {
    if (!m_context)
        return;
    const uint32_t range = uint32_t(m_context->settingWords[linecode::kRangeWord]);
    const uint32_t mode = uint32_t(m_context->settingWords[linecode::kModeWord]);
    const int channels = m_context->channelCount > 0 ? m_context->channelCount : 1;
    m_channel->setRange(0, channels - 1);
    m_channel->setValue(m_context->roleChannels[0]);
    showChannel();
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    selectIndex(m_code, int(mode & kCodeMask));
    m_autoDetect->setChecked(!(mode & kManualRate));
    m_rate->setEnabled((mode & kManualRate) != 0);
    m_rate->setText(QString::fromStdString(linecode::rateText(m_context->settingWords[linecode::kRateWord])));
    showPicture();
    refreshOk();
}

void EncodeDlg::showPicture() {
    m_picture->setPixmap(picture(selectedIndex(m_code)));
}

void EncodeDlg::showChannel() {
    char label[32];
    vqplugin::channelLabelSimple(m_context ? m_context->displayFlags : 0, m_channel->value() & 0xFFFF, label,
                                 sizeof label);
    m_channelLabel->setText(QString::fromUtf8(label));
}

void EncodeDlg::refreshOk() {
    // The rate counts only while Auto-Detect is off; then it must be a number.
    int32_t rate = 0;
    m_ok->setEnabled(m_autoDetect->isChecked() ||
                     linecode::parseRate(m_rate->text().toUtf8().constData(), &rate));
}

void EncodeDlg::accept() {
    if (!m_ok->isEnabled())
        return;
    if (m_context) {
        DecodeDataSetting& c = *m_context;
        c.dialogResult = VQ_DIALOG_ACCEPTED;
        c.roleChannels[0] = m_channel->value();
        c.settingWords[linecode::kRangeWord] = int32_t(selectedIndex(m_to) * 16 + selectedIndex(m_from));
        uint32_t mode = uint32_t(selectedIndex(m_code)) & kCodeMask;
        c.displayFlags = linecode::kPluginDraws;
        if (!m_autoDetect->isChecked())
            mode += kManualRate;
        mode += labelNumber(m_channelLabel->text()) << kLabelShift;
        c.settingWords[linecode::kModeWord] = int32_t(mode);
        int32_t rate = 0;
        if (linecode::parseRate(m_rate->text().toUtf8().constData(), &rate))
            c.settingWords[linecode::kRateWord] = rate; // an unread text keeps the stored rate
    }
    QDialog::accept();
}
