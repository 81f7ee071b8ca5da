#pragma once
// The driver of LeCroy oscilloscopes: their own command set over the VISA
// library "VISA64", the scope armed on its external input EX10, 8-bit
// waveforms read channel by channel with the scaling and timing of each
// channel's waveform descriptor.
#include "engine/scope/VisaDso.h"

class LeCroyDso2 : public VisaDso {
public:
    LeCroyDso2();

    // The model table, ending with its "End" row.
    static const DsoModelRecord* models();

    // Types other than USB and TCP/IP find nothing.
    bool connectResource(const QString& resource, int type) override;
    SXA_DSO_DRIVER_OPERATIONS;
    bool setHorizontalPosition(const double* seconds) override;
    bool stop() override;

    // The number after the ":" that follows `name` in a waveform
    // descriptor; false when the descriptor has no such field.
    static bool descriptorField(const QByteArray& descriptor, const char* name, double* value);

protected:
    bool identifyReply(const QByteArray& reply) override;
    QByteArray tcpipResource(const QByteArray& address) const override;

private:
    // Sets the channel's bit in the mask when its trace is on; false when
    // the exchange failed.
    bool queryTrace(int channel);
    bool queryDescriptor(int channel, QByteArray* descriptor);
    // The INR register (its number from the first digit on).
    bool queryInr(qint64* value);
    // Reads channel k's waveform reply into its block; false when the reply
    // failed, carried no block or ended before the record was full.
    bool readChannelBlock(int k);

    double m_positionBias = 0.0;
    double m_horizOffset[kMaxChannels] = {};
    double m_horizInterval[kMaxChannels] = {};
    double m_voltsPerDiv[kMaxChannels] = {};
    int m_polls = 0;
    bool m_acquisitionSeen = false;
    int m_armRetries = 0;
};
