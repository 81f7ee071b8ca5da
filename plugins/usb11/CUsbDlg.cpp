#include "plugins/usb11/CUsbDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/usb11/CVkUsb.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace usb11;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

const char* const kUsbFilterNames[10] = {"SOF",   "SETUP", "IN",   "OUT",   "DATA0",
                                         "DATA1", "ACK",   "NACK", "STALL", "PRE"};
const char* const kUsbColourLabels[8] = {"Sync",       "Packet ID", "Frame No. / Address / Endpoint/ Data",
                                         "CRC5/CRC16", "EOP",       "Host To Device / Device To Host",
                                         "Type",       "Recipient"};
const char* const kUsbRequestColourLabels[5] = {"bRequest", "wValue", "wIndex", "wLength", "Descriptor"};

uint32_t nibbleOf(uint32_t word, int index) {
    return (word >> (4 * index)) & 0xFu;
}

} // namespace

CUsbDlg::CUsbDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("USB1.1 Settings"), {13, 12, 10, 11}, parent),
      m_recordOk(context && context->size == VQ_DECODE_DATA_SETTING_SIZE) {
    QGridLayout* cg = channelGroup("Parameter");
    addChannelRow(cg, 0, "D+", "dPlus", "dPlusLabel", &m_dPlus, &m_dPlusLabel);
    addChannelRow(cg, 1, "D-", "dMinus", "dMinusLabel", &m_dMinus, &m_dMinusLabel);

    auto* setting = new QGroupBox(QStringLiteral("USB 1.1 Setting"), this);
    auto* sl = new QVBoxLayout(setting);
    auto* speeds = new QButtonGroup(setting); // choosing one clears the other two
    m_auto = named(new QRadioButton(QStringLiteral("Auto Detect"), setting), QStringLiteral("autoDetect"));
    m_low = named(new QRadioButton(QStringLiteral("Low speed"), setting), QStringLiteral("lowSpeed"));
    m_full = named(new QRadioButton(QStringLiteral("Full speed"), setting), QStringLiteral("fullSpeed"));
    for (QRadioButton* r : {m_auto, m_low, m_full}) {
        speeds->addButton(r);
        sl->addWidget(r);
    }
    m_requests = named(new QCheckBox(QStringLiteral("Decode USB standard request  && discriptor"), setting),
                       QStringLiteral("requests"));
    sl->addWidget(m_requests);
    m_left->addWidget(setting);

    auto* report = new QGroupBox(QStringLiteral("Report Setting"), this);
    auto* rl = new QGridLayout(report);
    rl->addWidget(new QLabel(QStringLiteral("Mark PID"), report), 0, 0);
    m_markPid = vqplugin::namedList(
        report, "markPid", {"SOF", "SETUP", "IN", "OUT", "DATA0", "DATA1", "ACK", "NCK", "STALL", "PRE"});
    rl->addWidget(m_markPid, 0, 1);
    rl->addWidget(new QLabel(QStringLiteral("Show Data"), report), 1, 0);
    m_showData = vqplugin::namedList(report, "showData", {"8 Column", "16 Column"});
    rl->addWidget(m_showData, 1, 1);
    auto* filter = new QGroupBox(QStringLiteral("PID Filter"), report);
    auto* fl = new QGridLayout(filter);
    for (int i = 0; i < 10; ++i) {
        m_filters[i] = named(new QCheckBox(QLatin1String(kUsbFilterNames[i]), filter),
                             QStringLiteral("filter%1").arg(i));
        fl->addWidget(m_filters[i], i / 5, i % 5);
    }
    rl->addWidget(filter, 2, 0, 1, 2);
    m_left->addWidget(report);
    m_scale =
        named(new QCheckBox(QStringLiteral("Show scale in the waveform"), this), QStringLiteral("scale"));
    m_left->addWidget(m_scale);
    m_left->addStretch();

    QGridLayout* colours = addColourGrid(m_right);
    int row = 0;
    for (int i = 0; i < 8; ++i) {
        m_colours[i] =
            vqplugin::namedColourPicker(this, QByteArray("colour").append(char('0' + i)).constData());
        colours->addWidget(new QLabel(QLatin1String(kUsbColourLabels[i]), this), row, 0);
        colours->addWidget(m_colours[i], row++, 1);
    }
    for (int i = 0; i < 5; ++i) {
        m_requestColours[i] =
            vqplugin::namedColourPicker(this, QByteArray("requestColour").append(char('0' + i)).constData());
        colours->addWidget(new QLabel(QLatin1String(kUsbRequestColourLabels[i]), this), row, 0);
        colours->addWidget(m_requestColours[i], row++, 1);
    }
    endRightColumn();
    if (m_recordOk)
        load();
}

