/*
 * Builds the settings dialog of the 3-wire decoder from the rows of kSettings and keeps its
 * controls consistent with the chosen application and RD line. The constructor first creates every
 * widget, then, if the record fits, brings the settings record into a usable state and binds the
 * declared rows. From there, clicks and shown() lead to the same two helpers, applyRdLine() and
 * applyApplication(), which enable controls and relabel lines. The application is passed around as
 * an index: 0 for LED, 1 for LCD, 2 for EEPROM.
 */
#include "plugins/three_wire/Vq3WireDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/three_wire/Vq3WireAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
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

// The dialog's rows in the order shown: CS, WR/SK, RD/DO, DATA/DI, and
// their settings.
const int kThreeWireRowRoles[4] = {Vq3WireDlg::kRoleCs, Vq3WireDlg::kRoleClock, Vq3WireDlg::kRoleRd,
                                   Vq3WireDlg::kRoleData};
// Parallel to kThreeWireRowRoles: entry i of both tables describes grid row i. The settings skip
// row 2, the RD check box, which has no channel of its own and shares the grid row of the RD
// channel (setting 3).
const int kThreeWireRowSettings[4] = {kRowCs, kRowClock, kRowRd, kRowData};

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(Vq3WireDlg, ":/three_wire/lang/three_wire_")

Vq3WireDlg::Vq3WireDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, threewire::kSettings, parent), m_recordOk(recordFits(context)) {
    auto* top = startFrame("Vq3WireDlg", text("3-Wire (HOLTEK) Settings"));
    const auto tr = [this](const char* english) { return text(english); };
    const vqplugin::Setting* rows = kSettings.settings;

    QGridLayout* params = addSection(top, 0, text("Parameters"), 27000);
    auto* channels = new QGroupBox(text("Channel"), this);
    auto* grid = new QGridLayout(channels);
    const int labelIds[4] = {27002, 27003, 27004, 27005};
    // The 0 of the first row stands for 27031, substituted where the label is named.
    const int nameIds[4] = {0, 27028, 27029, 27030};
    for (int row = 0; row < 4; ++row) {
        // Grid cells follow the display row, but the widget arrays are indexed by role, so that
        // later code can address a line without knowing where it is shown.
        const int role = kThreeWireRowRoles[row];
        const vqplugin::Setting& setting = rows[kThreeWireRowSettings[row]];
        if (role == kRoleRd) {
            m_rd = named(new QCheckBox(channels), QString::fromUtf8(rows[kRowRdLine].name));
            grid->addWidget(m_rd, row, 0);
        }
        m_rowLabels[role] = named(new QLabel(QString::fromLatin1(setting.label), channels),
                                  QStringLiteral("label%1").arg(nameIds[row] ? nameIds[row] : 27031));
        grid->addWidget(m_rowLabels[role], row, 1);
        m_channelTexts[role] = named(new QLabel(channels), QStringLiteral("label%1").arg(labelIds[row]));
        grid->addWidget(m_channelTexts[role], row, 2);
        m_spins[role] = named(new QSpinBox(channels), QString::fromUtf8(setting.name));
        grid->addWidget(m_spins[role], row, 3);
        QSpinBox* spin = m_spins[role];
        QLabel* label = m_channelTexts[role];
        // The pointers are captured by value because the locals end with each pass; QOverload
        // picks the int form of a signal that Qt 5 also offers with a string.
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                [this, spin, label](int) { updateChannelLabel(spin, label); });
    }
    // Spans two grid rows, leaving the application and latch boxes stacked beside it.
    params->addWidget(channels, 0, 0, 2, 1);

    auto* app = new QGroupBox(text("Application"), this);
    auto* appGrid = new QGridLayout(app);
    auto radio = [&](QWidget* parent, int row) {
        return named(new QRadioButton(text(rows[row].label), parent), QString::fromUtf8(rows[row].name));
    };
    auto list = [&](QWidget* parent, int row) {
        auto* box = named(new QComboBox(parent), QString::fromUtf8(rows[row].name));
        addChoiceItems(box, rows[row], [](const char* t) { return QString::fromUtf8(t); });
        return box;
    };
    // Button i belongs to settings row kRowApplications + i, so these three rows must stay
    // adjacent and in the order LED, LCD, EEPROM.
    for (int i = 0; i < 3; ++i)
        m_apps[i] = radio(app, kRowApplications + i);
    m_lcdChip = list(app, kRowLcdChip);
    m_eepromChip = list(app, kRowEepromChip);
    m_organisation = list(app, kRowOrganisation);
    appGrid->addWidget(m_apps[0], 0, 0);
    appGrid->addWidget(m_apps[1], 1, 0);
    appGrid->addWidget(m_lcdChip, 1, 1);
    appGrid->addWidget(m_apps[2], 2, 0);
    appGrid->addWidget(m_eepromChip, 2, 1);
    appGrid->addWidget(m_organisation, 2, 2);
    params->addWidget(app, 0, 1);

    auto* latch = new QGroupBox(text("Latch"), this);
    auto* latchGrid = new QGridLayout(latch);
    // An edge's box: the two radio buttons of rows `first` and `first` + 1, one over the other.
    auto edgeBox = [&](const char* title, int first, QRadioButton*& a, QRadioButton*& b, int column) {
        auto* box = new QGroupBox(text(title), latch);
        auto* layout = new QVBoxLayout(box);
        a = radio(box, first);
        b = radio(box, first + 1);
        layout->addWidget(a);
        layout->addWidget(b);
        latchGrid->addWidget(box, 0, column);
    };
    edgeBox("Chip Select Edge", kRowActiveHigh, m_activeHigh, m_activeLow, 0);
    edgeBox("Data Edge", kRowRising, m_rising, m_falling, 1);
    params->addWidget(latch, 1, 1);

    QGridLayout* colours = addSection(top, 1, text("Color"), 27015);
    for (int i = 0; i < 5; ++i) {
        colours->addWidget(new QLabel(QString::fromLatin1(rows[kRowColours + i].label), this), i / 3,
                           2 * (i % 3));
        m_colours[i] = named(new CColorPicker(this), QString::fromUtf8(rows[kRowColours + i].name));
        vqplugin::fillItems(m_colours[i]);
        colours->addWidget(m_colours[i], i / 3, 2 * (i % 3) + 1);
    }

    QGridLayout* range = addSection(top, 2, text("Range"), 26013);
    range->addWidget(vqplugin::decodeRangeGroup(this, &m_start, &m_end), 0, 0);

    addButtons(top, tr);
    vqplugin::translateDialogTexts(this, translator(), "Vq3WireDlg", {m_start, m_end});

    // clicked fires on user action but not on setChecked(), so values set by code do not get here;
    // shown() makes the same calls for them.
    for (int i = 0; i < 3; ++i)
        connect(m_apps[i], &QRadioButton::clicked, this, [this, i](bool on) {
            if (on)
                applyApplication(i);
        });
    connect(m_rd, &QCheckBox::clicked, this, [this] { applyRdLine(); });

    if (!m_recordOk)
        return; // exec() refuses such a record
    DecodeDataSetting* c = m_context;
    // With bit 0 of the flags set, the stored settings are kept, and only a device word naming no
    // application is completed: 0 becomes 0x100, LED, with its other bits untouched. Otherwise the
    // record is filled with defaults.
    if (c->settingsFlags & 1u) {
        const uint32_t device = uint32_t(c->settingWords[kWordDevice]);
        if (!(device & (kAppLed | kAppLcd | kAppEeprom)))
            c->settingWords[kWordDevice] = int32_t(device | kAppLed);
    } else {
        loadDefaults(); // written even when the user then cancels
    }
    bindDeclared();
}

