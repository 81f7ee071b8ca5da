/*
 * Extends the declared 1-Wire settings dialog with a grid of time boxes and a rule tying bit order
 * and row bytes to the chip set. The constructor creates the boxes, fills the controls from the
 * context, then applies the rule and connects it to later chip set changes.
 */
#include "plugins/1_wire/OneWireDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/1_wire/OneWireAnalysis.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace onewire;

namespace {
// Must keep the pair order of kDefaultTimes: row 4, Write One, shows settings 3 + 2 * 4 = 11 and
// 12, the table's entries 8 and 9.
const char* const kOneWireTimeRows[6] = {"Slot",          "Slot Interval", "Reset Time",
                                         "Presence Time", "Write One",     "Write Zero"};
} // namespace

OneWireDlg::OneWireDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, onewire::kSettings, parent) {
    // The time windows, a row of minimum and maximum each, under the byte amount.
    auto* timing = new QGroupBox(QStringLiteral("Timing Setting"), this);
    auto* tg = new QGridLayout(timing);
    tg->addWidget(new QLabel(QStringLiteral("min (us)"), timing), 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("max (us)"), timing), 0, 2);
    for (int row = 0; row < 6; ++row) {
        tg->addWidget(new QLabel(QLatin1String(kOneWireTimeRows[row]), timing), row + 1, 0);
        for (int k = 0; k < 2; ++k)
            tg->addWidget(addDecimalEdit(kFirstTimeSetting + 2 * row + k, timing), row + 1, 1 + k);
    }
    m_left->insertWidget(m_left->count() - 1, timing);

    const int format = context ? timingFormat(context->settingsFlags) : 0;
    if (context && (context->settingsFlags & kFlagStored) && format == 0) {
        // The oldest format keeps only its channel.
        declaredControls().showDefaults();
        declaredControls().showValue(0, context->roleChannels[0]);
    } else {
        declaredControls().showRecord();
    }
    applyChipSetRule(true);
    // Connected only once the controls are filled; a signal during filling would apply the rule
    // without keepFreeChoice and turn a stored msb First back to lsb First.
    connect(control<QComboBox>("chipSet"), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { applyChipSetRule(); });
}

void OneWireDlg::applyChipSetRule(bool keepFreeChoice) {
    auto* chip = control<QComboBox>("chipSet");
    auto* lsb = control<QRadioButton>("lsbFirst");
    auto* msb = control<QRadioButton>("msbFirst");
    const int index = vqplugin::selectedIndex(chip);
    const int rule = index < kChipSetCount ? kChipSets[index].bitOrderRule : 2;
    // A stored order stands where the chip set leaves the choice free.
    if (!(keepFreeChoice && rule == 2)) {
        // A free order (rule 2) also lands on lsb First here.
        lsb->setChecked(rule != 1);
        msb->setChecked(rule == 1);
    }
    lsb->setEnabled(rule != 1);
    msb->setEnabled(rule != 0);
    control<QComboBox>("bytesPerRow")->setEnabled(index == kRawDataSet);
}

// The rule is run directly because currentIndexChanged stays silent when the chip set already was
// the default.
void OneWireDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    applyChipSetRule(); // lsb First checked, msb First not
}
