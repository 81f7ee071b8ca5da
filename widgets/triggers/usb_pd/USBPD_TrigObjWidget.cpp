/*
 * Edits one USB PD condition and converts it to and from a USBPD_TrigObj. The message-header
 * pattern selects between two views: a 32-bit data object at an object offset, or, for an extended
 * header, the extended header with data-byte patterns at a byte offset. Both views share the
 * record's data value, mask and position word, so saveTo and loadFrom must interpret these by the
 * same kind. updateView shows and enables the group that matches the header and then reruns the
 * pattern checks.
 */
#include "widgets/triggers/usb_pd/USBPD_TrigObjWidget.h"

#include "engine/triggers/usb_pd/USBPD_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr int kHeaderBits = 16;
constexpr int kDataObjectBits = 32;
constexpr int kByteBits = 8;
constexpr int kBytesPerObject = 4;

// Data byte k of a data word, the first in bits 24-31.
quint32 dataByte(quint32 word, int k) {
    // The index runs from the high end: for 0x11223344, k = 0 shifts by 24 and gives 0x11, and k =
    // 3 shifts by 0 and gives 0x44.
    return (word >> (8 * (USBPD_TrigObjWidget::kDataByteEdits - 1 - k))) & 0xFF;
}
} // namespace

USBPD_TrigObjWidget::USBPD_TrigObjWidget(USBPD_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "USBPD_TrigObjWidget", 276, 350, parent) {
    auto* top = new QVBoxLayout(this);
    buildHeaderGroups(top);
    buildDataGroups(top);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {gbSOP, "gbSOP"},
        {cbSOPType, "cbSOPType"},
        {gbMsgHdr, "gbMsgHdr"},
        {leMsgHeader, "leMsgHeader"},
        {lbExtHdr, "lbExtHdr"},
        {leExtMsgHeader, "leExtMsgHeader"},
        {gbDatObj, "gbDatObj"},
        {label_4, "label_4"},
        {spDatObjOfs, "spDatObjOfs"},
        {leDatObj, "leDatObj"},
        {gbData, "gbData"},
        {ckFixOfs, "ckFixOfs"},
        {lbOffset, "lbOffset"},
        {spOffset, "spOffset"},
        {lbOffsetUnit, "lbOffsetUnit"},
    };
    // The names must be in place before connectSlotsByName, which matches slots to children by
    // object name.
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);

    // The widths given to the checker are the ones saveTo reads with: 8 bits per data byte, 16 per
    // header and 32 for the data object.
    for (QLineEdit* e : edData_Value)
        m_checker.addEdit(e, kByteBits);
    m_checker.addEdit(leMsgHeader, kHeaderBits);
    m_checker.addEdit(leExtMsgHeader, kHeaderBits);
    m_checker.addEdit(leDatObj, kDataObjectBits);
    reportTo(m_pOwner);
    updateView();
}

void USBPD_TrigObjWidget::buildHeaderGroups(QVBoxLayout* top) {
    gbSOP = new QGroupBox(tr("SOP Sequences"), this);
    auto* sop = new QVBoxLayout(gbSOP);
    cbSOPType = new QComboBox(gbSOP);
    // The list keeps the order of kSopKinds, since saveTo passes the list index to sopKind.
    for (const USBPD_TrigObj::SopKind& k : USBPD_TrigObj::kSopKinds)
        cbSOPType->addItem(QString::fromLatin1(k.text));
    sop->addWidget(cbSOPType);
    top->addWidget(gbSOP);

    gbMsgHdr = new QGroupBox(tr("Message Header"), this);
    auto* header = new QFormLayout(gbMsgHdr);
    leMsgHeader = new QLineEdit(gbMsgHdr);
    // The trailing blank is the form's own.
    lbExtHdr = new QLabel(tr("Extended Message Header "), gbMsgHdr);
    leExtMsgHeader = new QLineEdit(gbMsgHdr);
    header->addRow(leMsgHeader);
    header->addRow(lbExtHdr);
    header->addRow(leExtMsgHeader);
    top->addWidget(gbMsgHdr);
}

