/*
 * Builds the LED_CTRL settings dialog and keeps chip model, bit size, waveform mode and pulse
 * times consistent with each other. load() fills the controls from the record, onDefault() resets
 * them, and accept() turns the shown times into small codes and stores them. m_values handles the
 * rows bound to controls, while the model and the waveform mode live in m_modelIndex and
 * m_colourFlag until accept() adds them. The handlers are connected to user actions, so code that
 * sets a control has to update the dependent ones itself. refreshForBitSize() rebuilds the colour
 * order list and must therefore run before a stored order is selected.
 */
#include "plugins/led_ctrl/LED_CtrlDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/led_ctrl/VkLED_Ctrl.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "widgets/plugins/DeclaredBinding.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ledctrl;
using vqplugin::selectIndex;

namespace ledctrl {

// The row number is the model index, shared by the model list in the constructor, m_modelIndex and
// the stored setting, so table and list must keep the same order. Times are in ns and the reset
// time in us. Row 0 holds the starting values of a custom chip.
const ChipPreset ledChipPresets[6] = {
    {"Custom", 300, 400, 600, 1000, 200, 1, 0}, {"TM1814", 310, 410, 650, 1000, 200, 0, 1},
    {"WS2811", 350, 650, 1150, 1350, 50, 1, 0}, {"WS2812", 200, 500, 550, 850, 50, 1, 0},
    {"RT7905", 250, 450, 750, 950, 50, 1, 0},   {"HZ0028", 220, 480, 750, 2000, 300, 1, 0},
};

} // namespace ledctrl

LedStepField::LedStepField(QWidget* parent) : QSpinBox(parent) {
    // Wide enough that QSpinBox does not clamp the values set by code; its default maximum is 99.
    // The limits the user meets are those in LED_CtrlDlg::step().
    setRange(0, 100000);
    lineEdit()->setReadOnly(true); // the times change through the arrows only
}

// Leaves the value alone and passes the request on, since the limits depend on the neighbouring
// fields. Without a callback the arrows do nothing.
void LedStepField::stepBy(int steps) {
    if (onStep)
        onStep(steps);
}

