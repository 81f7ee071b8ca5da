#include "plugins/three_wire/Vq3WireDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/three_wire/Vq3WireAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using namespace threewire;

namespace {

const char* const kThreeWireColourNames[5] = {"OPERATION", "ADDRESS", "COMMAND", "DATA", "START"};
const int kThreeWireColourShifts[5] = {kColourOperation, kColourAddress, kColourCommand, kColourData,
                                       kColourStart};
// The dialog's rows in the order shown: CS, WR/SK, RD/DO, DATA/DI.
const int kThreeWireRowRoles[4] = {Vq3WireDlg::kRoleCs, Vq3WireDlg::kRoleClock, Vq3WireDlg::kRoleRd,
                                   Vq3WireDlg::kRoleData};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(Vq3WireDlg, ":/three_wire/lang/three_wire_")

Vq3WireDlg::Vq3WireDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QString(), parent),
      m_recordOk(context && context->size == VQ_DECODE_DATA_SETTING_SIZE) {
    setObjectName(QStringLiteral("Vq3WireDlg"));
    setWindowTitle(text("3-Wire (HOLTEK) Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };

    QGridLayout* params = addSection(top, 0, m_icons[0], m_captions[0], text("Parameters"), 27000);
    auto* channels = new QGroupBox(text("Channel"), this);
    auto* grid = new QGridLayout(channels);
    const char* const rowNames[4] = {"CS", "WR", "RD", "DATA"};
    const int labelIds[4] = {27002, 27003, 27004, 27005};
    const int spinIds[4] = {27006, 27007, 27008, 27009};
    const int nameIds[4] = {0, 27028, 27029, 27030};
    for (int row = 0; row < 4; ++row) {
        const int role = kThreeWireRowRoles[row];
        if (role == kRoleRd) {
            m_rd = named(new QCheckBox(channels), QStringLiteral("check27001"));
            grid->addWidget(m_rd, row, 0);
        }
        m_rowLabels[role] = named(new QLabel(QString::fromLatin1(rowNames[row]), channels),
                                  QStringLiteral("label%1").arg(nameIds[row] ? nameIds[row] : 27031));
        grid->addWidget(m_rowLabels[role], row, 1);
        m_channelTexts[role] = named(new QLabel(channels), QStringLiteral("label%1").arg(labelIds[row]));
        grid->addWidget(m_channelTexts[role], row, 2);
        m_spins[role] = named(new QSpinBox(channels), QStringLiteral("spin%1").arg(spinIds[row]));
        m_spins[role]->setRange(0, context && context->channelCount > 0 ? context->channelCount - 1 : 0);
        grid->addWidget(m_spins[role], row, 3);
        QSpinBox* spin = m_spins[role];
        QLabel* label = m_channelTexts[role];
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, spin, label](int) { updateChannelLabel(spin, label); });
    }
    params->addWidget(channels, 0, 0, 2, 1);

    auto* app = new QGroupBox(text("Application"), this);
    auto* appGrid = new QGridLayout(app);
    m_apps[0] = named(new QRadioButton(text("LED Driver IC"), app), QStringLiteral("radio27021"));
    m_apps[1] = named(new QRadioButton(text("LCD Driver IC"), app), QStringLiteral("radio27022"));
    m_apps[2] = named(new QRadioButton(text("EEPROM"), app), QStringLiteral("radio27024"));
    m_lcdChip = vqplugin::namedList(
        app, "list27023", {"HT1620x", "HT1621x", "HT1622x", "HT1623", "HT1625", "HT1626", "HT16220x"});
    m_eepromChip = vqplugin::namedList(app, "list27025", {"HT93LC46", "HT93LC66"});
    m_organisation = vqplugin::namedList(app, "list27026", {"x8", "x16"});
    appGrid->addWidget(m_apps[0], 0, 0);
    appGrid->addWidget(m_apps[1], 1, 0);
    appGrid->addWidget(m_lcdChip, 1, 1);
    appGrid->addWidget(m_apps[2], 2, 0);
    appGrid->addWidget(m_eepromChip, 2, 1);
    appGrid->addWidget(m_organisation, 2, 2);
    params->addWidget(app, 0, 1);

    auto* latch = new QGroupBox(text("Latch"), this);
    auto* latchGrid = new QGridLayout(latch);
    auto* csBox = new QGroupBox(text("Chip Select Edge"), latch);
    auto* csLayout = new QVBoxLayout(csBox);
    m_activeHigh = named(new QRadioButton(text("Active High"), csBox), QStringLiteral("radio27010"));
    m_activeLow = named(new QRadioButton(text("Active Low"), csBox), QStringLiteral("radio27011"));
    csLayout->addWidget(m_activeHigh);
    csLayout->addWidget(m_activeLow);
    auto* dataBox = new QGroupBox(text("Data Edge"), latch);
    auto* dataLayout = new QVBoxLayout(dataBox);
    m_rising = named(new QRadioButton(text("Rising"), dataBox), QStringLiteral("radio27012"));
    m_falling = named(new QRadioButton(text("Falling"), dataBox), QStringLiteral("radio27013"));
    dataLayout->addWidget(m_rising);
    dataLayout->addWidget(m_falling);
    latchGrid->addWidget(csBox, 0, 0);
    latchGrid->addWidget(dataBox, 0, 1);
    params->addWidget(latch, 1, 1);

    QGridLayout* colours = addSection(top, 1, m_icons[1], m_captions[1], text("Color"), 27015);
    const int pickerIds[5] = {27016, 27017, 27018, 27020, 27027};
    for (int i = 0; i < 5; ++i) {
        colours->addWidget(new QLabel(QString::fromLatin1(kThreeWireColourNames[i]), this), i / 3,
                           2 * (i % 3));
        m_colours[i] = named(new CColorPicker(this), QStringLiteral("colour%1").arg(pickerIds[i]));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i / 3, 2 * (i % 3) + 1);
    }

    QGridLayout* range = addSection(top, 2, m_icons[2], m_captions[2], text("Range"), 26013);
    range->addWidget(vqplugin::decodeRangeGroup(this, &m_start, &m_end), 0, 0);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });
    vqplugin::translateDialogTexts(this, translator(), "Vq3WireDlg", {m_start, m_end});

    for (int i = 0; i < 3; ++i)
        connect(m_apps[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on)
                applyApplication(i);
        });
    connect(m_rd, &QCheckBox::clicked, this, [this] { applyRdLine(); });

    if (!m_recordOk)
        return; // exec() refuses such a record
    DecodeDataSetting* c = m_context;
    if (c->settingsFlags & 1u) {
        const uint32_t device = uint32_t(c->settingWords[kWordDevice]);
        if (!(device & (kAppLed | kAppLcd | kAppEeprom)))
            c->settingWords[kWordDevice] = int32_t(device | kAppLed);
    } else {
        loadDefaults(); // written even when the user then cancels
    }
    showAll();
}