int Vq3WireDlg::exec() {
    return execIfFits(m_recordOk);
}

// Resets the record through the plug-in's shared defaults, but carries the role count and the
// dialog result across the call, so both keep the values they had before.
void Vq3WireDlg::loadDefaults() {
    DecodeDataSetting* c = m_context;
    const int32_t roles = c->roleCount, result = c->dialogResult;
    threewire::writeDefaults(c);
    c->roleCount = roles;
    c->dialogResult = result;
}

void Vq3WireDlg::onDefault() {
    if (!m_recordOk)
        return;
    loadDefaults();
    DeclaredFrameDlg::onDefault();
}

// Brings the dependent controls in line with the values. The first set application row wins; when
// neither LED nor LCD is set, EEPROM is taken.
void Vq3WireDlg::shown(const std::vector<int32_t>& values, bool) {
    for (int r = 0; r < 4; ++r)
        updateChannelLabel(m_spins[r], m_channelTexts[r]);
    applyRdLine();
    applyApplication(values[kRowApplications] ? 0 : values[kRowApplications + 1] ? 1 : 2);
}

// The role count has no control of its own: it is derived from the RD check box, 4 with the line
// in use and 3 without.
void Vq3WireDlg::adjustStored(std::vector<int32_t>& values) const {
    values[kRowRoleCount] = values[kRowRdLine] ? 4 : 3;
}

// Only enables or disables the RD channel's controls; the channel number stays in the spin box and
// is there again when the line is switched back on.
void Vq3WireDlg::applyRdLine() {
    const bool on = m_rd->isChecked();
    m_spins[kRoleRd]->setEnabled(on);
    m_channelTexts[kRoleRd]->setEnabled(on);
}

// Also presets the chip-select level, active high for EEPROMs and active low for the driver ICs.
// The data edge is left as it is.
void Vq3WireDlg::applyApplication(int application) {
    const bool eeprom = application == 2;
    m_lcdChip->setEnabled(application == 1);
    m_activeHigh->setChecked(eeprom);
    m_activeLow->setChecked(!eeprom);
    m_eepromChip->setEnabled(eeprom);
    m_organisation->setEnabled(eeprom);
    m_colours[4]->setEnabled(eeprom);
    // The channels keep their roles in both families; only the names of the lines change. Chip
    // select is called the same in both and needs no new text.
    m_rowLabels[kRoleClock]->setText(QString::fromLatin1(eeprom ? "SK" : "WR"));
    m_rowLabels[kRoleRd]->setText(QString::fromLatin1(eeprom ? "DO" : "RD"));
    m_rowLabels[kRoleData]->setText(QString::fromLatin1(eeprom ? "DI" : "DATA"));
}
