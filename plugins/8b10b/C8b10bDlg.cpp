#include "plugins/8b10b/C8b10bDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/8b10b/Vk8b10b.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

#include <cmath>

using namespace enc8b10b;

namespace {

const char* const kEnc8b10bSyncNames[12] = {"K.28.0", "K.28.1", "K.28.2", "K.28.3", "K.28.4", "K.28.5",
                                            "K.28.6", "K.28.7", "K.23.7", "K.27.7", "K.29.7", "K.30.7"};
constexpr uint32_t kEnc8b10bDefaultRate = 400000000;
constexpr int64_t kEnc8b10bLowestRate = 10000;
constexpr int64_t kEnc8b10bHighestRate = 800000000;
constexpr uint32_t kEnc8b10bFreshDisplayFlag = 0x8000;

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(C8b10bDlg, ":/enc8b10b/lang/enc8b10b_")

C8b10bDlg::C8b10bDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("C8b10bDlg"));
    setWindowTitle(text("8b10b Decode Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto check = [this](QWidget* parent, const char* caption, int id) {
        return named(new QCheckBox(text(caption), parent), QStringLiteral("check%1").arg(id));
    };

    QGridLayout* channel = addSection(top, 0, m_icons[0], m_captions[0], text("Channel"), 7004);
    channel->addWidget(new QLabel(text("Data Channel (SD)"), this), 0, 0);
    m_channelText = named(new QLabel(this), QStringLiteral("label7005"));
    channel->addWidget(m_channelText, 0, 1);
    m_channel = named(new QSpinBox(this), QStringLiteral("spin7006"));
    m_channel->setRange(0, context && context->channelCount > 0 ? context->channelCount - 1 : 0);
    channel->addWidget(m_channel, 0, 2);
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { updateChannelText(); });

    auto* option = new QGroupBox(text("Option"), this);
    auto* optionRow = new QHBoxLayout(option);
    m_invert = check(option, "Invert", 8026);
    m_lsb = check(option, "LSB", 8019);
    optionRow->addWidget(m_invert);
    optionRow->addWidget(m_lsb);
    channel->addWidget(option, 1, 0, 1, 3);

    auto* rate = new QGroupBox(text("Data Rate"), this);
    auto* rateRow = new QHBoxLayout(rate);
    m_auto = named(new QRadioButton(text("Auto"), rate), QStringLiteral("radio8042"));
    m_manual = named(new QRadioButton(text("Manual"), rate), QStringLiteral("radio8043"));
    m_rate = named(new QLineEdit(rate), QStringLiteral("edit8044"));
    m_unitButton = named(new QPushButton(QStringLiteral("Mbps"), rate), QStringLiteral("button8045"));
    rateRow->addWidget(m_auto);
    rateRow->addWidget(m_manual);
    rateRow->addWidget(m_rate);
    rateRow->addWidget(m_unitButton);
    channel->addWidget(rate, 2, 0, 1, 3);
    connect(m_auto, &QRadioButton::clicked, this, [this] { applyRateMode(); });
    connect(m_manual, &QRadioButton::clicked, this, [this] { applyRateMode(); });
    connect(m_unitButton, &QPushButton::clicked, this, [this] { setUnit(1 - m_unit); });
    connect(m_rate, &QLineEdit::textChanged, this, [this] { updateOk(); });

    auto* sync = new QGroupBox(text("Sync Symbol"), this);
    auto* syncGrid = new QGridLayout(sync);
    for (int i = 0; i < 12; ++i) {
        m_sync[i] = named(new QCheckBox(QString::fromLatin1(kEnc8b10bSyncNames[i]), sync),
                          QStringLiteral("check%1").arg(8029 + i));
        syncGrid->addWidget(m_sync[i], i / 4, i % 4);
    }
    channel->addWidget(sync, 3, 0, 1, 3);

    QGridLayout* colours = addSection(top, 1, m_icons[1], m_captions[1], text("Color"), 3057);
    colours->addWidget(new QLabel(text("User can assign color for specific pattern."), this), 0, 0, 1, 4);
    m_kColour = vqplugin::namedColourPicker(this, "colour8020");
    m_dColour = vqplugin::namedColourPicker(this, "colour4005");
    colours->addWidget(new QLabel(text("K Code"), this), 1, 0);
    colours->addWidget(m_kColour, 1, 1);
    colours->addWidget(new QLabel(text("D Code"), this), 1, 2);
    colours->addWidget(m_dColour, 1, 3);

    QGridLayout* range = addSection(top, 2, m_icons[2], m_captions[2], text("Range"), 1463);
    range->addWidget(vqplugin::decodeRangeGroup(this, &m_start, &m_end), 0, 0);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });
    vqplugin::translateDialogTexts(this, translator(), "C8b10bDlg", {m_start, m_end});
    load();
}

