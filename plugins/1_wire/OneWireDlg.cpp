#include "plugins/1_wire/OneWireDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/1_wire/OneWireAnalysis.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/cDoubleInputEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

using namespace onewire;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// The settings word and the default text of each time box, in box order.
struct TimeBox {
    int word;
    const char* defaultText;
    const char* name;
};
const TimeBox kOneWireTimeBoxes[12] = {
    {kSlotMin, "60", "slotMin"},           {kSlotMax, "120", "slotMax"},
    {kIntervalMin, "1", "intervalMin"},    {kIntervalMax, "5", "intervalMax"},
    {kResetMin, "480", "resetMin"},        {kResetMax, "640", "resetMax"},
    {kPresenceMin, "60", "presenceMin"},   {kPresenceMax, "240", "presenceMax"},
    {kWriteOneMin, "1", "writeOneMin"},    {kWriteOneMax, "15", "writeOneMax"},
    {kWriteZeroMin, "60", "writeZeroMin"}, {kWriteZeroMax, "120", "writeZeroMax"}};
const char* const kOneWireTimeRows[6] = {"Slot",       "Slot Interval", "Reset Time",
                                         "Presence Time", "Write One",  "Write Zero"};

// The box's microseconds; false when it holds no number.
bool readMicroseconds(const QString& text, double* value) {
    bool ok = false;
    *value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(*value);
}

} // namespace

bool OneWireDlg::timeTextValid(const QString& text) {
    if (text.trimmed().isEmpty())
        return true;
    double us = 0;
    if (!readMicroseconds(text, &us))
        return false;
    return us >= 0 && double(float(us)) * 1000.0 < double(INT32_MAX) + 1.0;
}

OneWireDlg::OneWireDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("1-Wire Settings"), {0, 3, 6, 10}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Channel in LA", "channel", "channelLabel", &m_channel, &m_channelLabel);
    addRadioPair(m_left, "Bit Order", {"lsb First", "lsbFirst", &m_lsb}, {"msb First", "msbFirst", &m_msb},
                 true);
    auto* bytes = new QGroupBox(QStringLiteral("Data Column Byte Amount"), this);
    auto* bl = new QHBoxLayout(bytes);
    m_bytesPerRow = named(new QComboBox(bytes), QStringLiteral("bytesPerRow"));
    for (const char* n : {"8", "16", "32"})
        m_bytesPerRow->addItem(QLatin1String(n));
    bl->addWidget(m_bytesPerRow);
    m_left->addWidget(bytes);

    auto* timing = new QGroupBox(QStringLiteral("Timing Setting"), this);
    auto* tg = new QGridLayout(timing);
    tg->addWidget(new QLabel(QStringLiteral("min (us)"), timing), 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("max (us)"), timing), 0, 2);
    for (int row = 0; row < 6; ++row) {
        tg->addWidget(new QLabel(QLatin1String(kOneWireTimeRows[row]), timing), row + 1, 0);
        for (int k = 0; k < 2; ++k) {
            const int i = 2 * row + k;
            m_times[i] = named(new cDoubleInputEdit(timing), QLatin1String(kOneWireTimeBoxes[i].name));
            tg->addWidget(m_times[i], row + 1, 1 + k);
            connect(m_times[i], &QLineEdit::textChanged, this, [this] { updateOk(); });
        }
    }
    m_left->addWidget(timing);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Reset Pulse", "colourReset", &m_reset},
                   {"Presence Pulse", "colourPresence", &m_presence},
                   {"Data", "colourData", &m_data}});
    auto* chip = new QGroupBox(QStringLiteral("Chip Set"), this);
    auto* cl = new QHBoxLayout(chip);
    m_chipSet = named(new QComboBox(chip), QStringLiteral("chipSet"));
    for (const ChipSetRow* r = kChipSets; r->name[0]; ++r)
        m_chipSet->addItem(QLatin1String(r->name));
    cl->addWidget(m_chipSet);
    m_right->addWidget(chip);
    endRightColumn();
    connect(m_chipSet, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { applyChipSetRule(); });
    // The two radios share their group box, so they exclude each other.
    load();
    updateOk();
}

