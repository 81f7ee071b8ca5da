#include "plugins/i2c/CI2cDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/cDoubleInputEdit.h"
#include "plugins/i2c/VkI2C.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

using namespace i2c;
using vqplugin::namedColourPicker;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
const int kIconColours[4] = {12, 5, 4, 11};
} // namespace

CI2cDlg::CI2cDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("I2C Ver. 2.1 Settings"), kIconColours, parent) {
    // Parameters: channels, address mode, report.
    m_left->addLayout(headingRow(0, "Parameters"));

    auto* channel = new QGroupBox(QStringLiteral("Channel"), this);
    auto* cg = new QGridLayout(channel);
    addChannelRow(cg, 0, "Clock Channel (SCL)", "sclChannel", "sclLabel", &m_scl, &m_sclLabel);
    addChannelRow(cg, 1, "Data Channel (SDA)", "sdaChannel", "sdaLabel", &m_sda, &m_sdaLabel);
    m_left->addWidget(channel);

    auto* mode = new QGroupBox(QStringLiteral("Address mode"), this);
    auto* mg = new QVBoxLayout(mode);
    m_sevenBit = new QRadioButton(QStringLiteral("7-bit addressing"), mode);
    m_sevenBit->setObjectName(QStringLiteral("sevenBit"));
    m_eightBit = new QRadioButton(QStringLiteral("8-bit addressing (Include R/W in Address)"), mode);
    m_eightBit->setObjectName(QStringLiteral("eightBit"));
    mg->addWidget(m_sevenBit);
    mg->addWidget(m_eightBit);
    m_left->addWidget(mode);

    auto* report = new QGroupBox(QStringLiteral("Report"), this);
    auto* rg = new QGridLayout(report);
    m_columns = new QComboBox(report);
    m_columns->setObjectName(QStringLiteral("columns"));
    m_columns->addItems({QStringLiteral("8 Columns"), QStringLiteral("16 Columns")});
    m_showNack = new QCheckBox(QStringLiteral("Show NACK"), report);
    m_showNack->setObjectName(QStringLiteral("showNack"));
    m_ascii = new QCheckBox(QStringLiteral("Unwrap the ASCII frame"), report);
    m_ascii->setObjectName(QStringLiteral("unwrapAscii"));
    m_stretch = new QCheckBox(QStringLiteral("Clock Stretching"), report);
    m_stretch->setObjectName(QStringLiteral("clockStretching"));
    m_timeoutLabel = new QLabel(QStringLiteral("Timeout Check"), report);
    makeTimeout(report);
    makeGlitchFilter(report);
    rg->addWidget(new QLabel(QStringLiteral("Show data in report"), report), 0, 0);
    rg->addWidget(m_columns, 0, 1, 1, 2);
    rg->addWidget(m_showNack, 1, 0);
    rg->addWidget(m_ascii, 1, 1, 1, 3);
    rg->addWidget(m_stretch, 2, 0);
    rg->addWidget(m_timeoutLabel, 3, 0);
    rg->addWidget(m_timeout, 3, 1);
    rg->addWidget(m_timeoutUnit, 3, 2);
    rg->addWidget(m_glitch, 4, 0);
    rg->addWidget(new QLabel(QStringLiteral("Filter pulses with <"), report), 5, 0);
    rg->addWidget(m_filterValue, 5, 1);
    rg->addWidget(m_filter, 5, 2);
    rg->addWidget(new QLabel(QStringLiteral("sample points"), report), 5, 3);
    m_left->addWidget(report);

    // Colour and range.
    m_right->addLayout(headingRow(1, "Color"));
    auto* colourGrid = new QGridLayout;
    addColourRows(colourGrid, 0,
                  {{"Start", "colourStart", &m_start},
                   {"Re-Start", "colourRestart", &m_restart},
                   {"Address", "colourAddress", &m_address},
                   {"Data Write", "colourDataWrite", &m_dataWrite},
                   {"Data Read", "colourDataRead", &m_dataRead},
                   {"Stop", "colourStop", &m_stop}});
    // Two more colours the settings word keeps, not offered.
    m_hidden1 = namedColourPicker(this, "colourHidden1");
    m_hidden2 = namedColourPicker(this, "colourHidden2");
    m_hidden1->hide();
    m_hidden2->hide();
    m_right->addLayout(colourGrid);

    m_right->addLayout(headingRow(2, "Range"));
    m_right->addWidget(rangeGroup());
    m_right->addStretch();
    addButtons();

    connect(m_stretch, &QCheckBox::toggled, this, [this] { updateTimeoutControls(); });

    load();
}

void CI2cDlg::updateTimeoutControls() {
    const bool on = m_stretch->isChecked();
    m_timeoutLabel->setEnabled(on);
    m_timeout->setEnabled(on);
    m_timeoutUnit->setEnabled(on);
}

