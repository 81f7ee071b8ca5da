#pragma once
// The model of a protocol's state-machine trigger: twelve trigger objects,
// up to ten states with next and else links, timer conditions, timer starts
// and counter resets, kept in a copy of the trigger block and encoded into
// its state-machine area. Each protocol derives its clause model from
// cClauseTrig_Virtual, builds its condition objects 0..7 and adds its
// settings in encodeProtocolSettings.
#include "engine/foundation/TriggerTypes.h"
#include "engine/triggerblock/TrigCondRecords.h"
#include "engine/triggerblock/TriggerBlock.h"

#include <QList>
#include <QStringList>
#include <QVector>

#include <initializer_list>

class cTrigObj;
struct TrigCmdFrame;

// One state. Links are state indexes, -1 for none.
class cTrigState {
public:
    cTrigState() = default;
    virtual ~cTrigState() = default;

    // Writes (only when the state has objects) or reads its record.
    virtual bool encode(bool encode, TRIG* block);
    // Copies this state's condition into condition B of state target.
    virtual void copyToConditionB(int target, TRIG* block);
    // resets[k], k = 0..9: bit 0 resets counter 1, bit 8 counter 2 in state k.
    virtual void storeCounterResets(const int resets[10], TRIG* block);
    virtual void loadCounterResets(int resets[10], const TRIG* block);

    int next = -1;
    int elseState = -1;
    int index = 0;
    int maskA = 0;
    bool trigger = false;
    int andFlag = 0;
    // States 0..fullStates-1 and 8, 9 have a record; set by the clause model.
    int fullStates = 8;

    // A link nibble's state, -1 when it names no state of the machine.
    int stateOfNibble(int nibble) const;
    int nibbleOfState(int state) const;
    bool hasRecord(int state) const;
};

// Declares in a clause model outside the I2C family the defaults its dialog
// writes: those of a new block, and those of an LA capture made from a
// protocol-analyzer capture (its channels in the protocol's order, bit rate
// and dedicated-port flag; the analyzer's settings record is read only
// within paSettingsLength bytes).
#define SXA_TRIG_MODEL_DEFAULTS                                                                              \
    static void writeDefaults(TRIG* block, bool dedicatedPort);                                              \
    static void writeProtocolDefaults(TRIG* block, const quint16* channels, int bitRate, int dedicatedPort,  \
                                      const void* paSettings, int paSettingsLength)

// Bits a protocol carries through an encode in bytes at .. at + bytes - 1,
// of the block or of each condition record.
struct TrigCarriedBits {
    int at;
    quint8 mask;
    int bytes = 1;
};

class cClauseTrig_Virtual {
public:
    static constexpr int kMaxStates = 12;

    cClauseTrig_Virtual(const TRIG* block, int objectCount, int fullStateCount, int stateCount);
    virtual ~cClauseTrig_Virtual();
    cClauseTrig_Virtual(const cClauseTrig_Virtual&) = delete;
    cClauseTrig_Virtual& operator=(const cClauseTrig_Virtual&) = delete;

    // What the dialog asks of a model without a dedicated port or bit timing
    // in the block; a protocol with either declares its own.
    static bool isPortMapping() { return false; }
    static QStringList portNames() { return {}; }
    static int channelMapBegin() { return -1; }
    static void recomputeBitTiming(TRIG*) {}

    bool encodeTrig(bool encode, TRIG* block);
    // A protocol built on its trigger frame keeps the channels in the frame's
    // channel words; others say where theirs are.
    virtual void setChannel(int signal, int channel);
    // -1 for a signal the protocol does not have.
    virtual int channel(int signal) const;
    // true: the trigger, the header word and the settings into the block
    // copy, jump conditions, flag bit 0; false: read back from the copy.
    virtual bool encodeProtocol(bool encode);

    cTrigObj* trigObj(int i) const;
    cTrigState* state(int i);
    int objectCount() const { return m_iObjectCount; }
    int fullStateCount() const { return m_iFullStateCount; }
    int stateCount() const { return m_iStateCount; }

    TRIG& block() { return m_block; }
    const TRIG& block() const { return m_block; }
    quint8* stateArea() { return m_block.bytes() + kTrigStateMachineOffset; }
    bool copyTrigOut(TRIG* dst) const;
    bool isClauseSet() const { return m_fClauseSet; }

    void setHeaderWord(int value) { m_iHeaderWord = value; }
    int headerWord() const { return m_iHeaderWord; }
    void setStartAndTriggerState(int start, int trigger);
    int startState() const { return m_iStartState; }
    int triggerState() const { return m_iTriggerState; }
    void setTriggerFlag(int state);
    bool triggerFlag(int state) const;
    void clearTriggerFlags();
    void clearLinks();