LED_CtrlDlg::LED_CtrlDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginRecordDlg(context, QStringLiteral("LED_CTRL Settings"), parent), m_values(kSettings, context) {
    auto* top = new QVBoxLayout(this);

    top->addWidget(new QLabel(QStringLiteral("Channel"), this));
    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cl = new QHBoxLayout(channel);
    cl->addWidget(new QLabel(QStringLiteral("Data"), channel));
    m_channel = named(new QComboBox(channel), "channel");
    cl->addWidget(m_channel);
    top->addWidget(channel);

    auto* display = new QGroupBox(QStringLiteral("Waveform display"), this);
    auto* dl = new QHBoxLayout(display);
    m_value = named(new QRadioButton(QStringLiteral("Value"), display), "valueRadio");
    m_colour = named(new QRadioButton(QStringLiteral("Color"), display), "colorRadio");
    dl->addWidget(m_value);
    dl->addWidget(m_colour);
    top->addWidget(display);

    auto* chip = new QGroupBox(QStringLiteral("Chip setting"), this);
    auto* g = new QGridLayout(chip);
    m_model =
        vqplugin::namedList(chip, "model", {"Custom", "TM1814", "WS2811", "WS2812", "RT7905", "HZ0028"});
    g->addWidget(new QLabel(QStringLiteral("Model:"), chip), 0, 0);
    g->addWidget(m_model, 0, 1);
    // Pointers to the members let one loop create the four time fields and place them on grid rows
    // 1 to 4.
    LedStepField** fields[] = {&m_t0min, &m_t0max, &m_t1min, &m_t1max};
    const char* names[] = {"t0Min", "t0Max", "t1Min", "t1Max"};
    const char* captions[] = {"T0 min:", "T0 Max:", "T1 min:", "T1 Max:"};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = named(new LedStepField(chip), names[i]);
        g->addWidget(new QLabel(QLatin1String(captions[i]), chip), 1 + i, 0);
        g->addWidget(*fields[i], 1 + i, 1);
        g->addWidget(new QLabel(QStringLiteral("ns"), chip), 1 + i, 2);
    }
    m_resetLevel = vqplugin::namedList(chip, "resetLevel", {"Reset High", "Reset Low"});
    g->addWidget(new QLabel(QStringLiteral("Reset:"), chip), 5, 0);
    g->addWidget(m_resetLevel, 5, 1);
    m_reset = named(new LedStepField(chip), "resetTime");
    g->addWidget(m_reset, 6, 1);
    g->addWidget(new QLabel(QStringLiteral("us"), chip), 6, 2);
    m_bitSize = vqplugin::namedList(chip, "bitSize", {"24-bit", "32-bit", "48-bit"});
    g->addWidget(new QLabel(QStringLiteral("Bit Size:"), chip), 7, 0);
    g->addWidget(m_bitSize, 7, 1);
    m_gainLabel = named(new QLabel(chip), "currentGainLabel");
    g->addWidget(m_gainLabel, 7, 2);
    // Left empty here; refreshForBitSize() fills it, because the possible orders depend on the bit
    // size.
    m_order = named(new QComboBox(chip), "rgbOrder");
    g->addWidget(new QLabel(QStringLiteral("RGB Order:"), chip), 8, 0);
    g->addWidget(m_order, 8, 1);
    m_display = vqplugin::namedList(chip, "display", {"Value", "Percentage"});
    g->addWidget(new QLabel(QStringLiteral("Display:"), chip), 9, 0);
    g->addWidget(m_display, 9, 1);
    top->addWidget(chip);

    top->addWidget(new QLabel(QStringLiteral("Color"), this));
    auto* colours = new QGroupBox(this);
    auto* col = new QGridLayout(colours);
    const char* labelNames[] = {"labelC1", "labelC2", "labelData", "labelData2"};
    const char* pickerNames[] = {"colourC1", "colourC2", "colourData", "colourData2"};
    for (int i = 0; i < 4; ++i) {
        m_colourLabels[i] = named(new QLabel(colours), labelNames[i]);
        m_colours[i] = named(new CColorPicker(colours), pickerNames[i]);
        // Two colours share a grid row: index 3 goes to row 1, with its label in column 2 and its
        // picker in column 3.
        col->addWidget(m_colourLabels[i], i / 2, (i % 2) * 2);
        col->addWidget(m_colours[i], i / 2, (i % 2) * 2 + 1);
    }
    top->addWidget(colours);

    top->addWidget(new QLabel(QStringLiteral("Range"), this));
    auto* range = new QGroupBox(QStringLiteral("Decode Range"), this);
    auto* rl = new QGridLayout(range);
    m_from = vqplugin::namedList(
        range, "from",
        {"Buffer Head", "Cursor Trigger(T)", "Cursor A", "Cursor B", "Cursor C", "Cursor D", "Cursor E"});
    m_to = vqplugin::namedList(
        range, "to",
        {"Buffer Tail", "Cursor Trigger(T)", "Cursor A", "Cursor B", "Cursor C", "Cursor D", "Cursor E"});
    rl->addWidget(new QLabel(QStringLiteral("From"), range), 0, 0);
    rl->addWidget(m_from, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("To"), range), 1, 0);
    rl->addWidget(m_to, 1, 1);
    top->addWidget(range);

    addButtons(
        top, m_default, m_ok, m_cancel, [](const char* english) { return QString::fromUtf8(english); },
        [this] { onDefault(); }, "Button", 0);
    // Only the user's choices act, as a program's own selections do not.
    connect(m_model, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { onModelChanged(i); });
    connect(m_bitSize, QOverload<int>::of(&QComboBox::activated), this, [this] { refreshForBitSize(); });
    connect(m_value, &QRadioButton::clicked, this, [this] { onValueRadio(); });
    connect(m_colour, &QRadioButton::clicked, this, [this] { onColourRadio(); });
    // The field is captured by value, so each callback passes its own field to step() after the
    // loop has ended.
    for (LedStepField* f : {m_t0min, m_t0max, m_t1min, m_t1max, m_reset})
        f->onStep = [this, f](int steps) { step(f, steps); };
    vqplugin::bindNamedControls(m_values, this, m_from, m_to,
                                {kRowBitSize, kRowT0Min, kRowT0Max, kRowT1Min, kRowT1Max, kRowResetTime});

    // Comes last because it sets controls and bound rows that must all exist by then.
    load();
}

void LED_CtrlDlg::setTimes(int t0min, int t0max, int t1min, int t1max, int reset) {
    m_t0min->setValue(t0min);
    m_t0max->setValue(t0max);
    m_t1min->setValue(t1min);
    m_t1max->setValue(t1max);
    m_reset->setValue(reset);
}

// Setting the bit size here does not update the labels and the order list. The callers follow with
// refreshForBitSize().
void LED_CtrlDlg::showRow(const ChipPreset& row) {
    setTimes(row.t0min, row.t0max, row.t1min, row.t1max, row.reset);
    selectIndex(m_resetLevel, row.resetLevel);
    selectIndex(m_bitSize, row.bitSize);
}

