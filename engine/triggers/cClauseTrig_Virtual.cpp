/*
 * Holds a working copy of a trigger block and converts it to and from an editable model:
 * condition, counter and timer objects, ten states, and tables of timer and counter actions per
 * state. encodeProtocol is the entry point in both directions; it runs encodeTrig for the objects
 * and the state machine, then the protocol's own settings. Construction copies the block without
 * decoding it, so encodeProtocol(false) has to run before the fields mean anything. After edits,
 * encodeProtocol(true) must come before copyTrigOut. A separate part stores the button layout of
 * the graph in the block and rebuilds it from the states when needed.
 */
#include "engine/triggers/cClauseTrig_Virtual.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/cTrigObj.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kCounterStates = 8; // states 8 and 9 are the counter states

quint16 ctl(const quint8* w) {
    return trigControlWord(w);
}
// Changes only the bits in mask, so several steps can fill one control word in turn.
void setBits(quint8* w, quint16 mask, quint16 value) {
    setTrigControlWord(w, quint16((trigControlWord(w) & ~mask) | (value & mask)));
}
void setFlag(quint8& byte, quint8 bit, bool on) {
    byte = quint8(on ? (byte | bit) : (byte & ~bit));
}
} // namespace

// ---- cTrigState ----

bool cTrigState::hasRecord(int state) const {
    // Full states run from 0 to fullStates - 1, and the counter states 8 and 9 exist regardless.
    // With fullStates 4, states 4 to 7 have no record.
    return (state >= 0 && state < qMin(fullStates, 8)) || state == 8 || state == 9;
}

// Links are stored as state + 1, so nibble 0 means no link: 3 is state 2 and 9 is state 8. Values
// that name a state without a record also become -1. The mask lets callers pass a shifted word
// with higher bits still set.
int cTrigState::stateOfNibble(int nibble) const {
    const int s = (nibble & 0x0F) - 1;
    return hasRecord(s) ? s : -1;
}

int cTrigState::nibbleOfState(int state) const {
    return hasRecord(state) ? state + 1 : 0;
}

bool cTrigState::encode(bool encode, TRIG* block) {
    if (!block)
        return false;
    TRIG_STATE_MACHINE& sm = block->stateMachine;
    const bool full = index < 8 && hasRecord(index);
    const bool counter = index == 8 || index == 9;
    if (encode) {
        // A state that owns no object leaves its record as it is, not marked in use. Old content
        // goes away only if the block was cleared before.
        if (maskA == 0)
            return true;
        if (full) {
            TRIG_STATE& r = sm.states[index];
            r.maskA = quint8(maskA & 0xFF);
            // The next link sits in bits 4-7: state 2 is nibble 3, hence 0x30.
            setBits(r.controlA, kTrigCtlNext | kTrigCtlInUse,
                    quint16(nibbleOfState(next) << 4) | kTrigCtlInUse);
            r.elseState = quint8((r.elseState & 0xF0) | nibbleOfState(elseState));
        } else if (counter) {
            TRIG_STATE_SHORT& r = sm.shortStates[index - kCounterStates];
            // Both links share one byte, next in the low nibble. Next 0 and else 8 give 0x91.
            r.links = quint8(nibbleOfState(next) | nibbleOfState(elseState) << 4);
            r.flags |= kTrigShortInUse;
        }
        return true;
    }
    // The links are reset first, so a state without a record ends with none. maskA is not read
    // back; encodeTrig rebuilds it from the objects' owners.
    next = elseState = -1;
    if (full) {
        const TRIG_STATE& r = sm.states[index];
        next = stateOfNibble(ctl(r.controlA) >> 4);
        elseState = stateOfNibble(r.elseState);
    } else if (counter) {
        const TRIG_STATE_SHORT& r = sm.shortStates[index - kCounterStates];
        next = stateOfNibble(r.links);
        elseState = stateOfNibble(r.links >> 4);
    }
    return true;
}

