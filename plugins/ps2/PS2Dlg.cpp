/*
 * Builds the PS/2 settings window from the rows of kSettings and keeps its controls consistent
 * with the chosen device. The constructor creates the controls, names them after their rows and
 * hands over to the inherited binding. Loaded values arrive in shown(), and adjustStored() turns
 * the radio buttons back into a number for the record. Both a click and a load go through the same
 * three ...Chosen() methods, so the enabled controls follow the device either way.
 */
#include "plugins/ps2/PS2Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/ps2/PS2Analysis.h"
#include "widgets/plugins/CColorPicker.h"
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
#include <QVBoxLayout>

using namespace ps2dec;

namespace {

// The colour group's icon: Host and Device by default, then green and red.
const int kPs2IconColours[4] = {4, 6, 11, 14};
// Combo entries 1 to 6 in this order, since "Buffer Head" or "Buffer Tail" is added first as entry
// 0. Reordering them changes which cursor an index means.
const char* const kPs2Markers[] = {"Cursor Trigger(Ｔ)", "CursorＡ", "CursorＢ",
                                   "CursorＣ",           "CursorＤ", "CursorＥ"};

// The marker names hold full-width letters, so the bytes must be read as UTF-8 and not as Latin-1.
QString ps2Text(const char* english) {
    return QString::fromUtf8(english);
}

} // namespace

PS2Dlg::PS2Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, ps2dec::kSettings, parent) {
    // Rows are picked by SettingRow, so that enum and the declared settings must stay in the same
    // order.
    const vqplugin::Setting* rows = kSettings.settings;
    auto* top = startFrame("PS2Dlg", ps2Text("PS/2 Settings"));
    // Hides QObject::tr inside the constructor; the inherited helpers below take it as their text
    // converter.
    const auto tr = [](const char* english) { return ps2Text(english); };

    QGridLayout* channels = addSection(top, 0, ps2Text("Channel"), 4017);
    m_clock = named(new QSpinBox(this), QString::fromUtf8(rows[kRowClock].name));
    m_data = named(new QSpinBox(this), QString::fromUtf8(rows[kRowData].name));
    m_clockLabel = named(new QLabel(this), QStringLiteral("label7000"));
    m_dataLabel = named(new QLabel(this), QStringLiteral("label10001"));
    channels->addWidget(new QLabel(ps2Text(rows[kRowClock].label), this), 0, 0);
    channels->addWidget(m_clockLabel, 0, 1);
    channels->addWidget(m_clock, 0, 2);
    channels->addWidget(new QLabel(ps2Text(rows[kRowData].label), this), 1, 0);
    channels->addWidget(m_dataLabel, 1, 1);
    channels->addWidget(m_data, 1, 2);
    connect(m_clock, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_clock, m_clockLabel); });
    connect(m_data, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { updateChannelLabel(m_data, m_dataLabel); });
    m_matlab =
        named(new QCheckBox(ps2Text(rows[kRowMatlab].label), this), QString::fromUtf8(rows[kRowMatlab].name));
    channels->addWidget(m_matlab, 2, 0, 1, 3);

    const vqplugin::Setting& devices = rows[kRowDevice];
    auto* device = new QGroupBox(ps2Text(devices.label), this);
    auto* deviceRows = new QVBoxLayout(device);
    // Pointers to the members, so that the loop can fill them. The order must match the device
    // row's choices and the 0, 1, 2 that shown() expects.
    QRadioButton** radios[3] = {&m_keyboard, &m_mouse, &m_other};
    for (int i = 0; i < 3; ++i) {
        *radios[i] = named(new QRadioButton(ps2Text(devices.choices[i].text), device),
                           QString::fromUtf8(devices.choices[i].name));
        deviceRows->addWidget(*radios[i]);
    }
    // clicked() comes from the user only; setChecked() does not emit it. That is why shown() calls
    // these methods itself.
    connect(m_keyboard, &QRadioButton::clicked, this, [this] { keyboardChosen(); });
    connect(m_mouse, &QRadioButton::clicked, this, [this] { mouseChosen(); });
    connect(m_other, &QRadioButton::clicked, this, [this] { otherChosen(); });
    auto* startup = named(new QGroupBox(ps2Text("Startup Setting"), this), QStringLiteral("group10018"));
    auto* startupRows = new QGridLayout(startup);
    m_scanSetLabel =
        named(new QLabel(ps2Text(rows[kRowScanSet].label), startup), QStringLiteral("label10017"));
    m_scanSet = named(new QComboBox(startup), QString::fromUtf8(rows[kRowScanSet].name));
    addChoiceItems(m_scanSet, rows[kRowScanSet], tr);
    m_mouseTypeLabel =
        named(new QLabel(ps2Text(rows[kRowMouseType].label), startup), QStringLiteral("label10030"));
    m_mouseType = named(new QComboBox(startup), QString::fromUtf8(rows[kRowMouseType].name));
    addChoiceItems(m_mouseType, rows[kRowMouseType], tr);
    startupRows->addWidget(m_scanSetLabel, 0, 0);
    startupRows->addWidget(m_scanSet, 0, 1);
    startupRows->addWidget(m_mouseTypeLabel, 1, 0);
    startupRows->addWidget(m_mouseType, 1, 1);
    channels->addWidget(device, 3, 0, 1, 3);
    channels->addWidget(startup, 4, 0, 1, 3);

    QGridLayout* colours = addSection(top, 1, ps2Text("Color"), 4018);
    m_host = vqplugin::namedColourPicker(this, rows[kRowHost].name);
    m_device = vqplugin::namedColourPicker(this, rows[kRowDeviceColour].name);
    colours->addWidget(new QLabel(ps2Text(rows[kRowHost].label), this), 0, 0);
    colours->addWidget(m_host, 0, 1);
    colours->addWidget(new QLabel(ps2Text(rows[kRowDeviceColour].label), this), 0, 2);
    colours->addWidget(m_device, 0, 3);

    QGridLayout* range = addSection(top, 2, ps2Text("Range"), 4019);
    m_from = named(new QComboBox(this), QString::fromUtf8(rows[kRowFrom].name));
    m_to = named(new QComboBox(this), QString::fromUtf8(rows[kRowTo].name));
    m_from->addItem(ps2Text("Buffer Head"));
    m_to->addItem(ps2Text("Buffer Tail"));
    for (const char* marker : kPs2Markers) {
        m_from->addItem(ps2Text(marker));
        m_to->addItem(ps2Text(marker));
    }
    range->addWidget(new QLabel(ps2Text("Decode Range"), this), 0, 0, 1, 2);
    range->addWidget(new QLabel(ps2Text(rows[kRowFrom].label), this), 1, 0);
    range->addWidget(m_from, 1, 1);
    range->addWidget(new QLabel(ps2Text(rows[kRowTo].label), this), 2, 0);
    range->addWidget(m_to, 2, 1);

    addButtons(top, tr);
    // Comes last, when all the named controls exist.
    bindDeclared();
}