int Vq3WireDlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void Vq3WireDlg::loadDefaults() {
    DecodeDataSetting* c = m_context;
    for (int r = 0; r < 4; ++r)
        c->roleChannels[r] = r;
    c->settingWords[kWordDevice] = int32_t(kDefaultDevice);
    c->settingWords[kWordColour] = int32_t(kDefaultColours);
    c->settingWords[kWordLine] = int32_t(kDefaultLine);
}

void Vq3WireDlg::onDefault() {
    if (!m_recordOk)
        return;
    loadDefaults();
    showAll();
}

void Vq3WireDlg::showAll() {
    const DecodeDataSetting* c = m_context;
    for (int r = 0; r < 4; ++r) {
        QSignalBlocker block(m_spins[r]);
        m_spins[r]->setValue(c->roleChannels[r]);
        updateChannelLabel(m_spins[r], m_channelTexts[r]);
    }
    const uint32_t colours = uint32_t(c->settingWords[kWordColour]);
    for (int i = 0; i < 5; ++i)
        vqplugin::selectIndex(m_colours[i], int((colours >> kThreeWireColourShifts[i]) & 0xF));
    const uint32_t device = uint32_t(c->settingWords[kWordDevice]);
    vqplugin::selectIndex(m_start, int(device & 0xF));
    vqplugin::selectIndex(m_end, int((device >> 4) & 0xF));
    const uint32_t line = uint32_t(c->settingWords[kWordLine]);
    m_rd->setChecked(line & kLineRd);
    m_activeHigh->setChecked(line & kLineActiveHigh);
    m_activeLow->setChecked(line & kLineActiveLow);
    m_rising->setChecked(line & kLineRising);
    m_falling->setChecked(line & kLineFalling);
    m_apps[0]->setChecked(device & kAppLed);
    m_apps[1]->setChecked(device & kAppLcd);
    m_apps[2]->setChecked(device & kAppEeprom);
    vqplugin::selectIndex(m_lcdChip, threewire::lcdChip(device));
    vqplugin::selectIndex(m_eepromChip, threewire::eepromChip(device));
    vqplugin::selectIndex(m_organisation, threewire::organisation(colours));
    applyRdLine();
    applyApplication((device & kAppLed) ? 0 : (device & kAppLcd) ? 1 : 2);
}

