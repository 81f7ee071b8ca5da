/*
 * Ties the declared MDIO settings to a dialog. The record is repaired before the base class sees
 * it; the constructor then finds the base's controls by name and makes the length row follow the
 * bit-count box. Default writes the record first and resets the controls afterwards. The size
 * check made at construction decides what exec() does.
 */
#include "plugins/mdio/CMDIODlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/mdio/VkMDIO.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(CMDIODlg, ":/mdio/lang/mdio_")

namespace {

// What an opening stores before the controls show the record; null for a
// record of another size, nothing of which is read or written.
DecodeDataSetting* openedRecord(DecodeDataSetting* c) {
    if (!PluginRecordDlg::recordFits(c))
        return nullptr;
    // A record the dialog has marked keeps both roles on channel 0; only an unmarked one is moved
    // to 0 and 1.
    if (!(c->settingsFlags & mdio::kFlagDialog) && c->roleChannels[0] == 0 && c->roleChannels[1] == 0)
        c->roleChannels[1] = 1;
    if (c->settingWords[mdio::kWordColour] == 0)
        c->settingWords[mdio::kWordColour] = mdio::kDefaultColours;
    // 10 fills only the preamble colour nibble. Both edge bits stay 0, which decode() samples as
    // rising.
    if (c->settingWords[mdio::kWordMode] == 0)
        c->settingWords[mdio::kWordMode] = 10;
    c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
    return c;
}

} // namespace

CMDIODlg::CMDIODlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(openedRecord(context), mdio::kSettings, parent), m_recordOk(recordFits(context)),
      m_bitCount(findChild<QCheckBox*>(QStringLiteral("enableBitCount"))),
      m_length(findChild<QSpinBox*>(QStringLiteral("length"))),
      m_lengthText(findChild<QLabel*>(QStringLiteral("lengthText"))) {
    setObjectName(QStringLiteral("CMDIODlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    // The caption before the length's row.
    QWidget* row = m_length->parentWidget();
    auto* grid = static_cast<QGridLayout*>(row->parentWidget()->layout());
    int at = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(row), &at, &column, &rows, &columns);
    m_lengthCaption = qobject_cast<QLabel*>(grid->itemAtPosition(at, 0)->widget());
    translateDialogTexts(translator(), "CMDIODlg", "MDIO Settings");
    connect(m_bitCount, &QCheckBox::toggled, this, [this] { updateLength(); });
    updateLength();
}

int CMDIODlg::exec() {
    return execIfFits(m_recordOk);
}

void CMDIODlg::updateLength() {
    const bool on = m_bitCount->isChecked();
    m_lengthCaption->setEnabled(on);
    m_lengthText->setEnabled(on);
    m_length->setEnabled(on);
}

void CMDIODlg::onDefault() {
    vqplugin::writeDefaultFields(mdio::kSettings, m_context);
    // Read before the base resets the controls, then put back.
    const bool counting = m_bitCount->isChecked();
    DeclaredSettingsDlg::onDefault();
    m_bitCount->setChecked(counting);
    // toggled fires only on a change of state, so the length row is refreshed here in any case.
    updateLength();
}
