#pragma once
// The driver of GW Instek GDS scopes over a serial port: text commands
// ending in CR LF, waveform memory as blocks of big-endian signed 16-bit
// samples. It cannot ask the scope whether it is armed or done; both are
// judged by the time since arming against the scope's timebase.
#include "platform/visa/SerialPorts.h"
#include "engine/scope/StackDsoBase.h"

#include <string>
#include <vector>

class GwDso : public StackDsoBase {
public:
    static constexpr int kPorts = 23;
    static constexpr unsigned kBaud = 38400;
    static constexpr int kReplyMs = 1000;

    GwDso();
    ~GwDso() override;

    SXA_DSO_LINK_OPERATIONS;
    SXA_DSO_DRIVER_OPERATIONS;
    qint64 setSampleRate(qint64 rate) override;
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
    // Asks channel k's volts per division into its scale (in units of
    // `unit`); the channel's number as the commands name it.
    std::string queryScale(int k, double unit);
    // For a displayed channel k: its scale, then its memory block asked for;
    // false for a channel that is off.
    bool askMemory(int k, double unit);
    // Channel k's memory block of `bytes` into *block; false, with the
    // channel zeroed, when it did not come whole or is not of the size the
    // caller expected (`fits` false: the block is drained unread).
    bool readBlock(int k, long long bytes, bool fits, std::vector<char>* block);
    // `count` big-endian samples after the block's 8 header bytes as channel
    // k's, and the line end after the block.
    void storeBlock(int k, const std::vector<char>& block, long count);
    bool readFamily0();
    bool readFamily1();
    bool readFamily23();

    vqvisa::SerialLink m_link;
    double m_timebaseScale = 0.0;
    qint64 m_armTime = 0;
    int m_lastChannel = -1;
};
