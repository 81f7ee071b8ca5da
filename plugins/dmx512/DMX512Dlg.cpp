/*
 * Adds a typed baud rate to the declared DMX512 settings dialog and links it to the "Auto Detect"
 * box. The constructor finds that box among the widgets the base class built, so the base must be
 * constructed first. The box decides whether the text counts: accept() tests it with parseBaud(),
 * and adjustStored() turns it into the stored word.
 */
#include "plugins/dmx512/DMX512Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/dmx512/VkDMX512.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>

using namespace dmx512;

VQ_PLUGIN_DIALOG_TRANSLATOR(DMX512Dlg, ":/dmx512/lang/dmx512_")

namespace {
constexpr int kBaudTextMax = 15;
} // namespace

DMX512Dlg::DMX512Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, dmx512::kSettings, parent) {
    setObjectName(QStringLiteral("DMX512Dlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    m_auto = findChild<QCheckBox*>(QStringLiteral("autoDetect"));
    // The edit's row under "Auto Detect" in the "Channel" box.
    QWidget* box = m_auto->parentWidget();
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    m_baud = named(new QLineEdit(box), QStringLiteral("baudRate"));
    m_baud->setMaxLength(kBaudTextMax);
    // Read before anything is added, so that label and edit share one new row.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Baud Rate"), box), row, 0);
    grid->addWidget(m_baud, row, 1);
    translateDialogTexts(translator(), "DMX512Dlg", "DMX512 Settings");

    const DecodeDataSetting* c = m_context;
    // The stored word is 0 while detecting, so the edit then shows the default instead.
    const bool typed = vqplugin::hasStoredSettings(kSettings, c) && !m_auto->isChecked();
    m_baud->setText(QString::number(typed ? c->settingWords[kWordBaud] : kDefaultBaud));
    connect(m_auto, &QCheckBox::toggled, this, [this] { updateBaudEdit(); });
    // toggled() fires only on a change, so the initial state is applied here.
    updateBaudEdit();
}

void DMX512Dlg::updateBaudEdit() {
    m_baud->setEnabled(!m_auto->isChecked());
}

void DMX512Dlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    m_baud->setText(QString::number(kDefaultBaud));
    updateBaudEdit();
}

int32_t DMX512Dlg::parseBaud(const QString& text) {
    if (text.isEmpty() || text.size() > kBaudTextMax)
        return 0;
    // toLongLong() alone would accept a sign or surrounding spaces. "0250" passes as 250,
    // "1000000" gives 0.
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
    const qlonglong v = text.toLongLong();
    return v >= 1 && v <= 999999 ? int32_t(v) : 0;
}

void DMX512Dlg::accept() {
    if (!m_auto->isChecked() && parseBaud(m_baud->text()) == 0) {
        vqplugin::messageBox(this, QStringLiteral("Baud rate error!"),
                             QStringLiteral("0 < Baud rate < 1000000"));
        return; // the dialog stays open
    }
    DeclaredSettingsDlg::accept();
}

void DMX512Dlg::adjustStored(std::vector<int32_t>& values) const {
    // A stored 0 makes VkDMX512::prepareTiming() estimate the bit period from the signal.
    values[kRowBaud] = m_auto->isChecked() ? 0 : parseBaud(m_baud->text());
}
