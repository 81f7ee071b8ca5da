// MCTP captures in a real PA window on the simulated instrument, one per
// row: the packet table shows the scene's packets between the window's
// start and stop rows, the message table its ended messages.
#include "../../window/PAWindowKit.h"
#include "pa/protocols/mctp/cMCTPParam.h"

#include <string>
#include <vector>

namespace {

class MCTPWindowCapture : public pawindowkit::Fixture {};

TEST_F(MCTPWindowCapture, EachRowShowsPacketsAndMessages) {
    struct Case {
        int code;
        quint64 packets;
        std::vector<std::string> messages; // type cells
    } cases[] = {
        {kMCTPOverSMBusCode,
         13,
         {"MCTP Control (00)", "MCTP Control (00)", "PLDM (01)", "SPDM (05)", "NVMe-MI (04)",
          "MCTP Control (00)  [SEQ!]"}},
        {kMCTPOverI3CCode,
         12,
         {"MCTP Control (00)", "MCTP Control (00)", "PLDM (01)", "SPDM (05)", "NVMe-MI (04)",
          "MCTP Control (00)  [SEQ!]", "MCTP Control (00)"}},
    };
    for (const Case& c : cases) {
        auto* w = new PASubWindow(main.get());
        owned.append(w);
        PAProtocolInstance* instance = w->protocolInstance();
        ASSERT_TRUE(w->setWindowProtocol(instance, c.code));
        w->protocolCode = c.code;
        auto* store = new PAProtocolSettings(instance, 1);
        store->setCode(0, c.code);
        store->ensureEntry(c.code);
        w->setProtocolSettings(store);
        ASSERT_NO_FATAL_FAILURE(pawindowkit::attachSimulatedInstrument(w));
        ASSERT_NO_FATAL_FAILURE(pawindowkit::captureToEnd(w, 1 + c.packets, false));

        // The window keeps both reports in one list, told apart by the
        // record's report byte; its own start and stop rows are info rows.
        const PARecordList* list = w->reportModel(0)->recordList();
        quint64 packets = 0;
        std::vector<std::string> types;
        std::string firstPacket;
        for (quint64 i = 0; i < list->size(); ++i) {
            const PAReportRecord* r = list->at(i);
            if (r->kind == PAReportRecord::kKindInfo)
                continue;
            const std::string type = r->cells.value(0).toString().toStdString();
            if (r->report == 1) {
                types.push_back(type);
            } else if (packets++ == 0) {
                firstPacket = type;
            }
        }
        EXPECT_EQ(c.packets, packets) << std::hex << c.code;
        EXPECT_EQ("MCTP Control", firstPacket);
        EXPECT_EQ(c.messages, types) << std::hex << c.code;
    }
}

} // namespace
