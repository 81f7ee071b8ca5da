/*
 * Edits one UART data condition, either as hex patterns with don't-care digits or as ASCII text,
 * and converts it to value and mask pairs in a UART_TrigObj. The data width is shared by the whole
 * editor: it sets the length of the patterns, how entries are checked and which bits are shown.
 * After a width change the entries keep their old text until loadFrom or clearFields rewrites
 * them. Methods that change the mode, size or bypass state finish in updateEnabled, which shows
 * the matching group and checks the entries again.
 */
#include "widgets/triggers/uart/UART_TrigObjWidget.h"

#include "engine/triggers/uart/UART_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr int kMaxWidth = 16; // a data item is a u16 value and mask
} // namespace

UART_TrigObjWidget::UART_TrigObjWidget(UART_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "UART_TrigObjWidget", 399, 513, parent) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    groupBox = new QGroupBox(this);
    auto* lines = new QHBoxLayout(groupBox);
    raRx = new QRadioButton(QStringLiteral("Rx"), groupBox);
    raTx = new QRadioButton(QStringLiteral("Tx"), groupBox);
    lines->addWidget(raRx);
    lines->addWidget(raTx);
    top->addWidget(groupBox);

    // Radio buttons exclude each other among children of the same parent. The separate boxes let
    // the line and the input mode be chosen independently.
    groupBox_2 = new QGroupBox(this);
    auto* modes = new QHBoxLayout(groupBox_2);
    raHex = new QRadioButton(QStringLiteral("Hex Value"), groupBox_2);
    raASCII = new QRadioButton(QStringLiteral("ASCII"), groupBox_2);
    modes->addWidget(raHex);
    modes->addWidget(raASCII);
    top->addWidget(groupBox_2);

    auto* bypass = new QHBoxLayout;
    cbByPass = new QCheckBox(QStringLiteral("Bypass"), this);
    spBypass = new QSpinBox(this);
    spBypass->setRange(0, 255);
    lbBypass = new QLabel(QStringLiteral("Data(s) after Break"), this);
    bypass->addWidget(cbByPass);
    bypass->addWidget(spBypass);
    bypass->addWidget(lbBypass);
    bypass->addStretch();
    top->addLayout(bypass);

    gbDataAscii = new QGroupBox(QStringLiteral("Data (ASCII)"), this);
    auto* ascii = new QVBoxLayout(gbDataAscii);
    edDataASCII = new QLineEdit(gbDataAscii);
    edDataASCII->setMaxLength(32);
    ascii->addWidget(edDataASCII);
    top->addWidget(gbDataAscii);

    gbDataHex = new QGroupBox(QStringLiteral("Data (Hex)"), this);
    auto* hex = new QVBoxLayout(gbDataHex);
    auto* size = new QHBoxLayout;
    auto* label_10 = new QLabel(QStringLiteral("Data Size"), gbDataHex);
    cbDataSize = new QComboBox(gbDataHex);
    for (int n = 1; n <= kItems; ++n)
        cbDataSize->addItem(QString::number(n));
    size->addWidget(label_10);
    size->addWidget(cbDataSize);
    size->addStretch();
    hex->addLayout(size);
    const char* const rowTitles[4] = {"0-3 ", "4-7 ", "8-11", "12-15"};
    for (int r = 0; r < 4; ++r) {
        auto* row = new QFrame(gbDataHex);
        row->setObjectName(QStringLiteral("frData%1").arg(4 * r));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(QString::fromLatin1(rowTitles[r]), row);
        title->setObjectName(r == 0 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(r + 1));
        title->setFixedWidth(35);
        rowLayout->addWidget(title);
        // Row r holds items 4r to 4r+3, so row 2 holds items 8..11. Titles count from 0 but object
        // names from 1: item 8 is edData_9, and item 0 is plain edData.
        for (int k = 4 * r; k < 4 * r + 4; ++k) {
            QLineEdit* e = new QLineEdit(row);
            e->setAlignment(Qt::AlignCenter);
            e->setObjectName(k == 0 ? QStringLiteral("edData") : QStringLiteral("edData_%1").arg(k + 1));
            rowLayout->addWidget(e);
            dataEdits[k] = e;
        }
        hex->addWidget(row);
        dataRows[r] = row;
    }
    top->addWidget(gbDataHex);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {groupBox, "groupBox"},
        {raRx, "raRx"},
        {raTx, "raTx"},
        {groupBox_2, "groupBox_2"},
        {raHex, "raHex"},
        {raASCII, "raASCII"},
        {cbByPass, "cbByPass"},
        {spBypass, "spBypass"},
        {lbBypass, "lbBypass"},
        {gbDataAscii, "gbDataAscii"},
        {edDataASCII, "edDataASCII"},
        {gbDataHex, "gbDataHex"},
        {label_10, "label_10"},
        {cbDataSize, "cbDataSize"},
    };
    setObjectNames(names);

    reportTo(m_pOwner);
    // Qt matches slots by object name, so this must come after setObjectNames. The entries are
    // filled before they are put under watch, so the checker first meets them with their default
    // patterns.
    QMetaObject::connectSlotsByName(this);
    clearFields();
    watchDataEdits();
}

