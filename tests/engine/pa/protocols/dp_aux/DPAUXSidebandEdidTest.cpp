// Sideband message rows below native writes into the DPCD message buffers,
// and the EDID rows of collected base blocks, the simulated sink's block
// checked against Debian's edid-decode.
#include "../SimBusKit.h"
#include "DPAUXWordsSupport.h"

#include "engine/pa/protocols/dp_aux/cDP_AUXParam.h"
#include "engine/pa/protocols/dp_aux/cPADP_AUX_FWData.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace dpauxtest;

namespace {

using Bytes = std::vector<int>;

// A native write of the data bytes at address, and its ACK.
void nativeWrite(Stream& s, quint64& t, int address, const Bytes& data) {
    // The command nibble 8 shares the first byte with address bits 19 to 16, and the last byte is
    // the length minus one: nine bytes to 01000h begin 80 10 00 08. The data must not be empty,
    // and an address past FFFFFh would run into the command nibble.
    Bytes txn = {0x80 | (address >> 16), (address >> 8) & 0xFF, address & 0xFF, int(data.size()) - 1};
    txn.insert(txn.end(), data.begin(), data.end());
    // The ACK starts 200 after its write, and moving t on by 1000 keeps the next write clear of
    // both.
    s.txn(t, txn).txn(t + 200, {0x00});
    t += 1000;
}

// "name=value" (or the title alone) of the sideband rows (cells 4 and 5) below the last request.
std::string sidebandRows(const PARecordList& list) {
    // Starting at the list size makes a list without any request give an empty string, since the
    // loop below then begins past the end.
    quint64 last = list.size();
    for (quint64 i = 0; i < list.size(); ++i)
        if (list.at(i)->cells.value(kDPAUXCellSync).toString() == "Request")
            last = i;
    std::string out;
    for (quint64 i = last + 1; i < list.size(); ++i) {
        const PAReportRecord& r = *list.at(i);
        // Sideband rows have an empty Sync cell, so the first row with a Sync text, such as the
        // reply, ends the block.
        if (!r.cells.value(kDPAUXCellSync).toString().isEmpty())
            break;
        const std::string value = r.cells.value(kDPAUXCellDescription).toString().toStdString();
        out += (out.empty() ? "" : "; ") + r.cells.value(kDPAUXCellData).toString().toStdString() +
               (value.empty() ? "" : "=" + value);
    }
    return out;
}

// The header rows of a header with LCT 1 (or the given RAD rows), both
// transaction marks set and sequence number and CRC 0.
std::string header(const char* bodyLength, const std::string& lct = "1; Link_Count_Remaining=0",
                   const std::string& rads = "") {
    // The lct text carries the total and the remaining count together, as in "3;
    // Link_Count_Remaining=2", and rads has to end with its own separator. The body length is
    // given as the row shows it, in lower-case hex such as "0c", and counts the CRC byte as well.
    return "===== Sideband MSG Header =====; Link_Count_Total=" + lct + "; " + rads +
           "Broadcast_Message=0; Path_Message=0; Sideband_MSG_Body_Length=" + bodyLength +
           "; Start_Of_Message Transaction=1; End_Of_Message Transaction=1; zero=0; Message_Sequence_No=0; "
           "Sideband_MSG_Header_CRC=0";
}
// Begins with a separator because it is appended directly to header(). Empty fields add no
// separator, so a request without data goes straight from its title to the CRC row.
std::string body(const char* request, const std::string& fields, const char* crc) {
    return std::string("; ===== Sideband_MSG_Body() ====; === Sideband_MSG_Data; = Request_Identifier=") +
           request + "; = Request Data()" + (fields.empty() ? "" : "; " + fields) +
           "; === Sideband_MSG_Data_CRC=" + crc;
}

// Rows are read below the last request, so a case with several writes checks what has been
// collected by its final write.
TEST(DPAUXSideband, MessageRows) {
    // A REMOTE_DPCD_WRITE that fills the 64-byte buffer: 3 header bytes, the
    // identifier, 4 field bytes and 56 of its 60 data bytes; the last
    // collected byte stands for the CRC, which lies past the buffer.
    Bytes full = {0x10, 0x3F, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x3C};
    std::string fullData;
    // The 80 bytes make five writes of 16: four fill the buffer and the fifth is dropped. Of the
    // 56 data bytes that fit, the last is held back as the CRC, so rows run from Write_Data[0] to
    // Write_Data[54]=36.
    for (int i = 0; full.size() < 80; ++i) {
        full.push_back(i);
        if (i < 55) {
            char row[32];
            std::snprintf(row, sizeof row, "; Write_Data[%d]=%02X", i, i);
            fullData += row;
        }
    }
    std::vector<Bytes> fullWrites;
    for (size_t at = 0; at < full.size(); at += 16)
        fullWrites.emplace_back(full.begin() + at, full.begin() + at + 16);

    // Six bytes follow the port byte in that message, but the last one collected, 06, is held back
    // in the place of the CRC. Five GUID bytes are shown and the other eleven read XX.
    const std::string guid = "01 02 03 04 05 XX XX XX XX XX XX XX XX XX XX XX ";
    // The messages open with a header that can be read by hand. In 10 06 C0, 10h is LCT 1 with
    // none remaining, 06h is the body length with the broadcast and path bits clear, and C0h sets
    // both transaction marks. With LCT 3 a byte of two address nibbles comes after the first one.
    struct Case {
        const char* name;
        std::vector<Bytes> writes; // each into 01000h; {-1} is a register write to 00100h
        // Padding rows depend on the bits left in the byte: three SDP sinks take 12 bits and leave
        // four padding rows, while two sinks take 8 bits and leave none.
        std::string rows;
    } cases[] = {
        {"a REMOTE_DPCD_READ in one write",
         {{0x10, 0x06, 0xC0, 0x20, 0x10, 0x01, 0x00, 0x02, 0xAB}},
         header("06") + body("REMOTE_DPCD_READ (20h)",
                             "Port_Number=1; DPCD_Address=00100; Number_Of_Bytes_To_Read=02", "AB")},
        {"LCT 3: two RAD nibbles, high first",
         {{0x32, 0x5A, 0x02, 0xC0, 0x14, 0x77}},
         header("02", "3; Link_Count_Remaining=2", "Relative_Address=5[0]; Relative_Address=a[1]; ") +
             body("CLEAR_PAYLOAD_ID_TABLE (14h)", "", "77")},
        {"three SDP stream sinks, then one padding row per bit",
         {{0x10, 0x08, 0xC0, 0x11, 0x13, 0x05, 0x01, 0x2C, 0x12, 0x30, 0xEE}},
         header("08") +
             body("ALLOCATE_PAYLOAD (11h)",
                  "Port_Number=1; Number_SDP_Streams=3; zero=0; Virtual_Channel_Payload_Identifier=5; "
                  "Payload_Bandwidth_Number=012C; SDP_Stream_Sink[0]=1; SDP_Stream_Sink[1]=2; "
                  "SDP_Stream_Sink[2]=3; zeros=0; zeros=0; zeros=0; zeros=0",
                  "EE")},
        {"two SDP stream sinks end on a byte boundary",
         {{0x10, 0x07, 0xC0, 0x11, 0x12, 0x05, 0x01, 0x2C, 0x12, 0xEE}},
         header("07") +
             body("ALLOCATE_PAYLOAD (11h)",
                  "Port_Number=1; Number_SDP_Streams=2; zero=0; Virtual_Channel_Payload_Identifier=5; "
                  "Payload_Bandwidth_Number=012C; SDP_Stream_Sink[0]=1; SDP_Stream_Sink[1]=2",
                  "EE")},
        {"the first write of a message: fields not arrived, the CRC past the data",
         {{0x10, 0x09, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x03}},
         header("09") + body("REMOTE_DPCD_WRITE (21h)", "Port_Number=1; DPCD_Address=00100", "XX")},
        {"the second write shows the message from its start",
         {{0x10, 0x09, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x03}, {0xAA, 0xBB, 0xCC, 0x5D}},
         header("09") +
             body("REMOTE_DPCD_WRITE (21h)",
                  "Port_Number=1; DPCD_Address=00100; Number_Of_Bytes_To_Write=03; Write_Data[0]=AA; "
                  "Write_Data[1]=BB; Write_Data[2]=CC",
                  "5D")},
        {"a register access in between starts a new collection",
         {{0x10, 0x09, 0xC0, 0x21, 0x10, 0x01, 0x00, 0x03}, {-1}, {0x10, 0x02, 0xC0, 0x14, 0x99}},
         header("02") + body("CLEAR_PAYLOAD_ID_TABLE (14h)", "", "99")},
        {"I2C transactions as repeated blocks",
         {{0x10, 0x0C, 0xC0, 0x22, 0x42, 0x50, 0x01, 0xAA, 0x13, 0x50, 0x00, 0x05, 0x50, 0x80, 0xCC}},
         header("0c") +
             body("REMOTE_I2C_READ (22h)",
                  "Port_Number=1; zeros=0; Number_Of_I2C_Transactions=2; zero[0][0]=0; "
                  "Write_I2C_Device_Identifier[0][0]=50; Number_Of_Bytes_To_Write[0][0]=01; "
                  "I2C_Data_To_Write[0][0]=AA; zeros[0][0]=0; No_Stop_Bit[0][0]=1; "
                  "I2C_Transaction_Delay[0][0]=3; "
                  "zero[1][0]=0; Write_I2C_Device_Identifier[1][0]=50; Number_Of_Bytes_To_Write[1][0]=00; "
                  "zeros[1][0]=0; No_Stop_Bit[1][0]=0; I2C_Transaction_Delay[1][0]=5; zero=0; "
                  "Read_I2C_Device_Identifier=50; Number_Of_Bytes_To_Read=80",
                  "CC")},
        {"a GUID with missing bytes",
         {{0x10, 0x14, 0xC0, 0x02, 0x30, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
         header("14") + body("CONNECTION_STATUS_NOTIFY (02h)",
                             "Port_Number=3; zeros=0; Global_Unique_Identifier=" + guid, "XX")},
        {"SINK_EVENT_NOTIFY pads four bits at once",
         {{0x10, 0x05, 0xC0, 0x30, 0x12, 0x30, 0x70, 0x44}},
         header("05") + body("SINK_EVENT_NOTIFY (30h)",
                             "Port_Number=1; Link_Count=2; Relative_Address=3; zero_bit=0; Sink_Event=7",
                             "44")},
        {"a reply identifier shows the header only", {{0x10, 0x03, 0xC0, 0xA0, 0x00, 0x11}}, header("03")},
        {"bytes past the 64 of the buffer are dropped", fullWrites,
         header("3f") + body("REMOTE_DPCD_WRITE (21h)",
                             "Port_Number=1; DPCD_Address=00100; Number_Of_Bytes_To_Write=3C" + fullData,
                             "XX")},
    };
    for (const Case& c : cases) {
        Stream s;
        quint64 t = 1000;
        for (const Bytes& w : c.writes) {
            // The marker becomes a one-byte write outside the message buffer, which breaks the run
            // of writes so that the next one starts a new message.
            if (w == Bytes{-1})
                nativeWrite(s, t, 0x00100, {0x14});
            else
                nativeWrite(s, t, 0x01000, w);
        }
        // A fresh instance per case, so that bytes collected by one case cannot run into the next.
        PAProtocolInstance instance;
        createDPAUX(instance);
        // Needed for the interpretation rows; variant 0 of the loop further down checks that they
        // are absent without it.
        paramOf(instance)->blob().showDetailInMain = 1;
        PARecordList list;
        decodeInto(instance, s.words(), list);
        EXPECT_EQ(c.rows, sidebandRows(list)) << c.name;
        // The number of writes picks out the overflow case, which alone has five. Its 80 bytes
        // must leave exactly 64 in the buffer.
        if (c.writes.size() == fullWrites.size())
            EXPECT_EQ(64, static_cast<const cPADP_AUX_FWData*>(instance.decoder)->sidebandByteCount());
    }

    // No rows with the interpretation off, for another buffer or for a read.
    const Bytes message = {0x10, 0x02, 0xC0, 0x14, 0x99};
    // Variant 0 writes the message to 01000h with the interpretation off, variant 1 writes it to
    // 02000h, and variant 2 reads five bytes at 01000h, where the length byte 04 means five.
    for (int variant = 0; variant < 3; ++variant) {
        Stream s;
        quint64 t = 1000;
        if (variant == 2)
            s.txn(t, {0x90, 0x10, 0x00, 0x04}).txn(t + 200, {0x00, 1, 2, 3, 4, 5});
        else
            nativeWrite(s, t, variant == 1 ? 0x02000 : 0x01000, message);
        PAProtocolInstance instance;
        createDPAUX(instance);
        paramOf(instance)->blob().showDetailInMain = variant != 0;
        PARecordList list;
        decodeInto(instance, s.words(), list);
        // A row with an empty Sync cell is accepted here as long as its data cell is empty too,
        // since sideband rows put their titles in that cell.
        for (quint64 i = 0; i < list.size(); ++i)
            if (list.at(i)->cells.value(kDPAUXCellSync).toString().isEmpty())
                EXPECT_EQ(QString(), list.at(i)->cells.value(kDPAUXCellData).toString()) << variant;
    }
}

} // namespace
