#include "plugins/usb_pd/cVqUSB_PDDlg.h"

#include "engine/pa/protocols/usb_pd/VdmDefinitionFile.h"
#include "engine/pa/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/plugins/PluginInterface.h"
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
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

const char kUsbPdDialogTitle[] = "USB PD  Ver. 1.0, Rev. 3.2 Settings";

QCheckBox* usbPdCheck(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QLatin1String(text), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* usbPdButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QLatin1String(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(cVqUSB_PDDlg, ":/usb_pd/lang/usb_pd_")

cVqUSB_PDDlg::cVqUSB_PDDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QLatin1String(kUsbPdDialogTitle), {0, 1, 2, 3}, parent),
      m_settings(context) {
    setObjectName(QStringLiteral("cVqUSB_PDDlg"));

    m_left->addLayout(headingRow(0, "Settings"));
    auto* group = new QGroupBox(QStringLiteral("Settings"), this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(new QLabel(QStringLiteral("Configuration Channel (CC)"), group));
    auto* channels = new QGridLayout;
    column->addLayout(channels);
    addChannelRow(channels, 0, "CC1", "cc1Channel", "cc1Label", &m_cc1, &m_cc1Label);
    addChannelRow(channels, 1, "CC2", "cc2Channel", "cc2Label", &m_cc2, &m_cc2Label);

    m_vdmFrame = new QGroupBox(group);
    m_vdmFrame->setObjectName(QStringLiteral("vdmFrame"));
    auto* vdm = new QGridLayout(m_vdmFrame);
    m_vdm = usbPdCheck(m_vdmFrame, "vdm", "VDM");
    m_refresh = usbPdButton(m_vdmFrame, "refresh", "Refresh");
    m_edit = usbPdButton(m_vdmFrame, "edit", "Edit...");
    m_definitions = new QPlainTextEdit(m_vdmFrame);
    m_definitions->setObjectName(QStringLiteral("definitions"));
    m_definitions->setLineWrapMode(QPlainTextEdit::NoWrap);
    vdm->addWidget(m_vdm, 0, 0);
    vdm->addWidget(m_refresh, 0, 1);
    vdm->addWidget(m_edit, 0, 2);
    vdm->addWidget(m_definitions, 1, 0, 1, 3);
    column->addWidget(m_vdmFrame);

    m_detailReport = usbPdCheck(group, "detailReport", "Detail Report");
    m_show5b = usbPdCheck(group, "show5b", "Show 5b value in waveform window");
    m_strict = usbPdCheck(group, "strict", "Only allow exactly correct SOP/RST pattern");
    column->addWidget(m_detailReport);
    column->addWidget(m_show5b);
    column->addWidget(m_strict);
    m_left->addWidget(group);
    m_left->addStretch();

    // Listed as the dialog shows them; kept in role order.
    addColourRows(addColourGrid(m_right), 0,
                  {{"Preamble", "colourPreamble", &m_colours[kColourPreamble]},
                   {"SOP / EOP", "colourSopEop", &m_colours[kColourSopEop]},
                   {"Header", "colourHeader", &m_colours[kColourHeader]},
                   {"Extended Header", "colourExtendedHeader", &m_colours[kColourExtendedHeader]},
                   {"Data Object(s)", "colourDataObjects", &m_colours[kColourDataObjects]},
                   {"CRC", "colourCrc", &m_colours[kColourCrc]}});
    endRightColumn();
    translateDialogTexts(translator(), "cVqUSB_PDDlg", kUsbPdDialogTitle);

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
    if (m_settings.option(kOptionVdm)) {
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

    setChannelRange(m_cc1, m_cc2);
    m_cc1->setValue(int(m_settings.cc1Channel()));
    m_cc2->setValue(int(m_settings.cc2Channel()));

    selectIndex(m_from, int(m_settings.rangeStart()));
    selectIndex(m_to, int(m_settings.rangeEnd()));
    for (int role = 0; role < kDialogColourRoles; ++role)
        selectIndex(m_colours[role], int(m_settings.colour(role)));
    if (!m_context || !(m_context->settingsFlags & kFlagExtendedColour))
        selectIndex(m_colours[kColourExtendedHeader], kColourExtendedHeader);

    m_show5b->setChecked(m_settings.option(kOptionShow5b));
    m_detailReport->setChecked(m_settings.option(kOptionDetailReport));
    m_vdm->setChecked(m_settings.option(kOptionVdm));
    enableDefinitionControls();

    if (!m_context || !(m_context->settingsFlags & kFlagInitialised))
        onDefault();

    refreshChannelLabels();
    m_strict->setChecked(m_settings.strict());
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

void cVqUSB_PDDlg::refreshChannelLabels() {
    updateChannelLabel(m_cc1, m_cc1Label);
    updateChannelLabel(m_cc2, m_cc2Label);
}

void cVqUSB_PDDlg::onDefault() {
    setDefaults(m_context);
    m_cc1->setValue(0);
    m_cc2->setValue(1);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    for (int role = 0; role < kDialogColourRoles; ++role)
        selectIndex(m_colours[role], role);
    m_show5b->setChecked(false);
    m_detailReport->setChecked(false);
    m_strict->setChecked(false);
    refreshChannelLabels();
}

void cVqUSB_PDDlg::accept() {
    if (m_context) {
        m_settings.setCc1Channel(uint32_t(m_cc1->value()));
        m_settings.setCc2Channel(uint32_t(m_cc2->value()));
        m_settings.setRangeStart(uint32_t(selectedIndex(m_from)));
        m_settings.setRangeEnd(uint32_t(selectedIndex(m_to)));
        for (int role = 0; role < kDialogColourRoles; ++role)
            m_settings.setColour(role, uint32_t(selectedIndex(m_colours[role])));
        m_context->settingsFlags = kFlagInitialised | kFlagExtendedColour | kFlagDecoded;
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
        m_settings.setOption(kOptionShow5b, m_show5b->isChecked());
        m_settings.setOption(kOptionDetailReport, m_detailReport->isChecked());
        m_settings.setOption(kOptionVdm, m_vdm->isChecked());
        m_settings.setStrict(m_strict->isChecked());
    }
    QDialog::accept();
}

void cVqUSB_PDDlg::reject() {
    if (m_context)
        m_context->dialogResult = 0;
    QDialog::reject();
}
