/*
 * Builds the settings window from the rows of iolink::kSettings, which supply the labels, units,
 * limits and mode choices, so most changes to a setting belong in that declaration. The
 * constructor starts the frame, stacks three icon-and-group sections under it, adds the foot
 * buttons and binds the controls to the settings last. The icon widgets and the Cancel button it
 * keeps are used again by paintEvent, which draws the frame around them. adjustStored corrects the
 * mode among the stored values.
 */
#include "plugins/iolink/CIOLinkDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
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
// The declaration's rows.
enum { kRowChannel, kRowTimeout, kRowResponse, kRowColours = 7 };
} // namespace

VQ_PLUGIN_DIALOG_TEXTS(CIOLinkDlg, ":/iolink/lang/iolink_")

CIOLinkDlg::CIOLinkDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, iolink::kSettings, parent) {
    const vqplugin::Setting* rows = kSettings.settings;
    auto* top = startFrame("CIOLinkDlg", text("IOLink Settings"));
    // Adds one row of the window: a fixed 32 by 32 widget beside a titled group box, which is
    // returned for filling. The icon number is the slot in m_icons, and paintEvent passes that
    // array on whole, so each slot needs a widget.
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
    cg->addWidget(new QLabel(QString::fromUtf8(rows[kRowChannel].label), channelBox), 0, 0);
    cg->addWidget(m_channelText, 0, 1);
    cg->addWidget(m_channel, 0, 2);
    sg->addWidget(channelBox, 0, 0);

    auto* timing = new QGroupBox(text("Timing Constraints"), settings);
    auto* tg = new QGridLayout(timing);
    // Makes one timing row. The spin box takes its object name and limits from the declaration;
    // the label is translated, while the unit is shown as declared.
    auto limit = [&](int row, const vqplugin::Setting& s) {
        auto* spin = new QSpinBox(timing);
        spin->setObjectName(QLatin1String(s.name));
        spin->setRange(s.minimum, s.maximum);
        tg->addWidget(new QLabel(text(s.label), timing), row, 0);
        tg->addWidget(spin, row, 1);
        tg->addWidget(new QLabel(QString::fromUtf8(s.unit), timing), row, 2);
        return spin;
    };
    m_timeout = limit(0, rows[kRowTimeout]);
    m_response = limit(1, rows[kRowResponse]);
    sg->addWidget(timing, 1, 0);

    const vqplugin::Setting& mode = rows[kModeRow];
    auto* modes = new QGroupBox(text(mode.label), settings);
    auto* mg = new QHBoxLayout(modes);
    // The buttons follow the order of the declared choices, so the declaration needs at least
    // four, and modeButton(i) relies on that order.
    for (int i = 0; i < 4; ++i) {
        m_modes[i] = new QRadioButton(text(mode.choices[i].text), modes);
        m_modes[i]->setObjectName(QLatin1String(mode.choices[i].name));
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
    // The colour rows must stay together in the declaration: i from 0 to 4 reads rows 7 to 11.
    for (int i = 0; i < 5; ++i) {
        m_colours[i] = new CColorPicker(colours);
        m_colours[i]->setObjectName(QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colg->addWidget(new QLabel(text(rows[kRowColours + i].label), colours), i, 0);
        colg->addWidget(m_colours[i], i, 1);
    }

    m_cancel = vqplugin::addFootButtons(
        this, top, [this](const char* english) { return text(english); }, [this] { onDefault(); });

    // Comes last, when all the controls exist and carry their object names.
    bindDeclared();
}

// The list is indexed by declaration row. Just the mode entry is replaced, by what storedMode
// makes of it.
void CIOLinkDlg::adjustStored(std::vector<int32_t>& values) const {
    values[kModeRow] = storedMode(values[kModeRow]);
}

void CIOLinkDlg::paintEvent(QPaintEvent* event) {
    // The plain dialog is painted first, so that the frame and the icons land on top of it.
    QDialog::paintEvent(event);
    vqplugin::paintDialogFrame(this, m_cancel, m_icons, vqplugin::gen2GroupIcons());
}
