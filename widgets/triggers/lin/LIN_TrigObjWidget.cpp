#include "widgets/triggers/lin/LIN_TrigObjWidget.h"

#include "widgets/resources/TriggerResources.h"
#include "engine/triggers/TrigPatternText.h"
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/cCnterObjDlg.h"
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

cTrigObjEditor* makeEditor(cTrigObj* owner) {
    auto* o = qobject_cast<LIN_TrigObj*>(owner);
    return o ? new LIN_TrigObjWidget(o) : nullptr;
}

// Value and care bits of a text read as a pattern of width bits preset to
// don't care: an empty or unreadable text leaves every bit don't care.
void readPattern(const QString& text, int width, quint8* value, quint8* care) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    std::memset(p.bits, 'X', sizeof p.bits);
    p.bitCount = width;
    const QByteArray bytes = text.toLatin1();
    patternFromText(&p, bytes.constData(), 0);
    quint32 v = 0, c = 0;
    for (int j = 0; j < width; ++j) {
        v = v << 1 | (p.bits[j] == '1' ? 1u : 0u);
        c = c << 1 | (p.bits[j] == 'X' ? 0u : 1u);
    }
    *value = quint8(v);
    *care = quint8(c);
}

QString patternText(quint32 value, quint32 care, int width) {
    TrigPattern p;
    std::memset(&p, 0, sizeof p);
    p.bitCount = width;
    for (int j = 0; j < width; ++j) {
        const quint32 bit = 1u << (width - 1 - j);
        p.bits[j] = !(care & bit) ? 'X' : (value & bit) ? '1' : '0';
    }
    char text[sizeof p.bits + 2];
    patternToText(p, text, 16);
    return QString::fromLatin1(text);
}
} // namespace

void LIN_TrigObjWidget::install() {
    LIN_TrigObj::setEditorFactory(&makeEditor);
}

LIN_TrigObjWidget::LIN_TrigObjWidget(LIN_TrigObj* owner, QWidget* parent) : QWidget(parent), m_pOwner(owner) {
    initTriggerResources();
    setObjectName(QStringLiteral("LIN_TrigObjWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    resize(242, 221);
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
    auto* rows = new QGridLayout(gbData);
    // Label object names of bytes 1..8, as the form has them.
    static const int kLabelNumbers[kDataEdits] = {7, 4, 8, 6, 9, 10, 11, 12};
    for (int k = 0; k < kDataEdits; ++k) {
        auto* l = new QLabel(QStringLiteral("Byte %1").arg(k + 1), gbData);
        l->setObjectName(QStringLiteral("label_%1").arg(kLabelNumbers[k]));
        l->setAlignment(Qt::AlignCenter);
        QLineEdit* e = new QLineEdit(gbData);
        e->setAlignment(Qt::AlignCenter);
        e->setObjectName(QStringLiteral("edData_Value%1").arg(k + 1));
        rows->addWidget(l, k / 2, (k % 2) * 2);
        rows->addWidget(e, k / 2, (k % 2) * 2 + 1);
        dataEdits[k] = e;
    }
    top->addWidget(gbData);
    top->addStretch();

    const std::pair<QObject*, const char*> names[] = {
        {label_5, "label_5"},       {edID_Value, "edID_Value"}, {label, "label"},   {edParity, "edParity"},
        {lbDataSize, "lbDataSize"}, {spDataSize, "spDataSize"}, {gbData, "gbData"},
    };
    setObjectNames(names);
    QMetaObject::connectSlotsByName(this);

    m_checker.removeAll();
    for (QLineEdit* e : dataEdits)
        m_checker.addEdit(e, 8);
    m_checker.addEdit(edID_Value, kIdBits);
    m_checker.addEdit(edParity, kParityBits);
    if (m_pOwner)
        connect(&m_checker, &cEditValueChecker::sig_EditValueErr, m_pOwner, &cTrigObj::on_EditValueErr);
}

LIN_TrigObjWidget::~LIN_TrigObjWidget() {
    m_checker.removeAll();
}

void LIN_TrigObjWidget::showIn(QObject* host) {
    showTrigObjEditorIn(this, host);
}

void LIN_TrigObjWidget::on_spDataSize_valueChanged(int) {
    updateEnabled();
}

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
    updateEnabled();
}

void LIN_TrigObjWidget::saveToCondition() {
    if (!m_pOwner)
        return;
    LIN_TrigObj& o = *m_pOwner;
    quint8 idValue, idCare, parityValue, parityCare;
    readPattern(edID_Value->text(), kIdBits, &idValue, &idCare);
    readPattern(edParity->text(), kParityBits, &parityValue, &parityCare);
    o.pidValue = quint8(idValue | parityValue << kIdBits);
    o.pidMask = quint8(idCare | parityCare << kIdBits);
    o.dataLength = quint8(spDataSize->value());
    for (int k = 0; k < kDataEdits; ++k)
        readPattern(dataEdits[k]->text(), 8, &o.dataValue[k], &o.dataMask[k]);
}

void LIN_TrigObjWidget::loadFromCondition() {
    if (!m_pOwner)
        return;
    const LIN_TrigObj& o = *m_pOwner;
    edID_Value->setText(patternText(o.pidValue & kIdField, o.pidMask & kIdField, kIdBits));
    edParity->setText(patternText(o.pidValue >> kIdBits, o.pidMask >> kIdBits, kParityBits));
    spDataSize->setValue(o.dataLength);
    for (int k = 0; k < kDataEdits; ++k)
        dataEdits[k]->setText(patternText(o.dataValue[k], o.dataMask[k], 8));
    updateEnabled();
}
