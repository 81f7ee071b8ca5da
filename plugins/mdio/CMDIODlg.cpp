#include "plugins/mdio/CMDIODlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/mdio/VkMDIO.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(CMDIODlg, ":/mdio/lang/mdio_")

CMDIODlg::CMDIODlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("MDIO Settings"), {10, 0, 1, 2}, parent),
      m_recordOk(context && context->size == VQ_DECODE_DATA_SETTING_SIZE) {
    setObjectName(QStringLiteral("CMDIODlg"));
    setFont(vqplugin::dialogFont("Tahoma", 8));
    if (!m_recordOk)
        m_context = nullptr; // nothing of a record of another layout is read or written

    QGridLayout* cg = channelGroup("Setting");
    addChannelRow(cg, 0, "Management Data Clock (MDC)", "mdcChannel", "mdcLabel", &m_mdc, &m_mdcLabel);
    addChannelRow(cg, 1, "Management Data Input/Output (MDIO)", "mdioChannel", "mdioLabel", &m_mdio,
                  &m_mdioLabel);

    auto* preamble = new QGroupBox(QStringLiteral("Preamble"), this);
    auto* pg = new QGridLayout(preamble);
    m_bitCount = new QCheckBox(QStringLiteral("Enable Bit Count"), preamble);
    m_bitCount->setObjectName(QStringLiteral("enableBitCount"));
    m_lengthCaption = new QLabel(QStringLiteral("Bit"), preamble);
    m_lengthText = new QLabel(preamble);
    m_lengthText->setObjectName(QStringLiteral("lengthText"));
    m_length = new QSpinBox(preamble);
    m_length->setObjectName(QStringLiteral("length"));
    m_length->setRange(mdio::kMinLength, mdio::kMaxLength);
    pg->addWidget(m_bitCount, 0, 0, 1, 3);
    pg->addWidget(m_lengthCaption, 1, 0);
    pg->addWidget(m_lengthText, 1, 1);
    pg->addWidget(m_length, 1, 2);
    m_left->addWidget(preamble);

    auto* dataGroup = new QGroupBox(QStringLiteral("Data"), this);
    auto* dg = new QHBoxLayout(dataGroup);
    dg->addWidget(new QLabel(QStringLiteral("Data Edge"), dataGroup));
    m_rising = new QRadioButton(QStringLiteral("Rising"), dataGroup);
    m_rising->setObjectName(QStringLiteral("rising"));
    m_falling = new QRadioButton(QStringLiteral("Falling"), dataGroup);
    m_falling->setObjectName(QStringLiteral("falling"));
    dg->addWidget(m_rising);
    dg->addWidget(m_falling);
    m_left->addWidget(dataGroup);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Preamble (PRE)", "colourPreamble", &m_preamble},
                   {"Start of Frame (ST)", "colourST", &m_fields[mdio::kColourST]},
                   {"OP Code (OP)", "colourOP", &m_fields[mdio::kColourOP]},
                   {"PHY Address (PHYADR)", "colourPhy", &m_fields[mdio::kColourPhy]},
                   {"Register Address (REGADR)", "colourReg", &m_fields[mdio::kColourReg]},
                   {"Turnaround (TA)", "colourTA", &m_fields[mdio::kColourTA]},
                   {"DeviceType (DEVTYPE)", "colourDev", &m_fields[mdio::kColourDev]},
                   {"Address (ADDR)", "colourAddr", &m_fields[mdio::kColourAddr]},
                   {"Data (DATA)", "colourData", &m_fields[mdio::kColourData]}});
    endRightColumn();
    translateDialogTexts(translator(), "CMDIODlg", "MDIO Settings");

    connect(m_bitCount, &QCheckBox::toggled, this, [this] { updateLength(); });
    connect(m_length, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { updateLength(); });
    if (m_recordOk)
        load();
}

int CMDIODlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CMDIODlg::updateLength() {
    m_lengthText->setText(QString::number(m_length->value()));
    const bool on = m_bitCount->isChecked();
    m_lengthCaption->setEnabled(on);
    m_lengthText->setEnabled(on);
    m_length->setEnabled(on);
}

