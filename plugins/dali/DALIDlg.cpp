#include "plugins/dali/DALIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/dali/DaliTexts.h"
#include "plugins/dali/VkDALI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace dali;

namespace {

const int kDefaultPickers[7] = {8, 3, 5, 6, 13, 10, 8};
const char* const kColourCaptions[7] = {"Start",           "Short address", "Group address", "Broadcast",
                                        "Special Command", "Response",      "Stop"};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(DALIDlg, ":/dali/lang/dali_")

DALIDlg::DALIDlg(DecodeDataSetting* context, QWidget* parent) : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("DALIDlg"));
    setWindowTitle(text("DALI2 Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };

    QGridLayout* params = section(0, "Parameters", 4017);
    params->addWidget(named(new QLabel(text("Data"), this), QStringLiteral("label7002")), 0, 0);
    m_data = named(new QComboBox(this), QStringLiteral("data"));
    addChannelItems(m_data, context->displayFlags, context->channelCount);
    params->addWidget(m_data, 0, 1);

    QGridLayout* colours = section(1, "Color", 4018);
    for (int i = 0; i < 7; ++i) {
        colours->addWidget(
            named(new QLabel(text(kColourCaptions[i]), this), QStringLiteral("label%1").arg(18011 + i)),
            i / 2, (i % 2) * 2);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i / 2, (i % 2) * 2 + 1);
    }

    QGridLayout* range = section(2, "Range", 4019);
    m_start = named(new QComboBox(this), QStringLiteral("start"));
    m_end = named(new QComboBox(this), QStringLiteral("end"));
    fillRangeEnds(m_start, m_end, tr);
    range->addWidget(new QLabel(text("Start"), this), 0, 0);
    range->addWidget(m_start, 0, 1);
    range->addWidget(new QLabel(text("End"), this), 1, 0);
    range->addWidget(m_end, 1, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });

    const uint32_t word = uint32_t(context->settingWords[kWordRange]);
    vqplugin::selectIndex(m_data, int(word & 0xFFu));
    vqplugin::selectIndex(m_start, int((word >> 8) & 0xFu));
    vqplugin::selectIndex(m_end, int((word >> 12) & 0xFu));
    const uint32_t c = uint32_t(context->settingWords[kWordColours]);
    if ((c & 0xF0000000u) != kColoursValid) {
        onDefault();
    } else {
        for (int i = 0; i < 7; ++i)
            vqplugin::selectIndex(m_colours[i], int((c >> (4 * i)) & 0xFu));
    }
}

void DALIDlg::onDefault() {
    vqplugin::selectIndex(m_data, 0);
    vqplugin::selectIndex(m_start, 0);
    vqplugin::selectIndex(m_end, 0);
    for (int i = 0; i < 7; ++i)
        vqplugin::selectIndex(m_colours[i], kDefaultPickers[i]);
}

void DALIDlg::loadDefaults() {
    writeDefaults(m_context);
}

void DALIDlg::accept() {
    DecodeDataSetting* c = m_context;
    const uint32_t data = uint32_t(vqplugin::selectedIndex(m_data)) & 0xFFu;
    c->settingsFlags = 0x2001;
    c->roleCount = 1;
    c->roleChannels[0] = int32_t(data);
    c->settingWords[kWordRange] = int32_t(data | (uint32_t(vqplugin::selectedIndex(m_start)) & 0xFu) << 8 |
                                          (uint32_t(vqplugin::selectedIndex(m_end)) & 0xFu) << 12);
    uint32_t word = kColoursValid;
    for (int i = 0; i < 7; ++i)
        word |= (uint32_t(vqplugin::selectedIndex(m_colours[i])) & 0xFu) << (4 * i);
    c->settingWords[kWordColours] = int32_t(word);
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

void DALIDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, r.right() + 5, width() - 5, r.center().y());
    }
    const int y = m_cancel->geometry().top();
    vqplugin::drawEtchedLine(&p, 5, width() - 5, y - 10);
    const int iconColours[4] = {kDefaultPickers[0], kDefaultPickers[1], kDefaultPickers[2],
                                kDefaultPickers[3]};
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, iconColours);
}