int CUsbDlg::exec() {
    if (!m_recordOk) {
        vqplugin::messageBox(this, QString(), QStringLiteral("Plugin Version Incompatible!"));
        if (m_context && m_context->size == VQ_DECODE_DATA_SETTING_SIZE)
            m_context->dialogResult = VQ_DIALOG_CANCELLED;
        QDialog::done(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

void CUsbDlg::load() {
    DecodeDataSetting* c = m_context;
    setChannelRange(m_dPlus, m_dMinus);
    const int last = c->channelCount > 0 ? c->channelCount - 1 : 0;
    const bool channelsBad = c->roleChannels[0] < 0 || c->roleChannels[0] > last || c->roleChannels[1] < 0 ||
                             c->roleChannels[1] > last;
    const bool wordsEmpty = c->settingWords[kWordRange] == 0 && c->settingWords[kWordColour] == 0 &&
                            c->settingWords[kWordOption] == 0;
    if ((!(c->settingsFlags & kModeStored) && channelsBad) || wordsEmpty) {
        onDefault();
        c->settingsFlags = kSpeedAuto;
    }
    m_dPlus->setValue(c->roleChannels[0]);
    m_dMinus->setValue(c->roleChannels[1]);
    updateChannelLabel(m_dPlus, m_dPlusLabel);
    updateChannelLabel(m_dMinus, m_dMinusLabel);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int((range >> 16) & 0xF));
    selectIndex(m_to, int((range >> 20) & 0xF));
    correctColourWord(c);
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    const uint32_t option = uint32_t(c->settingWords[kWordOption]);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colours[i], int(nibbleOf(colour, i)));
    for (int i = 0; i < 5; ++i)
        selectIndex(m_requestColours[i], int(nibbleOf(option, i + 1)));
    const int speed = c->settingsFlags & 0xF;
    m_low->setChecked(speed == kSpeedLow);
    m_full->setChecked(speed == kSpeedFull);
    m_auto->setChecked(speed != kSpeedLow && speed != kSpeedFull);
    m_requests->setChecked((option & 0xF) != 0);
    m_scale->setChecked((c->settingsFlags & kModeScale) != 0);
    selectIndex(m_showData, int(nibbleOf(option, 6)));
    selectIndex(m_markPid, int(nibbleOf(option, 7)));
    for (int i = 0; i < 10; ++i)
        m_filters[i]->setChecked((range >> i) & 1u);
}

void CUsbDlg::onDefault() {
    m_dPlus->setValue(0);
    m_dMinus->setValue(1);
    updateChannelLabel(m_dPlus, m_dPlusLabel);
    updateChannelLabel(m_dMinus, m_dMinusLabel);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_showData->setCurrentIndex(0);
    m_markPid->setCurrentIndex(0);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colours[i], int(nibbleOf(kDefaultColourWord, i)));
    for (int i = 0; i < 5; ++i)
        selectIndex(m_requestColours[i], int(nibbleOf(kDefaultOptionWord, i + 1)));
    m_auto->setChecked(true);
    m_requests->setChecked(false);
    for (QCheckBox* f : m_filters)
        f->setChecked(false);
    if (m_context) {
        m_context->roleChannels[0] = 0;
        m_context->roleChannels[1] = 1;
        m_context->settingWords[kWordColour] = int32_t(kDefaultColourWord);
        m_context->settingWords[kWordOption] = int32_t(kDefaultOptionWord);
    }
}

void CUsbDlg::accept() {
    if (m_context && m_recordOk) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_dPlus->value();
        c->roleChannels[1] = m_dMinus->value();
        uint32_t range = (uint32_t(selectedIndex(m_to) & 0xF) * 16 + uint32_t(selectedIndex(m_from) & 0xF))
                         << 16;
        uint32_t colour = 0;
        for (int i = 0; i < 8; ++i)
            colour |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << (4 * i);
        uint32_t option = m_requests->isChecked() ? 1u : 0u;
        for (int i = 0; i < 5; ++i)
            option |= uint32_t(selectedIndex(m_requestColours[i]) & 0xF) << (4 * (i + 1));
        option |= uint32_t(selectedIndex(m_showData) & 0xF) << 24;
        option |= uint32_t(selectedIndex(m_markPid) & 0xF) << 28;
        const int speed = m_low->isChecked() ? kSpeedLow : m_full->isChecked() ? kSpeedFull : kSpeedAuto;
        c->settingsFlags = uint16_t(speed + (m_scale->isChecked() ? 16 : 0) + kModeStored + kModeColourFixed);
        bool anyFilter = false;
        for (int i = 0; i < 10; ++i)
            if (m_filters[i]->isChecked()) {
                range |= 1u << i;
                anyFilter = true;
            }
        if (anyFilter)
            range |= kFilterOn;
        c->settingWords[kWordRange] = int32_t(range);
        c->settingWords[kWordColour] = int32_t(colour);
        c->settingWords[kWordOption] = int32_t(option);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
