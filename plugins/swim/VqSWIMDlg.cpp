#include "plugins/swim/VqSWIMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/swim/VkSWIM.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace swimdec;

namespace {

const char* const kSwimColourCaptions[kColourCount] = {"Reset",   "pulse (1Khz)", "pulse (2Khz)", "Header",
                                                       "Command", "Data",         "Parity Error", "NACK"};
// The colour group's icon: Header, Command, Data and Parity Error by default.
const int kSwimIconColours[4] = {6, 2, 4, 14};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(VqSWIMDlg, ":/swim/lang/swim_")

VqSWIMDlg::VqSWIMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("VqSWIMDlg"));
    setWindowTitle(text("SWIM Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto section = [&](int i, const char* caption, int id) {
        return addSection(top, i, m_icons[i], m_captions[i], text(caption), id);
    };

    QGridLayout* channels = section(0, "Channel", 4017);
    m_swim = named(new QComboBox(this), QStringLiteral("swimChannel"));
    m_reset = named(new QComboBox(this), QStringLiteral("resetChannel"));
    const int count = context && context->channelCount > 0 ? context->channelCount : 0;
    addChannelItems(m_swim, context ? context->displayFlags : 0, count);
    addChannelItems(m_reset, context ? context->displayFlags : 0, count);
    channels->addWidget(named(new QLabel(text("Swim pin"), this), QStringLiteral("label7002")), 0, 0);
    channels->addWidget(m_swim, 0, 1);
    channels->addWidget(named(new QLabel(text("Rst pin"), this), QStringLiteral("label7003")), 1, 0);
    channels->addWidget(m_reset, 1, 1);
    m_detail = named(new QCheckBox(text("Detail Report"), this), QStringLiteral("detailReport"));
    channels->addWidget(m_detail, 2, 0, 1, 2);
    // Stored only: nothing reads the display format, so the dialog keeps it hidden.
    m_formatLabel = new QLabel(text("Display format"), this);
    m_format = named(new QComboBox(this), QStringLiteral("displayFormat"));
    m_format->addItem(text("Byte"));
    m_format->addItem(QStringLiteral(" ") + text("Bit"));
    channels->addWidget(m_formatLabel, 3, 0);
    channels->addWidget(m_format, 3, 1);
    m_formatLabel->hide();
    m_format->hide();

    QGridLayout* colours = section(1, "Color", 4018);
    for (int i = 0; i < kColourCount; ++i) {
        colours->addWidget(new QLabel(text(kSwimColourCaptions[i]), this), i / 2, (i % 2) * 2);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(2092 + i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i / 2, (i % 2) * 2 + 1);
    }

    QGridLayout* range = section(2, "Range", 4019);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text("From"), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel(text("To"), this), 1, 0);
    range->addWidget(m_to, 1, 1);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { loadDefaults(); });

    if (context) {
        vqplugin::selectIndex(m_swim, context->roleChannels[0]);
        vqplugin::selectIndex(m_reset, context->roleChannels[1]);
        const uint32_t r = uint32_t(context->settingWords[kRangeWord]);
        vqplugin::selectIndex(m_from, int(r & 0xFu));
        vqplugin::selectIndex(m_to, int((r >> 4) & 0xFu));
        const uint32_t c = uint32_t(context->settingWords[kColourWord]);
        for (int i = 0; i < kColourCount; ++i)
            vqplugin::selectIndex(m_colours[i], colourIndex(c, i));
        const uint32_t mode = uint32_t(context->settingWords[kModeWord]);
        vqplugin::selectIndex(m_format, int(mode & 1u));
        m_detail->setChecked((mode & kModeDetailReport) != 0);
        if ((r >> 28) != 1)
            loadDefaults();
    } else {
        loadDefaults();
    }
}

void VqSWIMDlg::loadDefaults() {
    vqplugin::selectIndex(m_swim, 0);
    vqplugin::selectIndex(m_reset, 1);
    vqplugin::selectIndex(m_format, 0);
    m_detail->setChecked(true);
    vqplugin::selectIndex(m_from, 0);
    vqplugin::selectIndex(m_to, 0);
    for (int i = 0; i < kColourCount; ++i)
        vqplugin::selectIndex(m_colours[i], colourIndex(kDefaultColourWord, i));
}

void VqSWIMDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->roleCount = 2;
        c->roleChannels[0] = vqplugin::selectedIndex(m_swim);
        c->roleChannels[1] = vqplugin::selectedIndex(m_reset);
        c->settingWords[kRangeWord] = int32_t(kRangeStored + uint32_t(vqplugin::selectedIndex(m_from)) +
                                              16u * uint32_t(vqplugin::selectedIndex(m_to)));
        uint32_t colours = 0;
        for (int i = 0; i < kColourCount; ++i)
            colours |= (uint32_t(vqplugin::selectedIndex(m_colours[i])) & 0xFu) << (28 - 4 * i);
        c->settingWords[kColourWord] = int32_t(colours);
        c->settingWords[kModeWord] = int32_t(uint32_t(vqplugin::selectedIndex(m_format)) +
                                             (m_detail->isChecked() ? kModeDetailReport : 0));
        c->settingsFlags = uint16_t(c->settingsFlags | 1u);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void VqSWIMDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (QLabel* caption : m_captions) {
        const QRect r = caption->geometry();
        vqplugin::drawEtchedLine(&p, 5, width() - 5, r.bottom() + 2);
    }
    vqplugin::drawEtchedLine(&p, 5, width() - 5, m_cancel->geometry().top() - 10);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kSwimIconColours);
}