// Each entry is registered with the width current at that moment, so a width change has to remove
// and add them again or they would be checked against the old one.
void UART_TrigObjWidget::watchDataEdits() {
    m_checker.removeAll();
    for (QLineEdit* e : dataEdits)
        m_checker.addEdit(e, m_iDataWidth);
}

void UART_TrigObjWidget::setDataWidth(int iDataWidth) {
    // The dialog sends 4..16; items hold 16 bits at most.
    m_iDataWidth = qBound(1, iDataWidth, kMaxWidth);
    updateEnabled();
    watchDataEdits();
}

void UART_TrigObjWidget::updateEnabled() {
    const bool hex = raHex->isChecked();
    gbDataAscii->setVisible(!hex);
    gbDataHex->setVisible(hex);
    // Hidden hex entries are not stored in ASCII mode, so they must not
    // count as invalid entries either: the group is disabled with them.
    gbDataHex->setEnabled(hex);
    // The index is one less than the size, so index 7 enables items 0..7. With no selection it is
    // -1 and no entry is enabled.
    const int n = cbDataSize->currentIndex();
    for (int k = 0; k < kItems; ++k)
        dataEdits[k]->setEnabled(k <= n);
    const bool bypass = cbByPass->isChecked();
    spBypass->setEnabled(bypass);
    lbBypass->setEnabled(bypass);
    update();
    // Comes last because the result depends on which entries are enabled.
    m_checker.checkAll();
}

void UART_TrigObjWidget::clearFields() {
    // One hex digit covers four bits, rounded up: 8 bits give "XXh" and 9 bits give "XXXh". A
    // width of 0 gives just "h".
    const int digits = m_iDataWidth > 0 ? (m_iDataWidth + 3) / 4 : 0;
    const QString text = QString(digits, QLatin1Char('X')) + QLatin1Char('h');
    for (QLineEdit* e : dataEdits)
        e->setText(text);
    {
        // Signals are blocked so that nothing reacts to the size while the other fields still hold
        // old values; updateEnabled below does the work once. Index 7 means eight items.
        const QSignalBlocker block(cbDataSize);
        cbDataSize->setCurrentIndex(7);
    }
    raHex->setChecked(true);
    raRx->setChecked(false);
    raTx->setChecked(true);
    spBypass->setValue(0);
    cbByPass->setChecked(false);
    updateEnabled();
}

void UART_TrigObjWidget::saveTo(UART_TrigObj& o) {
    // Items past the count must not keep bits from an earlier save. A zero mask compares nothing,
    // so they read as don't care.
    std::memset(o.usValue, 0, sizeof o.usValue);
    std::memset(o.usMask, 0, sizeof o.usMask);
    const bool hex = raHex->isChecked();
    if (hex) {
        const int count = qBound(0, cbDataSize->currentIndex() + 1, kItems);
        // An emptied entry leaves all bits don't care.
        for (int k = 0; k < count; ++k)
            readPattern(dataEdits[k]->text(), m_iDataWidth, &o.usValue[k], &o.usMask[k]);
        o.iDataCount = count;
    } else {
        // The item count follows the text: empty text gives 0, and characters beyond kItems are
        // dropped.
        const QByteArray text = edDataASCII->text().toLatin1();
        const int n = qMin(int(text.size()), kItems);
        for (int k = 0; k < n; ++k) {
            // The cast stops sign extension: a character stored as 0xE9 stays 0xE9 and does not
            // become 0xFFE9 where char is signed.
            o.usValue[k] = quint8(text[k]);
            o.usMask[k] = m_asciiMask;
        }
        o.iDataCount = n;
    }
    // The count is kept even when bypass is off, so it is shown again when the condition is
    // reopened.
    o.iBypassCount = spBypass->value();
    o.fBypass = cbByPass->isChecked();
    o.fRx = raRx->isChecked();
    o.fHex = hex;
}

void UART_TrigObjWidget::loadFrom(const UART_TrigObj& o) {
    const int width = m_iDataWidth;
    // Has the low width bits set: 0xFF for 8 and 0xFFFF for 16. Stored bits above the current
    // width are left out of the shown pattern.
    const quint32 widthMask = (1u << width) - 1;
    if (o.fHex) {
        // Fills the entries past the count as well, so enlarging the size later shows stored
        // patterns and not leftovers from another condition. In ASCII mode the hex entries keep
        // their text.
        for (int k = 0; k < kItems; ++k)
            dataEdits[k]->setText(patternText(o.usValue[k] & widthMask, o.usMask[k] & widthMask, width));
    } else {
        QByteArray text;
        // A negative count reads as empty text, and one above kItems stops at the end of the
        // array.
        for (int k = 0; k < qBound(0, o.iDataCount, kItems); ++k)
            text.append(char(o.usValue[k] & 0xFF));
        edDataASCII->setText(QString::fromLatin1(text));
    }
    {
        const QSignalBlocker block(cbDataSize);
        // A count of 8 selects index 7. A count of 0 gives -1, which clears the selection, and
        // updateEnabled then disables the hex entries.
        cbDataSize->setCurrentIndex(qMin(o.iDataCount, kItems) - 1);
    }
    spBypass->setValue(o.iBypassCount);
    cbByPass->setChecked(o.fBypass);
    raHex->setChecked(o.fHex);
    raASCII->setChecked(!o.fHex);
    raRx->setChecked(o.fRx);
    raTx->setChecked(!o.fRx);
    updateEnabled();
}