// Tests the valid bit and the layout number in bits 12-15. Flags 0xA001 give layout 0xA with the
// bit set and pass; 0xA000 fails for want of the bit and 0x9001 for its layout. A null context
// counts as flags 0 and fails.
bool PS2Dlg::showsRecord() const {
    const uint16_t flags = m_context ? m_context->settingsFlags : 0;
    const uint32_t marker = (flags >> 12) & 0xFu;
    return (flags & kFlagValid) && (marker == 0xA || marker == 0x8 || marker == 0x0);
}

void PS2Dlg::shown(const std::vector<int32_t>& values, bool) {
    // Refreshed by hand because a spin box emits valueChanged only when its value differs from the
    // one it already had.
    updateChannelLabel(m_clock, m_clockLabel);
    updateChannelLabel(m_data, m_dataLabel);
    // A device the record names sets what goes with it; a record naming none
    // shows none chosen.
    const int32_t device = values[kRowDevice];
    QRadioButton* const radios[3] = {m_keyboard, m_mouse, m_other};
    if (device < 0 || device > 2) {
        for (QRadioButton* r : radios) {
            // Qt keeps one button of an exclusive set checked, so a plain setChecked(false) would
            // not clear it. Exclusivity is lifted for the change and then restored for later
            // clicks.
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        // No device means no ...Chosen() call, so the enabled states stay as they were.
        return;
    }
    if (device == 0)
        keyboardChosen();
    else if (device == 1)
        mouseChosen();
    else
        otherChosen();
}

// Replaces the device row with one bit per button: Keyboard 1, Mouse 2, Other 4, or 0 when none is
// checked. Mouse is thus index 1 in shown() but 2 here. The bits run in the same order as
// kModeKeyboard, kModeMouse and kModeOther.
void PS2Dlg::adjustStored(std::vector<int32_t>& values) const {
    values[kRowDevice] =
        (m_keyboard->isChecked() ? 1 : 0) | (m_mouse->isChecked() ? 2 : 0) | (m_other->isChecked() ? 4 : 0);
}

void PS2Dlg::keyboardChosen() {
    m_scanSetLabel->setEnabled(true);
    m_scanSet->setEnabled(true);
    m_mouseTypeLabel->setEnabled(false);
    m_mouseType->setEnabled(false);
    // Disabling alone would leave a tick in place that still reads as checked, and the Matlab file
    // belongs to Other mode.
    m_matlab->setChecked(false);
    m_matlab->setEnabled(false);
}

void PS2Dlg::mouseChosen() {
    m_scanSetLabel->setEnabled(false);
    m_scanSet->setEnabled(false);
    m_mouseTypeLabel->setEnabled(true);
    m_mouseType->setEnabled(true);
    m_matlab->setChecked(false);
    m_matlab->setEnabled(false);
}

// Neither start-up choice applies to raw frames, so both are greyed out but keep their selection.
// The Matlab tick is left alone, so a loaded one survives the call from shown().
void PS2Dlg::otherChosen() {
    // The casts give the list a single element type, which the braces need for deduction.
    for (QWidget* w : {static_cast<QWidget*>(m_scanSetLabel), static_cast<QWidget*>(m_scanSet),
                       static_cast<QWidget*>(m_mouseTypeLabel), static_cast<QWidget*>(m_mouseType)})
        w->setEnabled(false);
    m_matlab->setEnabled(true);
}

void PS2Dlg::paintEvent(QPaintEvent* event) {
    // The dialog's own painting goes first so that the caption rules and icons land on top of it.
    QDialog::paintEvent(event);
    vqplugin::paintCaptionRules(this, m_captions, m_cancel, m_icons, kPs2IconColours, true);
}
