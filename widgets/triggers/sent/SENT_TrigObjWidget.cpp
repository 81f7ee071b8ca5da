/*
 * Edits one SENT condition in the shape its owner's messageFormat asks for: a status nibble and a
 * run of data nibbles for the fast channel, or a message ID and data for the two slow formats.
 * applyMessageFormat decides which edits take entries and registers them with the checker at the
 * width of the format; saveTo and loadFrom use the same widths. The nibble count controls how many
 * nibble edits are in use. loadFrom does not apply the format itself, so that has to happen first:
 * applying a slow format afterwards would overwrite the loaded ID and data.
 */
#include "widgets/triggers/sent/SENT_TrigObjWidget.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {
const char kEqualIcon[] = ":/image/res/VAV_EQU.png";
const char kNotEqualIcon[] = ":/image/res/VAV_NEQ.png";

// The pattern for one open hex digit, built on the first call and shared by the 4-bit fields.
const QString& xNibble() {
    static const QString s = QStringLiteral("Xh");
    return s;
}
} // namespace

// buildForm gives the controls the object names that connectSlotsByName looks for. clearFields
// comes last, as it needs the finished controls and brings them into a consistent first state.
SENT_TrigObjWidget::SENT_TrigObjWidget(SENT_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "SENT_TrigObjWidget", 386, 243, parent) {
    buildForm();
    reportTo(m_pOwner);
    QMetaObject::connectSlotsByName(this);
    clearFields();
}

void SENT_TrigObjWidget::buildForm() {
    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* upper = new QHBoxLayout;

    gbSlowCh = new QGroupBox(QStringLiteral("Slow Channel"), this);
    auto* slow = new QFormLayout(gbSlowCh);
    edMsgID = new QLineEdit(gbSlowCh);
    edDat = new QLineEdit(gbSlowCh);
    auto* label = new QLabel(QStringLiteral("Message ID"), gbSlowCh);
    auto* label_2 = new QLabel(QStringLiteral("Data"), gbSlowCh);
    slow->addRow(label, edMsgID);
    slow->addRow(label_2, edDat);
    upper->addWidget(gbSlowCh);

    gbAUX = new QGroupBox(QStringLiteral("AUX"), this);
    gbAUX->setFont(QFont(QStringLiteral("Arial"), 8));
    auto* aux = new QVBoxLayout(gbAUX);
    cbAUX = new QComboBox(gbAUX);
    cbAUX->setFont(QFont(QStringLiteral("Arial"), 7));
    aux->addWidget(cbAUX);
    upper->addWidget(gbAUX);
    // Hidden from the start; updateAuxGroup and clearFields change whether it is enabled, not
    // whether it is visible.
    gbAUX->hide();
    top->addLayout(upper);

    gbFastCh = new QGroupBox(QStringLiteral("Fast Channel"), this);
    auto* fast = new QVBoxLayout(gbFastCh);
    auto* scRow = new QHBoxLayout;
    auto* label_3 = new QLabel(QStringLiteral("S & C"), gbFastCh);
    edSC = new QLineEdit(gbFastCh);
    scRow->addWidget(label_3);
    scRow->addWidget(edSC);
    scRow->addStretch();
    fast->addLayout(scRow);
    auto* line = new QFrame(gbFastCh);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    fast->addWidget(line);
    auto* countRow = new QHBoxLayout;
    auto* label_4 = new QLabel(QStringLiteral("# of Nibbles to Trigger"), gbFastCh);
    spNumOfNibbles = new QSpinBox(gbFastCh);
    // The upper limit equals the number of nibble edits, so a count from this box never reaches
    // past edNumDat.
    spNumOfNibbles->setRange(0, kNibbleEdits);
    lbNumOfNibbles = new QLabel(QStringLiteral("Nibble(s)"), gbFastCh);
    countRow->addWidget(label_4);
    countRow->addWidget(spNumOfNibbles);
    countRow->addWidget(lbNumOfNibbles);
    countRow->addStretch();
    fast->addLayout(countRow);
    auto* grid = new QGridLayout;
    bnFastDatOper = new QPushButton(gbFastCh);
    grid->addWidget(bnFastDatOper, 0, 0);
    auto* label_5 = new QLabel(QStringLiteral("#1~4"), gbFastCh);
    auto* label_6 = new QLabel(QStringLiteral("#5~8"), gbFastCh);
    grid->addWidget(label_5, 0, 1);
    grid->addWidget(label_6, 1, 1);
    for (int k = 0; k < kNibbleEdits; ++k) {
        edNumDat[k] = new QLineEdit(gbFastCh);
        edNumDat[k]->setObjectName(QStringLiteral("edNumDat%1").arg(k + 1));
        // Four edits to a row, after the columns of the operator button and the row labels: k = 5
        // lands in row 1, column 3.
        grid->addWidget(edNumDat[k], k / 4, 2 + k % 4);
    }
    fast->addLayout(grid);
    top->addWidget(gbFastCh);

    for (QLineEdit* e : {edMsgID, edDat, edSC})
        e->setAlignment(Qt::AlignCenter);
    for (QLineEdit* e : edNumDat)
        e->setAlignment(Qt::AlignCenter);

    const std::pair<QObject*, const char*> names[] = {
        {gbSlowCh, "gbSlowCh"},
        {label, "label"},
        {edMsgID, "edMsgID"},
        {label_2, "label_2"},
        {edDat, "edDat"},
        {gbAUX, "gbAUX"},
        {cbAUX, "cbAUX"},
        {gbFastCh, "gbFastCh"},
        {label_3, "label_3"},
        {edSC, "edSC"},
        {line, "line"},
        {label_4, "label_4"},
        {spNumOfNibbles, "spNumOfNibbles"},
        {lbNumOfNibbles, "lbNumOfNibbles"},
        {bnFastDatOper, "bnFastDatOper"},
        {label_5, "label_5"},
        {label_6, "label_6"},
    };
    setObjectNames(names);
}

