// The record filters of USB 1.1 (by packet type) and UART (by line) on
// hand-made report lists: one table of blobs and the records they keep.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/protocols/uart/UARTOpsRow.h"
#include "engine/pa/protocols/uart/cUARTFilter.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "engine/pa/protocols/usb11/USB11OpsRow.h"
#include "engine/pa/protocols/usb11/cUSB11Filter.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Record i has cell 0 = cell0[i]; a negative value leaves the cell empty.
void fill(PARecordList& list, const std::vector<int>& cell0) {
    for (int v : cell0) {
        PAReportRecord r;
        if (v >= 0)
            r.cells.setInt(0, v);
        list.append(&r);
    }
}

// Builds a USB 1.1 filter blob of 52 bytes: its own size as a little-endian int at 0, the enable
// byte at 4 and one hide flag per packet type from byte 40. Type 6 sets byte 46; a type above 11
// would write past the end.
std::vector<quint8> usbBlob(bool enable, std::vector<int> hidden) {
    std::vector<quint8> b(52, 0);
    qToLittleEndian<qint32>(52, b.data());
    b[4] = enable ? 1 : 0;
    for (int t : hidden)
        b[size_t(40 + t)] = 1;
    return b;
}

// Builds a UART filter blob of 44 bytes with little-endian ints: the size at 0, enable at 4 and
// the hidden line at 40. The line is the status value plus one, so 1 hides Tx, 2 hides Rx and 0
// hides none.
std::vector<quint8> uartBlob(int enable, int hiddenChannel) {
    std::vector<quint8> b(44, 0);
    qToLittleEndian<qint32>(44, b.data());
    qToLittleEndian<qint32>(enable, b.data() + 4);
    qToLittleEndian<qint32>(hiddenChannel, b.data() + 40);
    return b;
}

// USB 1.1 records: SOF, IN, ACK, "Invalid PID!!", SOF, DATA0, PRE, a type
// whose low byte is SOF's, EOP.
const std::vector<int> kUsbTypes = {0, 1, 6, 10, 0, 4, 9, 0x100, 11};
// UART records: Tx, Rx, Tx, no status (as "*** Data Lost"), Rx.
const std::vector<int> kUartStatus = {0, 1, 0, -1, 1};

// keep[i] is the verdict on cell0[i]. USB types are judged by their low byte, so 0x100 goes with
// SOF (0), and types 10 and 11 stay even with flags 0 to 9 all set. A UART record without status
// is treated like Tx: it goes when Tx is hidden and stays when Rx is.
TEST(RecordFilterRules, KeptRecords) {
    registerUSB11Ops();
    registerUARTOps();
    struct Case {
        const char* name;
        int code;
        std::vector<int> cell0;
        std::vector<quint8> blob;
        std::vector<bool> keep;
    } cases[] = {
        {"USB: SOF and ACK hidden, invalid PID stays",
         kUSB11ProtocolCode,
         kUsbTypes,
         usbBlob(true, {0, 6}),
         {false, true, false, true, false, true, true, false, true}},
        {"USB: disabled keeps all whatever the flags", kUSB11ProtocolCode, kUsbTypes,
         usbBlob(false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), std::vector<bool>(9, true)},
        {"USB: every flag hides all but invalid PID and EOP",
         kUSB11ProtocolCode,
         kUsbTypes,
         usbBlob(true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
         {false, false, false, true, false, false, false, false, true}},
        {"USB: enabled without flags keeps all", kUSB11ProtocolCode, kUsbTypes, usbBlob(true, {}),
         std::vector<bool>(9, true)},
        {"UART: Tx hidden, with the records without status",
         kUARTProtocolCode,
         kUartStatus,
         uartBlob(1, 1),
         {false, true, false, false, true}},
        {"UART: Rx hidden", kUARTProtocolCode, kUartStatus, uartBlob(1, 2), {true, false, true, true, false}},
        {"UART: no line hidden", kUARTProtocolCode, kUartStatus, uartBlob(0, 0), std::vector<bool>(5, true)},
        {"UART: a line stored but the filter off", kUARTProtocolCode, kUartStatus, uartBlob(0, 2),
         std::vector<bool>(5, true)},
    };
    // Every row gets its own instance and list, so no filter state passes from one row to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PAProtocolInstance instance;
        instance.selectProtocol(c.code);
        PARecordList list;
        fill(list, c.cell0);
        instance.attachOutputs(&list, nullptr, nullptr, nullptr);
        ASSERT_TRUE(instance.filter->setFilter(c.blob.data(), 0));
        // The filter is loaded and then prepared before the first record is judged.
        ASSERT_TRUE(instance.filter->prepare(0));
        std::vector<bool> kept, listed;
        for (int i = 0; i < int(c.cell0.size()); ++i) {
            // The report selector is not used: the main list is always read.
            kept.push_back(instance.matchRecord(i, 1));
            // matchRecord finds the record by its index in the attached list, while matchListed is
            // handed the record itself; both must give the same verdict.
            listed.push_back(instance.filter->matchListed(*list.constAt(quint64(i)), 0));
        }
        EXPECT_EQ(c.keep, kept);
        EXPECT_EQ(c.keep, listed);
        // Past the list, nothing to judge: kept.
        EXPECT_TRUE(instance.matchRecord(int(c.cell0.size()), 0));
    }
}

// A good blob is stored first, so the refused ones must not only return false but also leave the
// stored bytes unchanged.
TEST(RecordFilterRules, BlobsOfAnotherSizeAreRefused) {
    registerUSB11Ops();
    registerUARTOps();
    struct Case {
        int code;
        std::vector<quint8> good;
    } cases[] = {{kUSB11ProtocolCode, usbBlob(true, {3})}, {kUARTProtocolCode, uartBlob(1, 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PAProtocolInstance instance;
        instance.selectProtocol(c.code);
        const int size = int(c.good.size());
        ASSERT_TRUE(instance.setFilterBlob(c.good.data(), 0));
        // One size field is 4 too small and one 4 too large: 48 and 56 for USB, 40 and 48 for
        // UART.
        for (int wrong : {size - 4, size + 4}) {
            // The buffer is 8 bytes longer than a good blob, so even the larger claimed size lies
            // inside it. The 0xFF filling would show up in the comparison below if any of it were
            // stored.
            std::vector<quint8> bad(size_t(size + 8), 0xFF);
            qToLittleEndian<qint32>(wrong, bad.data());
            EXPECT_FALSE(instance.setFilterBlob(bad.data(), 0));
        }
        // Larger than either blob, so the returned count is the blob's own size and not the
        // buffer's limit.
        std::vector<quint8> out(256);
        ASSERT_EQ(size, instance.getFilterBlob(out.data(), int(out.size()), 0));
        EXPECT_EQ(0, std::memcmp(c.good.data(), out.data(), size_t(size)));
        // Null resets to zeros with the size.
        ASSERT_TRUE(instance.setFilterBlob(nullptr, 0));
        ASSERT_EQ(size, instance.getFilterBlob(out.data(), int(out.size()), 0));
        EXPECT_EQ(size, qFromLittleEndian<qint32>(out.data()));
        // Starts after the size field, the only part that isn't zero after a reset.
        for (int i = 4; i < size; ++i)
            EXPECT_EQ(0, out[size_t(i)]) << i;
    }
}

} // namespace
