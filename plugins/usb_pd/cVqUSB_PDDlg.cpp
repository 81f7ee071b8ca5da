#include "plugins/usb_pd/cVqUSB_PDDlg.h"

#include "engine/protocols/usb_pd/VdmDefinitionFile.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/usb_pd/VdmDefinitionTable.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

using namespace usb_pd;

namespace {

QPushButton* usbPdButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqUSB_PDDlg, ":/usb_pd/lang/usb_pd_")

cVqUSB_PDDlg::cVqUSB_PDDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, usb_pd::kSettings, parent) {
    setObjectName(QStringLiteral("cVqUSB_PDDlg"));
    // The channels' caption over them, and the VDM check in its frame with
    // the definitions file under them.
    m_vdm = findChild<QCheckBox*>(QStringLiteral("vdm"));
    int row = 0;
    QGridLayout* settings = gridOf(m_vdm, &row);
    QWidget* group = m_vdm->parentWidget();
    m_vdmFrame = new QGroupBox(group);
    m_vdmFrame->setObjectName(QStringLiteral("vdmFrame"));
    auto* vdm = new QGridLayout(m_vdmFrame);
    settings->removeWidget(m_vdm);
    m_refresh = usbPdButton(m_vdmFrame, "refresh", "Refresh");
    m_edit = usbPdButton(m_vdmFrame, "edit", "Edit...");
    m_definitions = new QPlainTextEdit(m_vdmFrame);
    m_definitions->setObjectName(QStringLiteral("definitions"));
    m_definitions->setLineWrapMode(QPlainTextEdit::NoWrap);
    vdm->addWidget(m_vdm, 0, 0);
    vdm->addWidget(m_refresh, 0, 1);
    vdm->addWidget(m_edit, 0, 2);
    vdm->addWidget(m_definitions, 1, 0, 1, 3);
    settings->addWidget(m_vdmFrame, row, 0, 1, 3);
    insertGridRow(settings, 0);
    settings->addWidget(new QLabel(QStringLiteral("Configuration Channel (CC)"), group), 0, 0, 1, 3);
    translateDialogTexts(translator(), "cVqUSB_PDDlg", usb_pd::kSettings.title);

    connect(m_vdm, &QCheckBox::clicked, this, [this] { enableDefinitionControls(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { showDefinitionFile(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { editDefinitionFile(); });
    onInitDialog();
}

void cVqUSB_PDDlg::setDefaults(DecodeDataSetting* context) {
    usb_pd::setDefaults(context);
}

void cVqUSB_PDDlg::onInitDialog() {
    m_path = vdmFilePath();
    if (m_context && (uint32_t(m_context->settingWords[kWordRange]) & kOptionVdm)) {
        showDefinitionFile();
    } else {
        // The file is the user's and the PA module's too: the default copy
        // goes only where there is none, and an existing one is shown.
        const QFileInfo at(m_path);
        QString error;
        if (writeDefaultVdmDefinitionFile(at.path(), &error) == VdmDefaultCopy::Failed) {
            vqplugin::messageBox(this, QStringLiteral("USB PD"), error);
            m_definitions->setPlainText(QString::fromUtf8(defaultVdmDefinitionFile()));
        } else {
            showDefinitionFile();
        }
    }
    // A block never written takes the defaults at once; its VDM choice and
    // strict word show as they are.
    if (m_context && !(m_context->settingsFlags & kFlagInitialised)) {
        setDefaults(m_context);
        const vqplugin::SettingsDeclaration& d = usb_pd::kSettings;
        for (int i = 0; i < d.count; ++i)
            if (d.settings[i].name &&
                (qstrcmp(d.settings[i].name, "vdm") == 0 || qstrcmp(d.settings[i].name, "strict") == 0))
                declaredControls().showValue(i, vqplugin::readSetting(d.settings[i], m_context));
    }
    enableDefinitionControls();
}

void cVqUSB_PDDlg::showDefinitionFile() {
    QFile f(m_path);
    if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        m_definitions->clear();
        return;
    }
    m_definitions->setPlainText(QString::fromUtf8(f.readAll()));
}

void cVqUSB_PDDlg::enableDefinitionControls() {
    const bool on = m_vdm->isChecked();
    m_definitions->setEnabled(on);
    m_refresh->setEnabled(on);
    m_edit->setEnabled(on);
}

void cVqUSB_PDDlg::editDefinitionFile() {
    if (m_path.isEmpty())
        return;
    // The user's own editor for the file, never a command line.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()));
}

void cVqUSB_PDDlg::onDefault() {
    // Default writes the block's defaults as DefaultSettings does.
    setDefaults(m_context);
    DeclaredSettingsDlg::onDefault();
}

void cVqUSB_PDDlg::reject() {
    if (m_context)
        m_context->dialogResult = 0;
    QDialog::reject();
}