void SENT_TrigObjWidget::setTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    // The disabled group is set too, because a parked edit is disabled and would otherwise not
    // show the colour.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, QPalette::Text, QBrush(color));
    widget->setPalette(pal);
}

// Takes an edit out of use. It leaves the checker before its text changes, and the owner is told
// that it has no error, so that an earlier bad entry does not keep counting against the condition.
void SENT_TrigObjWidget::park(QLineEdit* edit, const QString& text) {
    m_checker.removeEdit(edit);
    edit->setEnabled(false);
    edit->setText(text);
    setTextColor(edit, cEditValueChecker::disabledColour());
    if (m_pOwner)
        m_pOwner->on_EditValueErr(edit, false);
}

// Without an owner the fast channel is assumed. The checker is emptied first because the slow
// edits have different widths in different formats, and each edit is then added again only where
// it is used.
void SENT_TrigObjWidget::applyMessageFormat() {
    const int f = m_pOwner ? int(m_pOwner->messageFormat) : int(SENT_ClauseStruct::FastChannel);
    m_checker.removeAll();
    if (f == SENT_ClauseStruct::FastChannel) {
        gbFastCh->setEnabled(true);
        gbSlowCh->setEnabled(false);
        park(edMsgID, xNibble());
        park(edDat, QStringLiteral("XXh"));
        edSC->setEnabled(true);
        m_checker.addEdit(edSC, 4);
        // Only the nibbles the condition compares take an entry; the rest
        // would be ignored when the condition is stored.
        const int n = spNumOfNibbles->value();
        // All nibble edits are registered but only the first n are enabled: with a count of 5,
        // edNumDat[0] to edNumDat[4] accept input.
        for (int k = 0; k < kNibbleEdits; ++k) {
            edNumDat[k]->setEnabled(k < n);
            m_checker.addEdit(edNumDat[k], 4);
        }
    } else {
        // The short format has a 4-bit ID and 8 data bits; the other slow format has an 8-bit ID
        // and 16 data bits. The open patterns below have one X for every four bits.
        const bool shortMsg = f == SENT_ClauseStruct::ShortSerial;
        gbSlowCh->setEnabled(true);
        park(edSC, xNibble());
        for (QLineEdit* e : edNumDat)
            park(e, xNibble());
        gbFastCh->setEnabled(false);
        // Enabling the group box is not enough: park disabled these edits one by one, and Qt keeps
        // such a child disabled until it is enabled itself.
        edMsgID->setEnabled(true);
        edDat->setEnabled(true);
        // Earlier entries are replaced, since a text of the other slow format would have the wrong
        // number of digits.
        edMsgID->setText(shortMsg ? xNibble() : QStringLiteral("XXh"));
        edDat->setText(shortMsg ? QStringLiteral("XXh") : QStringLiteral("XXXXh"));
        m_checker.addEdit(edMsgID, shortMsg ? 4 : 8);
        m_checker.addEdit(edDat, shortMsg ? 8 : 16);
    }
    m_checker.checkAll();
}

// Lowering the count from 5 to 3 sets the fourth and fifth edits back to "Xh"; raising it again
// does not bring their entries back. It is also called directly where the spin box signal is
// blocked.
void SENT_TrigObjWidget::on_spNumOfNibbles_valueChanged(int arg1) {
    for (int k = 0; k < kNibbleEdits; ++k) {
        const bool used = k < arg1;
        // In a slow format this has no visible effect, because the disabled fast channel group
        // keeps its children disabled.
        edNumDat[k]->setEnabled(used);
        if (!used)
            edNumDat[k]->setText(xNibble());
    }
    m_checker.checkAll();
}

void SENT_TrigObjWidget::on_bnFastDatOper_clicked() {
    m_fNotEqual = !m_fNotEqual;
    updateOperatorIcon();
}

void SENT_TrigObjWidget::updateOperatorIcon() {
    m_strIcon = QString::fromLatin1(m_fNotEqual ? kNotEqualIcon : kEqualIcon);
    bnFastDatOper->setIcon(QIcon(m_strIcon));
}

