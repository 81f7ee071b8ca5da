/*
 * Builds the settings dialog by hand but takes its row labels from the rows of kSettings, then
 * lets the base class bind the finished widgets to the stored record. The model list is the part
 * with its own logic. onBatteryInfo() refills it whenever values are shown or the battery box is
 * clicked, and adjustStored() turns its selected row back into the stored model.
 */
#include "plugins/hdq/HDQDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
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

// One entry for each colour row; these are the nibbles of kDefaultColours (0x653210) from the
// lowest up. The group icons are drawn with them, not with the colours picked in the dialog.
const int kHdqDefaultPickers[6] = {0, 1, 2, 3, 5, 6};
// The declaration's rows.
enum { kRowChannel, kRowBattery, kRowModel, kRowInverse, kRowColours };

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(HDQDlg, ":/hdq/lang/hdq_")

HDQDlg::HDQDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, hdq::kSettings, parent) {
    auto* top = startFrame("HDQDlg", text("HDQ Settings"));
    const auto tr = [this](const char* english) { return text(english); };

    QGridLayout* channel = addSection(top, 0, text("Channel"), 4017);
    // The kRow constants index this array, so their order must match the declaration's.
    // kRowColours is the first of six consecutive colour rows.
    const vqplugin::Setting* rows = kSettings.settings;
    channel->addWidget(new QLabel(text(rows[kRowChannel].label), this), 0, 0);
    m_channelText = named(new QLabel(this), QStringLiteral("channelText"));
    m_channelText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    channel->addWidget(m_channelText, 0, 1);
    m_channel = named(new QSpinBox(this), QStringLiteral("channel"));
    channel->addWidget(m_channel, 0, 2);
    auto* group = new QGroupBox(this);
    auto* groupGrid = new QGridLayout(group);
    m_battery = named(new QCheckBox(text(rows[kRowBattery].label), group), QStringLiteral("battery"));
    groupGrid->addWidget(m_battery, 0, 0);
    groupGrid->addWidget(new QLabel(text(rows[kRowModel].label), group), 1, 0);
    m_models = named(new QListWidget(group), QStringLiteral("models"));
    // Row numbers double as model indices in onBatteryInfo() and adjustStored(), so the model
    // names must sort in index order.
    m_models->setSortingEnabled(true);
    groupGrid->addWidget(m_models, 2, 0);
    channel->addWidget(group, 1, 0, 1, 3);
    m_inverse = named(new QCheckBox(text(rows[kRowInverse].label), this), QStringLiteral("inverse"));
    channel->addWidget(m_inverse, 2, 0, 1, 3);

    QGridLayout* colours = addSection(top, 1, text("Color"), 4018);
    for (int i = 0; i < 6; ++i) {
        colours->addWidget(new QLabel(text(rows[kRowColours + i].label), this), i, 0, Qt::AlignRight);
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(i));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i, 1);
    }

    QGridLayout* range = addSection(top, 2, text("Range"), 4019);
    range->addWidget(new QLabel(text("Decode Range"), this), 0, 0, 1, 2);
    m_from = named(new QComboBox(this), QStringLiteral("from"));
    m_to = named(new QComboBox(this), QStringLiteral("to"));
    fillRangeEnds(m_from, m_to, tr);
    range->addWidget(new QLabel(text("From"), this), 1, 0);
    range->addWidget(m_from, 1, 1);
    range->addWidget(new QLabel(text("To"), this), 2, 0);
    range->addWidget(m_to, 2, 1);

    addButtons(top, tr);

    // A stored channel past the device's is shown as its last channel, and
    // range selectors past the lists select nothing (stored as 0).
    declaredControls().setBlankUnknownChoices(true);
    bindDeclared();
    // clicked fires on user action only; values loaded by code reach onBatteryInfo() through
    // shown() instead.
    connect(m_battery, &QCheckBox::clicked, this, [this] { onBatteryInfo(); });
}

void HDQDlg::onBatteryInfo() {
    m_models->clear();
    for (int i = 0; i < kModelCount; ++i)
        m_models->addItem(QString::fromUtf8(modelName(i)));
    if (m_battery->isChecked()) {
        m_models->setEnabled(true);
        // The selection comes from the stored option word, so unticking and ticking the box again
        // drops a choice not yet saved. The index sits in bits 1 to 4: an option word of 0x07
        // gives model 3.
        const uint32_t stored = modelIndex(uint32_t(m_context->settingWords[kWordOption]));
        m_models->setCurrentRow(stored > 4 ? 0 : int(stored));
    } else {
        m_models->setEnabled(false);
        m_models->setCurrentRow(-1);
    }
}

// Without a selection currentRow() is -1, which is stored as model 0. That is the case while
// battery information is off.
void HDQDlg::adjustStored(std::vector<int32_t>& values) const {
    const int row = m_models->currentRow();
    values[kRowModel] = row < 0 ? 0 : row;
}

void HDQDlg::paintEvent(QPaintEvent* event) {
    // The base painting comes first so that the icons land on top of it.
    QDialog::paintEvent(event);
    QPainter p(this);
    for (int i = 0; i < 3; ++i)
        vqplugin::drawGroupIcon(&p, m_icons[i]->geometry(), i, kHdqDefaultPickers);
}
