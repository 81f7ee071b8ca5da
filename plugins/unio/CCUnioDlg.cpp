#include "plugins/unio/CCUnioDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/unio/UnioSettings.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>

using namespace unio;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(CCUnioDlg, ":/unio/lang/unio_")

namespace {

// The palette index of colour list i in the two settings words.
int colourOf(uint32_t colourWord, uint32_t toleranceWord, int i) {
    return int((i < 5 ? colourWord : toleranceWord) >> (4 * (i % 5)) & 0xF);
}

QComboBox* unioList(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

} // namespace

CCUnioDlg::CCUnioDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("UNI/O Settings"), {12, 5, 3, 8}, parent) {
    setObjectName(QStringLiteral("CCUnioDlg"));

    QGridLayout* cg = channelGroup("Parameter");
    addChannelRow(cg, 0, "SCIO", "channel", "channelLabel", &m_channel, &m_channelLabel);
    addRadioPair(m_left, "Device Address", {"8 bits", "eightBits", &m_eightBits},
                 {"12 bits", "twelveBits", &m_twelveBits}, true);

    auto* tolerance = new QGroupBox(QStringLiteral("Tolerance"), this);
    auto* tg = new QGridLayout(tolerance);
    QStringList input, output;
    for (int p = 3; p <= 15; ++p)
        input << QStringLiteral("%1%").arg(p);
    for (int p = 20; p <= 30; ++p)
        output << QStringLiteral("%1%").arg(p);
    m_inputTolerance = unioList(tolerance, "inputTolerance", input);
    m_outputTolerance = unioList(tolerance, "outputTolerance", output);
    tg->addWidget(new QLabel(QStringLiteral("Input Edge Jitter Tolerance"), tolerance), 0, 0);
    tg->addWidget(m_inputTolerance, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Output Edge Jitter Tolerance"), tolerance), 1, 0);
    tg->addWidget(m_outputTolerance, 1, 1);
    m_left->addWidget(tolerance);

    auto* report = new QGroupBox(QStringLiteral("Report Setting"), this);
    auto* rl = new QHBoxLayout(report);
    m_columns = unioList(report, "reportColumns", {QStringLiteral("8 Columns"), QStringLiteral("16 Columns")});
    rl->addWidget(m_columns);
    m_left->addWidget(report);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Start Header", "colourStartHeader", &m_colours[0]},
                   {"MAK/NoMAK", "colourMak", &m_colours[1]},
                   {"SAK/NoSAK", "colourSak", &m_colours[2]},
                   {"Unknown", "colourUnknown", &m_colours[3]},
                   {"Device Address", "colourDevice", &m_colours[4]},
                   {"Command", "colourCommand", &m_colours[5]},
                   {"Address", "colourAddress", &m_colours[6]},
                   {"Data", "colourData", &m_colours[7]},
                   {"Hold", "colourHold", &m_colours[8]},
                   {"Standby Pulse ", "colourStandby", &m_colours[9]}});
    endRightColumn();
    translateDialogTexts(translator(), "CCUnioDlg", "UNI/O Settings");
    for (int i = 0; i < m_columns->count(); ++i)
        m_columns->setItemText(
            i, translatedText(translator(), "CCUnioDlg", i == 0 ? "8 Columns" : "16 Columns"));
    load();
}

void CCUnioDlg::load() {
    setChannelRange(m_channel, m_channel);
    const DecodeDataSetting* c = m_context;
    if (!c)
        return;
    // Settings never stored (no valid bit) show the defaults.
    if (!(c->settingsFlags & kSettingsValid)) {
        onDefault();
        return;
    }
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const bool twelve = twelveBitAddress(c);
    m_twelveBits->setChecked(twelve);
    m_eightBits->setChecked(!twelve);
    const uint32_t range = settingWord(c, kRangeWord);
    const uint32_t colours = settingWord(c, kColourWord);
    const uint32_t tolerances = settingWord(c, kColourToleranceWord);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int(range >> 4 & 0xF));
    selectIndex(m_columns, int(range >> 8 & 0xF));
    for (int i = 0; i < 10; ++i)
        selectIndex(m_colours[i], colourOf(colours, tolerances, i));
    selectIndex(m_inputTolerance, int(tolerances >> 20 & 0xF));
    selectIndex(m_outputTolerance, int(tolerances >> 24 & 0xF));
}

void CCUnioDlg::onDefault() {
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_eightBits->setChecked(true);
    m_twelveBits->setChecked(false);
    // The defaults are those DefaultSettings stores: "10%", "25%", 8 columns.
    m_inputTolerance->setCurrentIndex(int(kDefaultColourToleranceWord >> 20 & 0xF));
    m_outputTolerance->setCurrentIndex(int(kDefaultColourToleranceWord >> 24 & 0xF));
    m_columns->setCurrentIndex(0);
    for (int i = 0; i < 10; ++i)
        selectIndex(m_colours[i], colourOf(kDefaultColourWord, kDefaultColourToleranceWord, i));
}

void CCUnioDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        uint32_t colours = 0, tolerances = 0;
        for (int i = 0; i < 10; ++i) {
            const uint32_t v = uint32_t(selectedIndex(m_colours[i]) & 0xF) << (4 * (i % 5));
            (i < 5 ? colours : tolerances) |= v;
        }
        tolerances |= uint32_t(selectedIndex(m_inputTolerance) & 0xF) << 20 |
                      uint32_t(selectedIndex(m_outputTolerance) & 0xF) << 24;
        c->settingsFlags = kSettingsValid;
        if (m_twelveBits->isChecked() && !m_eightBits->isChecked())
            c->settingsFlags = uint16_t(c->settingsFlags | kTwelveBitAddress);
        c->roleChannels[0] = m_channel->value();
        c->settingWords[kRangeWord] = int32_t(uint32_t(selectedIndex(m_from) & 0xF) |
                                              uint32_t(selectedIndex(m_to) & 0xF) << 4 |
                                              uint32_t(selectedIndex(m_columns) & 0xF) << 8);
        c->settingWords[kColourWord] = int32_t(colours);
        c->settingWords[kColourToleranceWord] = int32_t(tolerances);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
