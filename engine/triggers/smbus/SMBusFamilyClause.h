#pragma once
// The clause model the SMBus and PMBus triggers share: eight conditions, two
// counters and two timers over a copy of the trigger block, the simple
// trigger events with the packet-error-code check, the clock-stretching
// settings and the dedicated-port choice. Both build the I2C family's
// 279-byte trigger command.
#include "engine/protocols/i2c/ClkStretchSettings.h"
#include "engine/triggers/i2c/I2CFamilyClause.h"

#include <QList>
#include <QStringList>

struct TrigCmdFrame;

class SMBusFamilyClause : public I2CFamilyClause {
public:
    // The 279-byte command of the caller's block (new[], the caller frees
    // it), with the LA channels it uses. When the block's time-out check is
    // on, refreshes the time-out ticks at +340 of that block first if they
    // no longer match this model's time-out; nothing else of it changes.
    quint8* buildCommand(TRIG* callerBlock, QList<int>* channels) const;
    // The I2C trigger's default blocks: start of frame, SCL/SDA (SMBCLK/SMBDAT)
    // on channels 0 and 1, or on the given channels with the PA rate copy.
    static void writeDefaults(TRIG* block, bool dedicatedPort);
    static void writeProtocolDefaults(TRIG* block, const quint16* channels, bool dedicatedPort);
    // The same from a channel list ended by -1.
    static void writeDefaultsFrom(TRIG* block, const qint16* channels, bool dedicatedPort);

    // The clock-stretch word at +340 from the settings: the flag bits, and
    // with the time-out check the time-out in sample periods of rate (bits
    // 8-31, saturated); the bits the settings do not own are kept.
    static quint32 stretchWord(quint32 word, const ClkStretchSettings& c, quint64 rate);

    // On the dedicated port SMBCLK and SMBDAT map to channels 14 and 15.
    bool isPortMapping() const { return fI2cPort; }

    bool fCheckPec = false;
    ClkStretchSettings clkStretch;
    bool fI2cPort = false;
    bool fClkStretching = false;

protected:
    SMBusFamilyClause(const TRIG* block, int triggerType);
    void encodeProtocolSettings(bool encode) override;
};