void Vq3WireDlg::applyRdLine() {
    const bool on = m_rd->isChecked();
    m_spins[kRoleRd]->setEnabled(on);
    m_channelTexts[kRoleRd]->setEnabled(on);
}

void Vq3WireDlg::applyApplication(int application) {
    const bool eeprom = application == 2;
    m_lcdChip->setEnabled(application == 1);
    m_activeHigh->setChecked(eeprom);
    m_activeLow->setChecked(!eeprom);
    m_eepromChip->setEnabled(eeprom);
    m_organisation->setEnabled(eeprom);
    m_colours[4]->setEnabled(eeprom);
    m_rowLabels[kRoleClock]->setText(QString::fromLatin1(eeprom ? "SK" : "WR"));
    m_rowLabels[kRoleRd]->setText(QString::fromLatin1(eeprom ? "DO" : "RD"));
    m_rowLabels[kRoleData]->setText(QString::fromLatin1(eeprom ? "DI" : "DATA"));
}

void Vq3WireDlg::accept() {
    DecodeDataSetting* c = m_context;
    c->roleChannels[0] = m_spins[kRoleCs]->value();
    c->roleChannels[1] = m_spins[kRoleClock]->value();
    c->roleChannels[2] = m_spins[kRoleData]->value();
    c->roleChannels[3] = m_spins[kRoleRd]->value();
    const uint32_t device =
        uint32_t(vqplugin::selectedIndex(m_start)) + 16u * uint32_t(vqplugin::selectedIndex(m_end)) +
        (m_apps[0]->isChecked() ? kAppLed : 0u) + (m_apps[1]->isChecked() ? kAppLcd : 0u) +
        (m_apps[2]->isChecked() ? kAppEeprom : 0u) + 16384u * uint32_t(vqplugin::selectedIndex(m_lcdChip)) +
        262144u * uint32_t(vqplugin::selectedIndex(m_eepromChip));
    uint32_t colours = 65536u * uint32_t(vqplugin::selectedIndex(m_organisation));
    for (int i = 0; i < 5; ++i)
        colours += uint32_t(vqplugin::selectedIndex(m_colours[i]) & 0xF) << kThreeWireColourShifts[i];
    const bool rd = m_rd->isChecked();
    const uint32_t line = (rd ? kLineRd : 0u) + (m_activeHigh->isChecked() ? kLineActiveHigh : 0u) +
                          (m_activeLow->isChecked() ? kLineActiveLow : 0u) +
                          (m_rising->isChecked() ? kLineRising : 0u) +
                          (m_falling->isChecked() ? kLineFalling : 0u);
    c->settingWords[kWordDevice] = int32_t(device);
    c->settingWords[kWordColour] = int32_t(colours);
    c->settingWords[kWordLine] = int32_t(line);
    c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | 1u | (rd ? 2u : 0u));
    c->roleCount = rd ? 4 : 3;
    c->dialogResult = VQ_DIALOG_ACCEPTED;
    QDialog::accept();
}

void Vq3WireDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* const titles[3] = {m_captions[0], m_captions[1], m_captions[2]};
    vqplugin::paintDialogSections(this, titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