// Copies this state's condition A into condition B of state target. It reads the stored record, so
// both states must have been encoded already. Counter states are excluded, having no condition B
// here.
void cTrigState::copyToConditionB(int target, TRIG* block) {
    if (!block || target < 0 || target > 7 || index < 0 || index > 7 || !hasRecord(target) ||
        !hasRecord(index))
        return;
    TRIG_STATE& a = block->stateMachine.states[target];
    const TRIG_STATE& self = block->stateMachine.states[index];
    // A state that waits on timer 1, or whose condition B is taken, keeps it.
    if ((ctl(a.controlA) & kTrigCtlTimer1Cond) || a.maskB)
        return;
    a.maskB = self.maskA;
    constexpr quint16 kCopied = kTrigCtlTimer1Cond | kTrigCtlTimer2Cond | kTrigCtlAnd | kTrigCtlStartTimer1 |
                                kTrigCtlStartTimer2 | kTrigCtlResetCounter1 | kTrigCtlResetCounter2;
    // The target's own trigger bit in condition B stays; timer, AND and counter reset bits come
    // from this state's condition A. The link is taken from the model's next field.
    const quint16 w = quint16((ctl(a.controlB) & kTrigCtlTrigger) | (ctl(self.controlA) & kCopied) |
                              quint16(nibbleOfState(next) << 4) | kTrigCtlInUse);
    setTrigControlWord(a.controlB, w);
}

// Each entry packs two flags: bit 0 resets counter 1 and bit 8 resets counter 2, so 0x101 resets
// both. No field of the state object is used, so any state can make the call; encodeTrig uses
// m_states[0].
void cTrigState::storeCounterResets(const int resets[10], TRIG* block) {
    if (!block || !resets)
        return;
    TRIG_STATE_MACHINE& sm = block->stateMachine;
    for (int k = 0; k < 10; ++k) {
        const bool c1 = resets[k] & 1, c2 = (resets[k] >> 8) & 1;
        if (k < 8) {
            setBits(sm.states[k].controlA, kTrigCtlResetCounter1 | kTrigCtlResetCounter2,
                    quint16((c1 ? kTrigCtlResetCounter1 : 0) | (c2 ? kTrigCtlResetCounter2 : 0)));
        } else {
            quint8& f = sm.shortStates[k - kCounterStates].flags;
            setFlag(f, kTrigShortResetCounter1, c1);
            setFlag(f, kTrigShortResetCounter2, c2);
        }
    }
}

void cTrigState::loadCounterResets(int resets[10], const TRIG* block) {
    if (!block || !resets)
        return;
    const TRIG_STATE_MACHINE& sm = block->stateMachine;
    for (int k = 0; k < 10; ++k) {
        bool c1, c2;
        if (k < 8) {
            const quint16 w = ctl(sm.states[k].controlA);
            c1 = w & kTrigCtlResetCounter1;
            c2 = w & kTrigCtlResetCounter2;
        } else {
            const quint8 f = sm.shortStates[k - kCounterStates].flags;
            c1 = f & kTrigShortResetCounter1;
            c2 = f & kTrigShortResetCounter2;
        }
        resets[k] = (c1 ? 1 : 0) | (c2 ? 0x100 : 0);
    }
}

// ---- cClauseTrig_Virtual ----

cClauseTrig_Virtual::cClauseTrig_Virtual(const TRIG* block, int objectCount, int fullStateCount,
                                         int stateCount)
    : m_iObjectCount(qBound(0, objectCount, int(cTrigObj::kObjectCount))),
      m_iFullStateCount(qBound(0, fullStateCount, 8)), m_iStateCount(qBound(0, stateCount, kMaxStates)) {
    // The counts are clamped above so that they cannot index past the arrays. Without a block the
    // model starts from an initialised one.
    if (block)
        m_block = *block;
    else
        initTriggerBlock(&m_block);
    m_iHeaderWord = m_block.headerWord;
    m_objects.fill(nullptr, m_iObjectCount);
    for (int i = 0; i < kMaxStates; ++i) {
        m_states[i].index = i;
        m_states[i].fullStates = m_iFullStateCount;
    }
}

cClauseTrig_Virtual::~cClauseTrig_Virtual() {
    qDeleteAll(m_objects);
}

// Takes ownership of obj in every case: for a slot outside the range it is deleted at once, so the
// caller must not use the pointer afterwards. An object already in the slot is deleted and
// replaced.
void cClauseTrig_Virtual::setTrigObj(int i, cTrigObj* obj) {
    if (i < 0 || i >= m_iObjectCount) {
        delete obj;
        return;
    }
    delete m_objects[i];
    m_objects[i] = obj;
}

// Counters belong to the states of their own number. Timers have owner -1, so they add nothing to
// a state's mask and are tied to states through the timer condition and start tables instead.
void cClauseTrig_Virtual::createCounterAndTimerObjects() {
    setTrigObj(8, new cCounterObj(8, 8));
    setTrigObj(9, new cCounterObj(9, 9));
    setTrigObj(10, new cTimerObj(-1, 10));
    setTrigObj(11, new cTimerObj(-1, 11));
}

