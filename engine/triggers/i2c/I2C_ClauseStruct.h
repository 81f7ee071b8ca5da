#pragma once
// The clause model of the I2C trigger: eight I2C conditions, two counters and
// two timers over a copy of the trigger block, with the simple trigger
// events, the timing-violation limits and the clock-stretching settings that
// the I2C family keeps in its 26-byte settings block (block +337). It also
// builds the family's 279-byte trigger command.
#include "engine/protocols/i2c/ClkStretchSettings.h"
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/i2c/I2C_TrigObj.h"
#include "engine/triggers/i2c/I2CFamilyClause.h"

#include <QList>

constexpr quint32 kI2CMaxTimeoutNs = 67108860;

class I2C_ClauseStruct : public cClauseTrigOf<I2C_TrigObj, kI2CCondCount, kI2CTriggerType, I2CFamilyClause> {
public:
    using cClauseTrigOf::cClauseTrigOf;

    bool encodeProtocol(bool encode) override;

    // The 279-byte command of the caller's block (new[], the caller frees
    // it), with the LA channels it uses; refreshes the clock-stretch tick
    // count in that block first when the rate changed since.
    quint8* buildCommand(TRIG* callerBlock, QList<int>* channels) const;

    // Sample period in whole ns for the clock-stretch ticks, and the divisor
    // of the timing limits (0 above 200 MHz), for a rate.
    static quint32 stretchPeriodNs(quint64 rate);
    static int timingDivisor(quint64 rate);
    // A zeroed block with the defaults: Start of frame, SCL 0, SDA 1.
    static void writeDefaults(TRIG* block, bool port);
    // The same with the caller's SCL and SDA channels from a list ended by
    // -1; an entry it lacks keeps its default.
    static void writeDefaultsFrom(TRIG* block, const qint16* channels, bool port);
    bool isPortMapping() const { return fI2CPort; }

    bool fTimingViolation = false;
    // tSU;STA, tHD;STA, tSU;DAT, tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH in 5 ns; 0 = off
    quint16 i16Timing[8] = {};
    ClkStretchSettings clkStretch;
    bool fI2CPort = false;
    bool fClkStretching = false;

protected:
    void encodeProtocolSettings(bool encode) override;
    // Also the timing byte's low five bits and the clock-stretch word's
    // bits that no check sets; the stores keep what they do not set.
    void restoreCarriedBits(const TRIG& before) override;
};