void C8b10bDlg::loadDefaults(DecodeDataSetting* context) {
    if (context)
        writeDefaults(context);
}

int64_t C8b10bDlg::rateOfText(const QString& text, int unit) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    const double rate = std::trunc(std::fabs(v)) * (unit ? 1e6 : 1e3);
    if (rate < double(kEnc8b10bLowestRate))
        return kEnc8b10bLowestRate;
    if (rate > double(kEnc8b10bHighestRate))
        return kEnc8b10bHighestRate;
    return int64_t(rate);
}

void C8b10bDlg::updateChannelText() {
    char label[32];
    vqplugin::channelLabelSimple(m_context ? m_context->displayFlags : 0, m_channel->value(), label,
                                 sizeof label);
    m_channelText->setText(QString::fromUtf8(label));
}

void C8b10bDlg::updateOk() {
    m_ok->setEnabled(rateOfText(m_rate->text(), m_unit) >= 0);
}

void C8b10bDlg::setUnit(int unit) {
    m_unit = unit;
    m_unitButton->setText(QLatin1String(unit ? "Mbps" : "Kbps"));
    updateOk();
}

void C8b10bDlg::showRate(uint32_t rate) {
    const int unit = rate >= 1000000 ? 1 : 0;
    m_rate->setText(QString::number(rate / (unit ? 1000000u : 1000u)));
    setUnit(unit);
}

void C8b10bDlg::applyRateMode() {
    const bool manual = m_manual->isChecked();
    m_rate->setEnabled(manual);
    m_unitButton->setEnabled(manual);
}

void C8b10bDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c || !(c->settingsFlags & 1)) {
        onDefault();
        return;
    }
    {
        QSignalBlocker block(m_channel);
        m_channel->setValue(c->roleChannels[0]);
    }
    updateChannelText();
    const uint32_t options = uint32_t(c->settingWords[kWordOptions]);
    vqplugin::selectIndex(m_start, int(options & 0xF));
    vqplugin::selectIndex(m_end, int((options >> 4) & 0xF));
    m_lsb->setChecked(options & kOptionLsb);
    m_invert->setChecked(options & kOptionInvert);
    m_auto->setChecked(options & kOptionAuto);
    m_manual->setChecked(!(options & kOptionAuto));
    applyRateMode();
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    vqplugin::selectIndex(m_kColour, int(colours >> 28));
    vqplugin::selectIndex(m_dColour, int((colours >> 24) & 0xF));
    const uint32_t sync = uint32_t(c->settingWords[kWordSync]);
    for (int i = 0; i < 12; ++i)
        m_sync[i]->setChecked((sync >> (1 + i)) & 1);
    showRate(uint32_t(c->settingWords[kWordRate]));
}

void C8b10bDlg::onDefault() {
    {
        QSignalBlocker block(m_channel);
        m_channel->setValue(0);
    }
    updateChannelText();
    m_start->setCurrentIndex(0);
    m_end->setCurrentIndex(0);
    vqplugin::selectIndex(m_kColour, 2);
    vqplugin::selectIndex(m_dColour, 4);
    m_lsb->setChecked(false);
    m_invert->setChecked(false);
    for (QCheckBox* box : m_sync)
        box->setChecked(true);
    m_auto->setChecked(true);
    m_manual->setChecked(false);
    applyRateMode();
    showRate(kEnc8b10bDefaultRate);
}

void C8b10bDlg::accept() {
    const int64_t rate = rateOfText(m_rate->text(), m_unit);
    if (rate < 0)
        return; // OK is disabled: the text is no number
    if (DecodeDataSetting* c = m_context) {
        c->roleChannels[0] = m_channel->value();
        c->settingWords[kWordOptions] =
            int32_t(uint32_t(vqplugin::selectedIndex(m_start)) |
                    uint32_t(vqplugin::selectedIndex(m_end)) << 4 | (m_lsb->isChecked() ? kOptionLsb : 0u) |
                    (m_invert->isChecked() ? kOptionInvert : 0u) | (m_auto->isChecked() ? kOptionAuto : 0u));
        c->roleCount = 1;
        c->settingWords[kWordColours] = int32_t(uint32_t(vqplugin::selectedIndex(m_kColour)) << 28 |
                                                uint32_t(vqplugin::selectedIndex(m_dColour)) << 24);
        uint32_t sync = 0;
        for (int i = 0; i < 12; ++i)
            sync |= uint32_t(m_sync[i]->isChecked()) << (1 + i);
        c->settingWords[kWordSync] = int32_t(sync);
        c->settingWords[kWordRate] = int32_t(rate);
        c->settingsFlags = 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
        c->displayFlags &= ~kEnc8b10bFreshDisplayFlag;
    }
    QDialog::accept();
}

void C8b10bDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* const titles[3] = {m_captions[0], m_captions[1], m_captions[2]};
    vqplugin::paintDialogSections(this, titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