cTrigObj* cClauseTrig_Virtual::trigObj(int i) const {
    return i >= 0 && i < m_iObjectCount ? m_objects[i] : nullptr;
}

cTrigState* cClauseTrig_Virtual::state(int i) {
    return i >= 0 && i < m_iStateCount ? &m_states[i] : nullptr;
}

// Hands out the block as last encoded; pending changes in the objects and states are not included.
bool cClauseTrig_Virtual::copyTrigOut(TRIG* dst) const {
    if (!dst)
        return false;
    *dst = m_block;
    return true;
}

// The values are not checked here. On encoding, a start state without a record is stored as nibble
// 0, no link.
void cClauseTrig_Virtual::setStartAndTriggerState(int start, int trigger) {
    m_iStartState = start;
    m_iTriggerState = trigger;
}

void cClauseTrig_Virtual::setTriggerFlag(int state) {
    if (state >= 0 && state < m_iStateCount)
        m_states[state].trigger = true;
}

bool cClauseTrig_Virtual::triggerFlag(int state) const {
    return state >= 0 && state < m_iStateCount && m_states[state].trigger;
}

void cClauseTrig_Virtual::clearTriggerFlags() {
    for (cTrigState& s : m_states)
        s.trigger = false;
}

void cClauseTrig_Virtual::clearLinks() {
    // A link of 0 names state 0, while -1 means none, so the caller has to set the links of the
    // states it goes on to use. Objects lose their owner, and a state that owns nothing is skipped
    // by the next encode.
    for (cTrigState& s : m_states)
        s.next = s.elseState = s.andFlag = 0;
    for (cTrigObj* o : m_objects)
        if (o)
            o->setOwnerState(-1);
}

// Timer 1 uses bits 0-1 and timer 2 bits 8-9. A start value uses bit 0 and bit 8 in the same way.
int cClauseTrig_Virtual::timerCondition(int state) const {
    return state >= 0 && state < 8 ? m_timerConditions[state] : 0;
}
void cClauseTrig_Virtual::setTimerCondition(int state, int value) {
    if (state >= 0 && state < 8)
        m_timerConditions[state] = value;
}
int cClauseTrig_Virtual::timerStart(int state) const {
    return state >= 0 && state < 8 ? m_timerStarts[state] : 0;
}
void cClauseTrig_Virtual::setTimerStart(int state, int value) {
    if (state >= 0 && state < 8)
        m_timerStarts[state] = value;
}
int cClauseTrig_Virtual::counterReset(int state) const {
    return state >= 0 && state < 10 ? m_counterResets[state] : 0;
}
void cClauseTrig_Virtual::setCounterReset(int state, int value) {
    if (state >= 0 && state < 10)
        m_counterResets[state] = value;
}

// Zero is also the end mark for graphButtons, so clearing leaves an empty list.
void cClauseTrig_Virtual::clearButtonRecords() {
    std::memset(m_block.buttonRecords, 0, sizeof m_block.buttonRecords);
}

void cClauseTrig_Virtual::writeButtonRecord(int i, bool used, int state, int mask) {
    if (i < 0 || i >= kTrigButtonRecords)
        return;
    // Bit 31 marks a used record, bits 16-23 hold the state and bits 0-15 the object mask: state 2
    // with mask 5 gives 0x80020005. State -1 is stored as 255, the mark of a timer button.
    m_block.buttonRecords[i] =
        used ? (1u << 31) | (quint32(state & 0xFF) << 16) | quint32(mask & 0xFFFF) : 0xFFFFFFFFu;
}

bool cClauseTrig_Virtual::readButtonRecord(int i, int& state, int& mask) const {
    if (i < 0 || i >= kTrigButtonRecords)
        return false;
    const quint32 v = m_block.buttonRecords[i];
    // The unused value 0xFFFFFFFF has bit 31 set too, so it needs its own test. state and mask are
    // left untouched when this returns false.
    if (v == 0 || v == 0xFFFFFFFFu || !(v & (1u << 31)))
        return false;
    const int s = int((v >> 16) & 0xFF);
    // A timer button (255) or a state the machine does not have.
    if (s >= m_iStateCount || !m_states[0].hasRecord(s))
        return false;
    state = s;
    // Drops bits for objects this model does not have.
    mask = int(v & 0xFFFF) & ((1 << m_iObjectCount) - 1);
    return true;
}

