/*
 * Edits one USB 1.1 condition as pattern texts and list choices, and converts them to and from a
 * USB11_TrigObj. The constructor builds the controls, names them, connects the slots and then
 * registers each pattern with the checker at its bit width. saveTo and loadFrom are the two
 * directions of the conversion. updateView derives the labels and the visible controls from the
 * chosen operator and offset mode, so code that sets the controls in bulk ends by calling it and
 * then rechecking the patterns.
 */
#include "widgets/triggers/usb11/USB11_TrigObjWidget.h"

#include "engine/triggers/usb11/USB11_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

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

namespace {
const QString kAnyByte = QStringLiteral("XXh");
} // namespace

USB11_TrigObjWidget::USB11_TrigObjWidget(USB11_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "USB11_TrigObjWidget", 294, 287, parent) {
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    buildAddressRows(grid);
    top->addLayout(grid);
    buildDataGroup(top);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {label_5, "label_5"},
        {cbPIDSel, "cbPIDSel"},
        {label, "label"},
        {edFrameNum, "edFrameNum"},
        {label_2, "label_2"},
        {cbAddrRange, "cbAddrRange"},
        {lbAddrRange1, "lbAddrRange1"},
        {edAddress_1, "edAddress_1"},
        {lbAddrRange2, "lbAddrRange2"},
        {edAddress_2, "edAddress_2"},
        {gbData, "gbData"},
        {gbDataOfs, "gbDataOfs"},
        {raAnyPos, "raAnyPos"},
        {raFixPos, "raFixPos"},
        {lbOffset, "lbOffset"},
        {spOffset, "spOffset"},
        {lbOffsetUnit, "lbOffsetUnit"},
    };
    // connectSlotsByName finds its senders by object name, so the names must be set first.
    // Connecting after both build steps also means that filling the operator list can't call
    // updateView while the offset controls don't exist yet.
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);

    // Each entry is checked at the width of its own field: 8 bits for a data byte, 7 for an
    // address and 11 for the frame number.
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, kByteBits);
    m_checker.addEdit(edAddress_1, kAddressBits);
    m_checker.addEdit(edAddress_2, kAddressBits);
    m_checker.addEdit(edFrameNum, kFrameBits);
    // An invalid pattern holds the dialog's OK back through the condition.
    reportTo(m_pOwner);
    updateView();
}

void USB11_TrigObjWidget::buildAddressRows(QGridLayout* grid) {
    label_5 = new QLabel(tr("PID"), this);
    label_5->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    cbPIDSel = new QComboBox(this);
    cbPIDSel->setMaxCount(20);
    cbPIDSel->setMinimumContentsLength(10);
    // The list follows the order of kPids, because saveTo stores the index as pidKind.
    for (const USB11Pid& p : USB11_TrigObj::kPids)
        cbPIDSel->addItem(QString::fromLatin1(p.text));
    grid->addWidget(label_5, 0, 0);
    grid->addWidget(cbPIDSel, 0, 1);

    label = new QLabel(tr("Frame Number"), this);
    edFrameNum = new QLineEdit(QStringLiteral("XXXh"), this);
    grid->addWidget(label, 1, 0);
    grid->addWidget(edFrameNum, 1, 1);

    label_2 = new QLabel(tr("Address (A)"), this);
    cbAddrRange = new QComboBox(this);
    // The list index is used directly as the operator value in updateView, saveTo and loadFrom, so
    // the order of the texts must match the operator constants.
    for (const char* text : USB11_TrigObj::kOperatorTexts)
        cbAddrRange->addItem(QString::fromLatin1(text));
    grid->addWidget(label_2, 2, 0);
    grid->addWidget(cbAddrRange, 2, 1);

    auto* range = new QHBoxLayout;
    // The placeholder text of both range labels is replaced by the first updateView call.
    lbAddrRange1 = new QLabel(QStringLiteral("TextLabel"), this);
    edAddress_1 = new QLineEdit(kAnyByte, this);
    lbAddrRange2 = new QLabel(QStringLiteral("TextLabel"), this);
    edAddress_2 = new QLineEdit(kAnyByte, this);
    for (QLineEdit* e : {edAddress_1, edAddress_2}) {
        e->setAlignment(Qt::AlignCenter);
        e->setMinimumWidth(20);
    }
    range->addWidget(lbAddrRange1);
    range->addWidget(edAddress_1);
    range->addWidget(lbAddrRange2);
    range->addWidget(edAddress_2);
    grid->addLayout(range, 3, 0, 1, 2);
}

