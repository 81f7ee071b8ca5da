#pragma once
// The clause model of the I3C trigger (also used for both MCTP trigger
// types): eight I3C conditions, two counters and two timers over a copy of
// the trigger block, with the simple triggers, the SDR and HDR error
// triggers and the timing-violation limits in the I2C family's 26-byte
// settings block (block +337). It builds the family's 279-byte command.
#include "engine/triggers/cClauseTrigOf.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "engine/triggers/i2c/I2CFamilyClause.h"

#include <QList>

constexpr int kI3CCommandSize = kI2CCommandSize;

class I3C_ClauseStruct : public cClauseTrigOf<I3C_TrigObj, kI3CCondCount, kI3CTriggerType, I2CFamilyClause> {
public:
    using cClauseTrigOf::cClauseTrigOf;

    // The 279-byte command of the caller's block (new[], the caller frees
    // it), with the LA channels it uses.
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;

    // The divisor of the timing limits for a rate: 1 at 200 MHz, 2 at
    // 100 MHz, 0 above 200 MHz (and for no rate).
    static int timingDivisor(quint64 rate);
    // A zeroed block with the defaults: Start of frame, the HDR bit, SCL 0,
    // SDA 1.
    static void writeDefaults(TRIG* block, bool port);
    // The I2C family's defaults with the caller's two channels.
    static void writeDefaultsFrom(TRIG* block, const qint16* channels, bool port);
    bool isPortMapping() const { return fI2CPort; }

    bool fI2CPort = false;
    bool fHdrMode = false;
    bool fTE[6] = {};
    bool fCrcErr = false;
    bool fParityErr = false;
    bool fPreambleErr = false;
    bool fReadDdrNackErr = false;
    bool fTimingViolation = false;
    // tSU;STA, tHD;STA, tSU;DAT, tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH in 5 ns
    quint16 i16Timing[8] = {};

protected:
    void encodeProtocolSettings(bool encode) override;
};
