#pragma once
// The clause model of the BiSS-C trigger: eight control-frame conditions,
// two counters and two timers over a copy of the trigger block, the LA
// channels of MA and SLO, the serial data length, the type of data the
// conditions look at, start and stop of frame, the CRC6 and CRC4 error
// triggers, and the 316-byte trigger command.
#include "engine/triggers/bissc/BissC_TrigObj.h"
#include "engine/triggers/cClauseTrigOf.h"

#include <QList>

class QString;

constexpr int kBissCCommandSize = 316;

class BissC_ClauseStruct : public cClauseTrigOf<BissC_TrigObj, kBissCCondCount, kBissCTriggerType> {
public:
    static constexpr qint32 kDefaultDataLength = 12;

    using cClauseTrigOf::cClauseTrigOf;

    // Signal 0 is MA, any other SLO.
    void setChannel(int signal, int channel) override;
    int channel(int signal) const override;

    // Samples in 2 us at rate, rounded; 0 for a rate of 0 or below, and
    // saturated at the 16-bit field.
    static quint16 samplesIn2us(qint64 rate);
    // The serial data length a typed text gives: 0 for a text that is no
    // number; false for a number the 8-bit field cannot hold.
    static bool parseDataLength(const QString& text, qint32* length);

    // The 316-byte command of the caller's block (new[], the caller frees
    // it); channels, when given, gets [MA, SLO].
    quint8* buildCommand(const TRIG* callerBlock, QList<int>* channels) const;
    static int commandSize() { return kBissCCommandSize; }
    // New: a cleared block (keeping its sample rate) with MA on channel 0,
    // SLO on 1, length 12 and start of frame. From a capture: the same at
    // 200 MHz on the capture's two channels.
    SXA_TRIG_MODEL_DEFAULTS;
    // The capture's channel list (ending at -1) in place of channels 0, 1.
    static void writeDefaultsFrom(TRIG* block, const qint16* channels, bool dedicatedPort);

    bool stopOfFrame = false;
    bool startOfFrame = false;
    bool crc4Error = false;
    bool crc6Error = false;
    qint32 serialDataLength = kDefaultDataLength; // bits; its low 8 bits reach the block
    quint8 dataType = BissC_TrigObj::DataCDM;

protected:
    void encodeProtocolSettings(bool encode) override;
    void restoreCarriedBits(const TRIG& before) override;
};
