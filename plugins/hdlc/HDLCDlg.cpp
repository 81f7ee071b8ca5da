#include "plugins/hdlc/HDLCDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/hdlc/VkHDLC.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/DialogSections.h"
#include "widgets/plugins/Gen2SettingsDlg.h"
#include "widgets/plugins/PluginSettingsDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {

// The colour lists in the dialog's order with their ids and captions.
struct HdlcColourRow {
    const char* caption;
    int id;
};
const HdlcColourRow kHdlcColourRows[8] = {{"Flag", 2098},        {"Address", 2099}, {"Control", 2100},
                                          {"I-Frame", 2106},     {"S-Frame", 2110}, {"U-Frame", 2111},
                                          {"Information", 2101}, {"FCS", 2102}};
// Word 1 bits of each colour, in the dialog's order.
const int kHdlcColourShifts[8] = {28, 24, 20, 8, 4, 0, 16, 12};
// The Default button's colours, in the dialog's order.
const int kHdlcDefaultColours[8] = {5, 4, 6, 3, 2, 1, 12, 8};
constexpr int kHdlcDefaultBaudItem = 6; // "9600"
constexpr int kHdlcLargestBaud = 0xFFFFF;

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(HDLCDlg, ":/hdlc/lang/hdlc_")

HDLCDlg::HDLCDlg(DecodeDataSetting* context, QWidget* parent) : PluginRecordDlg(context, QString(), parent) {
    setObjectName(QStringLiteral("HDLCDlg"));
    setWindowTitle(text("HDLC Settings"));
    auto* top = new QVBoxLayout(this);
    const auto tr = [this](const char* english) { return text(english); };
    auto list = [this](const char* name, std::initializer_list<const char*> items) {
        QComboBox* box = vqplugin::namedList(this, name, items);
        for (int i = 0; i < box->count(); ++i)
            box->setItemText(i, text(box->itemText(i).toUtf8().constData()));
        return box;
    };
    auto labelled = [this](QGridLayout* grid, int row, int column, const char* caption, QWidget* w) {
        grid->addWidget(new QLabel(text(caption), this), row, column);
        grid->addWidget(w, row, column + 1);
    };

    QGridLayout* params = addSection(top, 0, m_icons[0], m_captions[0], text("Parameter"), 4017);
    auto* channel = new QGroupBox(text("Channel setting"), this);
    auto* channelGrid = new QGridLayout(channel);
    m_data = named(new QComboBox(channel), QStringLiteral("list2097"));
    addChannelItems(m_data, context ? context->displayFlags : 0u,
                    context && context->channelCount > 0 ? context->channelCount : 1);
    labelled(channelGrid, 0, 0, "Data", m_data);
    params->addWidget(channel, 0, 0);
    auto* option = new QGroupBox(text("Option"), this);
    auto* optionGrid = new QGridLayout(option);
    m_mode = list("list2103", {"NRZI-0", "NRZI-1", "UART N-8-1", "NRZ-Space", "IEEE802.3"});
    m_parity = list("list2105", {"Low", "High"});
    m_baud = vqplugin::namedList(this, "list2104",
                                 {"110", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400",
                                  "57600", "115200", "230400", "460800", "921600"});
    m_baud->setEditable(true);
    m_addressBits = list("list2109", {"8", "16"});
    m_controlBits = list("list2107", {"8", "16"});
    m_fcsBits = list("list2108", {"16", "32"});
    m_order = list("list2086", {"LSB", "MSB"});
    labelled(optionGrid, 0, 0, "Mode", m_mode);
    labelled(optionGrid, 0, 2, "Parity", m_parity);
    labelled(optionGrid, 1, 0, "Baud Rate", m_baud);
    labelled(optionGrid, 1, 2, "Address Bits", m_addressBits);
    labelled(optionGrid, 2, 0, "Control Bits", m_controlBits);
    labelled(optionGrid, 2, 2, "FCS Bits", m_fcsBits);
    labelled(optionGrid, 3, 0, "Order", m_order);
    params->addWidget(option, 1, 0);

    QGridLayout* colours = addSection(top, 1, m_icons[1], m_captions[1], text("Color"), 4018);
    for (int i = 0; i < 8; ++i) {
        m_colours[i] = vqplugin::namedColourPicker(
            this, QStringLiteral("colour%1").arg(kHdlcColourRows[i].id).toLatin1().constData());
        labelled(colours, i / 4, 2 * (i % 4), kHdlcColourRows[i].caption, m_colours[i]);
    }

    QGridLayout* range = addSection(top, 2, m_icons[2], m_captions[2], text("Range"), 4019);
    range->addWidget(vqplugin::decodeRangeGroup(this, &m_start, &m_end), 0, 0);

    addButtons(top, m_default, m_ok, m_cancel, tr, [this] { onDefault(); });
    vqplugin::translateDialogTexts(this, translator(), "HDLCDlg", {m_start, m_end});
    connect(m_baud, &QComboBox::editTextChanged, this, [this] { updateOk(); });
    load();
}