void USB11_TrigObjWidget::buildDataGroup(QVBoxLayout* top) {
    gbData = new QGroupBox(tr("Data"), this);
    auto* data = new QVBoxLayout(gbData);
    // This call fills edData_Value and lbD, so it must come before the loop below and before the
    // constructor registers the edits.
    data->addLayout(makeOffsetByteEdits(gbData, edData_Value, lbD));
    for (QLineEdit* e : edData_Value)
        e->setText(kAnyByte);

    gbDataOfs = new QFrame(gbData);
    gbDataOfs->setFrameShape(QFrame::StyledPanel);
    auto* ofs = new QVBoxLayout(gbDataOfs);
    // The two radio buttons, the spin box and the unit label are created through these pointers;
    // they can't be used or laid out before this call.
    makeOffsetChoice(gbDataOfs, kMaxOffset, tr("Byte(s)"), {&raAnyPos, &raFixPos, &spOffset, &lbOffsetUnit});
    lbOffset = new QLabel(tr("Offset"), gbDataOfs);
    raAnyPos->setChecked(true);
    auto* radios = new QHBoxLayout;
    radios->addWidget(raAnyPos);
    radios->addWidget(raFixPos);
    ofs->addLayout(radios);
    auto* offset = new QHBoxLayout;
    offset->addWidget(lbOffset);
    offset->addWidget(spOffset);
    offset->addWidget(lbOffsetUnit);
    offset->addStretch();
    ofs->addLayout(offset);
    data->addWidget(gbDataOfs);
    top->addWidget(gbData);
}

// Reads both texts and picks the meaning of limit by operator. For a range it is the second text's
// value, and the first text's mask is dropped: OpInRange with "10h" and "20h" gives value 0x10 and
// limit 0x20, and OpNotInRange gives the same pair with invert set. For the other operators limit
// is the first text's mask and the second text has no effect.
USB11_TrigObjWidget::AddressCondition
USB11_TrigObjWidget::parseAddressCondition(int op, int bits, const QString& first, const QString& second) {
    AddressCondition c;
    quint32 mask = 0, secondValue = 0, secondMask = 0;
    readPattern(first, bits, &c.value, &mask);
    readPattern(second, bits, &secondValue, &secondMask);
    c.limit = mask;
    switch (op) {
    case USB11_TrigObj::OpNotEqual:
    case USB11_TrigObj::OpAtMost:
        c.invert = true;
        break;
    case USB11_TrigObj::OpInRange:
        c.limit = secondValue;
        break;
    case USB11_TrigObj::OpNotInRange:
        c.limit = secondValue;
        c.invert = true;
        break;
    default:
        break;
    }
    return c;
}

void USB11_TrigObjWidget::updateView() {
    // One row per operator: the label before the first edit and the label before the second. An
    // empty text hides its label, so a range reads as first edit, "< A <", second edit.
    static const char* const kLabels[USB11_TrigObj::kOperatorCount][2] = {
        {"A =", ""}, {"A !=", ""}, {"A >=", ""}, {"A <=", ""}, {"", "< A <"}, {"A >", "OR  A <"}};
    const int op = cbAddrRange->currentIndex();
    // A combo box without a selection has index -1; the test keeps that from indexing the table
    // and leaves both labels empty.
    const bool known = op >= 0 && op < USB11_TrigObj::kOperatorCount;
    QLabel* labels[2] = {lbAddrRange1, lbAddrRange2};
    for (int i = 0; i < 2; ++i) {
        const QString text = known ? QString::fromLatin1(kLabels[op][i]) : QString();
        labels[i]->setText(text);
        labels[i]->setVisible(!text.isEmpty());
    }
    edAddress_1->setVisible(true);
    // Only the two range operators take a second value.
    edAddress_2->setVisible(op == USB11_TrigObj::OpInRange || op == USB11_TrigObj::OpNotInRange);

    showByteOffsets(lbD, spOffset->value(), !raAnyPos->isChecked(), {lbOffset, spOffset, lbOffsetUnit});
}

