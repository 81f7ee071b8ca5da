#pragma once
// The trigger objects of a state-machine trigger: protocol conditions 0..7,
// counters 8 and 9 (a loop count) and timers 10 and 11 (a delay). Each owns
// an editor widget; the engine sees it through cTrigObjEditor, and the
// widgets layer installs the counter and timer editors with
// setTrigObjEditorFactory. Without a factory an object has no editor and
// encodes the values it holds.
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QObject>
#include <QPointer>

class cTrigObj;

class cTrigObjEditor {
public:
    virtual ~cTrigObjEditor() = default;
    // Shows the editor, placed in host (a widget of the dialog) when given.
    virtual void showIn(QObject* host) = 0;
    virtual void hideEditor() = 0;
    // Writes the entered value into the owner; a counter or timer is then
    // marked set (a condition is set by the graph that holds it).
    virtual void commitToOwner() = 0;
    // Resets the entry; the owner is not changed.
    virtual void clearValue() = 0;
    // Shows the owner's values.
    virtual void loadFromOwner() = 0;
};

using cTrigObjEditorFactory = cTrigObjEditor* (*)(cTrigObj* owner);
// kind: cTrigObj::KindCounter or KindTimer; null removes the factory.
void setTrigObjEditorFactory(int kind, cTrigObjEditorFactory factory);

class cTrigObj : public QObject {
    Q_OBJECT
public:
    enum Kind { KindCondition = 0, KindCounter = 2, KindTimer = 3 };
    static constexpr int kObjectCount = 12;
    static constexpr int kFirstCounter = 8;
    static constexpr int kFirstTimer = 10;

    cTrigObj(int ownerState, int index, int kind);
    ~cTrigObj() override;

    // true writes the object into the block, false reads it back.
    virtual bool encode(bool encode, TRIG* block) = 0;
    virtual void showEditor();
    virtual void hideEditor();
    // Resets the object to unused through its editor.
    virtual void clearEditor();
    virtual void refreshEditor();

    int index() const { return m_iIndex; }
    int kind() const { return m_iKind; }
    int ownerState() const { return m_iOwnerState; }
    void setOwnerState(int state) { m_iOwnerState = state; }
    bool isSet() const { return m_fSet; }
    void setSet(bool set) { m_fSet = set; }
    bool isShown() const { return m_fShown; }
    // Null also once a QObject editor was deleted with the dialog holding it.
    cTrigObjEditor* editor() const { return m_fEditorIsObject && !m_editorGuard ? nullptr : m_pEditor; }
    QObject* editorHost() const { return m_pEditorHost; }
    void setEditorHost(QObject* host) { m_pEditorHost = host; }

signals:
    void sig_EditValueErr(QObject* pEdit, bool fErr);

public slots:
    void on_EditValueErr(QObject* pEdit, bool fErr);

protected:
    // Takes ownership; replaces (and deletes) an editor set before.
    void setEditor(cTrigObjEditor* editor);
    // The factory's editor for this object's kind, when one is installed.
    void createEditor();
    // factory's editor for this object, hidden; nothing without a factory.
    void installEditor(cTrigObjEditorFactory factory);
    // Takes the editor's entries into this object before it is written.
    void commitEditor();

private:
    int m_iIndex;
    int m_iOwnerState;
    cTrigObjEditor* m_pEditor = nullptr;
    QPointer<QObject> m_editorGuard;
    bool m_fEditorIsObject = false;
    bool m_fSet = false;
    bool m_fShown = false;
    int m_iKind;
    QObject* m_pEditorHost = nullptr;
};

// The editor factory all conditions of class T share (GUI thread): the
// widgets layer installs it, T's constructor builds its editor with it once
// its fields hold their defaults.
template <class T> class cTrigEditorSlot {
public:
    // The editor the widgets layer builds for every condition from now on.
    static void setEditorFactory(cTrigObjEditorFactory factory) { s_factory = factory; }

protected:
    static cTrigObjEditorFactory editorFactory() { return s_factory; }

private:
    static inline cTrigObjEditorFactory s_factory = nullptr;
};

// A protocol condition: encode finds its record (false without a block or
// for an index outside the layout), takes the editor's entries before
// writing and keeps the enable bit at +231; the protocol writes and reads
// only its own fields, r its record and b the whole block for the host
// bytes it keeps per condition.
class cTrigCondition : public cTrigObj {
public:
    bool encode(bool encode, TRIG* block) override;

protected:
    cTrigCondition(int ownerState, int index, TrigRecordLayout layout);
    virtual void storeRecord(quint8* r, quint8* b) = 0;
    // r is writable: some records clear bits their reader does not take.
    virtual void loadRecord(quint8* r, const quint8* b) = 0;
    // false where +231 holds something else; the protocol then marks the
    // condition set itself while reading.
    virtual bool keepsEnabledBit() const { return true; }

private:
    TrigRecordLayout m_layout;
};

// A condition of class T with the editor slot of T; T's constructor calls
// buildEditor once its fields hold their defaults.
template <class T> class cTrigConditionOf : public cTrigCondition, public cTrigEditorSlot<T> {
protected:
    using cTrigCondition::cTrigCondition;
    void buildEditor() { installEditor(cTrigEditorSlot<T>::editorFactory()); }
};

// A counter: the state it belongs to must be passed loopCount + 1 times.
class cCounterObj : public cTrigObj {
    Q_OBJECT
public:
    static constexpr quint32 kMaxLoopCount = 0x7FFF; // 15 bits reach the device

    cCounterObj(int ownerState, int index);
    bool encode(bool encode, TRIG* block) override;

    quint32 loopCount() const { return m_uiLoopCount; }
    void setLoopCount(quint32 count) { m_uiLoopCount = count; }

private:
    quint32 m_uiLoopCount = 0;
};

// A timer: a delay in nanoseconds, stored in ticks of the trigger clock.
class cTimerObj : public cTrigObj {
    Q_OBJECT
public:
    static constexpr quint64 kMaxTicks = (quint64(1) << 48) - 1; // 48 bits reach the device

    cTimerObj(int ownerState, int index);
    bool encode(bool encode, TRIG* block) override;

    quint64 time() const { return m_ui64Time; }
    void setTime(quint64 ns) { m_ui64Time = ns; }
    // A state's condition or start refers to the timer (the clause tells it
    // before it encodes): the time its editor shows is the time it sends,
    // set or not.
    bool inUse() const { return m_fInUse; }
    void setInUse(bool on) { m_fInUse = on; }
    // One tick of the trigger clock in nanoseconds.
    double step() const { return m_dStep; }

private:
    quint64 m_ui64Time = 0;
    double m_dStep = 5.0;
    bool m_fInUse = false;
};

// Whole nanoseconds of one trigger-clock tick for a block's sample rate.
quint64 triggerTickLengthNs(quint64 sampleRate);
