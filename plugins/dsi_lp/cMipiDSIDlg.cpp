#include "plugins/dsi_lp/cMipiDSIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/dsi_lp/VkMipiDSI.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace dsi;
using vqplugin::namedColourPicker;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
const int kDefaultNibbles[8] = {0, 1, 2, 3, 4, 6, 5, 7};
} // namespace

cMipiDSIDlg::cMipiDSIDlg(DecodeDataSetting* context, QWidget* parent)
    : cMipiDSIDlg(context, QStringLiteral("MIPI DSI Settings"), parent) {}

cMipiDSIDlg::cMipiDSIDlg(DecodeDataSetting* context, const QString& title, QWidget* parent)
    : PluginSettingsDlg(context, title, {0, 1, 3, 5}, parent) {
    m_left->addLayout(headingRow(0, "Channel "));
    auto* lp = new QGroupBox(QStringLiteral("LP Mode Channel"), this);
    auto* lg = new QGridLayout(lp);
    addRow(lg, 0, 0, "Dp", "dpChannel");
    addRow(lg, 1, 1, "Dn", "dnChannel");
    m_left->addWidget(lp);

    auto* hs = new QWidget(this);
    auto* hg = new QGridLayout(hs);
    m_hsGroup = new QCheckBox(QStringLiteral("HS Mode Channel"), hs);
    m_hsGroup->setObjectName(QStringLiteral("hsGroup"));
    m_laneLabel = new QLabel(QStringLiteral("Data Lane"), hs);
    m_lanes = new QComboBox(hs);
    m_lanes->setObjectName(QStringLiteral("dataLanes"));
    m_lanes->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    hg->addWidget(m_hsGroup, 0, 0, 1, 3);
    hg->addWidget(m_laneLabel, 1, 0);
    hg->addWidget(m_lanes, 1, 1, 1, 2);
    addRow(hg, 2, 2, "Clock +", "clockChannel");
    addRow(hg, 3, 3, "D0+", "d0Channel");
    addRow(hg, 4, 4, "D1+", "d1Channel");
    addRow(hg, 5, 5, "D2+", "d2Channel");
    addRow(hg, 6, 6, "D3+", "d3Channel");
    m_hint = new QLabel(QStringLiteral("HS Signal Source:\n\tKelvarn D-PHY Probe\n\tExternal DSO"), hs);
    hg->addWidget(m_hint, 7, 0, 1, 3);
    m_left->addWidget(hs);

    auto* options = new QWidget(this);
    auto* og = new QGridLayout(options);
    m_packets = new QCheckBox(QStringLiteral("Advanced Decode"), options);
    m_packets->setObjectName(QStringLiteral("advancedDecode"));
    m_dcs = new QCheckBox(QStringLiteral("Show DCS Command"), options);
    m_dcs->setObjectName(QStringLiteral("showDcs"));
    m_alwaysHs = new QCheckBox(QStringLiteral("Always goes to HS Mode"), options);
    m_alwaysHs->setObjectName(QStringLiteral("alwaysHs"));
    m_invert = new QCheckBox(QStringLiteral("Invert Waveform"), options);
    m_invert->setObjectName(QStringLiteral("invert"));
    m_invert->hide();
    m_direction = new QComboBox(options);
    m_direction->setObjectName(QStringLiteral("direction"));
    m_direction->addItems({QStringLiteral("Master -> Slave"), QStringLiteral("Slave -> Master")});
    og->addWidget(m_packets, 0, 0, 1, 2);
    og->addWidget(m_dcs, 1, 0, 1, 2);
    og->addWidget(m_alwaysHs, 2, 0, 1, 2);
    og->addWidget(m_invert, 3, 0, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("Initial Bus Direction"), options), 4, 0);
    og->addWidget(m_direction, 4, 1);
    m_left->addWidget(options);

    auto* colourGrid = addColourGrid(m_right);
    // Rows in the dialog's order; the pickers by the nibble they edit.
    const int next = addColourRows(colourGrid, 0,
                                   {{"Start of Transmission", "colour0", &m_colour[0]},
                                    {"Transmission Mode", "colour1", &m_colour[1]},
                                    {"Escape Mode Action", "colour2", &m_colour[2]},
                                    {"Data Identifier", "colour3", &m_colour[3]},
                                    {"Word Count", "colour4", &m_colour[4]},
                                    {"Data Frame", "colour6", &m_colour[6]},
                                    {"End of Transmittion", "colour7", &m_colour[7]}});
    m_dcsLabel = new QLabel(QStringLiteral("DCS Command"), this);
    m_colour[5] = namedColourPicker(this, "colour5");
    colourGrid->addWidget(m_dcsLabel, next, 0);
    colourGrid->addWidget(m_colour[5], next, 1);
    endRightColumn();

    connect(m_hsGroup, &QCheckBox::toggled, this, [this] { updateHsGroup(); });
    connect(m_lanes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateHsGroup(); });
    connect(m_packets, &QCheckBox::toggled, this, [this] { updateDcs(); });
    connect(m_dcs, &QCheckBox::toggled, this, [this] { updateDcs(); });
    load();
}

void cMipiDSIDlg::addRow(QGridLayout* grid, int row, int role, const char* caption, const char* name) {
    QWidget* parent = grid->parentWidget();
    m_caption[role] = new QLabel(QLatin1String(caption), parent);
    m_value[role] = new QLabel(parent);
    m_spin[role] = new QSpinBox(parent);
    m_spin[role]->setObjectName(QLatin1String(name));
    grid->addWidget(m_caption[role], row, 0);
    grid->addWidget(m_value[role], row, 1);
    grid->addWidget(m_spin[role], row, 2);
    m_caption[role]->installEventFilter(this);
    m_value[role]->installEventFilter(this);
    QSpinBox* s = m_spin[role];
    QLabel* l = m_value[role];
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, [this, s, l] { updateChannelLabel(s, l); });
}

