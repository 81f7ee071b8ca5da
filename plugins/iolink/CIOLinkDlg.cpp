#include "plugins/iolink/CIOLinkDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/iolink/IOLinkTexts.h"
#include "plugins/iolink/VkIOLink.h"
#include "widgets/plugins/BlitBitmap.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace iolink;

namespace {
constexpr int kDefaultColours[5] = {4, 2, 3, 6, 8};
}

VQ_PLUGIN_DIALOG_TEXTS(CIOLinkDlg, ":/iolink/lang/iolink_")

CIOLinkDlg::CIOLinkDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("CIOLinkDlg"));
    setWindowTitle(text("IOLink Settings"));
    auto* top = new QVBoxLayout(this);
    auto section = [&](const char* title, int icon) {
        auto* row = new QHBoxLayout;
        m_icons[icon] = new QWidget(this);
        m_icons[icon]->setFixedSize(32, 32);
        row->addWidget(m_icons[icon], 0, Qt::AlignTop);
        auto* box = new QGroupBox(text(title), this);
        row->addWidget(box, 1);
        top->addLayout(row);
        return box;
    };

    QGroupBox* settings = section("Settings", 0);
    auto* sg = new QGridLayout(settings);
    auto* channelBox = new QGroupBox(text("Channel"), settings);
    auto* cg = new QGridLayout(channelBox);
    m_channel = new QSpinBox(channelBox);
    m_channel->setObjectName(QStringLiteral("channel"));
    m_channelText = new QLabel(channelBox);
    m_channelText->setObjectName(QStringLiteral("channelText"));
    cg->addWidget(new QLabel(QStringLiteral("CQ"), channelBox), 0, 0);
    cg->addWidget(m_channelText, 0, 1);
    cg->addWidget(m_channel, 0, 2);
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_channel, m_channelText); });
    sg->addWidget(channelBox, 0, 0);

    auto* timing = new QGroupBox(text("Timing Constraints"), settings);
    auto* tg = new QGridLayout(timing);
    auto limit = [&](int row, const char* before, const char* name) {
        auto* spin = new QSpinBox(timing);
        spin->setObjectName(QLatin1String(name));
        spin->setRange(0, 255);
        tg->addWidget(new QLabel(text(before), timing), row, 0);
        tg->addWidget(spin, row, 1);
        tg->addWidget(new QLabel(QStringLiteral("Tbit"), timing), row, 2);
        return spin;
    };
    m_timeout = limit(0, "Transmission Timeout > ", "timeout");
    m_response = limit(1, "Response Time < ", "response");
    sg->addWidget(timing, 1, 0);

    auto* modes = new QGroupBox(text("Analysis Mode"), settings);
    auto* mg = new QHBoxLayout(modes);
    const char* const modeNames[4] = {"Overview", "Frame", "ISDU", "Event"};
    for (int i = 0; i < 4; ++i) {
        m_modes[i] = new QRadioButton(text(modeNames[i]), modes);
        m_modes[i]->setObjectName(QLatin1String(modeNames[i]));
        mg->addWidget(m_modes[i]);
    }
    sg->addWidget(modes, 2, 0);

    QGroupBox* range = section("Range", 1);
    auto* rg = new QGridLayout(range);
    rg->addWidget(new QLabel(text("Decode Range"), range), 0, 0, 1, 2);
    m_from = new QComboBox(range);
    m_from->setObjectName(QStringLiteral("rangeFrom"));
    m_to = new QComboBox(range);
    m_to->setObjectName(QStringLiteral("rangeTo"));
    fillRangeEnds(m_from, m_to, [this](const char* english) { return text(english); });
    rg->addWidget(new QLabel(text("From"), range), 1, 0);
    rg->addWidget(m_from, 1, 1);
    rg->addWidget(new QLabel(text("To"), range), 2, 0);
    rg->addWidget(m_to, 2, 1);

    QGroupBox* colours = section("Color", 2);
    auto* colg = new QGridLayout(colours);
    const char* const colourNames[5] = {"Direct Parameter", "CMD", "Data Storage", "Event",
                                        "Wakeup / Fallback"};
    for (int i = 0; i < 5; ++i) {
        m_colours[i] = new CColorPicker(colours);
        m_colours[i]->setObjectName(QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colg->addWidget(new QLabel(text(colourNames[i]), colours), i, 0);
        colg->addWidget(m_colours[i], i, 1);
    }

    top->addSpacing(14); // room for the etched line above the buttons
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(text(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* def = button("Default", "default");
    QPushButton* ok = button("OK", "ok");
    ok->setDefault(true);
    m_cancel = button("Cancel", "cancel");
    connect(def, &QPushButton::clicked, this, &CIOLinkDlg::onDefault);
    connect(ok, &QPushButton::clicked, this, &CIOLinkDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CIOLinkDlg::reject);
    buttons->addWidget(def);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);

    const int channels = m_context ? m_context->channelCount : 0;
    m_channel->setRange(0, channels > 0 ? channels - 1 : 0);
    if (m_context && (m_context->settingsFlags & 1))
        load();
    else
        onDefault();
}

void CIOLinkDlg::load() {
    const DecodeDataSetting* c = m_context;
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelText);
    const int from = int((w >> 28) & 15), to = int((w >> 24) & 15);
    m_from->setCurrentIndex(from < m_from->count() ? from : 0);
    m_to->setCurrentIndex(to < m_to->count() ? to : 0);
    m_timeout->setValue(transmissionTimeout(c));
    m_response->setValue(responseTime(c));
    const uint32_t colours = uint32_t(c->settingWords[kColourWord]);
    for (int i = 0; i < 5; ++i)
        m_colours[i]->setCurrentIndex(int((colours >> (4 * i)) & 15));
    const Mode mode = reportMode(c);
    m_modes[mode == kOverview ? 0 : mode == kFrame ? 1 : mode == kIsdu ? 2 : 3]->setChecked(true);
}

void CIOLinkDlg::onDefault() {
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelText);
    m_timeout->setValue(30);
    m_response->setValue(10);
    for (int i = 0; i < 5; ++i)
        m_colours[i]->setCurrentIndex(kDefaultColours[i]);
    m_modes[0]->setChecked(true);
    if (m_context)
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
}

void CIOLinkDlg::accept() {
    DecodeDataSetting* c = m_context;
    if (c) {
        c->roleCount = 1;
        c->roleChannels[0] = m_channel->value();
        const uint32_t mode = (m_modes[0]->isChecked() ? 8u : 0u) | (m_modes[1]->isChecked() ? 4u : 0u) |
                              (m_modes[2]->isChecked() ? 2u : 0u) | (m_modes[3]->isChecked() ? 1u : 0u);
        c->settingWords[kModeWord] = int32_t(uint32_t(qMax(0, m_from->currentIndex()) & 15) << 28 |
                                             uint32_t(qMax(0, m_to->currentIndex()) & 15) << 24 | mode);
        c->settingWords[kTimingWord] =
            int32_t(uint32_t(m_timeout->value()) | uint32_t(m_response->value()) << 16);
        uint32_t colours = 0;
        for (int i = 0; i < 5; ++i)
            colours |= uint32_t(qMax(0, m_colours[i]->currentIndex()) & 15) << (4 * i);
        c->settingWords[kColourWord] = int32_t(colours);
        c->settingsFlags = 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CIOLinkDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    vqplugin::paintDialogFrame(this, m_cancel, m_icons, vqplugin::gen2GroupIcons());
}
