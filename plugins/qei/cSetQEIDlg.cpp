/*
 * Keeps the controls that depend on the index switch in step with it and corrects the role count
 * among the stored values.
 */
#include "plugins/qei/cSetQEIDlg.h"

#include "plugins/qei/cVqQEIAnalysis.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

cSetQEIDlg::cSetQEIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, qei::kSettings, parent),
      m_useIndex(findChild<QCheckBox*>(QStringLiteral("useIndex"))) {
    connect(m_useIndex, &QCheckBox::toggled, this, [this] { updateIndexControls(); });
    // toggled fires only on a change, so the initial state is applied by hand.
    updateIndexControls();
}

void cSetQEIDlg::updateIndexControls() {
    const bool on = m_useIndex->isChecked();
    findChild<QLabel*>(QStringLiteral("indxLabel"))->setEnabled(on);
    findChild<QSpinBox*>(QStringLiteral("indxChannel"))->setEnabled(on);
    auto* rising = findChild<QCheckBox*>(QStringLiteral("risingEdge"));
    rising->setEnabled(on);
    if (!on)
        rising->setChecked(false);
}

void cSetQEIDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    // Defaults that leave the switch as it was raise no signal, hence the direct call.
    updateIndexControls();
}

void cSetQEIDlg::adjustStored(std::vector<int32_t>& values) const {
    // The declared count is 3; without the index only QEA and QEB remain.
    if (!values[size_t(qei::kSettingIndexMode)])
        values[size_t(qei::kSettingRoleCount)] = 2;
}