void USB11_TrigObjWidget::clearFields() {
    cbPIDSel->setCurrentIndex(0);
    cbAddrRange->setCurrentIndex(USB11_TrigObj::OpEqual);
    edFrameNum->setText(QStringLiteral("XXXh"));
    edAddress_1->setText(kAnyByte);
    edAddress_2->setText(kAnyByte);
    raAnyPos->setChecked(true);
    spOffset->setValue(0);
    for (QLineEdit* e : edData_Value)
        e->setText(kAnyByte);
    // setChecked emits no clicked signal, and setting an index or value that is already current
    // emits no change signal, so the view is refreshed explicitly.
    updateView();
    m_checker.checkAll();
}

void USB11_TrigObjWidget::saveTo(USB11_TrigObj& o) {
    const int op = cbAddrRange->currentIndex();
    const AddressCondition a = parseAddressCondition(op, kByteBits, edAddress_1->text(), edAddress_2->text());
    // The operator decides how the limit is to be read, as a mask or as the upper bound, so the
    // two are handed over together.
    o.setAddressComparison(op, quint8(a.value), quint8(a.limit));
    readPattern(edFrameNum->text(), kFrameBits, &o.frameValue, &o.frameMask);
    quint8 values[kDataByteEdits] = {}, masks[kDataByteEdits] = {};
    for (int k = 0; k < kDataByteEdits; ++k)
        readPattern(edData_Value[k]->text(), kByteBits, &values[k], &masks[k]);
    o.setDataPattern(values, masks, !raAnyPos->isChecked(), quint8(spOffset->value()));
    // With nothing selected the index is -1, which would become 255 in a quint8; qMax stores entry
    // 0 instead.
    o.pidKind = quint8(qMax(0, cbPIDSel->currentIndex()));
}

void USB11_TrigObjWidget::loadFrom(const USB11_TrigObj& o) {
    const quint32 all = USB11_TrigObj::kAddressBits;
    // pid returns a reference to an entry of kPids, so subtracting the start of the table gives
    // the list index; a reference to the third entry gives 2.
    cbPIDSel->setCurrentIndex(&USB11_TrigObj::pid(o.pidKind) - USB11_TrigObj::kPids);
    edFrameNum->setText(patternText(o.frameValue, o.frameMask, kFrameBits));
    // USB11_TrigObj::kAddressBits is used as a bit mask here, while the unqualified kAddressBits
    // below is this widget's own constant, the width 7. Mixing them up would still compile.
    const quint32 value = o.address & USB11_TrigObj::kAddressBits;
    const quint32 limit = o.addressLimit & USB11_TrigObj::kAddressBits;
    const bool range =
        o.addressOperator == USB11_TrigObj::OpInRange || o.addressOperator == USB11_TrigObj::OpNotInRange;
    // For a range the limit is the upper bound, so the lower bound is shown with all its address
    // bits significant and the limit goes to the second edit. Otherwise the limit is the mask of
    // the first pattern, and the second edit is reset to "XXh".
    edAddress_1->setText(patternText(value, range ? all : limit, kAddressBits));
    edAddress_2->setText(range ? patternText(limit, all, kAddressBits) : kAnyByte);
    // An operator beyond the table shows as the first entry rather than clearing the selection.
    cbAddrRange->setCurrentIndex(o.addressOperator < USB11_TrigObj::kOperatorCount ? o.addressOperator : 0);
    for (int k = 0; k < kDataByteEdits; ++k)
        edData_Value[k]->setText(patternText(o.dataValue[k], o.dataMask[k], kByteBits));
    const bool fixed = o.dataControl & USB11_TrigObj::kFixedOffset;
    raFixPos->setChecked(fixed);
    raAnyPos->setChecked(!fixed);
    spOffset->setValue(o.dataOffset);
    updateView();
    m_checker.checkAll();
}
