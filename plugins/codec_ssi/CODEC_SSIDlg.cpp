#include "plugins/codec_ssi/CODEC_SSIDlg.h"

#include "engine/plugins/ChannelText.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/codec_ssi/VkCODEC_SSI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/VqChCEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
constexpr uint32_t kSsiSavedByDialog = 0x2000u;
constexpr uint32_t kSsiRangeStored = 0x1000000u; // the range word's top byte: 1 once OK stored it
constexpr uint32_t kSsiGroupLetters = 1u << 12;
constexpr uint32_t kSsiGroupsFromB = 1u << 11;
// Default colours, SYNC to DATA.
constexpr int kSsiDefaultColours[6] = {8, 1, 2, 3, 6, 5};
const char* const kSsiRoleCaptions[2] = {"CLK", "Data"};
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(CODEC_SSIDlg, ":/codec_ssi/lang/codec_ssi_")

CODEC_SSIDlg::CODEC_SSIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("CODEC_SSI Settings"), {8, 1, 2, 3}, parent) {
    setObjectName(QStringLiteral("CODEC_SSIDlg"));
    QGridLayout* cg = channelGroup("Parameter");
    QWidget* box = cg->parentWidget();
    const int channels = context ? context->channelCount : 0;
    const uint32_t flags = context ? context->displayFlags : 0;
    for (int r = 0; r < 2; ++r) {
        m_roleEdit[r] = named(new VqChCEdit(box), QStringLiteral("role%1").arg(r));
        m_roleSpin[r] = named(new QSpinBox(box), QStringLiteral("roleSpin%1").arg(r));
        cg->addWidget(new QLabel(QLatin1String(kSsiRoleCaptions[r]), box), r, 0);
        cg->addWidget(m_roleEdit[r], r, 1);
        cg->addWidget(m_roleSpin[r], r, 2);
        m_roles[r].bind(m_roleEdit[r], m_roleSpin[r], channels, flags);
    }
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"SYNC", "colourSync", &m_colour[0]},
                   {"RD", "colourRead", &m_colour[1]},
                   {"WR", "colourWrite", &m_colour[2]},
                   {"ADDR", "colourAddress", &m_colour[3]},
                   {"Z", "colourZ", &m_colour[4]},
                   {"DATA", "colourData", &m_colour[5]}});
    endRightColumn("Start", "End");
    translateDialogTexts(translator(), "CODEC_SSIDlg", "CODEC_SSI Settings");

    const DecodeDataSetting* c = m_context;
    if (c && (uint32_t(c->settingWords[codec_ssi::kWordRange]) >> 24) == 1)
        load(c);
    else
        onDefault();
}

void CODEC_SSIDlg::load(const DecodeDataSetting* c) {
    for (int r = 0; r < 2; ++r)
        m_roles[r].set(c->roleChannels[r]);
    const uint32_t range = uint32_t(c->settingWords[codec_ssi::kWordRange]);
    selectIndex(m_from, int(range >> 16 & 0xF));
    selectIndex(m_to, int(range >> 20 & 0xF));
    const uint32_t colours = uint32_t(c->settingWords[codec_ssi::kWordColour]);
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colour[i], int(colours >> (20 - 4 * i) & 0xF));
}

void CODEC_SSIDlg::onDefault() {
    for (int r = 0; r < 2; ++r)
        m_roles[r].set(r);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colour[i], kSsiDefaultColours[i]);
}

int CODEC_SSIDlg::channelOf(int role) const {
    const uint32_t flags = m_context ? m_context->displayFlags : 0;
    const bool letters = flags & kSsiGroupLetters;
    int n = parseChannelText(m_roleEdit[role]->text().toUtf8().constData(), letters);
    // Letters that start at B name channel 0 by "B0".
    if (letters && (flags & kSsiGroupsFromB))
        n -= 32;
    return qBound(0, n, m_roles[role].highest());
}

void CODEC_SSIDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->roleCount = 2;
        for (int r = 0; r < 2; ++r)
            c->roleChannels[r] = channelOf(r);
        c->settingWords[codec_ssi::kWordRange] = int32_t(
            uint32_t(selectedIndex(m_from)) << 16 | uint32_t(selectedIndex(m_to)) << 20 | kSsiRangeStored);
        c->settingWords[codec_ssi::kWordZero] = 0;
        uint32_t colours = 0;
        for (int i = 0; i < 6; ++i)
            colours |= uint32_t(selectedIndex(m_colour[i]) & 0xF) << (20 - 4 * i);
        c->settingWords[codec_ssi::kWordColour] = int32_t(colours);
        c->settingsFlags = uint16_t(kSsiSavedByDialog | 1u);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CODEC_SSIDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}
