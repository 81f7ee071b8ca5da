#pragma once
// The clause model of a protocol whose conditions are all of one class: over
// a copy of the block, for trigger type TriggerType, it creates Count of
// them, then the counters and timers, and hands condition i back as that
// class. A protocol's model takes this constructor over.
#include "engine/triggers/cClauseTrig_Virtual.h"

template <class Obj, int Count, int TriggerType, class Base = cClauseTrig_Virtual>
class cClauseTrigOf : public Base {
public:
    explicit cClauseTrigOf(const TRIG* block) : Base(block, TriggerType) {
        this->template createConditions<Obj>(Count);
    }

    // Null outside 0..Count-1.
    Obj* condition(int i) const { return this->template conditionAs<Obj>(i, Count); }
};
