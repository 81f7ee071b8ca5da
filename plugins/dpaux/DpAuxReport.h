#pragma once
// The AUX report of the DisplayPort AUX plug-in: a row per transaction with
// its direction, command, address, length, data and data rate, followed with
// "Show DPCD" by the DPCD registers written or read and the sideband
// messages, with "Show EDID" by the EDID blocks read or written over I2C;
// and the rows of the HPD and power modes.
#include "plugins/dpaux/SidebandMessage.h"

#include <cstdint>

struct DecodeDataSetting;
class paReportWriter;
namespace edid {
class EdidInterpreter;
}

namespace dpaux {

class DpcdDescription;

// The name of the command item `code` of a transaction whose request was
// an I2C-over-AUX one (`i2c`), and its nibble: the COMM field of a request,
// the reply field of a reply.
const char* commandName(uint32_t code, uint32_t* nibble);
// The fifteen colour pairs of the colour table.
void setReportPairs(paReportWriter& writer);

class AuxReport {
public:
    static constexpr int kEdidBytes = 144;
    static constexpr int kDataText = 256;

    AuxReport(DpcdDescription& dpcd, edid::EdidInterpreter& edid) : m_dpcd(dpcd), m_edid(edid) {}
    // Columns, pairs and header; `items` above 1 sets the column colours.
    void start(paReportWriter& writer, const DecodeDataSetting* context, int64_t items);
    void item(int64_t position, uint32_t code);

private:
    struct Edid {
        uint8_t bytes[kEdidBytes];
        int count = 0;
        bool found = false;
    };
    void stop(uint32_t code);
    void searchEdid();
    void setTransactionCells();

    DpcdDescription& m_dpcd;
    edid::EdidInterpreter& m_edid;
    paReportWriter* m_writer = nullptr;
    const DecodeDataSetting* m_context = nullptr;
    bool m_showDpcd = false, m_showEdid = false;
    int64_t m_time = 0;
    bool m_request = true;
    char m_direction[32] = {}, m_command[96] = {}, m_address[64] = {}, m_length[16] = {}, m_rate[48] = {};
    char m_data[kDataText] = {};
    int m_dataLength = 0;
    bool m_write = false, m_native = false, m_i2cReply = false, m_i2c = false;
    uint32_t m_transactionAddress = 0;
    uint8_t m_bytes[256] = {};
    int m_byteCount = 0;
    Edid m_readSide, m_writeSide;
    SidebandMessage m_sideband;
    double m_lastPeriod[2] = {0, 0}; // Request, Reply
};

void startHpdReport(paReportWriter& writer, int64_t items);
void hpdRow(paReportWriter& writer, const DecodeDataSetting* context, int64_t position, uint32_t code);
void startPowerReport(paReportWriter& writer, int64_t items);
void powerRow(paReportWriter& writer, int64_t position, uint32_t code);

} // namespace dpaux