void CMDIODlg::load() {
    DecodeDataSetting* c = m_context;
    if (!(c->settingsFlags & mdio::kFlagDialog) && c->roleChannels[0] == 0 && c->roleChannels[1] == 0)
        c->roleChannels[1] = 1;
    setChannelRange(m_mdc, m_mdio);
    m_mdc->setValue(c->roleChannels[0]);
    m_mdio->setValue(c->roleChannels[1]);
    updateChannelLabel(m_mdc, m_mdcLabel);
    updateChannelLabel(m_mdio, m_mdioLabel);
    // The range lists open at their first entries, whatever is stored.
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    if (c->settingWords[mdio::kWordColour] == 0)
        c->settingWords[mdio::kWordColour] = mdio::kDefaultColours;
    if (c->settingWords[mdio::kWordMode] == 0)
        c->settingWords[mdio::kWordMode] = 10;
    const uint32_t colours = uint32_t(c->settingWords[mdio::kWordColour]);
    const uint32_t mode = uint32_t(c->settingWords[mdio::kWordMode]);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_fields[i], int((colours >> (4 * i)) & 0xF));
    selectIndex(m_preamble, int(mode & 0xF));
    m_rising->setChecked((mode & mdio::kModeRising) != 0);
    m_falling->setChecked(!m_rising->isChecked() && (mode & mdio::kModeFalling) != 0);
    if (!m_rising->isChecked() && !m_falling->isChecked())
        m_rising->setChecked(true);
    const int stored = int((mode & mdio::kModeLengthMask) >> mdio::kModeLengthShift);
    int length = mdio::kMaxLength;
    if (c->settingsFlags & mdio::kFlagLengthLess1)
        length = stored + 1;
    else if (c->settingsFlags & mdio::kFlagLengthAsIs)
        length = stored;
    m_length->setValue(length); // held to 3-32 by the spin
    m_bitCount->setChecked((mode & mdio::kModeBitCount) != 0);
    updateLength();
    c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
}

void CMDIODlg::onDefault() {
    if (DecodeDataSetting* c = m_context) {
        c->settingWords[mdio::kWordRange] = 0;
        c->settingWords[mdio::kWordColour] = mdio::kDefaultColours;
        c->settingWords[mdio::kWordMode] = mdio::kDefaultMode;
        c->roleChannels[0] = 0;
        c->roleChannels[1] = 1;
    }
    m_mdc->setValue(0);
    m_mdio->setValue(1);
    updateChannelLabel(m_mdc, m_mdcLabel);
    updateChannelLabel(m_mdio, m_mdioLabel);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_fields[i], int((uint32_t(mdio::kDefaultColours) >> (4 * i)) & 0xF));
    selectIndex(m_preamble, mdio::kDefaultMode & 0xF);
    m_rising->setChecked(true);
    m_falling->setChecked(false);
    m_length->setValue(mdio::kMaxLength);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    updateLength(); // "Enable Bit Count" keeps its state
}

void CMDIODlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->roleChannels[0] = m_mdc->value();
        c->roleChannels[1] = m_mdio->value();
        c->settingWords[mdio::kWordRange] =
            int32_t(uint32_t(selectedIndex(m_to)) * 16 + uint32_t(selectedIndex(m_from)));
        uint32_t colours = 0;
        for (int i = 0; i < 8; ++i)
            colours |= uint32_t(selectedIndex(m_fields[i])) << (4 * i);
        c->settingWords[mdio::kWordColour] = int32_t(colours);
        uint32_t mode = uint32_t(selectedIndex(m_preamble)) +
                        (m_rising->isChecked() ? mdio::kModeRising : 0) +
                        (m_falling->isChecked() ? mdio::kModeFalling : 0) +
                        (uint32_t(m_length->value()) << mdio::kModeLengthShift);
        if (m_bitCount->isChecked())
            mode |= mdio::kModeBitCount;
        c->settingWords[mdio::kWordMode] = int32_t(mode);
        c->settingsFlags = mdio::kFlagsWritten;
        c->displayFlags &= ~uint32_t(VQ_DISPLAY_PLUGIN_DRAWS);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
