#include "plugins/pmbus/PMDlg.h"
#include "widgets/plugins/CColorPicker.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "widgets/plugins/cDoubleInputEdit.h"
#include "plugins/pmbus/AnalysisPM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>

using namespace pmbus;

using vqplugin::namedColourPicker;
using vqplugin::selectIndex;

namespace {

uint32_t selected(const QComboBox* box) {
    return uint32_t(vqplugin::selectedIndex(box));
}

} // namespace

PMDlg::PMDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("PMBus Rev. 1.3.1 Settings"), {0, 1, 5, 11}, parent) {
    m_left->addLayout(headingRow(0, "Channel"));
    auto* channel = new QGroupBox(this);
    auto* cg = new QGridLayout(channel);
    addChannelRow(cg, 0, "Clock Channel (SCK)", "sckChannel", "sckLabel", &m_sck, &m_sckLabel);
    addChannelRow(cg, 1, "Data Channel (SDA)", "sdaChannel", "sdaLabel", &m_sda, &m_sdaLabel);

    m_pec = new QCheckBox(QStringLiteral("Decode With PEC"), channel);
    m_pec->setObjectName(QStringLiteral("decodeWithPec"));
    m_eightBit = new QCheckBox(QStringLiteral("8-bit addressing (Include R/W in Address)"), channel);
    m_eightBit->setObjectName(QStringLiteral("eightBit"));
    m_stretching = new QCheckBox(QStringLiteral("Clock Stretching"), channel);
    m_stretching->setObjectName(QStringLiteral("clockStretching"));
    m_timeoutCheck = new QCheckBox(QStringLiteral("Timeout Check"), channel);
    m_timeoutCheck->setObjectName(QStringLiteral("timeoutCheck"));
    makeTimeout(channel);
    m_timeoutUnit->setObjectName(QStringLiteral("timeoutUnit"));
    makeGlitchFilter(channel);
    cg->addWidget(m_pec, 2, 0, 1, 3);
    cg->addWidget(m_eightBit, 3, 0, 1, 3);
    cg->addWidget(m_stretching, 4, 0, 1, 3);
    cg->addWidget(m_timeoutCheck, 5, 0);
    cg->addWidget(m_timeout, 5, 1);
    cg->addWidget(m_timeoutUnit, 5, 2);
    cg->addWidget(m_glitch, 6, 0, 1, 3);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Filter pulses with <"), channel));
    filterRow->addWidget(m_filterValue);
    filterRow->addWidget(m_filter);
    filterRow->addWidget(new QLabel(QStringLiteral("sample points"), channel));
    cg->addLayout(filterRow, 7, 0, 1, 3);
    m_left->addWidget(channel);

    m_left->addLayout(headingRow(2, "Range"));
    m_left->addWidget(rangeGroup());
    m_left->addStretch();

    auto* colourGrid = addColourGrid(m_right);
    const int r = addColourRows(colourGrid, 0,
                                {{"Start", "colourStart", &m_start},
                                 {"Address", "colourAddress", &m_address},
                                 {"Write", "colourWrite", &m_write},
                                 {"Read", "colourRead", &m_read},
                                 {"Command", "colourCommand", &m_command},
                                 {"Data", "colourData", &m_data},
                                 {"ACK", "colourAck", &m_ack},
                                 {"Stop", "colourStop", &m_stop}});
    m_pecColour = namedColourPicker(this, "colourPec");
    // The PEC colour is kept in the settings but not offered.
    auto* pecLabel = new QLabel(QStringLiteral("PEC"), this);
    colourGrid->addWidget(pecLabel, r, 0);
    colourGrid->addWidget(m_pecColour, r, 1);
    pecLabel->hide();
    m_pecColour->hide();
    m_right->addStretch();
    addButtons();

    connect(m_stretching, &QCheckBox::clicked, this, [this] { onStretchingClicked(); });
    connect(m_timeoutCheck, &QCheckBox::clicked, this, [this] { onTimeoutClicked(); });
    connect(m_timeout, &QLineEdit::textChanged, this, [this] { updateOk(); });

    load();
}

