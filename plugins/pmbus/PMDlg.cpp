/*
 * Adds to the declared PMBus settings dialog a timeout edit that depends on two check boxes. A
 * change of "Clock Stretching" passes on to "Timeout Check", from there to the edit and its unit,
 * and ends in updateOk, which enables or disables OK. The handlers listen to clicked, which
 * setChecked does not emit, so the constructor and onDefault call them directly.
 */
#include "plugins/pmbus/PMDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/pmbus/AnalysisPM.h"
#include "widgets/plugins/cDoubleInputEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace pmbus;

PMDlg::PMDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, kSettings, parent),
      m_stretching(findChild<QCheckBox*>(QStringLiteral("clockStretching"))),
      m_timeoutCheck(findChild<QCheckBox*>(QStringLiteral("timeoutCheck"))) {
    // The timeout and its unit beside their check box.
    auto* grid = static_cast<QGridLayout*>(m_timeoutCheck->parentWidget()->layout());
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(m_timeoutCheck), &row, &column, &rows, &columns);
    // Has to run before the lines below, which place and name the timeout widgets.
    makeTimeout(m_timeoutCheck->parentWidget());
    m_timeoutUnit->setObjectName(QStringLiteral("timeoutUnit"));
    grid->removeWidget(m_timeoutCheck);
    grid->addWidget(m_timeoutCheck, row, 0);
    grid->addWidget(m_timeout, row, 1);
    grid->addWidget(m_timeoutUnit, row, 2);
    setTabOrder(m_timeoutCheck, m_timeout);

    // A starting text for when the check is off; a stored timeout replaces it below, and a stored
    // 0 leaves the edit empty.
    m_timeout->setText(QStringLiteral("35000"));
    onStretchingClicked();
    if (m_timeoutCheck->isChecked()) {
        const double us = timeoutMicroseconds(context);
        m_timeout->setText(us == 0 ? QString() : QLocale::c().toString(us, 'g', 15));
    }
    onTimeoutClicked();
    connect(m_stretching, &QCheckBox::clicked, this, [this] { onStretchingClicked(); });
    connect(m_timeoutCheck, &QCheckBox::clicked, this, [this] { onTimeoutClicked(); });
    connect(m_timeout, &QLineEdit::textChanged, this, [this] { updateOk(); });
}

void PMDlg::onStretchingClicked() {
    // "Timeout Check" exists only under "Clock Stretching".
    m_timeoutCheck->setEnabled(m_stretching->isChecked());
    if (!m_stretching->isChecked())
        m_timeoutCheck->setChecked(false);
    onTimeoutClicked();
}

void PMDlg::onTimeoutClicked() {
    const bool on = m_timeoutCheck->isChecked();
    m_timeout->setEnabled(on);
    m_timeoutUnit->setEnabled(on);
    updateOk();
}

// A timeout that is not a number is not stored: OK waits for a valid one.
void PMDlg::updateOk() {
    m_ok->setEnabled(!m_timeoutCheck->isChecked() || cDoubleInputEdit::isNumber(m_timeout->text()));
}

void PMDlg::onDefault() {
    // The base class sets the controls first; only then can the enabled states follow them.
    DeclaredSettingsDlg::onDefault();
    onStretchingClicked();
}

void PMDlg::accept() {
    // Holds the same condition for calls that do not come from the OK button.
    if (!m_ok->isEnabled())
        return;
    DeclaredSettingsDlg::accept();
}

void PMDlg::adjustStored(std::vector<int32_t>& values) const {
    const PmbusSettingIndexes& at = kSettingIndexes;
    // The stored filter is one less than the control's value, so the first choice, 0, is kept as
    // -1.
    values[size_t(at.filter)] -= 1;
    int32_t* words = &values[size_t(at.timeoutWords)];
    if (values[size_t(at.timeoutCheck)]) {
        // With the check off the edit's text is ignored and the three words keep what the context
        // already holds, so switching it off does not lose the timeout.
        cDoubleInputEdit::splitDecimal(m_timeout->text(), &words[0], &words[1], &words[2]);
    } else if (m_context) {
        for (int i = 0; i < 3; ++i)
            words[i] = m_context->settingWords[kWordTimeoutWhole + i];
    }
}