void OneWireDlg::load() {
    setChannelRange(m_channel, m_channel);
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return;
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t colour = uint32_t(c->settingWords[kColourWord]);
    selectIndex(m_reset, int(colour & 0xF));
    selectIndex(m_presence, int((colour >> 4) & 0xF));
    selectIndex(m_data, int((colour >> 8) & 0xF));
    const uint32_t range = uint32_t(c->settingWords[kRangeWord]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    const int format = timingFormat(c->settingsFlags);
    if (format == 0) {
        const int channel = c->roleChannels[0];
        onDefault();
        m_channel->setValue(channel);
        updateChannelLabel(m_channel, m_channelLabel);
        return;
    }
    if (format != 1 && format != 2)
        return;
    // A chip set past the table reads as the first.
    selectIndex(m_chipSet, format == 2 ? int(uint32_t(c->settingWords[kChipSetWord]) & 0xF) : 0);
    const bool msb = (c->settingsFlags & kFlagMsbFirst) != 0;
    m_msb->setChecked(msb);
    m_lsb->setChecked(!msb);
    selectIndex(m_bytesPerRow, int((range >> 8) & 0xF));
    for (int i = 0; i < 12; ++i)
        m_times[i]->setText(QString::asprintf("%.2f", double(c->settingWords[kOneWireTimeBoxes[i].word]) / 1000.0));
    applyChipSetRule(true);
}

void OneWireDlg::applyChipSetRule(bool keepFreeChoice) {
    const int index = selectedIndex(m_chipSet);
    const int rule = index < kChipSetCount ? kChipSets[index].bitOrderRule : 2;
    // A stored order stands where the chip set leaves the choice free.
    if (!(keepFreeChoice && rule == 2)) {
        m_lsb->setChecked(rule != 1);
        m_msb->setChecked(rule == 1);
    }
    m_lsb->setEnabled(rule != 1);
    m_msb->setEnabled(rule != 0);
    m_bytesPerRow->setEnabled(index == kRawDataSet);
}

void OneWireDlg::onDefault() {
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    selectIndex(m_reset, int(kDefaultColours & 0xF));
    selectIndex(m_presence, int((kDefaultColours >> 4) & 0xF));
    selectIndex(m_data, int((kDefaultColours >> 8) & 0xF));
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_bytesPerRow->setCurrentIndex(0);
    for (int i = 0; i < 12; ++i)
        m_times[i]->setText(QLatin1String(kOneWireTimeBoxes[i].defaultText));
    m_chipSet->setCurrentIndex(kRawDataSet);
    applyChipSetRule(); // lsb First checked, msb First not
}

void OneWireDlg::updateOk() {
    if (!m_ok)
        return;
    bool valid = true;
    for (QLineEdit* e : m_times)
        valid = valid && timeTextValid(e->text());
    m_ok->setEnabled(valid);
}

void OneWireDlg::accept() {
    for (QLineEdit* e : m_times)
        if (!timeTextValid(e->text()))
            return; // OK is disabled meanwhile; a key press cannot get past it
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->settingsFlags = 0;
        for (int i = kWriteOneMin; i <= kChipSetWord; ++i)
            c->settingWords[i] = 0;
        c->roleChannels[0] = m_channel->value();
        c->settingWords[kChipSetWord] = int32_t(selectedIndex(m_chipSet) & 0xF);
        if (m_msb->isChecked() && !m_lsb->isChecked())
            c->settingsFlags = uint16_t(c->settingsFlags | kFlagMsbFirst);
        c->settingWords[kRangeWord] = int32_t(uint32_t(selectedIndex(m_from) & 0xF) |
                                              uint32_t(selectedIndex(m_to) & 0xF) << 4 |
                                              uint32_t(selectedIndex(m_bytesPerRow) & 0xF) << 8);
        c->settingWords[kColourWord] = int32_t(uint32_t(selectedIndex(m_reset) & 0xF) |
                                               uint32_t(selectedIndex(m_presence) & 0xF) << 4 |
                                               uint32_t(selectedIndex(m_data) & 0xF) << 8);
        for (int i = 0; i < 12; ++i) {
            double us = 0;
            if (!readMicroseconds(m_times[i]->text(), &us) || us == 0) {
                m_times[i]->setText(QLatin1String(kOneWireTimeBoxes[i].defaultText));
                readMicroseconds(m_times[i]->text(), &us);
            }
            c->settingWords[kOneWireTimeBoxes[i].word] = int32_t(double(float(us)) * 1000.0);
        }
        c->settingsFlags = uint16_t(c->settingsFlags | kDefaultFlags);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