void PMDlg::onStretchingClicked() {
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

void PMDlg::load() {
    if (!m_context)
        return;
    const DecodeDataSetting* c = m_context;
    const uint32_t flags = c->settingsFlags & 0xFFu;
    if (flags & kFlagValid) {
        setChannelRange(m_sck, m_sda);
        m_sck->setValue(c->roleChannels[0]);
        m_sda->setValue(c->roleChannels[1]);
        updateChannelLabel(m_sck, m_sckLabel);
        updateChannelLabel(m_sda, m_sdaLabel);
        m_pec->setChecked((flags & kFlagPec) != 0);
        m_eightBit->setChecked((flags & kFlagEightBit) != 0);
        const uint32_t w1 = uint32_t(c->settingWords[kWordColour1]);
        const uint32_t w2 = uint32_t(c->settingWords[kWordColour2]);
        m_glitch->setChecked(((w1 >> 16) & 0xF) != 0);
        const int f = int((w2 >> 28) & 0xF);
        setFilter(f == 0 ? 2 : f + 1);
        const uint32_t rangeWord = uint32_t(c->settingWords[kWordRange]);
        selectIndex(m_from, int(rangeWord & 0xF));
        selectIndex(m_to, int((rangeWord >> 4) & 0xF));
        const Colours k = colours(c);
        selectIndex(m_start, k.start);
        selectIndex(m_address, k.address);
        selectIndex(m_write, k.write);
        selectIndex(m_read, k.read);
        selectIndex(m_command, k.command);
        selectIndex(m_data, k.data);
        selectIndex(m_pecColour, k.pec);
        selectIndex(m_ack, k.restart);
        selectIndex(m_stop, k.stop);
    } else {
        setChannelRange(m_sck, m_sda);
        onDefault();
    }

    m_timeout->setText(QStringLiteral("35000"));
    m_stretching->setChecked((flags & kFlagStretching) != 0);
    onStretchingClicked();
    // "Timeout Check" exists only under "Clock Stretching".
    m_timeoutCheck->setChecked((flags & kFlagTimeout) != 0 && m_stretching->isChecked());
    if (m_timeoutCheck->isChecked()) {
        const double us = timeoutMicroseconds(c);
        m_timeout->setText(us == 0 ? QString() : QLocale::c().toString(us, 'g', 15));
    }
    onTimeoutClicked();
}

void PMDlg::onDefault() {
    m_sck->setValue(0);
    m_sda->setValue(1);
    updateChannelLabel(m_sck, m_sckLabel);
    updateChannelLabel(m_sda, m_sdaLabel);
    m_pec->setChecked(false);
    m_eightBit->setChecked(false);
    m_glitch->setChecked(true);
    m_start->setCurrentIndex(0);
    m_address->setCurrentIndex(1);
    m_write->setCurrentIndex(2);
    m_read->setCurrentIndex(3);
    m_command->setCurrentIndex(5);
    m_data->setCurrentIndex(6);
    m_pecColour->setCurrentIndex(12);
    m_ack->setCurrentIndex(10);
    m_stop->setCurrentIndex(11);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    setFilter(2);
}

void PMDlg::accept() {
    if (!m_ok->isEnabled())
        return;
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const uint32_t flags = 1u | (m_pec->isChecked() ? kFlagPec : 0u) |
                               (m_eightBit->isChecked() ? kFlagEightBit : 0u) |
                               (m_timeoutCheck->isChecked() ? kFlagTimeout : 0u) |
                               (m_stretching->isChecked() ? kFlagStretching : 0u);
        c->settingsFlags = uint16_t((c->settingsFlags & 0xFF00u) | flags);
        c->roleChannels[0] = m_sck->value();
        c->roleChannels[1] = m_sda->value();
        c->settingWords[kWordRange] = int32_t(selected(m_to) * 16u + selected(m_from));
        c->settingWords[kWordColour1] =
            int32_t(selected(m_start) | selected(m_address) << 4 | selected(m_write) << 8 |
                    selected(m_read) << 12 | (m_glitch->isChecked() ? 1u : 0u) << 16);
        c->settingWords[kWordColour2] =
            int32_t(selected(m_command) | selected(m_data) << 4 | selected(m_pecColour) << 8 |
                    selected(m_ack) << 12 | selected(m_stop) << 16 | uint32_t(m_filter->value() - 1) << 28);
        if (m_timeoutCheck->isChecked())
            cDoubleInputEdit::splitDecimal(m_timeout->text(), &c->settingWords[kWordTimeoutWhole],
                                           &c->settingWords[kWordTimeoutFraction],
                                           &c->settingWords[kWordTimeoutScale]);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
