#include "plugins/dmx512/DMX512Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/dmx512/VkDMX512.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTranslator>
#include <QVBoxLayout>

using namespace dmx512;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
constexpr int kBaudTextMax = 15;
} // namespace

VQ_PLUGIN_DIALOG_TRANSLATOR(DMX512Dlg, ":/dmx512/lang/dmx512_")

DMX512Dlg::DMX512Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("DMX512 Settings"), {12, 5, 4, 11}, parent) {
    setObjectName(QStringLiteral("DMX512Dlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    QGridLayout* cg = channelGroup("Channel");
    QWidget* channel = cg->parentWidget();
    m_channel = new QComboBox(channel);
    m_channel->setObjectName(QStringLiteral("dataChannel"));
    addChannelItems(m_channel, context ? context->displayFlags : 0,
                    context && context->channelCount > 0 ? context->channelCount : 1);
    cg->addWidget(new QLabel(QStringLiteral("Data"), channel), 0, 0);
    cg->addWidget(m_channel, 0, 1);
    m_auto = new QCheckBox(QStringLiteral("Auto Detect"), channel);
    m_auto->setObjectName(QStringLiteral("autoDetect"));
    cg->addWidget(m_auto, 1, 0, 1, 2);
    m_baud = new QLineEdit(channel);
    m_baud->setObjectName(QStringLiteral("baudRate"));
    m_baud->setMaxLength(kBaudTextMax);
    cg->addWidget(new QLabel(QStringLiteral("Baud Rate"), channel), 2, 0);
    cg->addWidget(m_baud, 2, 1);
    // Kept in the dialog as the settings have it, not offered.
    m_colour = vqplugin::namedColourPicker(channel, "dataColour");
    auto* colourLabel = new QLabel(QStringLiteral("Color"), channel);
    cg->addWidget(colourLabel, 3, 0);
    cg->addWidget(m_colour, 3, 1);
    m_colour->hide();
    colourLabel->hide();

    endRightColumn();
    translateDialogTexts(translator(), "DMX512Dlg", "DMX512 Settings");

    connect(m_auto, &QCheckBox::toggled, this, [this] { updateBaudEdit(); });
    load();
}

void DMX512Dlg::updateBaudEdit() {
    m_baud->setEnabled(!m_auto->isChecked());
}

void DMX512Dlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c || !(c->settingsFlags & 1)) {
        onDefault();
        return;
    }
    selectIndex(m_channel, c->roleChannels[0]);
    if (c->settingWords[kWordDialog] & kAutoDetectShown) {
        m_auto->setChecked(true);
        m_baud->setText(QString::number(kDefaultBaud));
    } else {
        m_auto->setChecked(false);
        m_baud->setText(QString::number(c->settingWords[kWordBaud]));
    }
    updateBaudEdit();
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
}

void DMX512Dlg::onDefault() {
    m_channel->setCurrentIndex(0);
    m_auto->setChecked(true);
    m_baud->setText(QString::number(kDefaultBaud));
    updateBaudEdit();
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

int32_t DMX512Dlg::parseBaud(const QString& text) {
    if (text.isEmpty() || text.size() > kBaudTextMax)
        return 0;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
    const qlonglong v = text.toLongLong();
    return v >= 1 && v <= 999999 ? int32_t(v) : 0;
}

void DMX512Dlg::accept() {
    int32_t baud = 0;
    if (!m_auto->isChecked()) {
        baud = parseBaud(m_baud->text());
        if (baud == 0) {
            vqplugin::messageBox(this, QStringLiteral("Baud rate error!"),
                                 QStringLiteral("0 < Baud rate < 1000000"));
            return; // the dialog stays open
        }
    }
    if (DecodeDataSetting* c = m_context) {
        c->settingWords[kWordBaud] = baud;
        c->roleChannels[0] = selectedIndex(m_channel);
        c->settingsFlags = 1;
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->settingWords[kWordDialog] = m_auto->isChecked() ? kAutoDetectShown : 0;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