// Returns the buttons of the graph in order, each as a state with the mask of its objects. The
// stored records are used only if every one read is consistent; otherwise the list is rebuilt from
// the encoded state machine. A state or an object appears at most once in the result.
QVector<cClauseTrig_Virtual::GraphButton> cClauseTrig_Virtual::graphButtons(int maxEvents) const {
    const int conditions = qBound(0, qMin(maxEvents, m_iObjectCount), 8);
    const int allowed = (1 << conditions) - 1;
    const cTrigState& rule = m_states[0];
    // Full states may hold only the first conditions, up to eight; a counter state may hold only
    // its own counter's bit. With maxEvents 4, mask 0x12 shrinks to 0x02.
    const auto maskFor = [&](int state, int mask) {
        if (state < 8)
            return mask & allowed;
        return state < m_iObjectCount ? mask & (1 << state) : 0;
    };
    QVector<GraphButton> out;
    int usedStates = 0, usedObjects = 0;
    bool dropped = false;
    for (int i = 0; i < 10 && out.size() < 10; ++i) {
        const quint32 v = m_block.buttonRecords[i];
        // An empty or unused record ends the list, so records have to be stored without gaps.
        if (v == 0 || v == 0xFFFFFFFFu)
            break;
        const int s = int((v >> 16) & 0xFF);
        const int m = int(v & 0xFFFF);
        if ((v >> 31) && s == 255)
            continue; // a timer button: those stand in the graph anyway
        // A mask that maskFor would change makes the record invalid, as does a repeated state or
        // object.
        const bool ok = (v >> 31) && s < m_iStateCount && rule.hasRecord(s) && !(usedStates & (1 << s)) &&
                        m != 0 && maskFor(s, m) == m && !(usedObjects & m);
        if (!ok) {
            // One bad record rejects the whole stored list, though the loop runs on.
            dropped = true;
            continue;
        }
        usedStates |= 1 << s;
        usedObjects |= m;
        out.append({s, m});
    }
    // Without a record (a block applied without the dialog shown) the states
    // still make the graph.
    if (!dropped && !out.isEmpty())
        return out;

    out.clear();
    usedStates = usedObjects = 0;
    const TRIG_STATE_MACHINE& sm = m_block.stateMachine;
    // Adds state s if it is in use and still has objects that no earlier button took. Unlike the
    // record check, a shared object is only left out of the later button.
    const auto add = [&](int s) {
        if (s < 0 || s >= m_iStateCount || !rule.hasRecord(s) || (usedStates & (1 << s)) || out.size() >= 10)
            return false;
        int m = 0;
        if (s < 8) {
            if (trigControlWord(sm.states[s].controlA) & kTrigCtlInUse)
                m = maskFor(s, sm.states[s].maskA) & ~usedObjects;
        } else if (sm.shortStates[s - 8].flags & kTrigShortInUse) {
            m = maskFor(s, 1 << s) & ~usedObjects;
        }
        if (!m)
            return false;
        usedStates |= 1 << s;
        usedObjects |= m;
        out.append({s, m});
        return true;
    };
    // The chain from the start state keeps the order the graph had.
    for (int s = rule.stateOfNibble(sm.startState); add(s);) {
        s = s < 8 ? rule.stateOfNibble(trigControlWord(sm.states[s].controlA) >> 4)
                  : rule.stateOfNibble(sm.shortStates[s - 8].links);
    }
    // Picks up states in use that the chain did not reach, in ascending order.
    for (int s = 0; s < 10; ++s)
        add(s);
    return out;
}

// Zeroes the block from byte 48 to its end; the first 48 bytes stay. The copy has to be taken
// first, because the protocol's restoreCarriedBits fetches from it the bits that no control sets.
void cClauseTrig_Virtual::clearCollectArea() {
    const TRIG before = m_block;
    std::memset(m_block.bytes() + 48, 0, sizeof m_block - 48);
    restoreCarriedBits(before);
}

void cClauseTrig_Virtual::carryBits(const TRIG& before, std::initializer_list<TrigCarriedBits> blockBits,
                                    TrigRecordLayout records,
                                    std::initializer_list<TrigCarriedBits> recordBits) {
    const quint8* from = before.bytes();
    quint8* b = m_block.bytes();
    const auto carry = [&](int base, const TrigCarriedBits& c) {
        // Bits are ORed in, so the target must be cleared beforehand or old and new bits would
        // mix.
        for (int k = base + c.at; k < base + c.at + c.bytes; ++k)
            b[k] |= from[k] & c.mask;
    };
    for (const TrigCarriedBits& c : blockBits)
        carry(0, c);
    // Offsets in recordBits count from the start of each record, and record i starts at offset +
    // size * i.
    for (int i = 0; i < records.count; ++i)
        for (const TrigCarriedBits& c : recordBits)
            carry(records.offset + records.size * i, c);
}

