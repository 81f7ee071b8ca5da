/*
 * Moves one CAN frame condition between a CAN_TrigObj record and a form, with patterns held as a
 * value and a mask of the bits that count. The mode list leads: its index is the stored mode, and
 * it settles which fields are enabled and how wide the identifier may be. Changing it can
 * overwrite the identifier text, so loading and clearing set the mode first and the texts after.
 * updateEnabled ends each of these paths by registering the identifier's width anew and checking
 * the entries.
 */
#include "widgets/triggers/can/CAN_TrigObjWidget.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/can/CAN_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr int kIdBits = 29;
constexpr int kBaseIdBits = 11;
constexpr int kExtBits = 18;
constexpr quint32 kIdMask29 = 0x1FFFFFFF;

bool idIs29Bit(int mode) {
    return mode == CAN_TrigObj::Mode29BitId || mode == CAN_TrigObj::Mode29BitIdData;
}

bool idIs11Bit(int mode) {
    return mode == CAN_TrigObj::Mode11BitId || mode == CAN_TrigObj::Mode11BitIdData;
}

// A 29-bit identifier as written (base identifier in bits 18-28) in the
// record's order (base identifier in bits 0-10), and back.
quint32 toRecordOrder(quint32 id) {
    // Written 0x40001 has 1 in the base part and 1 in the extension, and becomes 0x801: the base
    // goes to bit 0 and the extension to bit 11. fromRecordOrder undoes this.
    return ((id >> kExtBits) & CAN_TrigObj::kBaseIdMask) | (id & CAN_TrigObj::kExtIdMask) << kBaseIdBits;
}
quint32 fromRecordOrder(quint32 id) {
    return (id & CAN_TrigObj::kBaseIdMask) << kExtBits | ((id >> kBaseIdBits) & CAN_TrigObj::kExtIdMask);
}
} // namespace

CAN_TrigObjWidget::CAN_TrigObjWidget(CAN_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "CAN_TrigObjWidget", 242, 310, parent) {
    auto* top = new QVBoxLayout(this);

    auto* modeRow = new QHBoxLayout;
    label_2 = new QLabel(QStringLiteral("Trigger On"), this);
    cbTrigMode = new QComboBox(this);
    cbTrigMode->setMaxCount(5);
    modeRow->addWidget(label_2);
    modeRow->addWidget(cbTrigMode, 1);
    top->addLayout(modeRow);

    auto* idRow = new QHBoxLayout;
    label_5 = new QLabel(QStringLiteral("ID"), this);
    label_5->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    edID_Value = new QLineEdit(this);
    edID_Value->setAlignment(Qt::AlignCenter);
    idRow->addWidget(label_5);
    idRow->addWidget(edID_Value, 1);
    top->addLayout(idRow);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    auto* gd = new QVBoxLayout(gbData);
    groupBox = new QGroupBox(QStringLiteral("Data Position Offset"), gbData);
    auto* go = new QHBoxLayout(groupBox);
    lbDataOfs = new QLabel(QStringLiteral("Data Offset"), groupBox);
    spDataOfs = new QSpinBox(groupBox);
    lbDataOfsByte = new QLabel(QStringLiteral("byte(s)"), groupBox);
    go->addWidget(lbDataOfs);
    go->addWidget(spDataOfs);
    go->addWidget(lbDataOfsByte);
    gd->addWidget(groupBox);
    gd->addLayout(makeByteEdits(gbData, dataEdits));
    top->addWidget(gbData);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {label_2, "label_2"},       {cbTrigMode, "cbTrigMode"}, {label_5, "label_5"},
        {edID_Value, "edID_Value"}, {gbData, "gbData"},         {groupBox, "groupBox"},
        {lbDataOfs, "lbDataOfs"},   {spDataOfs, "spDataOfs"},   {lbDataOfsByte, "lbDataOfsByte"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);

    // The slot is already connected by name, and adding the first item to an empty list makes it
    // current and emits the signal. At -2 the slot ignores that.
    m_iMode = -2;
    // The order must match the mode numbers of CAN_TrigObj, since saveTo stores the index as the
    // mode.
    cbTrigMode->addItems({QStringLiteral("11 Bits ID"), QStringLiteral("29 Bits ID"), QStringLiteral("Data"),
                          QStringLiteral("11 Bits ID + Data"), QStringLiteral("29 Bits ID + Data")});
    // At -1 the next index change is followed but does not overwrite the identifier text.
    m_iMode = -1;
    m_checker.removeAll();
    for (QLineEdit* e : dataEdits)
        m_checker.addEdit(e, 8);
    m_checker.addEdit(edID_Value, kBaseIdBits);
    spDataOfs->setRange(0, 63);
    reportTo(m_pOwner);
}

