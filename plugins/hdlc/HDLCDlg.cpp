/*
 * Builds the HDLC settings dialog from the rows of hdlc::kSettings and adds an editable baud rate
 * list, whose row names no control. The constructor makes the controls and ends with
 * bindDeclared(). shown() writes the loaded rate into the list as text, and adjustStored() turns
 * that text back into a number. baudOfText() is the one test of the text, shared by updateOk(),
 * accept() and adjustStored(), so the OK button and the stored value agree.
 */
#include "plugins/hdlc/HDLCDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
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

// The rate is kept in 20 bits of a settings word, so 1048575 is the largest that fits.
constexpr int kHdlcLargestBaud = 0xFFFFF;

} // namespace

VQ_PLUGIN_DIALOG_TEXTS(HDLCDlg, ":/hdlc/lang/hdlc_")

HDLCDlg::HDLCDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredFrameDlg(context, hdlc::kSettings, parent) {
    const vqplugin::Setting* rows = hdlc::kSettings.settings;
    auto* top = startFrame("HDLCDlg", text("HDLC Settings"));
    const auto tr = [this](const char* english) { return text(english); };
    auto list = [&](int row) {
        auto* box = named(new QComboBox(this), QString::fromUtf8(rows[row].name));
        addChoiceItems(box, rows[row], tr);
        return box;
    };
    // The label takes the given column and its control the next, so a second pair in the same row
    // starts at column 2.
    auto labelled = [&](QGridLayout* grid, int row, int column, int setting, QWidget* w) {
        grid->addWidget(new QLabel(text(rows[setting].label), this), row, column);
        grid->addWidget(w, row, column + 1);
    };

    QGridLayout* params = addSection(top, 0, text("Parameter"), 4017);
    auto* channel = new QGroupBox(text("Channel setting"), this);
    auto* channelGrid = new QGridLayout(channel);
    m_data = named(new QComboBox(channel), QString::fromUtf8(rows[hdlc::kRowData].name));
    addChannelItems(m_data, context ? context->displayFlags : 0u,
                    context && context->channelCount > 0 ? context->channelCount : 1);
    labelled(channelGrid, 0, 0, hdlc::kRowData, m_data);
    params->addWidget(channel, 0, 0);
    auto* option = new QGroupBox(text("Option"), this);
    auto* optionGrid = new QGridLayout(option);
    m_mode = list(hdlc::kRowMode);
    m_parity = list(hdlc::kRowParity);
    m_baud = vqplugin::namedList(this, "list2104",
                                 {"110", "300", "600", "1200", "2400", "4800", "9600", "19200", "38400",
                                  "57600", "115200", "230400", "460800", "921600"});
    m_baud->setEditable(true);
    m_addressBits = list(hdlc::kRowAddressBits);
    m_controlBits = list(hdlc::kRowControlBits);
    m_fcsBits = list(hdlc::kRowFcsBits);
    m_order = list(hdlc::kRowOrder);
    labelled(optionGrid, 0, 0, hdlc::kRowMode, m_mode);
    labelled(optionGrid, 0, 2, hdlc::kRowParity, m_parity);
    labelled(optionGrid, 1, 0, hdlc::kRowBaud, m_baud);
    labelled(optionGrid, 1, 2, hdlc::kRowAddressBits, m_addressBits);
    labelled(optionGrid, 2, 0, hdlc::kRowControlBits, m_controlBits);
    labelled(optionGrid, 2, 2, hdlc::kRowFcsBits, m_fcsBits);
    labelled(optionGrid, 3, 0, hdlc::kRowOrder, m_order);
    params->addWidget(option, 1, 0);

    QGridLayout* colours = addSection(top, 1, text("Color"), 4018);
    // Four pairs fill a row: i = 5 lands in row 1, with its label in column 2 and its picker in
    // column 3.
    for (int i = 0; i < 8; ++i) {
        m_colours[i] = vqplugin::namedColourPicker(this, rows[hdlc::kRowColours + i].name);
        labelled(colours, i / 4, 2 * (i % 4), hdlc::kRowColours + i, m_colours[i]);
    }

    QGridLayout* range = addSection(top, 2, text("Range"), 4019);
    range->addWidget(vqplugin::decodeRangeGroup(this, &m_start, &m_end), 0, 0);

    addButtons(top, tr);
    vqplugin::translateDialogTexts(this, translator(), "HDLCDlg", {m_start, m_end});
    connect(m_baud, &QComboBox::editTextChanged, this, [this] { updateOk(); });
    bindDeclared();
}

void HDLCDlg::loadDefaults(DecodeDataSetting* context) {
    hdlc::writeDefaults(context);
}

// Only ASCII digits pass, so a sign or a decimal point gives 0. The limit of seven digits keeps
// toInt() from overflowing: "1048575" is returned as it is, while "1048576" passes the length test
// and still gives 0.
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

// Bits 24 to 27 of word 0 hold the block's version; 0, like a null context, means there is nothing
// to show.
bool HDLCDlg::showsRecord() const {
    return m_context && ((uint32_t(m_context->settingWords[0]) >> 24) & 0xF) != 0;
}

void HDLCDlg::shown(const std::vector<int32_t>& values, bool record) {
    // The defaults choose their rate in the list; a record only shows its own.
    if (!record)
        m_baud->setCurrentIndex(m_baud->findText(QString::number(values[hdlc::kRowBaud])));
    // Set as text as well, because a rate outside the list, such as 12345, has no index.
    // updateOk() follows by hand since an unchanged text sends no signal.
    m_baud->setEditText(QString::number(values[hdlc::kRowBaud]));
    updateOk();
}

// The rate comes from the typed text, not from a list index.
void HDLCDlg::adjustStored(std::vector<int32_t>& values) const {
    values[hdlc::kRowBaud] = baudOfText(m_baud->currentText());
}

void HDLCDlg::accept() {
    if (baudOfText(m_baud->currentText()) <= 0)
        return; // OK is disabled: no bit time can come of it
    DeclaredFrameDlg::accept();
}
