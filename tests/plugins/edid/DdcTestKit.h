#pragma once
// The DDC decoder object on the fake host, over captures of the I2C tests'
// bus builder (SCL channel 0, SDA channel 1): its items as short tokens and
// its report rows.
#include "plugins/edid/DdcEdidDecoder.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/i2c/I2cPlugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct DdcItem {
    int64_t pos;
    uint32_t type, middle, value;
};

class DdcDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        I2cBus().install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = 10000000; // the quick set-up's rate
        ddc::writeDefaults(&m_ctx);
        m_ctx.reportTextCallback = fakehost::reportText;
        fakehost::reportPieces().clear();
        m_decoder.reset(new DdcEdidDecoder);
    }

    // Analysis over the installed capture; the items as triples and the
    // closing lone code apart.
    int32_t decode(const char* reportName = "") {
        std::strcpy(m_ctx.reportName, reportName);
        m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = m_decoder->analysis(&m_ctx);
        m_items.clear();
        m_closing = -1;
        if (n <= 0)
            return n;
        for (int32_t i = 0; i + 2 < n; i += 3) {
            EXPECT_EQ(m_ctx.resultPositions[i], m_ctx.resultPositions[i + 2]) << "item " << i / 3;
            m_items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i], m_ctx.resultCodes[i + 1],
                               m_ctx.resultCodes[i + 2]});
        }
        if (n % 3 == 1 && m_ctx.resultCodes[n - 1] == ddc::kIdle)
            m_closing = m_ctx.resultPositions[n - 1];
        return n;
    }
    std::vector<fakehost::ReportRow> report() {
        decode("DDCREPORT");
        return fakehost::takeReportRows();
    }

    // "I S A50 W K D12 N P I": idle, start, repeated start (Sr), address,
    // read/write (R, W), special kind (X0), its byte (Y0:06), data, ACK (K),
    // NACK (N), stop.
    static std::string tokens(const std::vector<DdcItem>& items) {
        std::string out;
        char t[16];
        for (const DdcItem& i : items) {
            switch (i.type) {
            case ddc::kStart: std::snprintf(t, sizeof t, "S"); break;
            case ddc::kRepeatedStart: std::snprintf(t, sizeof t, "Sr"); break;
            case ddc::kAddress: std::snprintf(t, sizeof t, "A%02X", i.value); break;
            case ddc::kReadWrite: std::snprintf(t, sizeof t, i.value ? "R" : "W"); break;
            case ddc::kSpecial: std::snprintf(t, sizeof t, "X%u", i.value); break;
            case ddc::kSpecialByte: std::snprintf(t, sizeof t, "Y%u:%02X", i.middle, i.value); break;
            case ddc::kData: std::snprintf(t, sizeof t, "D%02X", i.value); break;
            case ddc::kAck: std::snprintf(t, sizeof t, i.value ? "N" : "K"); break;
            case ddc::kStop: std::snprintf(t, sizeof t, "P"); break;
            case ddc::kIdle: std::snprintf(t, sizeof t, "I"); break;
            default: std::snprintf(t, sizeof t, "?%u", i.type); break;
            }
            out += out.empty() ? t : std::string(" ") + t;
        }
        return out;
    }

    static std::string cell(const fakehost::ReportRow& r, int c) {
        return c < int(r.cells.size()) ? r.cells[size_t(c)] : std::string();
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    std::unique_ptr<DdcEdidDecoder> m_decoder;
    std::vector<DdcItem> m_items;
    int64_t m_closing = -1;
};