void LED_CtrlDlg::enableChipControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_t0min, m_t0max, m_t1min, m_t1max, m_reset,
                                                      m_resetLevel, m_bitSize})
        w->setEnabled(on);
}

void LED_CtrlDlg::applyCustomPreset() {
    enableChipControls(true);
    m_modelIndex = 0;
    showRow(ledChipPresets[0]);
}

// List index 2 is the 48-bit size. It allows the value display alone, so Value is forced and both
// radio buttons are locked, and the colour labels change to the gain layout with the last two
// greyed.
void LED_CtrlDlg::refreshForBitSize() {
    const bool wide = vqplugin::selectedIndex(m_bitSize) == 2;
    static const char* const normal[] = {"C1", "C2", "Data", "Data2"};
    static const char* const gain[] = {"CG", "Data", "reserved", "reserved"};
    if (wide) {
        m_value->setChecked(true);
        onValueRadio();
    }
    m_value->setEnabled(!wide);
    m_colour->setEnabled(!wide);
    m_gainLabel->setText(wide ? QStringLiteral("Include Current Gain") : QString());
    for (int i = 0; i < 4; ++i) {
        m_colourLabels[i]->setText(QLatin1String(wide ? gain[i] : normal[i]));
        m_colourLabels[i]->setEnabled(!(wide && i >= 2));
    }
    // The order texts know two modes; the 48-bit size uses the 24-bit orders.
    const WordMode mode = vqplugin::selectedIndex(m_bitSize) == 1 ? k32Bit : k24Bit;
    // Refilling loses the user's selection, and the order goes back to the first entry even if the
    // bit size is the same as before.
    m_order->clear();
    for (int i = 0; i < colourOrderCount(mode); ++i)
        m_order->addItem(QLatin1String(colourOrderText(mode, uint32_t(i))));
    m_order->setCurrentIndex(0);
}

void LED_CtrlDlg::onModelChanged(int index) {
    if (index < 0 || index >= 6)
        return;
    m_modelIndex = index;
    // Times, reset level and bit size can be edited for the custom model alone; a named chip takes
    // them from its row.
    enableChipControls(index == 0);
    showRow(ledChipPresets[index]);
    refreshForBitSize();
}

void LED_CtrlDlg::onValueRadio() {
    m_colourFlag = false;
    m_display->setEnabled(true);
}

void LED_CtrlDlg::onColourRadio() {
    m_colourFlag = true;
    // Percentage has no use in the colour mode, so the list is put back to its first entry,
    // "Value", before it is locked.
    m_display->setCurrentIndex(0);
    m_display->setEnabled(false);
}

void LED_CtrlDlg::step(LedStepField* f, int steps) {
    // Each arrow press moves one step while the neighbouring times allow it.
    const bool up = steps > 0;
    const int v = f->value();
    int next = v;
    if (f == m_reset) {
        // The bounds 50 and 360 in steps of 10 are 32 values, just what the 5-bit code (value -
        // 50) / 10 can hold.
        if (up && v < 360)
            next = v + 10;
        else if (!up && v > 50)
            next = v - 10;
    } else if (up) {
        // Each minimum stays at least 100 below its own maximum, while T0 max may rise as far as
        // T1 min. With T0 at 300 and 400, an up step on T0 min changes nothing, since 300 is not
        // below 400 - 100.
        const int below = f == m_t0min   ? m_t0max->value() - 100
                          : f == m_t0max ? m_t1min->value()
                          : f == m_t1min ? m_t1max->value() - 100
                                         : 3300;
        // The ceiling of 3300 gives (3300 - 200) / 100 = 31, the largest code accept() can store.
        if (v < 3300 && v < below)
            next = v + 100;
    } else {
        // The same gaps seen from above: with T0 max at 400, T1 min can go from 600 down to 400
        // and no further.
        const int above = f == m_t0min   ? 200
                          : f == m_t0max ? m_t0min->value() + 100
                          : f == m_t1min ? m_t0max->value()
                                         : m_t1min->value() + 100;
        if (v > 200 && v > above)
            next = v - 100;
    }
    f->setValue(next);
}

