#pragma once
// The clause model of a protocol whose conditions are all of one class: it
// creates Count of them, then the counters and timers, and hands condition i
// back as that class.
#include "engine/triggers/cClauseTrig_Virtual.h"

template <class Obj, int Count, class Base = cClauseTrig_Virtual> class cClauseTrigOf : public Base {
public:
    // Null outside 0..Count-1.
    Obj* condition(int i) const { return this->template conditionAs<Obj>(i, Count); }

protected:
    cClauseTrigOf(const TRIG* block, int triggerType) : Base(block, triggerType) {
        this->template createConditions<Obj>(Count);
    }
};
