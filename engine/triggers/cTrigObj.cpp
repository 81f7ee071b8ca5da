/*
 * Moves the parts of a trigger between memory and the trigger block: conditions as fixed-size
 * records, counters as loop counts, timers as clock ticks. Writing first takes the editor's
 * entries through commitEditor, then stores them. Reading a counter or timer does not touch its
 * editor, so refreshEditor must follow to show the loaded values. Editors for counters and timers
 * come from two program-wide factories, asked while the object is being built.
 */
#include "engine/triggers/cTrigObj.h"

#include <QtEndian>
#include <limits>

namespace {
// GUI thread.
cTrigObjEditorFactory g_counterEditor = nullptr;
cTrigObjEditorFactory g_timerEditor = nullptr;

} // namespace

// A factory set here reaches objects built later, not existing ones, because they ask for their
// editor in the constructor. Other kinds are ignored.
void setTrigObjEditorFactory(int kind, cTrigObjEditorFactory factory) {
    if (kind == cTrigObj::KindCounter)
        g_counterEditor = factory;
    else if (kind == cTrigObj::KindTimer)
        g_timerEditor = factory;
}

// Cuts off fractions of a nanosecond: a 200 MHz clock gives 5, a 300 MHz clock 3. It must not give
// 0, as cTimerObj::encode divides by it.
quint64 triggerTickLengthNs(quint64 sampleRate) {
    return quint64(1000000000 / triggerClockOfBlockRate(sampleRate));
}

// ---- cTrigObj ----

cTrigObj::cTrigObj(int ownerState, int index, int kind)
    : m_iIndex(index), m_iOwnerState(ownerState), m_iKind(kind) {}

cTrigObj::~cTrigObj() {
    delete this->editor();
}

void cTrigObj::setEditor(cTrigObjEditor* editor) {
    // Without this return, setting the same editor again would delete it and keep the dangling
    // pointer.
    if (editor == m_pEditor)
        return;
    delete this->editor();
    m_pEditor = editor;
    // The interface is no QObject, so the cast tells whether the editor is one too. If so, the
    // guard turns null once Qt deletes it with its parent, and editor() keeps it from being
    // deleted twice.
    m_editorGuard = dynamic_cast<QObject*>(editor);
    m_fEditorIsObject = m_editorGuard != nullptr;
}

void cTrigObj::createEditor() {
    installEditor(m_iKind == KindCounter ? g_counterEditor : m_iKind == KindTimer ? g_timerEditor : nullptr);
}

void cTrigObj::installEditor(cTrigObjEditorFactory factory) {
    if (!factory)
        return;
    setEditor(factory(this));
    if (cTrigObjEditor* e = editor())
        e->hideEditor();
}

void cTrigObj::commitEditor() {
    if (cTrigObjEditor* e = editor())
        e->commitToOwner();
}

void cTrigObj::showEditor() {
    if (cTrigObjEditor* e = editor())
        e->showIn(m_pEditorHost);
    m_fShown = true;
}

void cTrigObj::hideEditor() {
    if (cTrigObjEditor* e = editor())
        e->hideEditor();
    m_fShown = false;
}

void cTrigObj::clearEditor() {
    if (cTrigObjEditor* e = editor())
        e->clearValue();
    // clearValue leaves the owner alone, so the mark is dropped here; a count or time already held
    // stays.
    m_fSet = false;
}

void cTrigObj::refreshEditor() {
    if (cTrigObjEditor* e = editor())
        e->loadFromOwner();
}

void cTrigObj::on_EditValueErr(QObject* pEdit, bool fErr) {
    emit sig_EditValueErr(pEdit, fErr);
}

// ---- cTrigCondition ----

cTrigCondition::cTrigCondition(int ownerState, int index, TrigRecordLayout layout)
    : cTrigObj(ownerState, index, KindCondition), m_layout(layout) {}

bool cTrigCondition::encode(bool encode, TRIG* block) {
    const int i = index();
    if (!block || i < 0 || i >= m_layout.count)
        return false;
    quint8* b = block->bytes();
    quint8* r = b + m_layout.offset + m_layout.size * i;
    quint8& enabled = b[kTrigCondEnabledOffset];
    if (encode) {
        commitEditor();
        storeRecord(r, b);
        if (keepsEnabledBit())
            setTrigBit(enabled, i, isSet());
    } else {
        loadRecord(r, b);
        if (keepsEnabledBit())
            setSet((enabled >> i) & 1);
    }
    return true;
}

// ---- cCounterObj ----

cCounterObj::cCounterObj(int ownerState, int index) : cTrigObj(ownerState, index, KindCounter) {
    createEditor();
}

// A count of 40000 is written as 32767 while the object keeps 40000; a stored 0x8005 is read as 5.
bool cCounterObj::encode(bool encode, TRIG* block) {
    const int k = index() - kFirstCounter;
    if (!block || k < 0 || k > 1)
        return false;
    quint32& stored = block->stateMachine.loopCount[k];
    if (encode) {
        commitEditor();
        // A count the device field cannot hold saturates instead of wrapping.
        stored = qToLittleEndian(qMin(m_uiLoopCount, kMaxLoopCount));
        setTrigBit(block->clause.timerSetFlags, k, isSet());
    } else {
        // Blocks come from files: keep only what the device takes.
        m_uiLoopCount = qFromLittleEndian(stored) & kMaxLoopCount;
        setSet((block->clause.timerSetFlags >> k) & 1);
    }
    return true;
}

// ---- cTimerObj ----

cTimerObj::cTimerObj(int ownerState, int index) : cTrigObj(ownerState, index, KindTimer) {
    createEditor();
}

bool cTimerObj::encode(bool encode, TRIG* block) {
    const int k = index() - kFirstTimer;
    if (!block || k < 0 || k > 1)
        return false;
    // The tick follows from the block's sample rate, which must be in the block before a timer is
    // encoded.
    const quint64 rate = qFromLittleEndian(block->sampleRate);
    const quint64 tick = triggerTickLengthNs(rate);
    quint64& stored = block->stateMachine.timerTicks[k];
    if (encode) {
        commitEditor();
        // Rounds down to whole ticks: with 5 ns ticks, 12 ns is stored as 2 and read back as 10
        // ns.
        stored = qToLittleEndian(qMin(m_ui64Time / tick, kMaxTicks));
        setTrigBit(block->clause.timerSetFlags, k, isSet());
    } else {
        const quint64 ticks = qFromLittleEndian(stored) & kMaxTicks;
        // At the slowest clocks 48 bits of ticks exceed 64 bits of nanoseconds.
        m_ui64Time = ticks > std::numeric_limits<quint64>::max() / tick ? std::numeric_limits<quint64>::max()
                                                                        : ticks * tick;
        m_dStep = 1e9 / double(triggerClockOfBlockRate(rate));
        setSet((block->clause.timerSetFlags >> k) & 1);
    }
    return true;
}