void LED_CtrlDlg::load() {
    const DecodeDataSetting* c = m_context;
    for (CColorPicker* p : m_colours)
        vqplugin::fillItems(p);
    int channels = c ? c->channelCount : 0;
    // An unset count offers 16 channels, also without a record; larger counts stop at 128.
    if (channels <= 0 || channels > 128)
        channels = channels <= 0 ? 16 : 128;
    addChannelItems(m_channel, c ? c->displayFlags : 0, channels);
    if (!c) {
        onDefault();
        return;
    }
    const auto stored = [c](int row) { return vqplugin::readSetting(kSettings.settings[row], c); };
    // These rows depend on no other control, so they are shown as stored. The others need the
    // order of steps below.
    for (int row : {int(kRowChannel), int(kRowFrom), int(kRowTo), kRowColours + 0, kRowColours + 1,
                    kRowColours + 2, kRowColours + 3})
        m_values.showValue(row, stored(row));
    m_modelIndex = stored(kRowModel);
    m_colourFlag = stored(kRowWaveform) != 0;

    if (uint32_t(c->settingWords[kChipWord]) & kChipPresent) {
        if (m_modelIndex == 0)
            applyCustomPreset();
        enableChipControls(m_modelIndex == 0);
        selectIndex(m_bitSize, stored(kRowBitSize));
        selectIndex(m_display, stored(kRowDisplay));
        if (m_modelIndex != 0) {
            // The times come from the table because the stored codes lie on a 100-ns grid and
            // could not give back a value such as the 310 of TM1814.
            const ChipPreset& row = ledChipPresets[m_modelIndex];
            setTimes(row.t0min, row.t0max, row.t1min, row.t1max, row.reset);
        } else {
            setTimes(timeOfCode(uint32_t(stored(kRowT0Min))), timeOfCode(uint32_t(stored(kRowT0Max))),
                     timeOfCode(uint32_t(stored(kRowT1Min))), timeOfCode(uint32_t(stored(kRowT1Max))),
                     resetOfCode(uint32_t(stored(kRowResetTime))));
        }
        selectIndex(m_resetLevel, stored(kRowResetLevel));
    } else {
        showRow(ledChipPresets[0]);
    }
    selectIndex(m_model, m_modelIndex);
    refreshForBitSize();
    if (m_colourFlag) {
        // setChecked() emits no clicked signal, so the handler is called by hand, here and in the
        // other branch.
        m_colour->setChecked(true);
        onColourRadio();
    } else {
        m_value->setChecked(true);
        onValueRadio();
    }
    if (!vqplugin::hasStoredSettings(kSettings, c))
        onDefault(); // never stored through this dialog
    // Needed a second time: with the 48-bit size and a stored colour waveform, the branch above
    // has just chosen Color, and this puts it back to Value.
    refreshForBitSize();
    // Has to follow the last refresh, which empties the list and selects entry 0.
    selectIndex(m_order, stored(kRowOrder));
}

void LED_CtrlDlg::onDefault() {
    selectIndex(m_channel, 0);
    selectIndex(m_from, 0);
    selectIndex(m_to, 0);
    const int defaults[4] = {3, 5, 10, 9};
    for (int i = 0; i < 4; ++i)
        selectIndex(m_colours[i], defaults[i]);
    selectIndex(m_order, 0);
    selectIndex(m_display, 0);
    selectIndex(m_model, 0);
    m_value->setChecked(true);
    onValueRadio();
    // Selecting the model entry above does not run onModelChanged(), so the index, the times and
    // the enabled state are reset here.
    applyCustomPreset();
    refreshForBitSize();
}

void LED_CtrlDlg::accept() {
    // Without a record there is nowhere to store, and the dialog just closes.
    if (m_context) {
        // Codes on the 100-ns (10-us) grid, rounded down; the arrows keep them in 5 bits.
        auto code = [](int value, int base, int unit) {
            // 1000 ns gives (1000 - 200) / 100 = 8, and a reset of 200 us gives (200 - 50) / 10 =
            // 15. A preset value between grid points loses the rest: 310 becomes 1. The clamp
            // keeps the code in 0 to 31.
            const int c = (value - base) / unit;
            return int32_t(c < 0 ? 0 : c > 31 ? 31 : c);
        };
        std::vector<int32_t> values = m_values.shownValues();
        // This and the assignments below must follow shownValues(), as they replace rows that are
        // held in members or stored in another form than the control shows.
        values[kRowModel] = m_modelIndex;
        values[kRowWaveform] = m_colourFlag ? 1 : 0;
        const int size = vqplugin::selectedIndex(m_bitSize);
        values[kRowBitSize] = size == 1 ? 2 : size == 2 ? 1 : 0; // 32-bit is bit 29, 48-bit bit 28
        values[kRowT0Min] = code(m_t0min->value(), 200, 100);
        values[kRowT0Max] = code(m_t0max->value(), 200, 100);
        values[kRowT1Min] = code(m_t1min->value(), 200, 100);
        values[kRowT1Max] = code(m_t1max->value(), 200, 100);
        values[kRowResetTime] = code(m_reset->value(), 50, 10);
        m_values.store(values);
    }
    QDialog::accept();
}