void cClauseTrig_Virtual::encodeTimers(TRIG* block) {
    for (cTrigObj* o : m_objects)
        if (o && o->kind() == cTrigObj::KindTimer)
            o->encode(true, block);
}

// Looks for a state that waits on itself and leads to a state that does not. With state 0 (next 1,
// else 0) and state 1 (next 2, else 0), state 1 gets state 0's condition as its condition B. When
// several states lead to the same target, the lowest number goes first, and once condition B has a
// mask it is kept.
void cClauseTrig_Virtual::copyJumpConditions(TRIG* block) {
    for (int i = 0; i < m_iStateCount; ++i) {
        const int a = m_states[i].next;
        if (a < 0 || a >= m_iStateCount || m_states[i].elseState != i || m_states[a].elseState == a)
            continue;
        m_states[i].copyToConditionB(a, block);
    }
}

// Converts between the model and the state machine in block. The order of the encoding steps
// matters: timer use is settled before the objects are written, the objects fill the masks that
// decide which states are written, and the later steps adjust the control words of those states.
// Decoding does not restore the start and trigger states, so setStartAndTriggerState has to supply
// them.
bool cClauseTrig_Virtual::encodeTrig(bool encode, TRIG* block) {
    if (!block)
        return false;
    TRIG_STATE_MACHINE& sm = block->stateMachine;
    const int full = m_iFullStateCount;
    if (encode) {
        for (cTrigState& s : m_states)
            s.maskA = 0;
        for (int k = 0; k < 2; ++k) {
            cTrigObj* o = trigObj(cTrigObj::kFirstTimer + k);
            if (!o || o->kind() != cTrigObj::KindTimer)
                continue;
            bool used = false;
            // Timer k counts as used when a full state has bit 1 of its condition or its start bit
            // set: a condition of 0x200 uses timer 2, while 0x100 alone does not.
            for (int j = 0; j < full; ++j)
                used = used || ((m_timerConditions[j] >> (8 * k)) & 2) || ((m_timerStarts[j] >> (8 * k)) & 1);
            static_cast<cTimerObj*>(o)->setInUse(used);
        }
        for (cTrigObj* o : m_objects) {
            if (!o)
                continue;
            o->encode(true, block);
            // Each object sets the bit of its index in its owner's mask. A counter's bit lies
            // above the eight bits a full record stores, but it still makes the mask nonzero and
            // so marks its state as used.
            const int owner = o->ownerState();
            if (owner >= 0 && owner < m_iStateCount && o->index() >= 0 && o->index() < 16)
                m_states[owner].maskA |= 1 << o->index();
        }
        for (int i = 0; i < m_iStateCount; ++i)
            m_states[i].encode(true, block);
        sm.startState = quint8((sm.startState & 0xF0) | m_states[0].nibbleOfState(m_iStartState));
        // The trigger state gets no next link. This has to follow the loop over the states, which
        // writes the links.
        if (m_iTriggerState >= 0 && m_iTriggerState < full)
            setBits(sm.states[m_iTriggerState].controlA, kTrigCtlNext, 0);
        else if (m_iTriggerState == 8 || m_iTriggerState == 9)
            sm.shortStates[m_iTriggerState - kCounterStates].links &= 0xF0;
        for (int j = 0; j < full; ++j) {
            quint8* w = sm.states[j].controlA;
            // Timer 2's condition moves from bits 8-9 to bits 2-3 of the control word: 0x201
            // becomes 0x9, and decoding turns 0x9 back into 0x201. The loop also covers states
            // without objects, so old trigger and timer bits are cleared there too.
            const quint16 v = quint16((m_states[j].trigger ? kTrigCtlTrigger : 0) |
                                      ((m_timerStarts[j] & 0x001) ? kTrigCtlStartTimer1 : 0) |
                                      ((m_timerStarts[j] & 0x100) ? kTrigCtlStartTimer2 : 0) |
                                      (m_timerConditions[j] & 0x3) | ((m_timerConditions[j] >> 6) & 0xC));
            setBits(w,
                    kTrigCtlTrigger | kTrigCtlStartTimer1 | kTrigCtlStartTimer2 | kTrigCtlTimer1Cond |
                        kTrigCtlTimer2Cond,
                    v);
        }
        for (int k = 0; k < 2; ++k)
            setFlag(sm.shortStates[k].flags, kTrigShortTrigger, m_states[kCounterStates + k].trigger);
        m_states[0].storeCounterResets(m_counterResets, block);
        for (int j = 0; j < full; ++j)
            setBits(sm.states[j].controlA, kTrigCtlAnd, m_states[j].andFlag ? kTrigCtlAnd : 0);
        return true;
    }
    for (cTrigObj* o : m_objects) {
        if (!o)
            continue;
        o->encode(false, block);
        o->refreshEditor();
    }
    for (int i = 0; i < m_iStateCount; ++i)
        m_states[i].encode(false, block);
    // Runs over all eight entries so that those past the full states are reset to 0 and keep no
    // values from an earlier block.
    for (int j = 0; j < 8; ++j) {
        const quint16 w = j < full ? ctl(sm.states[j].controlA) : 0;
        m_states[j].trigger = w & kTrigCtlTrigger;
        m_timerStarts[j] = ((w & kTrigCtlStartTimer1) ? 0x001 : 0) | ((w & kTrigCtlStartTimer2) ? 0x100 : 0);
        m_timerConditions[j] = (w & 0x3) | ((w & 0xC) << 6);
        m_states[j].andFlag = (w & kTrigCtlAnd) ? 1 : 0;
    }
    for (int k = 0; k < 2; ++k)
        m_states[kCounterStates + k].trigger = sm.shortStates[k].flags & kTrigShortTrigger;
    m_states[0].loadCounterResets(m_counterResets, block);
    return true;
}

