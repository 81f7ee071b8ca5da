#include "plugins/profibus/cVqProfiBusDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/profibus/cVqProfiBusAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DeclaredEntry.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTranslator>

using namespace profibus;

namespace {

QTranslator* translator() {
    // Loaded again for each dialog: the host may have switched its language.
    static QTranslator t;
    if (!vqplugin::loadPluginTranslator(&t, QStringLiteral(":/profibus/lang/profibus_")))
        t.load(QString()); // none: English
    return &t;
}

// The dialog's fixed texts in the host's language, where a translation has them.
void translateTexts(QWidget* root) {
    QTranslator* t = translator();
    if (t->isEmpty())
        return;
    auto tr = [t](const QString& s) {
        const QString out = t->translate("cVqProfiBusDlg", s.toUtf8().constData());
        return out.isEmpty() ? s : out;
    };
    root->setWindowTitle(tr(root->windowTitle()));
    for (QLabel* l : root->findChildren<QLabel*>())
        if (!l->objectName().endsWith(QLatin1String("Label")))
            l->setText(tr(l->text()));
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        b->setText(tr(b->text()));
    for (QGroupBox* g : root->findChildren<QGroupBox*>())
        g->setTitle(tr(g->title()));
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (!dynamic_cast<CColorPicker*>(c) && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                c->setItemText(i, tr(c->itemText(i)));
}

// A block the dialog never stored starts from the defaults, Auto Detect on.
DecodeDataSetting* openedRecord(DecodeDataSetting* c) {
    if (c && !(c->settingsFlags & kFlagStored))
        vqplugin::writeDefaultFields(kSettings, c);
    return c;
}

} // namespace

cVqProfiBusDlg::cVqProfiBusDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(openedRecord(context), kSettings, parent),
      m_auto(findChild<QCheckBox*>(QStringLiteral("autoDetect"))),
      m_rate(findChild<QComboBox*>(QStringLiteral("bitRate"))) {
    setObjectName(QStringLiteral("cVqProfiBusDlg"));
    connect(m_auto, &QCheckBox::toggled, this, [this] { updateRate(); });
    translateTexts(this);
    updateRate();
}

bool cVqProfiBusDlg::parseBitRate(const QString& text, uint32_t* rate) {
    int32_t value = 0;
    if (!vqplugin::entryValue(kSettings.settings[kSettingBitRate], text, &value))
        return false;
    *rate = uint32_t(value);
    return true;
}

void cVqProfiBusDlg::updateRate() {
    // A rate that is no number still keeps OK back while Auto Detect is on.
    m_rate->setEnabled(!m_auto->isChecked());
}

void cVqProfiBusDlg::onDefault() {
    if (!m_context)
        return;
    // Written at once: a later Cancel keeps them.
    vqplugin::writeDefaultFields(kSettings, m_context);
    m_context->settingsFlags = kFlagAutoDetect;
    DeclaredSettingsDlg::onDefault();
}