// The owner's fAux flag decides; without an owner, or with the flag off, the group is disabled and
// the selection returns to the first entry.
void SENT_TrigObjWidget::updateAuxGroup() {
    const bool aux = m_pOwner && m_pOwner->fAux;
    gbAUX->setEnabled(aux);
    if (!aux)
        cbAUX->setCurrentIndex(0);
}

void SENT_TrigObjWidget::clearFields() {
    m_fNotEqual = false;
    updateOperatorIcon();
    gbAUX->setEnabled(false);
    edSC->setText(xNibble());
    edMsgID->setText(xNibble());
    for (QLineEdit* e : edNumDat)
        e->setText(xNibble());
    edDat->setText(QStringLiteral("XXh"));
    {
        // The slot runs below whether the count changes or not.
        const QSignalBlocker block(spNumOfNibbles);
        spNumOfNibbles->setValue(0);
    }
    // Follows the reset of the count, which it reads to enable the nibble edits. For a slow format
    // it also replaces the ID and data set above with patterns of the proper width.
    applyMessageFormat();
    on_spNumOfNibbles_valueChanged(0);
}

// Writes only the fields of the condition's own format; those of the other formats keep what they
// held.
void SENT_TrigObjWidget::saveTo(SENT_TrigObj& o) {
    // Follows the fAux flag of the condition, not the AUX combo box: the two top bits are both set
    // or both clear.
    o.auxBits = o.fAux ? 0xC0 : 0x00;
    quint16 v = 0, m = 0;
    if (o.messageFormat == SENT_ClauseStruct::FastChannel) {
        readPattern(edSC->text(), 4, &v, &m);
        o.statusValue = quint8(v);
        o.statusMask = quint8(m);
        // One button serves both nibble groups, so they get the same operator, and loadFrom can
        // take it from group A alone.
        o.fNotEqualA = o.fNotEqualB = m_fNotEqual;
        const int n = qBound(0, spNumOfNibbles->value(), kNibbleEdits);
        // Starts as zeros, so the entries from n upwards go to setNibbles with neither value nor
        // mask bits.
        quint8 values[kNibbleEdits] = {}, masks[kNibbleEdits] = {};
        for (int k = 0; k < n; ++k) {
            readPattern(edNumDat[k]->text(), 4, &v, &m);
            values[k] = quint8(v);
            masks[k] = quint8(m);
        }
        o.setNibbles(values, masks, n);
    } else {
        const bool shortMsg = o.messageFormat == SENT_ClauseStruct::ShortSerial;
        // The widths have to match those given to the checker in applyMessageFormat. The variables
        // are 16 bits wide for the long data field, and the ID is narrowed to its byte.
        readPattern(edMsgID->text(), shortMsg ? 4 : 8, &v, &m);
        o.idValue = quint8(v);
        o.idMask = quint8(m);
        readPattern(edDat->text(), shortMsg ? 8 : 16, &v, &m);
        o.dataValue = v;
        o.dataMask = m;
    }
}

void SENT_TrigObjWidget::loadFrom(const SENT_TrigObj& o) {
    const int n = o.countA + o.countB;
    {
        // The slot would already reset edits and run the checks while old texts are still shown;
        // it is called by hand at the end instead.
        const QSignalBlocker block(spNumOfNibbles);
        spNumOfNibbles->setValue(n);
    }
    if (o.messageFormat == SENT_ClauseStruct::FastChannel) {
        edSC->setText(patternText(o.statusValue, o.statusMask, 4));
        m_fNotEqual = o.fNotEqualA;
        updateOperatorIcon();
        for (int k = 0; k < o.countA; ++k) {
            // The first nibble of a group is the most significant one. With countA = 3 the shifts
            // are 8, 4 and 0, so a group value of 5A3h gives 5, A and 3 in that order.
            const int shift = 4 * (o.countA - 1 - k);
            edNumDat[k]->setText(patternText(o.groupAValue >> shift, o.groupAMask >> shift, 4));
        }
        for (int k = 0; k < o.countB; ++k) {
            const int shift = 4 * (o.countB - 1 - k);
            // Group B begins at the fifth edit, the start of the second row, whatever countA is.
            edNumDat[4 + k]->setText(patternText(o.groupBValue >> shift, o.groupBMask >> shift, 4));
        }
    } else if (o.messageFormat == SENT_ClauseStruct::ShortSerial) {
        edMsgID->setText(patternText(o.idValue, o.idMask, 4));
        edDat->setText(patternText(o.dataValue, o.dataMask, 8));
    } else {
        edMsgID->setText(patternText(o.idValue, o.idMask, 8));
        edDat->setText(patternText(o.dataValue, o.dataMask, 16));
    }
    // Runs after the texts are in place: it clears edits beyond n that still show an earlier
    // condition, and its check then sees the final entries.
    on_spNumOfNibbles_valueChanged(n);
    updateAuxGroup();
}
