#include "plugins/hdq/HDQDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/hdq/HdqAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace hdq;

namespace {

const int kHdqDefaultPickers[6] = {0, 1, 2, 3, 5, 6};
const char* const kHdqColourCaptions[6] = {"Break", "Break Recovery", "Address", "Read", "Write", "Data"};

// A stored index the list does not hold selects nothing (stored as 0).
void hdqSelectOrNone(QComboBox* box, int index) {
    box->setCurrentIndex(index < box->count() ? index : -1);
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(HDQDlg, ":/hdq/lang/hdq_")

HDQDlg::HDQDlg(DecodeDataSetting* context, QWidget* parent) : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("HDQDlg"));
    setWindowTitle(text("HDQ Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };

    QGridLayout* channel = section(0, "Channel", 4017);
    channel->addWidget(new QLabel(text("Set the HDQ channel"), this), 0, 0);
    m_channelText = named(new QLabel(this), QStringLiteral("channelText"));
    m_channelText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    channel->addWidget(m_channelText, 0, 1);
    m_channel = named(new QSpinBox(this), QStringLiteral("channel"));
    m_channel->setRange(0, context->channelCount > 0 ? context->channelCount - 1 : 0);
    channel->addWidget(m_channel, 0, 2);
    auto* group = new QGroupBox(this);
    auto* groupGrid = new QGridLayout(group);
    m_battery = named(new QCheckBox(text("Show Battery Information"), group), QStringLiteral("battery"));
    groupGrid->addWidget(m_battery, 0, 0);
    groupGrid->addWidget(new QLabel(text(" IC Model"), group), 1, 0);
    m_models = named(new QListWidget(group), QStringLiteral("models"));
    m_models->setSortingEnabled(true);
    groupGrid->addWidget(m_models, 2, 0);
    channel->addWidget(group, 1, 0, 1, 3);
    m_inverse = named(new QCheckBox(text("Inverse Waveform (IDLE low)"), this), QStringLiteral("inverse"));
    channel->addWidget(m_inverse, 2, 0, 1, 3);

    QGridLayout* colours = section(1, "Color", 4018);
    for (int i = 0; i < 6; ++i) {
        colours->addWidget(new QLabel(text(kHdqColourCaptions[i]), this), i, 0, Qt::AlignRight);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i, 1);
    }

    QGridLayout* range = section(2, "Range", 4019);
    range->addWidget(new QLabel(text("Decode Range"), this), 0, 0, 1, 2);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text("From"), this), 1, 0);
    range->addWidget(m_from, 1, 1);
    range->addWidget(new QLabel(text("To"), this), 2, 0);
    range->addWidget(m_to, 2, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });

    // A stored channel past the device's is shown as its last channel.
    m_channel->setValue(context->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelText);
    const uint32_t selectors = uint32_t(context->settingWords[kWordRange]);
    hdqSelectOrNone(m_from, int(selectors & 0xFu));
    hdqSelectOrNone(m_to, int((selectors >> 4) & 0xFu));
    const uint32_t c = uint32_t(context->settingWords[kWordColour]);
    for (int i = 0; i < 6; ++i)
        vqplugin::selectIndex(m_colours[i], int((c >> (4 * i)) & 0xFu));
    const uint32_t option = uint32_t(context->settingWords[kWordOption]);
    m_battery->setChecked(option & kOptionBattery);
    m_inverse->setChecked(option & kOptionInverse);
    onBatteryInfo();
    connect(m_battery, &QCheckBox::clicked, this, [this] { onBatteryInfo(); });
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_channel, m_channelText); });
}

void HDQDlg::onBatteryInfo() {
    m_models->clear();
    for (int i = 0; i < kModelCount; ++i)
        m_models->addItem(QString::fromUtf8(modelName(i)));
    if (m_battery->isChecked()) {
        m_models->setEnabled(true);
        const uint32_t stored = modelIndex(uint32_t(m_context->settingWords[kWordOption]));
        m_models->setCurrentRow(stored > 4 ? 0 : int(stored));
    } else {
        m_models->setEnabled(false);
        m_models->setCurrentRow(-1);
    }
}

void HDQDlg::onDefault() {
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelText);
    for (int i = 0; i < 6; ++i)
        vqplugin::selectIndex(m_colours[i], kHdqDefaultPickers[i]);
    m_battery->setChecked(false);
    onBatteryInfo();
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    m_inverse->setChecked(false);
}

void HDQDlg::loadDefaults() {
    hdq::loadDefaults(m_context);
}

void HDQDlg::accept() {
    DecodeDataSetting* c = m_context;
    c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | 1u);
    uint32_t word = 0;
    for (int i = 0; i < 6; ++i)
        word |= (uint32_t(vqplugin::selectedIndex(m_colours[i])) & 0xFu) << (4 * i);
    c->settingWords[kWordColour] = int32_t(word);
    c->settingWords[kWordRange] = int32_t((uint32_t(vqplugin::selectedIndex(m_from)) & 0xFu) +
                                          16 * (uint32_t(vqplugin::selectedIndex(m_to)) & 0xFu));
    const int row = m_models->currentRow();
    uint32_t option = (m_battery->isChecked() ? 1u : 0u) + 2u * uint32_t(row < 0 ? 0 : row);
    if (m_inverse->isChecked())
        option |= kOptionInverse;
    c->settingWords[kWordOption] = int32_t(option);
    c->roleChannels[0] = m_channel->value();
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

void HDQDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kHdqDefaultPickers);
}
