/*
 * Adapts the declared settings dialog to the four ST7669 interface types. The base class builds
 * the widgets from kSettings and this class finds them again by object name, so the names here
 * must match those of the declaration. The chosen type enables the LCD SI and A0 channels, and
 * adjustStored places them in their roles.
 */
#include "plugins/st7669/CST7669Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/st7669/CVkST7669.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

using namespace st7669;

CST7669Dlg::CST7669Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(fittingRecord(context), kSettings, parent), m_recordOk(recordFits(context)),
      m_type(findChild<QComboBox*>(QStringLiteral("type"))) {
    setObjectName(QStringLiteral("CST7669Dlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    connect(m_type, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyTypeRule(); });
    applyTypeRule();
}

int CST7669Dlg::exec() {
    return execIfFits(m_recordOk);
}

void CST7669Dlg::applyTypeRule() {
    const int type = m_type->currentIndex();
    const auto enable = [this](const char* spin, const char* label, bool on) {
        findChild<QSpinBox*>(QLatin1String(spin))->setEnabled(on);
        findChild<QLabel*>(QLatin1String(label))->setEnabled(on);
    };
    enable("channelA0", "labelA0", type == k8Bit || type == k8BitRead);
    enable("channelLcdSi", "labelLcdSi", type == k8BitRead || type == k9BitRead);
}

void CST7669Dlg::onDefault() {
    // Read before the base class resets the widgets, and put back afterwards.
    auto* lcdSi = findChild<QSpinBox*>(QStringLiteral("channelLcdSi"));
    auto* lcdSiLabel = findChild<QLabel*>(QStringLiteral("labelLcdSi"));
    const int kept = lcdSi->value();
    const QString keptText = lcdSiLabel->text();
    DeclaredSettingsDlg::onDefault();
    lcdSi->setValue(kept);
    lcdSiLabel->setText(keptText);
    // Called directly because the combo box sends no signal when the defaults leave its index
    // unchanged.
    applyTypeRule();
}

void CST7669Dlg::adjustStored(std::vector<int32_t>& values) const {
    const SettingIndexes& at = kSettingIndexes;
    const Type type = Type(values[size_t(at.type)]);
    const int roleSetting[2] = {at.role3, at.role4};
    // A role the type does not use keeps what the record has.
    for (int role = 3; role <= 4; ++role) {
        // With k8BitRead role 3 gets LCD SI and role 4 gets A0; with k8Bit role 3 gets A0 and role
        // 4 keeps the record's channel.
        int32_t& v = values[size_t(roleSetting[role - 3])];
        v = m_context ? m_context->roleChannels[role] : 0;
        if (lcdSiRole(type) == role)
            v = values[size_t(at.lcdSi)];
        if (a0Role(type) == role)
            v = values[size_t(at.a0)];
    }
    values[size_t(at.roleCount)] = roleCountOf(type);
}