void HDLCDlg::loadDefaults(DecodeDataSetting* context) {
    if (!context)
        return;
    context->roleCount = 1;
    context->roleChannels[0] = 0;
    context->settingWords[0] = 0x60; // version 0, the old baud list's 9600
    context->settingWords[1] = int32_t(0x546C8ABEu);
    context->settingWords[2] = 0;
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

int HDLCDlg::baudOfText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 7)
        return 0;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return 0;
    const int baud = t.toInt();
    return baud <= kHdlcLargestBaud ? baud : 0;
}

void HDLCDlg::updateOk() {
    m_ok->setEnabled(baudOfText(m_baud->currentText()) > 0);
}

void HDLCDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c || ((uint32_t(c->settingWords[0]) >> 24) & 0xF) == 0) {
        onDefault();
        return;
    }
    const uint32_t w0 = uint32_t(c->settingWords[0]), w1 = uint32_t(c->settingWords[1]),
                   w2 = uint32_t(c->settingWords[2]);
    const bool current = ((w0 >> 24) & 0xF) == 2;
    for (int i = 0; i < 8; ++i) {
        const bool frame = i >= kIFrame && i <= kUFrame;
        selectIndex(m_colours[i],
                    frame && !current ? kHdlcDefaultColours[i] : int((w1 >> kHdlcColourShifts[i]) & 0xF));
    }
    selectIndex(m_data, c->roleChannels[0]);
    selectIndex(m_mode, int((w0 >> 12) & 0xF));
    selectIndex(m_start, int((w0 >> 20) & 0xF));
    selectIndex(m_end, int((w0 >> 16) & 0xF));
    selectIndex(m_parity, int((w0 >> 28) & 1));
    selectIndex(m_addressBits, int((w2 >> 3) & 1));
    selectIndex(m_controlBits, int(w2 & 1));
    selectIndex(m_fcsBits, int((w2 >> 1) & 1));
    selectIndex(m_order, int((w2 >> 2) & 1));
    m_baud->setEditText(QString::number((w2 >> 4) & 0xFFFFF));
    updateOk();
}

void HDLCDlg::onDefault() {
    for (QComboBox* box :
         {m_data, m_mode, m_start, m_end, m_addressBits, m_controlBits, m_fcsBits, m_order, m_parity})
        selectIndex(box, 0);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_colours[i], kHdlcDefaultColours[i]);
    m_baud->setCurrentIndex(kHdlcDefaultBaudItem);
    m_baud->setEditText(QStringLiteral("9600"));
    updateOk();
}

void HDLCDlg::accept() {
    const int baud = baudOfText(m_baud->currentText());
    if (baud <= 0)
        return; // OK is disabled: no bit time can come of it
    if (DecodeDataSetting* c = m_context) {
        c->roleChannels[0] = selectedIndex(m_data);
        c->settingWords[0] = int32_t(
            0x02000000u | uint32_t(selectedIndex(m_start)) << 20 | uint32_t(selectedIndex(m_end)) << 16 |
            uint32_t(selectedIndex(m_mode)) << 12 | uint32_t(selectedIndex(m_parity)) << 28);
        uint32_t w1 = 0;
        for (int i = 0; i < 8; ++i)
            w1 |= uint32_t(selectedIndex(m_colours[i]) & 0xF) << kHdlcColourShifts[i];
        c->settingWords[1] = int32_t(w1);
        c->settingWords[2] =
            int32_t(uint32_t(selectedIndex(m_addressBits)) << 3 | uint32_t(selectedIndex(m_controlBits)) |
                    uint32_t(selectedIndex(m_fcsBits)) << 1 | uint32_t(selectedIndex(m_order)) << 2 |
                    uint32_t(baud) << 4);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void HDLCDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* const titles[3] = {m_captions[0], m_captions[1], m_captions[2]};
    vqplugin::paintDialogSections(this, titles, m_cancel, m_icons, vqplugin::dialogSectionIcons());
}
