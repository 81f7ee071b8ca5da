#pragma once
// The I2C plug-in loaded as the host loads it, a bus builder that turns I2C
// conditions into the level changes the fake host serves (SCL on channel 0,
// SDA on channel 1), and readers for the results and the report text.
#include "engine/plugins/PluginInterface.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Builds a capture: every call moves time on; h is half a clock period.
class I2cBus {
public:
    explicit I2cBus(int64_t half = 10, int64_t idle = 20);

    int64_t now() const { return m_t; }
    // The positions of interesting events, for checking item positions.
    int64_t lastStart = -1, lastStop = -1, lastRise = -1;
    std::vector<int64_t> rises;

    I2cBus& start();    // also a repeated START when SCL is low
    I2cBus& stop();     // SDA low, SCL high, SDA rises
    I2cBus& bit(int b); // SDA set while SCL is low, then one clock
    I2cBus& byte(uint8_t v, int ack);
    I2cBus& wait(int64_t samples); // nothing changes
    I2cBus& sclHigh();             // leaves SCL high (SDA as it is)
    I2cBus& sclLow();
    I2cBus& sda(int level);                  // SDA alone, one sample on
    I2cBus& glitch(int line, int64_t width); // pulse of `width` samples on SCL (0) or SDA (1)
    I2cBus& stretchLow(int64_t samples);     // SCL low for that long, then one clock of bit 0
    // Writes the changes into the fake host's capture, tail after the last change.
    void install(int64_t tailExtra = 50) const;

private:
    void set(int scl, int sda);
    int64_t m_t = 0;
    int64_t m_h;
    int m_scl = 1, m_sda = 1;
    std::vector<fakehost::Change> m_changes;
};

// The fake host's capture (SCL bit 0, SDA bit 1) as a VCD file of 1-ns
// samples with the signals "scl" and "sda", for an independent decoder.
bool writeCaptureVcd(const std::string& path);

struct Item {
    int64_t pos;
    uint32_t code;
};

// A parsed report row: its time and cells (colour codes in `colours`).
struct ReportRow {
    std::string colours;
    int64_t time = 0;
    std::vector<std::string> cells;
};

class I2cPluginTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads plugin/x64/<file> and resolves its exports (those it may lack
    // stay null).
    void loadExports(const char* file);
    // loadExports, then sets the context up on an empty bus at 1 MHz with the
    // plug-in's defaults and the report callback under `reportName`.
    void loadPlugin(const char* file, const char* reportName);

    // Analysis on the current fake capture; the items it published.
    std::vector<Item> decode();
    std::vector<uint32_t> codes(const std::vector<Item>& items) const;
    std::string text(uint32_t code, int32_t* result = nullptr);
    // The report pieces received through the callback: header and rows.
    std::string header() const;
    std::vector<ReportRow> rows() const;

    PluginLibrary m_lib;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_ConfigDialog configDialog = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetDisplayName displayName = nullptr;
    PFN_DeleteNotify deleteNotify = nullptr;
    PFN_DrawIt drawIt = nullptr;
    PFN_SetMsgInfo setMsgInfo = nullptr;
};