void USBPD_TrigObjWidget::buildDataGroups(QVBoxLayout* top) {
    gbDatObj = new QGroupBox(tr("Data Obj(s)"), this);
    auto* object = new QGridLayout(gbDatObj);
    label_4 = new QLabel(tr("Offset"), gbDatObj);
    spDatObjOfs = new QSpinBox(gbDatObj);
    // This offset counts whole data objects, while spOffset below counts bytes; saveTo converts
    // the former to bytes.
    spDatObjOfs->setRange(0, kMaxDataObject);
    leDatObj = new QLineEdit(gbDatObj);
    object->addWidget(label_4, 0, 0);
    object->setColumnStretch(1, 1);
    object->addWidget(spDatObjOfs, 0, 2);
    object->addWidget(leDatObj, 1, 0, 1, 3);
    top->addWidget(gbDatObj);

    gbData = new QGroupBox(tr("Data (8 bits)"), this);
    auto* data = new QVBoxLayout(gbData);
    auto* offset = new QHBoxLayout;
    ckFixOfs = new QCheckBox(tr("Fix Pos."), gbData);
    lbOffset = new QLabel(tr("Offset"), gbData);
    spOffset = new QSpinBox(gbData);
    spOffset->setRange(0, kMaxByteOffset);
    lbOffsetUnit = new QLabel(tr("Byte(s)"), gbData);
    offset->addWidget(ckFixOfs);
    offset->addWidget(lbOffset);
    offset->addWidget(spOffset);
    offset->addWidget(lbOffsetUnit);
    data->addLayout(offset);
    // This call fills edData_Value and lbD, which the constructor and updateView rely on.
    data->addLayout(makeOffsetByteEdits(gbData, edData_Value, lbD));
    top->addWidget(gbData);
}

// Decides from the header text as it stands in the edit, not from the stored condition. The care
// bits are passed along with the value, so the decision can take don't-care bits into account.
bool USBPD_TrigObjWidget::extendedView() const {
    quint16 value = 0, care = 0;
    readPattern(leMsgHeader->text(), kHeaderBits, &value, &care);
    return USBPD_TrigObj::isExtendedPattern(value, care);
}

void USBPD_TrigObjWidget::updateView() {
    const bool extended = extendedView();
    gbDatObj->setVisible(!extended);
    lbExtHdr->setVisible(extended);
    leExtMsgHeader->setVisible(extended);
    gbData->setVisible(extended);
    // The group a view hides is not stored, so its entries hold nothing
    // back. The extended header is stored in both views and stays checked.
    gbDatObj->setEnabled(!extended);
    gbData->setEnabled(extended);

    showByteOffsets(lbD, spOffset->value(), ckFixOfs->isChecked(), {lbOffset, spOffset, lbOffsetUnit});
    // The check comes after the setEnabled calls, because which entries may hold the dialog back
    // depends on the group that is enabled.
    m_checker.checkAll();
}

void USBPD_TrigObjWidget::clearFields() {
    cbSOPType->setCurrentIndex(0);
    leMsgHeader->setText(QStringLiteral("XXXXh"));
    leExtMsgHeader->setText(QStringLiteral("XXXXh"));
    spDatObjOfs->setValue(0);
    leDatObj->setText(QStringLiteral("XXXXXXXXh"));
    spOffset->setValue(0);
    for (QLineEdit* e : edData_Value)
        e->setText(QStringLiteral("XXh"));
    ckFixOfs->setChecked(false);
    // Refreshes the view for the new header text and also rechecks the patterns, so no separate
    // check is needed here.
    updateView();
}

