#include "plugins/microwire/CMicrowireDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/microwire/VkMicrowire.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>

namespace mw = microwire;

VQ_PLUGIN_DIALOG_TRANSLATOR(CMicrowireDlg, ":/microwire/lang/microwire_")

CMicrowireDlg::CMicrowireDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, mw::kSettings, parent), m_part(findChild<QComboBox*>(QStringLiteral("eeprom"))) {
    translateDialogTexts(translator(), "CMicrowireDlg", "Microwire Settings");
    auto* report = findChild<QComboBox*>(QStringLiteral("reportColumns"));
    for (int i = 0; i < report->count(); ++i)
        report->setItemText(i, translatedText(translator(), "CMicrowireDlg", i == 0 ? "8 Column" : "16 Column"));
    if (vqplugin::hasStoredSettings(mw::kSettings, context)) {
        // A part id outside the table selects none; a layout past the
        // current one none of the levels.
        if (vqplugin::readSetting(mw::kSettings.settings[mw::kSettingPart], context) >= m_part->count())
            m_part->setCurrentIndex(-1);
        if ((context->settingsFlags & 0xF) > mw::kLayoutCurrent)
            for (QRadioButton* b : findChildren<QRadioButton*>()) {
                b->setAutoExclusive(false);
                b->setChecked(false);
                b->setAutoExclusive(true);
            }
    }
    // OK stores a part id only from an item: none selected, none to store.
    connect(m_part, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateOk(); });
    updateOk();
}

void CMicrowireDlg::loadDefaults(DecodeDataSetting* context) {
    mw::writeDefaults(context); // the accepted result with them
}

void CMicrowireDlg::updateOk() {
    if (m_ok)
        m_ok->setEnabled(m_part->currentIndex() >= 0);
}

void CMicrowireDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    updateOk();
}

void CMicrowireDlg::accept() {
    if (m_part->currentIndex() < 0)
        return; // OK is disabled then; a part id outside the table is never stored
    DeclaredSettingsDlg::accept();
}