void CI2cDlg::load() {
    if (!m_context)
        return;
    const DecodeDataSetting* c = m_context;
    setChannelRange(m_scl, m_sda);
    m_scl->setValue(c->roleChannels[0]);
    m_sda->setValue(c->roleChannels[1]);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);

    const uint32_t colourWord = uint32_t(c->settingWords[kWordColours]);
    selectIndex(m_address, int(colourWord & 0xF));
    selectIndex(m_dataWrite, int((colourWord >> 4) & 0xF));
    selectIndex(m_dataRead, int((colourWord >> 8) & 0xF));
    selectIndex(m_start, int((colourWord >> 16) & 0xF));
    selectIndex(m_restart, int((colourWord >> 20) & 0xF));
    selectIndex(m_stop, int((colourWord >> 24) & 0xF));
    const uint32_t rangeWord = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(rangeWord & 0xF));
    selectIndex(m_to, int((rangeWord >> 4) & 0xF));

    const uint32_t flags = c->settingsFlags;
    m_stretch->setChecked((flags & kFlagDuration) != 0);
    if (m_stretch->isChecked())
        m_timeout->setText(timeoutText(c->settingWords[kWordTimeoutInt], c->settingWords[kWordTimeoutFrac],
                                       c->settingWords[kWordTimeoutDigits]));
    updateTimeoutControls();
    m_showNack->setChecked((flags & kFlagShowNack) != 0);
    m_ascii->setChecked((flags & kFlagAscii) != 0);
    const uint32_t options = uint32_t(c->settingWords[kWordOptions]);
    m_glitch->setChecked((options & 1) != 0);
    const int f = int((options >> 28) & 0xF);
    setFilter(f == 0 ? 2 : f + 1);
    selectIndex(m_columns, (options & 0xF00u) ? 1 : 0);
    const bool eight = !(rangeWord & kRangeSevenBit) && (rangeWord & kRangeEightBit);
    m_eightBit->setChecked(eight);
    m_sevenBit->setChecked(!eight);

    if (!(flags & kFlagWritten))
        onDefault();
}

void CI2cDlg::onDefault() {
    m_scl->setValue(0);
    m_sda->setValue(1);
    updateChannelLabel(m_scl, m_sclLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    m_sevenBit->setChecked(true);
    m_eightBit->setChecked(false);
    m_showNack->setChecked(false);
    m_ascii->setChecked(false);
    m_stretch->setChecked(false);
    m_glitch->setChecked(true);
    setFilter(2);
    m_columns->setCurrentIndex(0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_start->setCurrentIndex(12);
    m_restart->setCurrentIndex(8);
    m_address->setCurrentIndex(5);
    m_dataWrite->setCurrentIndex(4);
    m_dataRead->setCurrentIndex(6);
    m_stop->setCurrentIndex(11);
    updateTimeoutControls();
}

void CI2cDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_scl->value();
        c->roleChannels[1] = m_sda->value();
        const bool nack = m_showNack->isChecked();
        uint32_t rangeWord =
            uint32_t(selectedIndex(m_from)) + 16u * uint32_t(selectedIndex(m_to)) + (nack ? 256u : 0u);
        if (m_eightBit->isChecked())
            rangeWord += kRangeEightBit;
        if (m_sevenBit->isChecked())
            rangeWord += kRangeSevenBit;
        c->settingWords[kWordRange] = int32_t(rangeWord);
        const uint32_t colourWord =
            uint32_t(selectedIndex(m_address)) + 16u * uint32_t(selectedIndex(m_dataWrite)) +
            256u * uint32_t(selectedIndex(m_dataRead)) + 4096u * uint32_t(selectedIndex(m_hidden1)) +
            65536u * uint32_t(selectedIndex(m_start)) + 0x100000u * uint32_t(selectedIndex(m_restart)) +
            0x1000000u * uint32_t(selectedIndex(m_stop)) + 0x10000000u * uint32_t(selectedIndex(m_hidden2));
        c->settingWords[kWordColours] = int32_t(colourWord);
        const uint32_t options = (m_glitch->isChecked() ? 1u : 0u) +
                                 256u * uint32_t(selectedIndex(m_columns)) +
                                 0x10000000u * uint32_t(m_filter->value() - 1);
        c->settingWords[kWordOptions] = int32_t(options);
        if (m_stretch->isChecked())
            parseTimeout(m_timeout->text(), &c->settingWords[kWordTimeoutInt],
                         &c->settingWords[kWordTimeoutFrac], &c->settingWords[kWordTimeoutDigits]);
        const uint32_t flags =
            1u + (nack ? 2u : 0u) + (m_stretch->isChecked() ? 8u : 0u) + (m_ascii->isChecked() ? 16u : 0u);
        c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | flags);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

// The words hold the text as the number edit splits it.
void CI2cDlg::parseTimeout(const QString& text, int32_t* integerPart, int32_t* fraction, int32_t* digits) {
    cDoubleInputEdit::splitDecimal(text, integerPart, fraction, digits);
}

QString CI2cDlg::timeoutText(int32_t integerPart, int32_t fraction, int32_t digits) {
    int d = digits < 0 ? 0 : (digits > 30 ? 30 : digits);
    const double value = double(integerPart) + double(fraction) / std::pow(10.0, d);
    if (value == 0)
        return QStringLiteral("0.0");
    return QLocale::c().toString(value, 'g', 15);
}