// For protocols without settings of their own; the others override it to add theirs.
void cClauseTrig_Virtual::encodeProtocolSettings(bool) {}

// Encodes the model into the block copy, or decodes it from there. The protocol's settings come
// after encodeTrig so that they have the last word on bytes both write. copyJumpConditions must
// follow encodeTrig because it copies control words from the finished records.
bool cClauseTrig_Virtual::encodeProtocol(bool encode) {
    if (encode) {
        encodeTrig(true, &m_block);
        m_block.headerWord = quint16(m_iHeaderWord);
        encodeProtocolSettings(true);
        copyJumpConditions(&m_block);
        m_block.flags |= kTrigFlagProtocol;
        m_fClauseSet = true;
    } else {
        encodeTrig(false, &m_block);
        m_iHeaderWord = m_block.headerWord;
        encodeProtocolSettings(false);
        m_fClauseSet = m_block.flags & kTrigFlagProtocol;
    }
    return true;
}

cClauseTrig_Virtual::cClauseTrig_Virtual(const TRIG* block, int triggerType, int fullStateCount)
    : cClauseTrig_Virtual(block, cTrigObj::kObjectCount, fullStateCount, kMaxStates) {
    // The frame gives the channel offsets and the command type. Where it is null, channel()
    // returns -1, setChannel does nothing and buildFrameCommand returns null.
    m_pFrame = trigCmdFrameOfType(triggerType);
}

void cClauseTrig_Virtual::setChannel(int signal, int channel) {
    if (m_pFrame)
        setFrameChannel(*m_pFrame, signal, channel);
}

int cClauseTrig_Virtual::channel(int signal) const {
    return m_pFrame ? frameChannel(*m_pFrame, signal) : -1;
}

quint8* cClauseTrig_Virtual::buildFrameCommand(const TRIG* callerBlock, bool dedicatedPort,
                                               QList<int>* channels) const {
    return m_pFrame ? buildTriggerCommandOfType(callerBlock, m_pFrame->triggerType, dedicatedPort, channels)
                    : nullptr;
}

void cClauseTrig_Virtual::setFrameChannel(const TrigCmdFrame& frame, int signal, int channel) {
    // The signal must be one the frame has, and the limit of 4 bounds the index into
    // channelOffsets. Other signals are ignored here and read as -1 in frameChannel.
    if (signal < 0 || signal >= frame.signalCount || signal >= 4)
        return;
    qToLittleEndian<quint32>(quint32(channel), m_block.bytes() + frame.channelOffsets[signal]);
}

int cClauseTrig_Virtual::frameChannel(const TrigCmdFrame& frame, int signal) const {
    if (signal < 0 || signal >= frame.signalCount || signal >= 4)
        return -1;
    return int(qFromLittleEndian<quint32>(m_block.bytes() + frame.channelOffsets[signal]));
}