bool cMipiDSIDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        for (int r = 0; r < 7; ++r)
            if (watched == m_caption[r] || watched == m_value[r]) {
                // One channel a wheel notch; the up-down keeps it in range.
                const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
                if (m_spin[r]->isEnabled() && notches)
                    m_spin[r]->setValue(m_spin[r]->value() + notches);
                refreshLabels();
                return true;
            }
    }
    return PluginSettingsDlg::eventFilter(watched, event);
}

void cMipiDSIDlg::refreshLabels() {
    for (int r = 0; r < 7; ++r)
        updateChannelLabel(m_spin[r], m_value[r]);
}

void cMipiDSIDlg::updateHsGroup() {
    const bool on = m_hsGroup->isChecked();
    const int lanes = selectedIndex(m_lanes) + 1;
    for (QWidget* w : {static_cast<QWidget*>(m_laneLabel), static_cast<QWidget*>(m_lanes),
                       static_cast<QWidget*>(m_alwaysHs), static_cast<QWidget*>(m_hint)})
        w->setEnabled(on);
    for (int r = 2; r < 7; ++r) {
        const bool enabled = on && (r < 3 || r - 3 < lanes);
        m_caption[r]->setEnabled(enabled);
        m_value[r]->setEnabled(enabled);
        m_spin[r]->setEnabled(enabled);
    }
    if (on && lanes > m_laneCount) {
        // New lanes at channel 0 follow the lane (or clock) before them.
        for (int k = m_laneCount; k < lanes; ++k)
            if (m_spin[3 + k]->value() == 0)
                m_spin[3 + k]->setValue(m_spin[2 + k]->value() + 1);
        refreshLabels();
    }
    if (on)
        m_laneCount = lanes;
}

void cMipiDSIDlg::updateDcs() {
    m_dcs->setEnabled(m_packets->isChecked());
    const bool colour = m_packets->isChecked() && m_dcs->isChecked();
    m_dcsLabel->setEnabled(colour);
    m_colour[5]->setEnabled(colour);
}

void cMipiDSIDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c)
        return;
    const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
    for (int r = 0; r < 7; ++r) {
        m_spin[r]->setRange(0, last);
        m_spin[r]->setValue(c->roleChannels[r]);
    }
    const uint32_t colours = uint32_t(c->settingWords[kWordColour]);
    for (int n = 0; n < 8; ++n)
        selectIndex(m_colour[n], int(colours >> (4 * n) & 0xF));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    // Selectors past the lists select their first item.
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int(range >> 4 & 0xF));
    const uint32_t mode = uint32_t(c->settingWords[kWordMode]);
    m_packets->setChecked(mode & kModePackets);
    m_dcs->setChecked(mode & kModeDcs);
    m_direction->setCurrentIndex((mode & kModeDirection) ? 1 : 0);
    const uint32_t field = mode >> 4 & 0xF;
    // All ones is the one-channel mode; other fields past four lanes count as four.
    const int lanes = field == 15 ? 1 : field > 3 ? 4 : int(field + 1);
    m_laneCount = lanes;
    m_lanes->setCurrentIndex(lanes - 1);
    m_alwaysHs->setChecked(mode & kModeAlwaysHs);
    m_invert->setChecked(mode & kModeInvert);
    // The group as the decoder reads it: the stamp where OK writes it, and bit 1.
    const uint16_t flags = c->settingsFlags;
    m_hsGroup->setChecked((flags & kStampMask) >= kStamp && (flags & kFlagHsGroup));
    if (!(flags & kFlagSaved))
        onDefault();
    refreshLabels();
    updateHsGroup();
    updateDcs();
}

void cMipiDSIDlg::onDefault() {
    for (int n = 0; n < 8; ++n)
        m_colour[n]->setCurrentIndex(kDefaultNibbles[n]);
    for (int r = 0; r < 7; ++r)
        m_spin[r]->setValue(r);
    m_alwaysHs->setChecked(false);
    m_invert->setChecked(false);
    m_lanes->setCurrentIndex(0);
    m_hsGroup->setChecked(true);
    m_packets->setChecked(true);
    m_dcs->setChecked(false);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_direction->setCurrentIndex(0);
    refreshLabels();
    updateHsGroup();
    updateDcs();
}

void cMipiDSIDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        uint32_t colours = 0;
        for (int n = 0; n < 8; ++n)
            colours |= uint32_t(selectedIndex(m_colour[n]) & 0xF) << (4 * n);
        c->settingWords[kWordColour] = int32_t(colours);
        const int lane = selectedIndex(m_lanes);
        uint32_t mode = (m_packets->isChecked() ? kModePackets : 0) | (m_dcs->isChecked() ? kModeDcs : 0) |
                        ((selectedIndex(m_direction) & 1) ? kModeDirection : 0) | uint32_t(lane) << 4 |
                        (m_alwaysHs->isChecked() ? kModeAlwaysHs : 0) |
                        (m_invert->isChecked() ? kModeInvert : 0);
        c->settingWords[kWordMode] = int32_t(mode);
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        const bool hs = m_hsGroup->isChecked();
        c->roleCount = hs ? lane + 4 : 2;
        for (int r = 0; r < 7; ++r)
            c->roleChannels[r] = m_spin[r]->value();
        c->settingsFlags = uint16_t(kFlagSaved | (hs ? kFlagHsGroup : 0) | kStamp);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
