/*
 * Lays out the settings dialog in three sections (channel, colours with the detail tick, range)
 * and leaves loading and storing the values to DeclaredFrameDlg. The constructor takes the item
 * labels from the rows of kSettings, runs the captions through text(), names the input widgets and
 * then calls bindDeclared(). The one signal connected here runs from the channel spin box to the
 * read-only text beside it, which showChannel() formats. The row constants have to stay in step
 * with the order of the declaration's rows.
 */
#include "plugins/m_pesti/MPESTIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/m_pesti/MPestiTexts.h"
#include "plugins/m_pesti/VkMPESTI.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace mpesti;

namespace {

const int kDefaultColours[6] = {4, 6, 5, 2, 1, 3};
// The declaration's rows.
enum {
    // Indices into kSettings.settings, worked out from the block sizes: channel 0, colours 1 to 6,
    // detail 7, then 10 and 11. Rows 8 and 9 have no name because the constructor takes no label
    // from them.
    kRowChannel,
    kRowColours,
    kRowDetail = kRowColours + 6,
    kRowToTarget = kRowDetail + 3,
    kRowToInitiator
};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(MPESTIDlg, ":/m_pesti/lang/m_pesti_")

MPESTIDlg::MPESTIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, mpesti::kSettings, parent) {
    const vqplugin::Setting* rows = kSettings.settings;
    auto* top = startFrame("MPESTIDlg", text("M-PESTI Setting"));
    const auto tr = [this](const char* english) { return text(english); };

    QGridLayout* channel = addSection(top, 0, text("Channel"), 4017);
    channel->addWidget(new QLabel(text(rows[kRowChannel].label), this), 0, 0);
    m_channelText = named(new QLineEdit(this), QStringLiteral("channelText"));
    m_channelText->setReadOnly(true);
    m_channel = named(new QSpinBox(this), QStringLiteral("channel"));
    channel->addWidget(m_channelText, 0, 1);
    channel->addWidget(m_channel, 0, 2);

    QGridLayout* colours = addSection(top, 1, text("Color"), 4018);
    colours->addWidget(new QLabel(text("Set color of data"), this), 0, 0, 1, 4);
    // Two label and picker pairs share a grid row below the heading in row 0: item 3 gives row 1 +
    // 3 / 2 = 2 and columns 2 and 3. The last pair ends in row 3, which leaves row 4 for the tick
    // box.
    for (int i = 0; i < 6; ++i) {
        colours->addWidget(new QLabel(text(rows[kRowColours + i].label), this), 1 + i / 2, (i % 2) * 2);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], 1 + i / 2, (i % 2) * 2 + 1);
    }
    m_detail = named(new QCheckBox(text(rows[kRowDetail].label), this), QStringLiteral("detail"));
    colours->addWidget(m_detail, 4, 0, 1, 2);

    QGridLayout* range = addSection(top, 2, text("Range"), 4019);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text("From"), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(new QLabel(text("To"), this), 1, 0);
    range->addWidget(m_to, 1, 1);
    range->addWidget(new QLabel(text("Virtual Wire Startup Setting"), this), 2, 0, 1, 3);
    m_toTarget = named(new QComboBox(this), QStringLiteral("initiatorToTarget"));
    m_toInitiator = named(new QComboBox(this), QStringLiteral("targetToInitiator"));
    addChoiceItems(m_toTarget, rows[kRowToTarget], tr);
    addChoiceItems(m_toInitiator, rows[kRowToInitiator], tr);
    range->addWidget(new QLabel(text(rows[kRowToTarget].label), this), 3, 0);
    range->addWidget(m_toTarget, 3, 1);
    range->addWidget(new QLabel(text("Bytes"), this), 3, 2);
    range->addWidget(new QLabel(text(rows[kRowToInitiator].label), this), 4, 0);
    range->addWidget(m_toInitiator, 4, 1);
    range->addWidget(new QLabel(text("Bytes"), this), 4, 2);

    addButtons(top, tr);

    // Runs once all the widgets exist and before the connect below, so value changes made inside
    // this call do not reach the lambda.
    bindDeclared();
    connect(m_channel, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int v) { showChannel(v, false); });
}

// Ignores the values handed in and reads the spin box, so the box must already hold the channel
// when this runs.
void MPESTIDlg::shown(const std::vector<int32_t>&, bool) {
    showChannel(m_channel->value(), true);
}

void MPESTIDlg::showChannel(int channel, bool leadingBlank) {
    char label[32];
    vqplugin::channelLabel(m_context->displayFlags, channel, label, sizeof label);
    // Drops one blank at most; with leadingBlank set the label appears exactly as channelLabel
    // formatted it.
    const char* shown = !leadingBlank && label[0] == ' ' ? label + 1 : label;
    m_channelText->setText(QString::fromUtf8(shown));
}

void MPESTIDlg::paintEvent(QPaintEvent* event) {
    // The base painting comes first, so the caption rules are drawn on top of it.
    QDialog::paintEvent(event);
    vqplugin::paintCaptionRules(this, m_captions, m_cancel, m_icons, kDefaultColours, false);
}
