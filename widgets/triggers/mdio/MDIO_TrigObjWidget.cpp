/*
 * Edits one MDIO condition through combo boxes and pattern fields. The constructor builds the
 * form, connects the slots by name and only then fills the lists, so that the slots bring the
 * dependent controls into step. Choosing a start code rebuilds the operation list, and choosing a
 * comparison relabels its address row. saveTo turns the controls into the condition's compare
 * flags, masks and address pairs, and loadFrom does the reverse. Both rely on the list positions,
 * so the order of the entries is part of the encoding.
 */
#include "widgets/triggers/mdio/MDIO_TrigObjWidget.h"

#include "engine/protocols/mdio/MDIONames.h"
#include "engine/triggers/mdio/MDIO_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"
#include "widgets/triggers/usb11/USB11_TrigObjWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
const QString kAnyAddress = QStringLiteral("XXh");
const QString kAnyData = QStringLiteral("XXXXh");
constexpr quint32 kAllAddressBits = MDIO_TrigObj::kFieldBits;

// The two range comparisons use both edits as limits, while the others take one pattern from the
// first edit.
bool isRange(int cmp) {
    return cmp == MDIO_TrigObj::CmpInRange || cmp == MDIO_TrigObj::CmpNotInRange;
}
} // namespace

// The widgets are created first, then named, connected, filled and finally registered with the
// checker. Qt's parent ownership deletes them together with the editor.
MDIO_TrigObjWidget::MDIO_TrigObjWidget(MDIO_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "MDIO_TrigObjWidget", 289, 258, parent) {
    auto* grid = new QGridLayout(this);
    label = new QLabel(tr("ST"), this);
    cbST = new QComboBox(this);
    label_2 = new QLabel(tr("OP"), this);
    cbOP = new QComboBox(this);
    label_3 = new QLabel(tr("PHYADR (P)"), this);
    frame =
        buildAddressRow(" < P < ", &cbPhyAdrRange, &lbPhyAdrRange1, &edPhyAdr1, &lbPhyAdrRange2, &edPhyAdr2);
    label_5 = new QLabel(tr("REGADR (R)"), this);
    frame_2 =
        buildAddressRow(" < R < ", &cbRegAdrRange, &lbRegAdrRange1, &edRegAdr1, &lbRegAdrRange2, &edRegAdr2);
    lbTA = new QLabel(tr("TA"), this);
    edTAValue = new QLineEdit(QStringLiteral("Xh"), this);
    edTAValue->setReadOnly(true);
    label_4 = new QLabel(tr("DATA"), this);
    edData_Value1 = new QLineEdit(kAnyData, this);
    for (QLineEdit* e : {edTAValue, edData_Value1})
        e->setAlignment(Qt::AlignCenter);
    // The row order here is the order on screen. Row 6 below holds nothing and takes the spare
    // height.
    const std::pair<QWidget*, QWidget*> rows[] = {{label, cbST},     {label_2, cbOP},
                                                  {label_3, frame},  {label_5, frame_2},
                                                  {lbTA, edTAValue}, {label_4, edData_Value1}};
    for (int r = 0; r < 6; ++r) {
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    grid->setRowStretch(6, 1);

    const std::pair<QObject*, const char*> names[] = {
        {label, "label"},
        {cbST, "cbST"},
        {label_2, "label_2"},
        {cbOP, "cbOP"},
        {label_3, "label_3"},
        {frame, "frame"},
        {cbPhyAdrRange, "cbPhyAdrRange"},
        {lbPhyAdrRange1, "lbPhyAdrRange1"},
        {edPhyAdr1, "edPhyAdr1"},
        {lbPhyAdrRange2, "lbPhyAdrRange2"},
        {edPhyAdr2, "edPhyAdr2"},
        {label_5, "label_5"},
        {frame_2, "frame_2"},
        {cbRegAdrRange, "cbRegAdrRange"},
        {lbRegAdrRange1, "lbRegAdrRange1"},
        {edRegAdr1, "edRegAdr1"},
        {lbRegAdrRange2, "lbRegAdrRange2"},
        {edRegAdr2, "edRegAdr2"},
        {lbTA, "lbTA"},
        {edTAValue, "edTAValue"},
        {label_4, "label_4"},
        {edData_Value1, "edData_Value1"},
    };
    setObjectNames(names);
    // Slots are matched by object name, so this must follow setObjectNames. It must also precede
    // the filling of the lists: the first entry added to cbST moves its index from -1 to 0, and
    // the slot that this triggers fills cbOP.
    QMetaObject::connectSlotsByName(this);

    for (const char* text : {"Any", "00 (Clause45)", "01 (Clause22)"})
        cbST->addItem(QString::fromLatin1(text));
    // Filling the first list already runs updateRangeFields while the second is still empty with
    // index -1, a case showRange accepts.
    for (QComboBox* c : {cbPhyAdrRange, cbRegAdrRange})
        for (const char* text : MDIO_TrigObj::kComparisonTexts)
            c->addItem(QString::fromLatin1(text));
    // The TA field is display only: it stays hidden, and neither saveTo nor loadFrom touches it.
    edTAValue->setEnabled(false);
    edTAValue->hide();
    lbTA->hide();

    // Invalid text must not silently become "any": it holds OK back.
    for (QLineEdit* e : {edPhyAdr1, edPhyAdr2, edRegAdr1, edRegAdr2})
        m_checker.addEdit(e, kAddressBits);
    m_checker.addEdit(edData_Value1, kDataBits);
    reportTo(m_pOwner);
    updateRangeFields();
}

// Builds one row in the order comparison, label, edit, label, edit and hands the widgets back
// through the pointers. The frame owns them. Both label texts are placeholders until showRange
// sets them.
QFrame* MDIO_TrigObjWidget::buildAddressRow(const char* initial2, QComboBox** cmp, QLabel** l1,
                                            QLineEdit** e1, QLabel** l2, QLineEdit** e2) {
    auto* f = new QFrame(this);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(0, 0, 0, 0);
    *cmp = new QComboBox(f);
    *l1 = new QLabel(QStringLiteral("="), f);
    *e1 = new QLineEdit(kAnyAddress, f);
    *l2 = new QLabel(QString::fromLatin1(initial2), f);
    *e2 = new QLineEdit(kAnyAddress, f);
    for (QLineEdit* e : {*e1, *e2}) {
        e->setAlignment(Qt::AlignCenter);
        e->setMinimumWidth(20);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{*cmp, *l1, *e1, *l2, *e2})
        row->addWidget(w);
    return f;
}

// Rebuilds the operation list for the chosen start code. Entry 0 is "Any" and entry k + 1 stands
// for the two-bit code k, so k = 2 gives "10" at entry 3. Operation names are added only for a
// definite start code, as they differ between the two clauses. The previous selection is dropped.
void MDIO_TrigObjWidget::on_cbST_currentIndexChanged(int index) {
    QStringList items{QStringLiteral("Any")};
    for (int k = 0; k < 4; ++k) {
        QString text = QStringLiteral("%1%2").arg(k >> 1).arg(k & 1);
        const char* name = index == 1 || index == 2
                               ? mdioOperationName(index == 1, unsigned(k), MdioOpSpelling::Trigger)
                               : nullptr;
        if (name)
            text += QStringLiteral(" (%1)").arg(QString::fromLatin1(name));
        items << text;
    }
    cbOP->clear();
    cbOP->addItems(items);
    cbOP->setCurrentIndex(0);
}

// Words a row so that it reads as a formula around its edits. For the letter P, index 4 hides the
// first label and shows "< P <" between the edits, while index 5 shows "P >" and "OR  P <". The
// label table must keep the order of kComparisonTexts.
void MDIO_TrigObjWidget::showRange(const AddressRow& row, QChar letter) {
    static const char* const kLabels[MDIO_TrigObj::kComparisonCount][2] = {
        {"%1 =", ""}, {"%1 !=", ""}, {"%1 >=", ""}, {"%1 <=", ""}, {"", "< %1 <"}, {"%1 >", "OR  %1 <"}};
    const int cmp = row.comparison->currentIndex();
    // The index is -1 while the list is empty; both labels are then hidden instead of reading
    // outside the table.
    const bool known = cmp >= 0 && cmp < MDIO_TrigObj::kComparisonCount;
    QLabel* labels[2] = {row.label1, row.label2};
    for (int i = 0; i < 2; ++i) {
        const QString pattern = known ? QString::fromLatin1(kLabels[cmp][i]) : QString();
        // An empty pattern has no place marker, and arg() would print a warning for it.
        const QString text = pattern.isEmpty() ? QString() : pattern.arg(letter);
        labels[i]->setText(text);
        labels[i]->setVisible(!text.isEmpty());
    }
    row.edit1->setVisible(true);
    row.edit2->setVisible(isRange(cmp));
}

void MDIO_TrigObjWidget::updateRangeFields() {
    showRange(phyRow(), QLatin1Char('P'));
    showRange(regRow(), QLatin1Char('R'));
}

// Resetting cbST rebuilds cbOP only if the index really changes, so cbOP is reset explicitly as
// well. The same holds for the labels, hence the direct updateRangeFields call before the new
// texts are checked.
void MDIO_TrigObjWidget::clearFields() {
    for (QComboBox* c : {cbST, cbOP, cbPhyAdrRange, cbRegAdrRange})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {edPhyAdr1, edPhyAdr2, edRegAdr1, edRegAdr2})
        e->setText(kAnyAddress);
    edData_Value1->setText(kAnyData);
    updateRangeFields();
    m_checker.checkAll();
}

