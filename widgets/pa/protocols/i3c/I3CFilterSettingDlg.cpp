/*
 * Supplies the two lists of an I3C filter condition, frame types and command codes, and the dialog
 * that offers them. Both lists begin with "---" at index 0, so a condition's index 0 names no
 * particular frame or command. The text functions read the same lists as the boxes, which keeps an
 * index and its text in step.
 */
#include "widgets/pa/protocols/i3c/I3CFilterSettingDlg.h"

#include "engine/pa/protocols/i3c/I3CNames.h"
#include "ui_I3CFilterSettingDlg.h"

namespace {
// The filter lists the codes by their earlier names: a name the command
// table took up later reads as the reserved range it came from.
QString filterCccName(int code) {
    // Only these codes differ from i3cCccName; the others take their name from that table.
    switch (code) {
    case 0x08:
        return QStringLiteral("DEFSLVS");
    case 0x58:
    case 0xD7:
    case 0xD8:
        return QStringLiteral("MIPI Debug WG Reserved");
    case 0x61:
    case 0x62:
    case 0xE0:
        return QStringLiteral("Vendor Extension");
    default:
        return i3cCccName(code);
    }
}

// The leading "---" shifts every code by one: code 0x08 sits at index 9 as "08h DEFSLVS". With the
// 256 codes that makes 257 entries.
QStringList buildCccNames() {
    QStringList names;
    names.reserve(257);
    names << QStringLiteral("---");
    for (int code = 0; code < 256; ++code)
        names << QString::number(code, 16).rightJustified(2, QLatin1Char('0')).toUpper() +
                     QStringLiteral("h ") + filterCccName(code);
    return names;
}
} // namespace

const QStringList& i3cFilterFrameNames() {
    static const QStringList names = {QStringLiteral("---"),
                                      QStringLiteral("Legacy_I2C_Message"),
                                      QStringLiteral("Typical_I3C_SDR_Message"),
                                      QStringLiteral("I3C_SDR_Broadcast_Message"),
                                      QStringLiteral("I3C_SDR_Direct_Message"),
                                      QStringLiteral("I3C_HDR_Mode")};
    return names;
}

const QStringList& i3cFilterCccNames() {
    // The list is built on the first call and kept, so later calls return a reference to the same
    // strings.
    static const QStringList names = buildCccNames();
    return names;
}

QString i3cFilterFrameText(int index) {
    const QStringList& names = i3cFilterFrameNames();
    // value() returns the fallback for a negative or too large index, so such an index reads as
    // "---".
    return names.value(index, names.first());
}

QString i3cFilterCccText(int index) {
    const QStringList& names = i3cFilterCccNames();
    return names.value(index, names.first());
}

// A null initial starts the condition at frame 0 and command 0.
I3CFilterSettingDlg::I3CFilterSettingDlg(const I3CFilterCondition* initial, QWidget* parent)
    : cPAConditionDlg(initial ? initial->frame : 0, initial ? initial->ccc : 0, parent),
      m_ui(new Ui::I3CFilterSettingDlg) {
    m_ui->setupUi(this);
    bindBoxes(m_ui->cbFrameFilter, m_ui->cbCmdFilter);
    m_ui->cbFrameFilter->addItems(i3cFilterFrameNames());
    m_ui->cbCmdFilter->addItems(i3cFilterCccNames());
    m_ui->cbFrameFilter->setCurrentIndex(0);
    m_ui->cbCmdFilter->setCurrentIndex(0);
}

// The form object is not a QObject and has no parent to free it, unlike the widgets it created,
// which belong to the dialog.
I3CFilterSettingDlg::~I3CFilterSettingDlg() {
    delete m_ui;
}
