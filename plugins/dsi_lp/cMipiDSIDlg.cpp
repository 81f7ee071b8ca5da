/*
 * Finds the controls that the base dialog built from its declaration and keeps them in arrays
 * indexed by role. Changes to the HS box, lane list or packet boxes lead to updateHsGroup or
 * updateDcs, which work out the enabled state anew from the controls. Only the last applied lane
 * count is remembered, to tell growth from reduction. OK sets the role count once the base has
 * accepted.
 */
#include "plugins/dsi_lp/cMipiDSIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/dsi_lp/VkMipiDSI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QWheelEvent>

using namespace dsi;

namespace {
// Object names in role order; each must match a control of the declaration, as the constructor
// relies on finding all seven.
const char* const kDsiChannelNames[7] = {"dpChannel", "dnChannel", "clockChannel", "d0Channel",
                                         "d1Channel", "d2Channel", "d3Channel"};
} // namespace

cMipiDSIDlg::cMipiDSIDlg(DecodeDataSetting* context, QWidget* parent)
    : cMipiDSIDlg(context, dsi::kSettings, parent) {}

cMipiDSIDlg::cMipiDSIDlg(DecodeDataSetting* context, const vqplugin::SettingsDeclaration& declaration,
                         QWidget* parent)
    : DeclaredSettingsDlg(context, declaration, parent) {
    for (int r = 0; r < 7; ++r) {
        m_spin[r] = control<QSpinBox>(kDsiChannelNames[r]);
        int row = 0;
        QGridLayout* grid = gridOf(m_spin[r], &row);
        // The labels are reached by grid position, so the declared layout must keep the caption in
        // column 0 and the value text in column 1.
        m_caption[r] = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
        m_value[r] = qobject_cast<QLabel*>(grid->itemAtPosition(row, 1)->widget());
        // The wheel over a row's texts steps its channel.
        m_caption[r]->installEventFilter(this);
        m_value[r]->installEventFilter(this);
    }
    m_hsGroup = control<QCheckBox>("hsGroup");
    m_lanes = control<QComboBox>("dataLanes");
    m_packets = control<QCheckBox>("advancedDecode");
    m_dcs = control<QCheckBox>("showDcs");
    control<QCheckBox>("invert")->hide();
    int row = 0;
    QGridLayout* hs = gridOf(m_spin[6], &row);
    insertGridRow(hs, row + 1);
    m_hint = new QLabel(QStringLiteral("HS Signal Source:\n\tKelvarn D-PHY Probe\n\tExternal DSO"), this);
    hs->addWidget(m_hint, row + 1, 0, 1, 3);

    // Set before the first updateHsGroup, so that opening a record with four lanes does not count
    // as growth and its channels at 0 are left alone.
    m_laneCount = m_lanes->currentIndex() + 1;
    connect(m_hsGroup, &QCheckBox::toggled, this, [this] { updateHsGroup(); });
    connect(m_lanes, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateHsGroup(); });
    connect(m_packets, &QCheckBox::toggled, this, [this] { updateDcs(); });
    connect(m_dcs, &QCheckBox::toggled, this, [this] { updateDcs(); });
    updateHsGroup();
    updateDcs();
}

bool cMipiDSIDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        for (int r = 0; r < 7; ++r)
            if (watched == m_caption[r] || watched == m_value[r]) {
                // One channel a wheel notch; the up-down keeps it in range.
                const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
                // A delta of -240 gives -2 steps; one under 120 gives 0, yet the event is still
                // consumed.
                if (m_spin[r]->isEnabled() && notches)
                    m_spin[r]->setValue(m_spin[r]->value() + notches);
                refreshLabels();
                return true;
            }
    }
    return DeclaredSettingsDlg::eventFilter(watched, event);
}

void cMipiDSIDlg::refreshLabels() {
    for (int r = 0; r < 7; ++r)
        updateChannelLabel(m_spin[r], m_value[r]);
}

void cMipiDSIDlg::updateHsGroup() {
    const bool on = m_hsGroup->isChecked();
    const int lanes = vqplugin::selectedIndex(m_lanes) + 1;
    for (QWidget* w : {static_cast<QWidget*>(m_lanes), static_cast<QWidget*>(control<QCheckBox>("alwaysHs")),
                       static_cast<QWidget*>(m_hint)})
        w->setEnabled(on);
    int row = 0;
    QGridLayout* hs = gridOf(m_lanes, &row);
    hs->itemAtPosition(row, 0)->widget()->setEnabled(on); // "Data Lane"
    for (int r = kFirstHsRole; r < 7; ++r) {
        // The clock, role 2, needs only the group; two lanes add roles 3 and 4.
        const bool enabled = on && (r < 3 || r - 3 < lanes);
        m_caption[r]->setEnabled(enabled);
        m_value[r]->setEnabled(enabled);
        m_spin[r]->setEnabled(enabled);
    }
    // Going from one lane to three, with D0 on channel 3 and the new ones at 0, D1 becomes 4 and
    // then D2 5. Rising order matters, as each step reads the lane before it.
    if (on && lanes > m_laneCount) {
        // New lanes at channel 0 follow the lane (or clock) before them.
        for (int k = m_laneCount; k < lanes; ++k)
            if (m_spin[3 + k]->value() == 0)
                m_spin[3 + k]->setValue(m_spin[2 + k]->value() + 1);
        refreshLabels();
    }
    // With the group off the old count stays, so lanes gained meanwhile are filled in once it is
    // checked again.
    if (on)
        m_laneCount = lanes;
}

void cMipiDSIDlg::updateDcs() {
    m_dcs->setEnabled(m_packets->isChecked());
    const bool colour = m_packets->isChecked() && m_dcs->isChecked();
    auto* picker = control<QWidget>("colour5");
    int row = 0;
    QGridLayout* colours = gridOf(picker, &row);
    colours->itemAtPosition(row, 0)->widget()->setEnabled(colour); // "DCS Command"
    picker->setEnabled(colour);
}

void cMipiDSIDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    refreshLabels();
    updateHsGroup();
    updateDcs();
}

void cMipiDSIDlg::accept() {
    const bool hs = m_hsGroup->isChecked();
    const int lane = vqplugin::selectedIndex(m_lanes);
    DeclaredSettingsDlg::accept();
    // Lane index 1 gives 5 roles: Dp, Dn, the clock and two data lanes. Without the group only Dp
    // and Dn count.
    if (m_context && result() == Accepted)
        m_context->roleCount = hs ? lane + 4 : 2;
}
