#pragma once
// The driver of Tektronix oscilloscopes: SCPI over the VISA library
// "tkVISA64" (or "VISA64"), on USB, TCP/IP or a serial port; 194 models in
// 20 command families. The family decides where the analyzer's trigger
// output is wired (external or auxiliary input, or the last analog channel),
// the horizontal commands and how a waveform's preamble is read.
#include "engine/scope/VisaDso.h"

class TekDso : public VisaDso {
public:
    TekDso();
    ~TekDso() override;

    // The model table, ending with its "End" row; the family is words[0].
    static const DsoModelRecord* models();
    // True when the instrument was found on a serial resource.
    bool onSerial() const { return m_serial; }

    bool connectResource(const QString& resource, int type) override;
    SXA_DSO_DRIVER_OPERATIONS;
    bool setHorizontalPosition(const double* percent) override;
    bool modelName(QString* name) override;
    double channelOffsetB(int channel) override;
    bool setMode(int mode) override;
    int modeBit() override;
    int probeFactor(int channel, bool high) override;
    double queryProbeAttenuation(int channel) override;
    bool setProbeAttenuation(int channel, double factor) override;
    bool queryChannelLabel(int channel) override;
    // Signed codes: the stored code less 128, less the offset, times the scale.
    void computeLevelRange() override;

protected:
    bool identifyReply(const QByteArray& reply) override;
    bool usbSearchFailed(ViStatus status, ViSession* session,
                         std::vector<StackConnectRecord>* records) override;

private:
    bool writeAll(std::initializer_list<QByteArray> commands);
    // The channel's select query ("1" when displayed); family 1 asks twice
    // and the second reply counts.
    bool querySelected(int channel, bool* shown, const char* format = "SELECT:CH%d?");
    // "DATA:START 1", "DATA:STOP n", "CURVE?" and the block into channel k's
    // place, less 128 per byte; false when the block failed or fell short.
    bool curveTransfer(int k);
    // Channel k's vertical offset and scale from the waveform preamble (its
    // WFMOutpre names when outpre), its position too when asked, then the
    // CURVE format; nothing changes on false.
    bool readChannelScale(int k, bool outpre, bool withPosition);
    // rate := (int64)(1 / period) for a usable period.
    void takePeriod(double period);

    const double m_positionBias = 7.4e-8;
    bool m_serial = false;
    double m_position2[kMaxChannels] = {};
    double m_probe[kMaxChannels] = {};
};