namespace {
// Converts one address row into the stored form, limiting both numbers to the address field's
// bits. For a range, first and second are the two limits; otherwise loadAddress reads them back as
// value and mask.
void storeAddress(int cmp, const QString& first, const QString& second, MDIO_TrigObj::Address& a) {
    const auto c =
        USB11_TrigObjWidget::parseAddressCondition(cmp, MDIO_TrigObjWidget::kAddressBits, first, second);
    a.first = quint8(c.value & kAllAddressBits);
    a.second = quint8(c.limit & kAllAddressBits);
    a.invert = c.invert;
    a.spare = c.fourth;
    // Without a selection the index is -1, which would become 255 as a quint8; qMax turns it into
    // comparison 0.
    a.comparison = MDIO_TrigObj::comparisonOf(quint8(qMax(0, cmp)));
}
} // namespace

// Writes the controls into the condition. Start code entry 1 is stored as compared with value 0,
// entry 2 as compared with value 1, and "Any" as not compared.
void MDIO_TrigObjWidget::saveTo(MDIO_TrigObj& o) {
    const int st = cbST->currentIndex();
    o.stCompared = st == 1 || st == 2;
    o.stValue = st == 2;
    const int op = cbOP->currentIndex();
    // One bit per operation code: entry 3, code "10", gives 1 << 2 = 4. "Any" or no selection
    // gives 0.
    o.opMask = op >= 1 && op <= 4 ? quint8(1u << (op - 1)) : 0;
    storeAddress(cbPhyAdrRange->currentIndex(), edPhyAdr1->text(), edPhyAdr2->text(), o.phy);
    storeAddress(cbRegAdrRange->currentIndex(), edRegAdr1->text(), edRegAdr2->text(), o.reg);
    readPattern(edData_Value1->text(), kDataBits, &o.dataValue, &o.dataMask);
}

