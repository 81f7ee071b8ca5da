#pragma once
// The drivers of HAMEG HMO and Rohde & Schwarz oscilloscopes: SCPI over the
// VISA library "VISA64", 8-bit waveforms read channel by channel after a
// header query. Both brands share the exchanges; they differ in their model
// tables, how a model is found in the identity reply, and (Rohde & Schwarz
// by command family) in the arming, polling and read-back commands.
#include "engine/scope/VisaDso.h"

class HamegRsDso : public VisaDso {
public:
    // The family is words[0], the sample-format column words[2].
    static int formatOf(const DsoModelRecord& row) { return row.words[2]; }

    qint64 querySampleRate() override;
    bool setHorizontalPosition(const double* seconds) override;
    bool setCoupling(int channel, int coupling) override;
    bool setBandwidthLimit(int channel, int on) override;
    bool armTrigger(void* scratch) override;
    bool readWaveforms() override;

protected:
    explicit HamegRsDso(const DsoModelRecord* models);

    virtual bool hameg() const = 0;
    // Every command written in turn; false at the first that fails.
    bool writeAll(std::initializer_list<const char*> commands);
    // Per channel: the header's record length, sized within the model's
    // depth; false when the buffer cannot be had.
    bool sizeFromHeader(const QByteArray& header);
    // Reads channel k's block into its place. A block longer than the
    // record length grows the record within the model's depth (the channels
    // already read keep their samples); what lies beyond is dropped. Sets
    // *announced to the block's byte count; false when the stream failed.
    bool readChannelBlock(int k, qint64* announced);
    // The operation condition register, after reading (and so clearing) the
    // event register where fAfterEvents; false when a query failed.
    bool operationBits(bool fAfterEvents, qint64* bits);

    double m_xIncrement[kMaxChannels] = {};
    double m_xOrigin[kMaxChannels] = {};
    double m_resolution[kMaxChannels] = {};
};

class HAMEGDso : public HamegRsDso {
public:
    HAMEGDso();
    static const DsoModelRecord* models();
    bool isAcquisitionDone() override;
    int armState() override;

protected:
    bool hameg() const override { return true; }
    bool identifyReply(const QByteArray& reply) override;
};

class RSDso : public HamegRsDso {
public:
    RSDso();
    static const DsoModelRecord* models();
    bool isAcquisitionDone() override;
    int armState() override;
    // RTM models deliver codes around 512.
    void computeLevelRange() override;

protected:
    bool hameg() const override { return false; }
    bool identifyReply(const QByteArray& reply) override;

private:
    // The handheld family reports nothing usable about its acquisition: it
    // is given time instead. True when it was.
    bool handheldWaited();
};