void CAN_TrigObjWidget::on_cbTrigMode_currentIndexChanged(int index) {
    if (m_iMode == -2)
        return;
    // A switch between identifier widths starts the identifier over as
    // don't care; "Data" keeps the text for a switch back.
    if (m_iMode != -1 && index != m_iMode) {
        if (idIs11Bit(index))
            edID_Value->setText(QStringLiteral("XXXh"));
        else if (idIs29Bit(index))
            edID_Value->setText(QStringLiteral("XXXXXXXXh"));
    }
    // Updated only after the comparison above, which needs the previous mode. The new text may
    // first have been checked against the old width; updateEnabled then registers the right width
    // and checks again.
    m_iMode = index;
    updateEnabled();
}

void CAN_TrigObjWidget::updateEnabled() {
    const int m = cbTrigMode->currentIndex();
    // Only the two modes that compare an identifier alone switch the data fields off.
    const bool data = m != CAN_TrigObj::Mode11BitId && m != CAN_TrigObj::Mode29BitId;
    edID_Value->setEnabled(m != CAN_TrigObj::ModeData);
    for (QWidget* w : std::initializer_list<QWidget*>{gbData, lbDataOfs, spDataOfs, lbDataOfsByte})
        w->setEnabled(data);
    for (QLineEdit* e : dataEdits)
        e->setEnabled(data);
    // addEdit ignores an edit it already watches, so without the removal the old width would stay
    // in force. The enabled states are set before this because the checker treats disabled edits
    // differently.
    m_checker.removeEdit(edID_Value);
    m_checker.addEdit(edID_Value, idIs29Bit(m) ? kIdBits : kBaseIdBits);
    m_checker.checkAll();
}

void CAN_TrigObjWidget::clearFields() {
    cbTrigMode->setCurrentIndex(CAN_TrigObj::Mode11BitId);
    edID_Value->setText(QStringLiteral("XXXh"));
    for (QLineEdit* e : dataEdits)
        e->setText(QStringLiteral("XXh"));
    spDataOfs->setValue(0);
    // Set explicitly because setCurrentIndex emits nothing when the index is already the current
    // one, which would leave m_iMode at -1 after construction.
    m_iMode = CAN_TrigObj::Mode11BitId;
    updateEnabled();
}

void CAN_TrigObjWidget::saveTo(CAN_TrigObj& o) {
    const int m = cbTrigMode->currentIndex();
    quint32 value = 0, care = 0;
    // The text is read at 29 bits for either width; the mode then decides the bit order in which
    // it is stored.
    readPattern(edID_Value->text(), kIdBits, &value, &care);
    if (idIs11Bit(m)) {
        o.idMask = care;
        o.idValue = value;
    } else if (idIs29Bit(m)) {
        // Value and mask go through the same reordering, so each mask bit still belongs to its
        // value bit.
        o.idMask = toRecordOrder(care);
        o.idValue = toRecordOrder(value);
    } else {
        // In data mode the identifier text is dropped and both fields are stored as zero.
        o.idMask = o.idValue = 0;
    }
    // The data patterns and the offset are stored in every mode, even while their fields are
    // disabled.
    for (int k = 0; k < kDataEdits; ++k) {
        readPattern(dataEdits[k]->text(), 8, &value, &care);
        o.dataValue[k] = quint8(value);
        o.dataMask[k] = quint8(care);
    }
    o.dataOffset = quint8(spDataOfs->value());
    // Without a selection the index is -1, which is stored as 0.
    o.mode = quint8(qBound(0, m, int(CAN_TrigObj::Mode29BitIdData)));
}

void CAN_TrigObjWidget::loadFrom(const CAN_TrigObj& o) {
    // A stored mode outside the list is taken as "11 Bits ID", the way the
    // record compares it.
    const int mode = o.mode <= CAN_TrigObj::Mode29BitIdData ? int(o.mode) : int(CAN_TrigObj::Mode11BitId);
    // This may run the slot and put a don't-care text into edID_Value, so the stored pattern has
    // to be written afterwards.
    cbTrigMode->setCurrentIndex(mode);
    if (idIs11Bit(mode))
        edID_Value->setText(patternText(o.idValue, o.idMask, kBaseIdBits));
    else
        edID_Value->setText(patternText(fromRecordOrder(o.idValue & kIdMask29),
                                        fromRecordOrder(o.idMask & kIdMask29), kIdBits));
    for (int k = 0; k < kDataEdits; ++k)
        dataEdits[k]->setText(patternText(o.dataValue[k], o.dataMask[k], 8));
    // The spin box clips to its range, so a stored offset above 63 shows as 63.
    spDataOfs->setValue(o.dataOffset);
    m_iMode = mode;
    updateEnabled();
}
