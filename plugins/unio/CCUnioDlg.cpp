/*
 * Builds the dialog from the settings table through its base class, then puts translated texts
 * over it, handling the column choices separately by item index.
 */
#include "plugins/unio/CCUnioDlg.h"

#include "plugins/unio/UnioSettings.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(CCUnioDlg, ":/unio/lang/unio_")

CCUnioDlg::CCUnioDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, unio::kSettings, parent) {
    setObjectName(QStringLiteral("CCUnioDlg"));
    translateDialogTexts(translator(), "CCUnioDlg", "UNI/O Settings");
    auto* columns = findChild<QComboBox*>(QStringLiteral("reportColumns"));
    // Only the texts change, so the current selection stays; index 0 reads 8 columns, later ones
    // 16.
    for (int i = 0; i < columns->count(); ++i)
        columns->setItemText(
            i, translatedText(translator(), "CCUnioDlg", i == 0 ? "8 Columns" : "16 Columns"));
}