namespace {
// Shows a stored address again. In a range both numbers are complete, so each is printed with the
// full mask. Otherwise second is the mask of first, and the unused second edit returns to "XXh" so
// that no old limit remains in it.
void loadAddress(const MDIO_TrigObj::Address& a, QComboBox* cmp, QLineEdit* e1, QLineEdit* e2) {
    const quint8 c = MDIO_TrigObj::comparisonOf(a.comparison);
    cmp->setCurrentIndex(c);
    const int w = MDIO_TrigObjWidget::kAddressBits;
    if (isRange(c)) {
        e1->setText(TrigObjEditorWidget::patternText(a.first, kAllAddressBits, w));
        e2->setText(TrigObjEditorWidget::patternText(a.second, kAllAddressBits, w));
    } else {
        e1->setText(TrigObjEditorWidget::patternText(a.first, a.second & kAllAddressBits, w));
        e2->setText(kAnyAddress);
    }
}
} // namespace

void MDIO_TrigObjWidget::loadFrom(const MDIO_TrigObj& o) {
    // The start code must be set before the operation, because its slot rebuilds cbOP and selects
    // "Any".
    cbST->setCurrentIndex(o.stCompared ? (o.stValue ? 2 : 1) : 0);
    const quint8 mask = o.opMask & MDIO_TrigObj::kOpMaskBits;
    // The position of the highest set bit plus one is the list entry: mask 4 has 29 leading zeros,
    // and 32 - 29 = 3 selects "10". Mask 0 selects "Any".
    cbOP->setCurrentIndex(mask ? 32 - qCountLeadingZeroBits(quint32(mask)) : 0);
    loadAddress(o.phy, cbPhyAdrRange, edPhyAdr1, edPhyAdr2);
    loadAddress(o.reg, cbRegAdrRange, edRegAdr1, edRegAdr2);
    edData_Value1->setText(patternText(o.dataValue, o.dataMask, kDataBits));
    updateRangeFields();
    m_checker.checkAll();
}
