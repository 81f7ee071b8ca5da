/*
 * Builds the I2C settings dialog on top of the declared settings. The constructor looks up widgets
 * the base class made from i2c::kSettings, then adds the timeout row and a live copy of the
 * filter's value to the same grid. The clock-stretching box enables the timeout controls, and
 * accept() writes the timeout words only while it is checked, before handing over to the base
 * class.
 */
#include "plugins/i2c/CI2cDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/i2c/VkI2C.h"
#include "widgets/plugins/cDoubleInputEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

#include <cmath>

using namespace i2c;

CI2cDlg::CI2cDlg(DecodeDataSetting* context, QWidget* parent) : DeclaredSettingsDlg(context, i2c::kSettings, parent) {
    // The names searched for are row names in kSettings. m_stretch is used at once without a null
    // test, so renaming that row breaks the constructor.
    m_stretch = findChild<QCheckBox*>(QStringLiteral("clockStretching"));
    QWidget* report = m_stretch->parentWidget();
    int row = 0;
    QGridLayout* grid = gridOf(m_stretch, &row);
    // The timeout under "Clock Stretching", the filter's value beside its up-down.
    m_timeoutLabel = new QLabel(QStringLiteral("Timeout Check"), report);
    makeTimeout(report);
    insertGridRow(grid, row + 1);
    grid->addWidget(m_timeoutLabel, row + 1, 0);
    grid->addWidget(m_timeout, row + 1, 1);
    grid->addWidget(m_timeoutUnit, row + 1, 2);
    setTabOrder(m_stretch, m_timeout);
    setTabOrder(m_timeout, findChild<QCheckBox*>(QStringLiteral("ignoreGlitch")));
    auto* filter = findChild<QSpinBox*>(QStringLiteral("filter"));
    m_filterValue = named(new QLabel(report), "filterValue");
    gridOf(filter, &row);
    grid->addWidget(m_filterValue, row, 3);
    m_filterValue->setText(QString::number(filter->value()));
    connect(filter, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int width) { m_filterValue->setText(QString::number(width)); });

    const DecodeDataSetting* c = m_context;
    // The stored timeout is shown only for a record marked as written with stretching on;
    // otherwise the field keeps what makeTimeout() left in it.
    if (c && (c->settingsFlags & kFlagWritten) && m_stretch->isChecked())
        m_timeout->setText(timeoutText(c->settingWords[kWordTimeoutInt], c->settingWords[kWordTimeoutFrac],
                                       c->settingWords[kWordTimeoutDigits]));
    updateTimeoutControls();
    connect(m_stretch, &QCheckBox::toggled, this, [this] { updateTimeoutControls(); });
}

void CI2cDlg::updateTimeoutControls() {
    const bool on = m_stretch->isChecked();
    m_timeoutLabel->setEnabled(on);
    m_timeout->setEnabled(on);
    m_timeoutUnit->setEnabled(on);
}

void CI2cDlg::onDefault() {
    DeclaredSettingsDlg::onDefault();
    // Runs after the base so that the enabled state follows the check state the defaults left.
    updateTimeoutControls();
}

void CI2cDlg::accept() {
    // Without clock stretching the three words keep their values.
    if (m_context && m_stretch->isChecked())
        parseTimeout(m_timeout->text(), &m_context->settingWords[kWordTimeoutInt],
                     &m_context->settingWords[kWordTimeoutFrac], &m_context->settingWords[kWordTimeoutDigits]);
    DeclaredSettingsDlg::accept();
}

// The words hold the text as the number edit splits it.
void CI2cDlg::parseTimeout(const QString& text, int32_t* integerPart, int32_t* fraction, int32_t* digits) {
    cDoubleInputEdit::splitDecimal(text, integerPart, fraction, digits);
}

QString CI2cDlg::timeoutText(int32_t integerPart, int32_t fraction, int32_t digits) {
    // The words 2, 25 and 2 give 2 + 25 / 100, shown as "2.25". Zero is spelt out because the 'g'
    // format would give "0".
    int d = digits < 0 ? 0 : (digits > 30 ? 30 : digits);
    const double value = double(integerPart) + double(fraction) / std::pow(10.0, d);
    if (value == 0)
        return QStringLiteral("0.0");
    return QLocale::c().toString(value, 'g', 15);
}
