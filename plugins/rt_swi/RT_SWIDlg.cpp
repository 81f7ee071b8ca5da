#include "plugins/rt_swi/RT_SWIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/rt_swi/VkRT_SWI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace rt_swi;

namespace {

// Break, break recovery, command, data; and the colour word's nibble of each.
const int kRtSwiDefaultPickers[4] = {3, 5, 10, 9};
const int kRtSwiColourNibbles[4] = {3, 2, 1, 0};
const char* const kRtSwiColourCaptions[4] = {"Break", "Break Recovery", "Command", "Data"};
const int kRtSwiCaptionIds[4] = {18011, 18012, 18015, 18016};

// A stored index the list does not hold selects nothing (stored as 0).
void rtSwiSelectOrNone(QComboBox* box, int index) {
    box->setCurrentIndex(index < box->count() ? index : -1);
}

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(RT_SWIDlg, ":/rt_swi/lang/rt_swi_")

RT_SWIDlg::RT_SWIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("RT_SWIDlg"));
    setWindowTitle(text("RT_SWI Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };
    // The Chinese texts explain the channel and the range in two more lines;
    // English has none.
    auto note = [&](QGridLayout* grid, int row, const char* english, int i) {
        const QString t = text(english);
        if (t == QString::fromUtf8(english))
            return;
        auto* label = named(new QLabel(t, this), QStringLiteral("note%1").arg(i));
        label->setWordWrap(true);
        grid->addWidget(label, row, 0, 1, 2);
    };

    QGridLayout* params = section(0, "Parameters", 4017);
    params->addWidget(new QLabel(text("Channel"), this), 0, 0, 1, 2);
    params->addWidget(named(new QLabel(text("Data"), this), QStringLiteral("label7002")), 1, 0);
    m_data = named(new QComboBox(this), QStringLiteral("data"));
    addChannelItems(m_data, context->displayFlags, context->channelCount);
    params->addWidget(m_data, 1, 1);
    note(params, 2, "The channel that carries the RT_SWI line.", 0);

    QGridLayout* colours = section(1, "Color", 4018);
    for (int i = 0; i < 4; ++i) {
        colours->addWidget(named(new QLabel(text(kRtSwiColourCaptions[i]), this),
                                 QStringLiteral("label%1").arg(kRtSwiCaptionIds[i])),
                           i, 0);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i, 1);
    }

    QGridLayout* range = section(2, "Rage", 4019);
    m_start = named(new QComboBox(this), QStringLiteral("start"));
    m_end = named(new QComboBox(this), QStringLiteral("end"));
    fillRangeEnds(m_start, m_end, tr);
    range->addWidget(new QLabel(text("Start"), this), 0, 0);
    range->addWidget(new QLabel(text("End"), this), 0, 1);
    range->addWidget(m_start, 1, 0);
    range->addWidget(m_end, 1, 1);
    note(range, 2, "Decoding runs from Start to End.", 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });
    m_ok->setText(text("Confirm"));

    const uint32_t word = uint32_t(context->settingWords[kWordRange]);
    rtSwiSelectOrNone(m_data, int(word & 0xFFu));
    rtSwiSelectOrNone(m_start, int((word >> 8) & 0xFu));
    rtSwiSelectOrNone(m_end, int((word >> 12) & 0xFu));
    if ((word >> 28) != 1) {
        onDefault();
    } else {
        const uint32_t c = uint32_t(context->settingWords[kWordColours]);
        for (int i = 0; i < 4; ++i)
            vqplugin::selectIndex(m_colours[i], int((c >> (4 * kRtSwiColourNibbles[i])) & 0xFu));
    }
}

void RT_SWIDlg::onDefault() {
    vqplugin::selectIndex(m_data, 0);
    vqplugin::selectIndex(m_start, 0);
    vqplugin::selectIndex(m_end, 0);
    for (int i = 0; i < 4; ++i)
        vqplugin::selectIndex(m_colours[i], kRtSwiDefaultPickers[i]);
}

void RT_SWIDlg::loadDefaults() {
    writeDefaults(m_context);
}

void RT_SWIDlg::accept() {
    DecodeDataSetting* c = m_context;
    const uint32_t data = uint32_t(vqplugin::selectedIndex(m_data)) & 0xFFu;
    c->settingsFlags = 0x2000;
    c->roleCount = 1;
    c->roleChannels[0] = int32_t(data);
    c->settingWords[kWordRange] =
        int32_t(kDefaultRange + data + ((uint32_t(vqplugin::selectedIndex(m_start)) & 0xFu) << 8) +
                ((uint32_t(vqplugin::selectedIndex(m_end)) & 0xFu) << 12));
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= (uint32_t(vqplugin::selectedIndex(m_colours[i])) & 0xFu) << (4 * kRtSwiColourNibbles[i]);
    c->settingWords[kWordColours] = int32_t(word);
    c->settingWords[kWordSpare] = int32_t(kSpareWord);
    c->settingsFlags |= 1;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

void RT_SWIDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, r.right() + 5, width() - 5, r.center().y());
    }
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kRtSwiDefaultPickers);
}
