/*
 * Supplies the parts that condition editors have in common: the window setup, the offset choice,
 * the byte fields and the conversion between pattern text and value/care bits. The builders create
 * controls as children of group and hand them back through the caller's pointers or arrays, while
 * the layouts they return still have to be added by the caller. Entry errors travel from m_checker
 * to the condition that reportTo connects.
 */
#include "widgets/triggers/TrigObjEditorWidget.h"

#include "engine/triggers/TrigPatternText.h"
#include "widgets/resources/TriggerResources.h"
#include "widgets/triggers/cCnterObjDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TrigObjEditorWidget::TrigObjEditorWidget(QWidget* parent) : TrigObjEditorPane(parent) {
    initTriggerResources();
    setWindowTitle(QStringLiteral("Form"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
}

TrigObjEditorWidget::TrigObjEditorWidget(const char* objectName, int width, int height, QWidget* parent)
    : TrigObjEditorWidget(parent) {
    setObjectName(QString::fromLatin1(objectName));
    resize(width, height);
}

TrigObjEditorWidget::~TrigObjEditorWidget() {
    // The edits are children of this widget and are deleted later, in the QWidget destructor, when
    // m_checker is already gone. The checker therefore lets go of them here, while both still
    // exist.
    m_checker.removeAll();
}

// Creates the four controls without placing them, so an editor can use its own layout;
// addOffsetRows is the ready-made arrangement. The two radio buttons exclude each other because
// they share group as parent.
void TrigObjEditorWidget::makeOffsetChoice(QWidget* group, int maxOffset, const QString& unit,
                                           const OffsetChoice& into) {
    *into.any = new QRadioButton(tr("Any Offset"), group);
    *into.fixed = new QRadioButton(tr("Fixed Offset"), group);
    *into.offset = new QSpinBox(group);
    (*into.offset)->setRange(0, maxOffset);
    *into.unit = new QLabel(unit, group);
}

void TrigObjEditorWidget::addOffsetRows(QVBoxLayout* column, QWidget* group, int maxOffset,
                                        const OffsetChoice& into) {
    makeOffsetChoice(group, maxOffset, tr("Byte(s)"), into);
    auto* radios = new QHBoxLayout;
    radios->addWidget(*into.any);
    radios->addWidget(*into.fixed);
    column->addLayout(radios);
    auto* offset = new QHBoxLayout;
    offset->addWidget(*into.offset);
    offset->addWidget(*into.unit);
    offset->addStretch();
    column->addLayout(offset);
}

QGridLayout* TrigObjEditorWidget::makeByteEdits(QWidget* group, QLineEdit* edits[8]) {
    auto* rows = new QGridLayout;
    // Label object names of bytes 1..8, as the forms have them.
    static const int kLabelNumbers[8] = {7, 4, 8, 6, 9, 10, 11, 12};
    for (int k = 0; k < 8; ++k) {
        auto* l = new QLabel(QStringLiteral("Byte %1").arg(k + 1), group);
        l->setObjectName(QStringLiteral("label_%1").arg(kLabelNumbers[k]));
        l->setAlignment(Qt::AlignCenter);
        QLineEdit* e = new QLineEdit(group);
        e->setAlignment(Qt::AlignCenter);
        e->setObjectName(QStringLiteral("edData_Value%1").arg(k + 1));
        // Two bytes share a row, each taking a label column and an edit column. Byte 6 (k = 5) has
        // its label in row 2, column 2 and its edit in column 3.
        rows->addWidget(l, k / 2, (k % 2) * 2);
        rows->addWidget(e, k / 2, (k % 2) * 2 + 1);
        edits[k] = e;
    }
    return rows;
}

QGridLayout* TrigObjEditorWidget::makeOffsetByteEdits(QWidget* group, QLineEdit* edits[4],
                                                      QLabel* labels[4]) {
    auto* rows = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        edits[k] = new QLineEdit(group);
        edits[k]->setAlignment(Qt::AlignCenter);
        edits[k]->setObjectName(QStringLiteral("edData_Value%1").arg(k + 1));
        // The text is a placeholder until showByteOffsets writes the byte's offset. Label names
        // count from lbD0, while the edits above count from edData_Value1.
        labels[k] = new QLabel(QStringLiteral("TextLabel"), group);
        labels[k]->setAlignment(Qt::AlignCenter);
        labels[k]->setObjectName(QStringLiteral("lbD%1").arg(k));
        rows->addWidget(edits[k], 0, k);
        rows->addWidget(labels[k], 1, k);
    }
    return rows;
}

void TrigObjEditorWidget::showByteOffsets(QLabel* const labels[4], int offset, bool fixed,
                                          std::initializer_list<QWidget*> controls) {
    // An offset of 8 labels the four bytes 8, 9, 10 and 11. The numbers are refreshed even while
    // hidden, so they are current once a fixed offset is shown.
    for (int k = 0; k < 4; ++k) {
        labels[k]->setText(QString::number(offset + k));
        labels[k]->setVisible(fixed);
    }
    for (QWidget* w : controls)
        w->setEnabled(fixed);
}

void TrigObjEditorWidget::reportTo(cTrigObj* owner) {
    if (owner)
        connect(&m_checker, &cEditValueChecker::sig_EditValueErr, owner, &cTrigObj::on_EditValueErr);
}

QString TrigObjEditorWidget::patternText(quint32 value, quint32 care, int width) {
    return QString::fromLatin1(patternBitsText(value, care, width));
}

void TrigObjEditorWidget::readPattern(const QString& text, int width, quint32* value, quint32* care) {
    // The temporary byte array lives until the end of this statement, so its constData pointer is
    // valid during the call but must not be kept.
    patternBitsFromText(text.toLatin1().constData(), width, value, care);
}
