#pragma once
// The driver of GW Instek GDS scopes over a serial port: text commands
// ending in CR LF, waveform memory as blocks of big-endian signed 16-bit
// samples. It cannot ask the scope whether it is armed or done; both are
// judged by the time since arming against the scope's timebase.
#include "platform/visa/SerialPorts.h"
#include "engine/scope/StackDsoBase.h"

#include <string>

class GwDso : public StackDsoBase {
public:
    static constexpr int kPorts = 23;
    static constexpr unsigned kBaud = 38400;
    static constexpr int kReplyMs = 1000;

    GwDso();
    ~GwDso() override;

    int family() const;

    bool connectResource(const QString& resource, int type) override;
    bool connectAddress(quint32 address, int type) override;
    bool connectAny() override;
    bool identify() override;
    bool isAcquisitionDone() override;
    int armState() override;
    qint64 setSampleRate(qint64 rate) override;
    bool setCoupling(int channel, int coupling) override;
    bool setBandwidthLimit(int channel, int on) override;
    bool armTrigger(void* scratch) override;
    bool readWaveforms() override;
    bool setMode(int mode) override;
    int enabledChannels(int channel) override;
    double clearChannelFactor(int channel) override;
    void computeLevelRange() override;

    double timebaseScale() const { return m_timebaseScale; }

private:
    bool writeLine(const std::string& text);
    std::string reply();
    double replyNumber(bool* got = nullptr);
    void queryDisplayed();
    // A "#<d><count>" block header; false when none came.
    bool blockHeader(long long* bytes);
    void drainBlock();
    void zeroChannel(int channel);
    bool readFamily0();
    bool readFamily1();
    bool readFamily23();

    vqvisa::SerialLink m_link;
    double m_timebaseScale = 0.0;
    qint64 m_armTime = 0;
    int m_lastChannel = -1;
};
