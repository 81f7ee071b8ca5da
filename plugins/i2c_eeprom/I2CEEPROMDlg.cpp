/*
 * Builds the EEPROM settings dialog from the declared settings, adds an invisible box, and keeps
 * the addressing buttons, the lcs box and the address width consistent. The constructor tests the
 * record once and keeps the answer in m_recordOk, which exec() and accept() consult, so a record
 * that does not fit never reaches the base class's accept(). The enabling rules run after loading,
 * after the defaults and after a click.
 */
#include "plugins/i2c_eeprom/I2CEEPROMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/i2c_eeprom/CVkI2CEEPROM.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTranslator>
#include <QVBoxLayout>

using namespace i2c_eeprom;

VQ_PLUGIN_DIALOG_TRANSLATOR(I2CEEPROMDlg, ":/i2c_eeprom/lang/i2c_eeprom_")

I2CEEPROMDlg::I2CEEPROMDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, i2c_eeprom::kSettings, parent) {
    // Kept for the bit it reflects; never shown.
    auto* hidden = named(new QCheckBox(QStringLiteral("8-bit addressing (Include R/W in Address)"), this),
                         "eightBitHidden");
    hidden->hide();
    m_left->insertWidget(m_left->count() - 1, hidden);
    translateDialogTexts(translator(), "I2CEEPROMDlg", "I2C(EEPROM 24 Series) Settings");

    // clicked reports the user's action and stays silent on setChecked(), so code that changes
    // these controls must call applyDependencies() itself, as onDefault() does.
    connect(control<QCheckBox>("lcs"), &QCheckBox::clicked, this, [this] { applyDependencies(); });
    for (const char* name : {"controlCode", "sevenBit", "eightBit"})
        connect(control<QRadioButton>(name), &QRadioButton::clicked, this, [this] { applyDependencies(); });

    m_recordOk = recordFits(m_context);
    if (m_recordOk) {
        hidden->setChecked((m_context->settingsFlags & kFlagEightBitHidden) != 0);
        applyDependencies();
    }
}

int I2CEEPROMDlg::exec() {
    return execIfFits(m_recordOk);
}

void I2CEEPROMDlg::applyDependencies() {
    auto* lcs = control<QCheckBox>("lcs");
    if (control<QRadioButton>("sevenBit")->isChecked() || control<QRadioButton>("eightBit")->isChecked()) {
        // Cleared as well as disabled, because the last line reads this box to decide on the
        // width.
        lcs->setChecked(false);
        lcs->setEnabled(false);
    } else if (control<QRadioButton>("controlCode")->isChecked()) {
        lcs->setEnabled(true);
    }
    control<QComboBox>("addressWidth")->setEnabled(!lcs->isChecked());
}

void I2CEEPROMDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    applyDependencies();
}

void I2CEEPROMDlg::accept() {
    if (m_recordOk)
        DeclaredSettingsDlg::accept();
}
