#include "plugins/swp/SwpDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/swp/VkSWP.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace swpdec;

namespace {

const char* const kSwpColourCaptions[3] = {"SOF/EOF", "Payload", "CRC16"};
const int kSwpIconColours[4] = {0, 1, 2, 14};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(SwpDlg, ":/swp/lang/swp_")

SwpDlg::SwpDlg(DecodeDataSetting* context, QWidget* parent) : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("SwpDlg"));
    setWindowTitle(text("SWP Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };

    QGridLayout* channels = section(0, "Channel", 4014);
    m_s1 = named(new QComboBox(this), QStringLiteral("s1Channel"));
    m_s2 = named(new QComboBox(this), QStringLiteral("s2Channel"));
    const int count = context && context->channelCount > 0 ? context->channelCount : 0;
    addChannelItems(m_s1, context ? context->displayFlags : 0, count);
    addChannelItems(m_s2, context ? context->displayFlags : 0, count);
    m_s2Used = named(new QCheckBox(text("S2"), this), QStringLiteral("s2Used"));
    channels->addWidget(new QLabel(text("S1"), this), 0, 0);
    channels->addWidget(m_s1, 0, 1);
    channels->addWidget(m_s2Used, 1, 0);
    channels->addWidget(m_s2, 1, 1);
    channels->addWidget(new QLabel(text("Data Link Layer:"), this), 2, 0);
    m_mac = named(new QRadioButton(text("MAC"), this), QStringLiteral("mac"));
    m_llc = named(new QRadioButton(text("LLC"), this), QStringLiteral("llc"));
    auto* layer = new QButtonGroup(this);
    layer->addButton(m_mac);
    layer->addButton(m_llc);
    auto* layers = new QHBoxLayout;
    layers->addWidget(m_mac);
    layers->addWidget(m_llc);
    channels->addLayout(layers, 2, 1);
    connect(m_s2Used, &QCheckBox::toggled, this, [this] { onS2(); });

    QGridLayout* colours = section(1, "Color", 4015);
    for (int i = 0; i < 3; ++i) {
        colours->addWidget(new QLabel(text(kSwpColourCaptions[i]), this), i, 0);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(5003 + i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i, 1);
    }

    QGridLayout* range = section(2, "Range", 4016);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text("From"), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel(text("To"), this), 1, 0);
    range->addWidget(m_to, 1, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });

    if (!context || !(context->settingsFlags & 1u)) {
        onDefault();
        return;
    }
    vqplugin::selectIndex(m_s1, context->roleChannels[0]);
    const uint16_t flags = context->settingsFlags;
    const bool s2 = (flags & 2u) ? (flags & 4u) != 0 : context->roleCount == 2;
    vqplugin::selectIndex(m_s2, s2 ? context->roleChannels[1] : 0);
    m_s2Used->setChecked(s2);
    onS2();
    const uint32_t r = uint32_t(context->settingWords[kRangeWord]);
    m_mac->setChecked((r & kRangeMac) != 0);
    m_llc->setChecked((r & kRangeMac) == 0);
    const uint32_t c = uint32_t(context->settingWords[kColourWord]);
    for (int i = 0; i < 3; ++i)
        vqplugin::selectIndex(m_colours[i], colourIndex(c, i));
    vqplugin::selectIndex(m_from, int(r & 0xFu));
    vqplugin::selectIndex(m_to, int((r >> 4) & 0xFu));
}

void SwpDlg::onDefault() {
    vqplugin::selectIndex(m_s1, 0);
    vqplugin::selectIndex(m_s2, 0);
    m_s2Used->setChecked(false);
    onS2();
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    m_mac->setChecked(true);
    m_llc->setChecked(false);
    for (int i = 0; i < 3; ++i)
        vqplugin::selectIndex(m_colours[i], i);
}

void SwpDlg::onS2() {
    m_s2->setEnabled(m_s2Used->isChecked());
}

void SwpDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        uint16_t flags = 0;
        c->roleChannels[0] = vqplugin::selectedIndex(m_s1);
        if (m_s2Used->isChecked()) {
            c->roleChannels[1] = vqplugin::selectedIndex(m_s2);
            flags |= 4u;
        } else {
            c->roleChannels[1] = 0;
        }
        c->roleCount = m_s2Used->isChecked() ? 2 : 1;
        c->settingWords[kRangeWord] =
            int32_t(uint32_t(vqplugin::selectedIndex(m_from)) +
                    16u * uint32_t(vqplugin::selectedIndex(m_to)) + (m_mac->isChecked() ? kRangeMac : 0u));
        uint32_t colours = 0;
        for (int i = 0; i < 3; ++i)
            colours |= (uint32_t(vqplugin::selectedIndex(m_colours[i])) & 0xFu) << (4 * i);
        c->settingWords[kColourWord] = int32_t(colours);
        c->settingsFlags = uint16_t(flags | 3u);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void SwpDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, 5, width() - 5, r.bottom() + 2);
    }
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kSwpIconColours);
}