    // Per full state: bits 0-1 timer 1, bits 8-9 timer 2 condition.
    int timerCondition(int state) const;
    void setTimerCondition(int state, int value);
    // Per full state: bit 0 start timer 1, bit 8 start timer 2.
    int timerStart(int state) const;
    void setTimerStart(int state, int value);
    // Per state 0..9: bit 0 reset counter 1, bit 8 counter 2.
    int counterReset(int state) const;
    void setCounterReset(int state, int value);

    void clearButtonRecords();
    void writeButtonRecord(int i, bool used, int state, int mask);
    // true for a record in use that names a state of the machine.
    bool readButtonRecord(int i, int& state, int& mask) const;
    // Zeroes the block from byte 48 on, except the bits the protocol carries
    // through from the block it was given (restoreCarriedBits).
    void clearCollectArea();

    // The state buttons of the dialog's graph, in display order: each a state
    // and the mask of the objects shown on it. Read from the button records
    // (at most ten, ending at a word of 0 or all ones; timer records are
    // skipped); a record that is not in use, names a state the machine does
    // not have or has twice, or objects that do not belong on it (conditions
    // from 0 up to maxEvents on states 0..7, a counter on its own state) is
    // dropped, and then (or when there is no record at all) the buttons are
    // rebuilt from the states in use instead, from the start state along its
    // next links, then the rest in order.
    struct GraphButton {
        int state;
        int mask;
    };
    QVector<GraphButton> graphButtons(int maxEvents) const;

    void encodeTimers(TRIG* block);
    void copyJumpConditions(TRIG* block);

protected:
    // A protocol of triggerType with twelve objects and states, whose
    // channels and command follow the type's trigger frame.
    cClauseTrig_Virtual(const TRIG* block, int triggerType, int fullStateCount = 8);
    // The command of the caller's block in the protocol's frame (new[], the
    // caller frees it); null without a block.
    quint8* buildFrameCommand(const TRIG* callerBlock, bool dedicatedPort,
                              QList<int>* channels = nullptr) const;
    // For a protocol whose block can say that no clause is set although its
    // flag bit 0 is.
    void setClauseSet(bool set) { m_fClauseSet = set; }
    // Builds objects 8, 9 (counters) and 10, 11 (timers).
    void createCounterAndTimerObjects();
    // Takes ownership of object i (0..objectCount-1).
    void setTrigObj(int i, cTrigObj* obj);
    // Conditions 0..count-1 as T(i, i), then the counters and timers.
    template <class T> void createConditions(int count) {
        for (int i = 0; i < count; ++i)
            setTrigObj(i, new T(i, i));
        createCounterAndTimerObjects();
    }
    // Condition i as the protocol's class; null outside 0..count-1.
    template <class T> T* conditionAs(int i, int count) const {
        return i >= 0 && i < count ? static_cast<T*>(trigObj(i)) : nullptr;
    }
    // The protocol's settings and per-condition bytes, between the trigger
    // and the jump conditions.
    virtual void encodeProtocolSettings(bool encode);
    // Bits of the block that no control sets and that the protocol writes
    // back as it found them: put back from before after clearCollectArea.
    virtual void restoreCarriedBits(const TRIG& before) { Q_UNUSED(before); }
    // What a protocol's restoreCarriedBits does: the bits of the block bytes
    // in blockBits, then those of recordBits in each record of records.
    void carryBits(const TRIG& before, std::initializer_list<TrigCarriedBits> blockBits,
                   TrigRecordLayout records = {0, 0, 0},
                   std::initializer_list<TrigCarriedBits> recordBits = {});
    // Channel words of a protocol frame.
    void setFrameChannel(const TrigCmdFrame& frame, int signal, int channel);
    int frameChannel(const TrigCmdFrame& frame, int signal) const;

private:
    const TrigCmdFrame* m_pFrame = nullptr;
    TRIG m_block;
    QVector<cTrigObj*> m_objects;
    cTrigState m_states[kMaxStates];
    int m_iHeaderWord = kTrigDefaultHeader;
    int m_iStartState = 0;
    int m_iTriggerState = 0;
    int m_iObjectCount;
    int m_iFullStateCount;
    int m_iStateCount;
    int m_timerConditions[8] = {};
    int m_timerStarts[8] = {};
    int m_counterResets[10] = {};
    bool m_fClauseSet = false;
};
