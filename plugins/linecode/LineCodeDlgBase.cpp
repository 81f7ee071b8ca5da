#include "plugins/linecode/LineCodeDlgBase.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/linecode/LineCodeCommon.h"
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
#include <QVBoxLayout>

LineCodeDlgBase::LineCodeDlgBase(DecodeDataSetting* context, const QString& title, uint32_t codeMask,
                                 uint32_t manualRate, QWidget* parent)
    : PluginRecordDlg(context, title, parent), m_codeMask(codeMask), m_manualRate(manualRate) {}

QString LineCodeDlgBase::text(const char* english) const {
    return QString::fromUtf8(english);
}

void LineCodeDlgBase::loadMode(uint32_t) {}

QGridLayout* LineCodeDlgBase::addCodeGroup(QVBoxLayout* top, const char* title, const char* note,
                                           const char* listName, const char* const* codes, int count) {
    auto* group = new QGroupBox(text(title), this);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(text(note), group), 0, 0, 1, 3);
    m_code = named(new QComboBox(group), QLatin1String(listName));
    for (int i = 0; i < count; ++i)
        m_code->addItem(text(codes[i]));
    grid->addWidget(m_code, 1, 0, 1, 2);
    m_picture = named(new QLabel(group), QStringLiteral("picture"));
    grid->addWidget(m_picture, 1, 2, 3, 1);
    top->addWidget(group);
    return grid;
}

void LineCodeDlgBase::addRateRows(QGridLayout* grid, int row) {
    QWidget* group = grid->parentWidget();
    m_autoDetect = named(new QCheckBox(text("Auto-Detect Data Rate"), group), QStringLiteral("autoDetect"));
    grid->addWidget(m_autoDetect, row, 0, 1, 2);
    grid->addWidget(new QLabel(text("Data Rate"), group), row + 1, 0);
    m_rate = named(new QLineEdit(group), QStringLiteral("dataRate"));
    grid->addWidget(m_rate, row + 1, 1);
}

void LineCodeDlgBase::finish(QVBoxLayout* top, int spacing) {
    auto* channel = new QGroupBox(text("Channel"), this);
    auto* cl = new QHBoxLayout(channel);
    cl->addWidget(new QLabel(text("Data Channel"), channel));
    m_channelLabel = named(new QLabel(channel), QStringLiteral("channelLabel"));
    cl->addWidget(m_channelLabel);
    m_channel = named(new QSpinBox(channel), QStringLiteral("channel"));
    m_channel->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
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
    if (spacing > 0)
        top->addSpacing(spacing);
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

void LineCodeDlgBase::load() {
    if (!m_context)
        return;
    const uint32_t range = uint32_t(m_context->settingWords[linecode::kRangeWord]);
    const uint32_t mode = uint32_t(m_context->settingWords[linecode::kModeWord]);
    const int channels = m_context->channelCount > 0 ? m_context->channelCount : 1;
    m_channel->setRange(0, channels - 1);
    m_channel->setValue(m_context->roleChannels[0]);
    showChannel();
    vqplugin::selectIndex(m_from, int(range & 0xF));
    vqplugin::selectIndex(m_to, int((range >> 4) & 0xF));
    vqplugin::selectIndex(m_code, int(mode & m_codeMask));
    loadMode(mode);
    m_autoDetect->setChecked(!(mode & m_manualRate));
    m_rate->setEnabled((mode & m_manualRate) != 0);
    m_rate->setText(QString::fromStdString(linecode::rateText(m_context->settingWords[linecode::kRateWord])));
    showPicture();
    refreshOk();
}

void LineCodeDlgBase::showPicture() {
    m_picture->setPixmap(codePicture(vqplugin::selectedIndex(m_code)));
}

void LineCodeDlgBase::showChannel() {
    char label[32];
    vqplugin::channelLabelSimple(m_context ? m_context->displayFlags : 0, m_channel->value() & 0xFFFF, label,
                                 sizeof label);
    m_channelLabel->setText(QString::fromUtf8(label));
}

void LineCodeDlgBase::refreshOk() {
    // The rate counts only while Auto-Detect is off; then it must be a number.
    int32_t rate = 0;
    m_ok->setEnabled(m_autoDetect->isChecked() ||
                     linecode::parseRate(m_rate->text().toUtf8().constData(), &rate));
}

void LineCodeDlgBase::accept() {
    if (!m_ok->isEnabled())
        return;
    if (m_context) {
        DecodeDataSetting& c = *m_context;
        c.dialogResult = VQ_DIALOG_ACCEPTED;
        c.roleChannels[0] = m_channel->value();
        c.settingWords[linecode::kRangeWord] =
            int32_t(vqplugin::selectedIndex(m_to) * 16 + vqplugin::selectedIndex(m_from));
        uint32_t mode = uint32_t(vqplugin::selectedIndex(m_code)) & m_codeMask;
        mode += acceptMode(c);
        if (!m_autoDetect->isChecked())
            mode += m_manualRate;
        c.settingWords[linecode::kModeWord] = int32_t(mode);
        int32_t rate = 0;
        if (linecode::parseRate(m_rate->text().toUtf8().constData(), &rate))
            c.settingWords[linecode::kRateWord] = rate; // an unread text keeps the stored rate
    }
    QDialog::accept();
}

QPixmap LineCodeDlgBase::levelPicture(const std::vector<int>& levels, int step, int perBit,
                                      const std::function<int(int)>& yOf) {
    QPixmap pixmap(int(levels.size()) * step + 8, 48);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    for (size_t k = 0; k <= levels.size(); k += size_t(perBit))
        p.drawLine(4 + int(k) * step, 2, 4 + int(k) * step, 46);
    p.setPen(QPen(Qt::blue, 2));
    int x = 4, y = levels.empty() ? 0 : yOf(levels[0]);
    for (int level : levels) {
        const int ny = yOf(level);
        if (ny != y)
            p.drawLine(x, y, x, ny);
        p.drawLine(x, ny, x + step, ny);
        x += step;
        y = ny;
    }
    return pixmap;
}
