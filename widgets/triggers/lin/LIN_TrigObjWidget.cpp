/*
 * Shows one LIN condition as text patterns and converts it to and from its value and mask bytes.
 * Identifier and parity are edited apart but stored together in one byte, which saveTo() packs and
 * loadFrom() splits. The owner's fLin2x flag and the length box together decide which data fields
 * are enabled, and updateEnabled() must run after either of them changes.
 */
#include "widgets/triggers/lin/LIN_TrigObjWidget.h"

#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/ObjectNames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

namespace {
constexpr int kIdBits = 6;
constexpr int kParityBits = 2;
constexpr quint8 kIdField = 0x3F;
} // namespace

LIN_TrigObjWidget::LIN_TrigObjWidget(LIN_TrigObj* owner, QWidget* parent)
    : TrigObjEditorOf(owner, "LIN_TrigObjWidget", 242, 221, parent) {
    auto* top = new QVBoxLayout(this);

    auto* idRow = new QHBoxLayout;
    label_5 = new QLabel(QStringLiteral("ID"), this);
    label_5->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    edID_Value = new QLineEdit(this);
    label = new QLabel(QStringLiteral("Parity"), this);
    edParity = new QLineEdit(this);
    for (QLineEdit* e : {edID_Value, edParity}) {
        e->setMaxLength(8);
        e->setAlignment(Qt::AlignCenter);
    }
    idRow->addWidget(label_5);
    idRow->addWidget(edID_Value, 1);
    idRow->addWidget(label);
    idRow->addWidget(edParity, 1);
    top->addLayout(idRow);

    auto* lengthRow = new QHBoxLayout;
    lbDataSize = new QLabel(QStringLiteral("Data Length"), this);
    spDataSize = new QSpinBox(this);
    spDataSize->setRange(1, 8);
    lengthRow->addWidget(lbDataSize);
    lengthRow->addWidget(spDataSize);
    lengthRow->addStretch();
    top->addLayout(lengthRow);

    gbData = new QGroupBox(QStringLiteral("Data"), this);
    gbData->setLayout(makeByteEdits(gbData, dataEdits));
    top->addWidget(gbData);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {label_5, "label_5"},       {edID_Value, "edID_Value"}, {label, "label"},   {edParity, "edParity"},
        {lbDataSize, "lbDataSize"}, {spDataSize, "spDataSize"}, {gbData, "gbData"},
    };
    setObjectNames(names);
    // Connected only now, since the length slot runs updateEnabled(), which needs all the data
    // fields to exist.
    QMetaObject::connectSlotsByName(this);

    m_checker.removeAll();
    // Each field is registered with its width in bits: eight per data byte, six for the
    // identifier, two for the parity.
    for (QLineEdit* e : dataEdits)
        m_checker.addEdit(e, 8);
    m_checker.addEdit(edID_Value, kIdBits);
    m_checker.addEdit(edParity, kParityBits);
    reportTo(m_pOwner);
}

// Without an owner the editor behaves as for LIN 1.3. With LIN 2.x and a length of 4, bytes 0 to 3
// are enabled and 4 to 7 disabled; their texts are kept.
void LIN_TrigObjWidget::updateEnabled() {
    const bool lin2x = m_pOwner && m_pOwner->fLin2x;
    lbDataSize->setEnabled(lin2x);
    spDataSize->setEnabled(lin2x);
    // LIN 2.x frames carry the data length; LIN 1.3 compares all eight.
    for (int k = 0; k < kDataEdits; ++k)
        dataEdits[k]->setEnabled(!lin2x || k < spDataSize->value());
    m_checker.checkAll();
}

void LIN_TrigObjWidget::clearFields() {
    edID_Value->setText(QStringLiteral("XXh"));
    edParity->setText(QStringLiteral("Xh"));
    spDataSize->setValue(4);
    for (QLineEdit* e : dataEdits)
        e->setText(QStringLiteral("XXh"));
    // Needed even after setValue(): the spin box emits no signal when its value was 4 already.
    updateEnabled();
}

void LIN_TrigObjWidget::saveTo(LIN_TrigObj& o) {
    quint8 idValue, idCare, parityValue, parityCare;
    readPattern(edID_Value->text(), kIdBits, &idValue, &idCare);
    readPattern(edParity->text(), kParityBits, &parityValue, &parityCare);
    // The identifier takes bits 0 to 5 and the parity bits 6 and 7: identifier 0x3C with parity 2
    // gives 0x3C | 0x80 = 0xBC. The masks are packed the same way.
    o.pidValue = quint8(idValue | parityValue << kIdBits);
    o.pidMask = quint8(idCare | parityCare << kIdBits);
    o.dataLength = quint8(spDataSize->value());
    // Disabled data bytes are saved too, so shortening the length loses none of their patterns.
    for (int k = 0; k < kDataEdits; ++k)
        readPattern(dataEdits[k]->text(), 8, &o.dataValue[k], &o.dataMask[k]);
}

void LIN_TrigObjWidget::loadFrom(const LIN_TrigObj& o) {
    // Undoes the packing of saveTo(): 0xBC splits into 0xBC & 0x3F = 0x3C and 0xBC >> 6 = 2.
    edID_Value->setText(patternText(o.pidValue & kIdField, o.pidMask & kIdField, kIdBits));
    edParity->setText(patternText(o.pidValue >> kIdBits, o.pidMask >> kIdBits, kParityBits));
    // The spin box limits the value to 1 to 8, so a stored length of 0 is shown, and later saved,
    // as 1.
    spDataSize->setValue(o.dataLength);
    for (int k = 0; k < kDataEdits; ++k)
        dataEdits[k]->setText(patternText(o.dataValue[k], o.dataMask[k], 8));
    updateEnabled();
}