void USBPD_TrigObjWidget::saveTo(USBPD_TrigObj& o) {
    // The index is recomputed from the entry that sopKind returned, so the stored index, code and
    // mask all belong to the same kind.
    const USBPD_TrigObj::SopKind& kind = USBPD_TrigObj::sopKind(cbSOPType->currentIndex());
    o.sopKindIndex = quint8(&kind - USBPD_TrigObj::kSopKinds);
    o.sopCode = kind.code;
    o.sopMask = kind.mask;
    readPattern(leMsgHeader->text(), kHeaderBits, &o.headerValue, &o.headerMask);
    readPattern(leExtMsgHeader->text(), kHeaderBits, &o.extHeaderValue, &o.extHeaderMask);

    // The position is stored in bytes: data object 3 becomes 3 * 4 = 12.
    quint16 position = quint16(spDatObjOfs->value() * kBytesPerObject);
    quint16 dataKind = USBPD_TrigObj::DataObject;
    readPattern(leDatObj->text(), kDataObjectBits, &o.dataValue, &o.dataMask);
    // The test uses the header pattern read above, so that read must stay ahead of it. In the
    // extended case the data-object pattern just read is discarded and rebuilt from the byte
    // edits.
    if (USBPD_TrigObj::isExtendedPattern(o.headerValue, o.headerMask)) {
        o.dataValue = 0;
        o.dataMask = 0;
        for (QLineEdit* e : edData_Value) {
            quint32 value = 0, care = 0;
            readPattern(e->text(), kByteBits, &value, &care);
            // Each byte is shifted in from the right, so the first edit ends up highest: 11h, 22h,
            // 33h, 44h give 0x11223344, the order that dataByte takes apart again.
            o.dataValue = o.dataValue << 8 | value;
            o.dataMask = o.dataMask << 8 | care;
        }
        dataKind = USBPD_TrigObj::DataBytes;
        o.fixedPosition = ckFixOfs->isChecked() ? 1 : 0;
        // Without a fixed position the offset is stored as 0, whatever the spin box shows.
        o.offset = o.fixedPosition ? quint16(spOffset->value()) : 0;
        position = o.offset;
    }
    // The low bits hold the byte position and the kind starts at bit 9; each part is masked so
    // that it can't spill into the other. Data object 3 gives 12 combined with DataObject shifted
    // left by 9.
    o.positionWord = quint16((position & USBPD_TrigObj::kPositionOffsetBits) |
                             (dataKind << 9 & USBPD_TrigObj::kPositionKindBits));
    // Written for both kinds, because with data bytes the position word has no room for the object
    // number and loadFrom takes it from here.
    o.dataObject = quint8(spDatObjOfs->value());
}

void USBPD_TrigObjWidget::loadFrom(const USBPD_TrigObj& o) {
    cbSOPType->setCurrentIndex(int(&USBPD_TrigObj::sopKind(o.sopKindIndex) - USBPD_TrigObj::kSopKinds));
    leMsgHeader->setText(patternText(o.headerValue, o.headerMask, kHeaderBits));
    leExtMsgHeader->setText(patternText(o.extHeaderValue, o.extHeaderMask, kHeaderBits));
    // The record has one data word for both views, so this edit and the byte edits below are
    // filled from the same 32 bits; the header decides which of them is shown.
    leDatObj->setText(patternText(o.dataValue, o.dataMask, kDataObjectBits));
    // A data-object condition's record says which object it compares; a
    // data-byte condition's holds the byte offset there, so the data object
    // the form kept comes from its own byte.
    const bool object = (o.positionWord & USBPD_TrigObj::kPositionKindBits) >> 9 == USBPD_TrigObj::DataObject;
    // Undoes the scaling of saveTo: a position of 12 bytes shows as object 12 / 4 = 3.
    spDatObjOfs->setValue(object ? (o.positionWord & USBPD_TrigObj::kPositionOffsetBits) / kBytesPerObject
                                 : o.dataObject);
    ckFixOfs->setChecked(o.fixedPosition != 0);
    spOffset->setValue(o.offset);
    for (int k = 0; k < kDataByteEdits; ++k)
        edData_Value[k]->setText(patternText(dataByte(o.dataValue, k), dataByte(o.dataMask, k), kByteBits));
    // Runs last, since the view depends on the header text, the offset and the check box set
    // above.
    updateView();
}
