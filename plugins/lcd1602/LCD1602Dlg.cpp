/*
 * Builds the LCD1602 settings dialog from the declared settings and keeps the DB4 to DB7 controls
 * in step with the choice of 8 or 4 data lines. The rule is applied at construction, on a click on
 * either radio button and after Default. On storing, adjustStored() lowers the role count for the
 * 4-line interface.
 */
#include "plugins/lcd1602/LCD1602Dlg.h"

#include "plugins/lcd1602/VqLCD1602Analysis.h"

#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using namespace lcd1602;

// The base is constructed before the two members, so the controls made from kSettings can already
// be found by the names given in kDataModes.
LCD1602Dlg::LCD1602Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, kSettings, parent),
      m_lines8(findChild<QRadioButton*>(QStringLiteral("lines8"))),
      m_lines4(findChild<QRadioButton*>(QStringLiteral("lines4"))) {
    setObjectName(QStringLiteral("LCD1602Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    connect(m_lines8, &QRadioButton::clicked, this, [this] { applyLinesRule(); });
    connect(m_lines4, &QRadioButton::clicked, this, [this] { applyLinesRule(); });
    // clicked does not fire when code sets a button, so the state at opening needs this call of
    // its own.
    applyLinesRule();
}

void LCD1602Dlg::applyLinesRule() {
    const bool eight = m_lines8->isChecked();
    // Roles 7 to 10, which are DB4 to DB7; the control names are a prefix and the role name, as in
    // "channelDB4".
    for (int role = kRoleData + 4; role < kRoles8; ++role) {
        const QString name = QString::fromUtf8(kRoleNames[role]);
        findChild<QSpinBox*>(QStringLiteral("channel") + name)->setEnabled(eight);
        findChild<QLabel*>(QStringLiteral("label") + name)->setEnabled(eight);
    }
}

void LCD1602Dlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    applyLinesRule();
}

void LCD1602Dlg::adjustStored(std::vector<int32_t>& values) const {
    // The value is the index into kDataModes, where 1 is "4 Lines".
    if (values[size_t(kSettingDataMode)] == 1)
        values[size_t(kSettingRoleCount)] = kRoles4;
}
