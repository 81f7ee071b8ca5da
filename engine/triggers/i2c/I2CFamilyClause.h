#pragma once
// The base of the I2C family's clause models (I2C, I3C, SMBus, PMBus, HID
// over I2C): the simple trigger events, and what the dialogs ask of every
// model of the family alike: the 279-byte command, and on the dedicated
// port SCL and SDA seen as channels 14 and 15. There is no bit timing to
// recompute.
#include "engine/triggers/cClauseTrig_Virtual.h"
#include "engine/triggers/i2c/I2CFamilyRecord.h"

#include <QStringList>

constexpr int kI2CCommandSize = 279;

class I2CFamilyClause : public cClauseTrig_Virtual, public I2CBusEvents {
public:
    static int commandSize() { return kI2CCommandSize; }
    static QStringList portNames() { return {QStringLiteral("SCL"), QStringLiteral("SDA")}; }
    static int channelMapBegin() { return 14; }

protected:
    I2CFamilyClause(const TRIG* block, int triggerType) : cClauseTrig_Virtual(block, triggerType) {}
    // The events byte's bits that no control sets (0 and 7) come back as
    // they were; storeEvents keeps them.
    void restoreCarriedBits(const TRIG& before) override { block().bytes()[344] = before.bytes()[344]; }
};
