/*
 * Shows a counter object's loop count as a number of passes, one more than the stored value. The
 * constructor and loadLoopCount read the owner, commitLoopCount writes it, and an edited flag
 * decides whether commitToOwner writes at all. The end of the file registers the factories that
 * create the counter and timer editors.
 */
#include "widgets/triggers/cCnterObjDlg.h"

#include "widgets/triggers/cTimerObjDlg.h"
#include "widgets/triggers/ObjectNames.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

cCnterObjDlg::cCnterObjDlg(cCounterObj* owner, QWidget* parent) : TrigObjEditorPane(parent), m_pOwner(owner) {
    setObjectName(QStringLiteral("cCnterObjDlg"));
    setWindowTitle(tr("Form"));
    resize(386, 429);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QFont arial(QStringLiteral("Arial"));
    auto* top = new QVBoxLayout(this);
    top->addStretch();
    auto* row = new QHBoxLayout;
    label = new QLabel(tr("Loop"), this);
    spinBox = new QSpinBox(this);
    // Shown 1 to 32767 means stored 0 to 32766.
    spinBox->setRange(1, 32767);
    label_2 = new QLabel(tr("Time(s)"), this);
    row->addWidget(label);
    row->addWidget(spinBox);
    row->addWidget(label_2);
    top->addLayout(row);
    auto* row2 = new QHBoxLayout;
    row2->addStretch();
    auto* limits = new QVBoxLayout;
    label_3 = new QLabel(tr("Minimum: 1 time"), this);
    label_4 = new QLabel(tr("Maximum: 32767 times"), this);
    limits->addWidget(label_3);
    limits->addWidget(label_4);
    row2->addLayout(limits);
    top->addLayout(row2);
    top->addStretch();
    for (QWidget* w :
         {static_cast<QWidget*>(label), static_cast<QWidget*>(spinBox), static_cast<QWidget*>(label_2),
          static_cast<QWidget*>(label_3), static_cast<QWidget*>(label_4)})
        w->setFont(arial);
    const std::pair<QObject*, const char*> names[] = {
        {label, "label"},     {spinBox, "spinBox"}, {label_2, "label_2"},
        {label_3, "label_3"}, {label_4, "label_4"},
    };
    setObjectNames(names);

    m_iLoops = m_pOwner ? qint32(qMin<quint32>(m_pOwner->loopCount(), 0x7FFFFFFF)) : 0;
    // An owner that is not set shows 1 whatever count it holds; a set one holding 4 shows 5.
    if (m_pOwner && m_pOwner->isSet()) {
        spinBox->setValue(m_iLoops + 1);
    } else {
        m_iLoops = 0;
        spinBox->setValue(1);
    }
    // Connected after the first setValue, so filling the box here does not count as an edit.
    connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { m_fEdited = true; });
}

void cCnterObjDlg::commitLoopCount() {
    m_iLoops = spinBox->value() - 1;
    if (!m_pOwner)
        return;
    // A shown 5 is stored as 4, and the owner counts as set from then on, even with 0 loops.
    m_pOwner->setLoopCount(quint32(qMax(0, m_iLoops)));
    m_pOwner->setSet(true);
}

void cCnterObjDlg::clearLoopCount() {
    m_iLoops = 0;
    // setValue emits nothing if the box already shows 1, so the edited flag cannot rely on it;
    // clearValue raises the flag itself.
    spinBox->setValue(1);
}

void cCnterObjDlg::loadLoopCount() {
    m_iLoops = m_pOwner ? qint32(qMin<quint32>(m_pOwner->loopCount(), 0x7FFFFFFF)) : 0;
    spinBox->setValue(m_iLoops + 1);
    // Must come last, because setValue raises the flag through valueChanged when the number
    // differs.
    m_fEdited = false;
}

namespace {
cTrigObjEditor* makeCounterEditor(cTrigObj* owner) {
    // An owner of another class, or a null one, casts to null and gets no editor.
    auto* c = qobject_cast<cCounterObj*>(owner);
    return c ? new cCnterObjDlg(c) : nullptr;
}
cTrigObjEditor* makeTimerEditor(cTrigObj* owner) {
    auto* t = qobject_cast<cTimerObj*>(owner);
    return t ? new cTimerObjDlg(t) : nullptr;
}
} // namespace

void installTrigObjEditors() {
    setTrigObjEditorFactory(cTrigObj::KindCounter, &makeCounterEditor);
    setTrigObjEditorFactory(cTrigObj::KindTimer, &makeTimerEditor);
}
