// MCTP captures in a real PA window on the simulated instrument, one per
// row: the packet table shows the scene's packets between the window's
// start and stop rows, the message table its ended messages, each under its
// own columns.
#include "tests/windows/pa/PAWindowKit.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"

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

        // Each table holds the records of its own report; the window's
        // start and stop rows are info rows in both.
        std::vector<std::string> types;
        std::string firstPacket;
        quint64 packets = 0;
        for (int t = 0; t < 2; ++t) {
            SCOPED_TRACE(t);
            const PADataModel* m = w->reportModel(t);
            const PARecordList* list = m->recordList();
            ASSERT_GE(list->size(), 2u);
            for (quint64 i = 0; i < list->size(); ++i) {
                const PAReportRecord* r = list->at(i);
                EXPECT_EQ(r->report, t) << i;
                if (r->kind == PAReportRecord::kKindInfo)
                    continue;
                const std::string type = r->cells.value(0).toString().toStdString();
                if (t == 1)
                    types.push_back(type);
                else if (packets++ == 0)
                    firstPacket = type;
            }
        }
        // The cells under their own columns: a message's type under
        // "MsgType", its raw bytes under "RAW(h)"; the start and stop rows'
        // texts in the last column each table shows.
        PADataModel* messages = w->reportModel(1);
        messages->doUpdateUI();
        EXPECT_EQ(messages->headerData(1, Qt::Horizontal).toString(), "MsgType");
        EXPECT_EQ(messages->data(messages->index(1, 1)).toString(), "MCTP Control (00)");
        EXPECT_EQ(messages->headerData(4, Qt::Horizontal).toString(), "RAW(h)");
        EXPECT_TRUE(messages->data(messages->index(1, 4)).toString().startsWith("00 ")) << std::hex << c.code;
        EXPECT_EQ(messages->data(messages->index(0, 4)).toString(), "*** Capture Started");
        PADataModel* frames = w->reportModel(0);
        frames->doUpdateUI();
        EXPECT_EQ(frames->headerData(15, Qt::Horizontal).toString(), "RAW(h)");
        EXPECT_EQ(frames->data(frames->index(0, 15)).toString(), "*** Capture Started");
        EXPECT_EQ(frames->data(frames->index(frames->rowCount() - 1, 15)).toString(), "*** Capture Stopped");
        EXPECT_EQ(c.packets, packets) << std::hex << c.code;
        EXPECT_EQ("MCTP Control", firstPacket);
        EXPECT_EQ(c.messages, types) << std::hex << c.code;
    }
}

} // namespace
