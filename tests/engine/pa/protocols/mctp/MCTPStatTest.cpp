// The packet and message statistics trees after hand-made call sequences,
// and both filled by a capture through the decoder and the reassembly.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPNcsi.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cMCTPStat.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mctptest;

namespace {

// Registers the protocol before the tests run, as the capture test below selects it by its code.
// The other file has a variable of its own for this; both are local to their files.
[[maybe_unused]] const bool kMCTPStatRegistered = (registerMCTPOps(), true);

// One line an item, indented by its depth: "<caption> <key hex> <count>/<bytes> [records]".
std::vector<std::string> describeTree(cMCTPStat& stat) {
    // The tree is a flat list with each parent ahead of its children, and an item knows only how
    // many direct children it has. Depth is rebuilt here from those counts, so a wrong subCount
    // shows up as a wrong indent.
    const QList<PTC_STAT>& list = *stat.currentTree();
    std::vector<std::string> out;
    std::vector<int> open; // children still to come at each depth
    for (const PTC_STAT& item : list) {
        // A loop, not a single test, because the last child of one item can also be the last of
        // its parent, which closes several levels at once. It has to run before the indent is
        // taken from the number of open levels.
        while (!open.empty() && open.back() == 0)
            open.pop_back();
        std::string line(open.size() * 2, ' ');
        if (!open.empty())
            --open.back();
        // Keys are printed as unsigned hex, so the key -1 appears as ffffffff and -1000, used for
        // PEC Errors, as fffffc18.
        line += item.caption + std::string(" ") + QByteArray::number(uint(item.key), 16).toStdString() + " " +
                std::to_string(item.count) + "/" + std::to_string(item.bytes) + " [";
        for (int k = 0; k < item.records.size(); ++k)
            line += (k ? "," : "") + std::to_string(item.records.at(k));
        out.push_back(line + "]");
        // Leaves are pushed too, with 0 children, and are removed at the start of the next round.
        open.push_back(item.subCount);
    }
    return out;
}

TEST(MCTPStat, Trees) {
    using Fill = std::function<void(cMCTPStat&)>;
    // Each of the 40 characters takes two bytes in UTF-8. The expected caption keeps 31 of them,
    // 62 bytes, and no half character; the command number that normally follows the name is cut
    // off as well.
    const QString longName = QString(40, QChar(0xE9));
    struct Case {
        const char* name;
        Fill fill;
        std::vector<std::string> tree;
    } cases[] = {
        {"a PLDM write to 1Dh over SMBus: category, type, direction, address",
         [](cMCTPStat& s) { s.updatePacketStatistics(2, 0x1D, false, 12, 0, true, 1, "PLDM"); },
         {"MCTP Bus 0 -1/-1 []", "  MCTP (I2C) 20001 1/12 [0]", "    PLDM 30001 1/12 [0]",
          "      Write 0 1/12 [0]", "        Address 0x1D 1001d 1/12 [0]"}},
        {"an unknown message type has no type level",
         [](cMCTPStat& s) { s.updatePacketStatistics(2, 0x1D, false, 12, 0, true, 0x0A, "MCTP (I2C)"); },
         {"MCTP Bus 0 -1/-1 []", "  MCTP (I2C) 20001 1/12 [0]", "    Write 0 1/12 [0]",
          "      Address 0x1D 1001d 1/12 [0]"}},
        {"an IBI counts its source and no direction; a Hot-Join only its category",
         [](cMCTPStat& s) {
             // The read flag is set, yet an IBI gets no Read level. Its source 08h has the key
             // 10008h, built like the address keys: 10000h plus the address.
             s.updatePacketStatistics(18, 0x08, true, 3, 0, true, -1, "MCTP IBI");
             s.updatePacketStatistics(15, -1, false, 2, 1, false, -1, "Hot-Join");
         },
         {"MCTP Bus 0 -1/-1 []", "  IBI 12 1/3 [0]", "    Source 0x08 10008 1/3 [0]",
          "  Hot-Join f 1/2 [1]"}},
        {"no address: category, type and direction only",
         [](cMCTPStat& s) { s.updatePacketStatistics(7, -1, true, 9, 4, true, 5, "SPDM"); },
         {"MCTP Bus 0 -1/-1 []", "  MCTP (I3C) 20002 1/9 [4]", "    SPDM 30005 1/9 [4]",
          "      Read 1 1/9 [4]"}},
        {"categories by kind; later items go into their own subtree",
         [](cMCTPStat& s) {
             // Records 2 to 4 arrive after the broadcast item exists, so they must be inserted
             // inside the MCTP subtree and not at the end of the list. Its total is 10 + 11 + 7 +
             // 10 = 38 bytes, of which Write has 31 and Read 7.
             s.updatePacketStatistics(2, 0x1D, false, 10, 0, true, 1, "PLDM");
             s.updatePacketStatistics(8, 0x7E, false, 2, 1, false, -1, "I3C (Broadcast)");
             s.updatePacketStatistics(2, 0x20, false, 11, 2, true, 1, "PLDM");
             s.updatePacketStatistics(2, 0x1D, true, 7, 3, true, 1, "PLDM");
             s.updatePacketStatistics(2, 0x1D, false, 10, 4, true, 1, "PLDM");
             s.updatePacketStatistics(0, -1, false, 1, 5, false, -1, "");
             s.updatePacketStatistics(16, 200, false, 1, 6, false, -1, "");
         },
         {"MCTP Bus 0 -1/-1 []", "  MCTP (I2C) 20001 4/38 [0,2,3,4]", "    PLDM 30001 4/38 [0,2,3,4]",
          "      Write 0 3/31 [0,2,4]", "        Address 0x1D 1001d 2/20 [0,4]",
          "        Address 0x20 10020 1/11 [2]", "      Read 1 1/7 [3]", "        Address 0x1D 1001d 1/7 [3]",
          "  I3C (Broadcast) 5 1/2 [1]", "    Write 0 1/2 [1]", "      Address 0x7E 1007e 1/2 [1]",
          "  Other (transient) 0 1/1 [5]", "    Write 0 1/1 [5]", "  Other 10 1/1 [6]",
          "    Write 0 1/1 [6]"}},
        {"messages: no SOM, SPDM GET_VERSION, a control command",
         [](cMCTPStat& s) {
             // Type -1 marks a message without a start and has its own item. The last call has a
             // command without a name: it counts in MCTP Control, making 3 + 2 = 5 bytes, but adds
             // no command line below it.
             s.updateMessageStatistics(-1, 4, -1, QString(), 0);
             s.updateMessageStatistics(5, 2, 0x84, QStringLiteral("GET_VERSION"), 1);
             s.updateMessageStatistics(0, 3, 0x02, QStringLiteral("GetEndpointID"), 2);
             s.updateMessageStatistics(5, 6, 0x84, QStringLiteral("GET_VERSION"), 3);
             s.updateMessageStatistics(0, 2, 0x7F, QString(), 4);
         },
         {"MCTP Bus 0 -1/-1 []", "  Unknown (no SOM) ffffffff 1/4 [0]", "  SPDM (05H) 5 2/8 [1,3]",
          "    GET_VERSION (84H) 84 2/8 [1,3]", "  MCTP Control (00H) 0 2/5 [2,4]",
          "    GetEndpointID (02H) 2 1/3 [2]"}},
        {"PEC errors go after the items present; later types after them",
         [](cMCTPStat& s) {
             // The PEC Errors item is made at the first error, so it lands behind PLDM and ahead
             // of SPDM, which comes later. Errors count no bytes, and their children reuse the
             // keys of the message types, so a search by key has to be limited to one parent.
             s.updateMessageStatistics(0, 3, 1, QStringLiteral("SetEndpointID"), 0);
             s.updateMessageStatistics(1, 5, -1, QString(), 1);
             s.countPecError(1, 1);
             s.updateMessageStatistics(5, 2, -1, QString(), 2);
             s.countPecError(0, 3);
             s.countPecError(1, 4);
         },
         {"MCTP Bus 0 -1/-1 []", "  MCTP Control (00H) 0 1/3 [0]", "    SetEndpointID (01H) 1 1/3 [0]",
          "  PLDM (01H) 1 1/5 [1]", "  PEC Errors fffffc18 3/0 [1,3,4]", "    PLDM (01H) 1 2/0 [1,4]",
          "    MCTP Control (00H) 0 1/0 [3]", "  SPDM (05H) 5 1/2 [2]"}},
        {"a long caption is cut on a character boundary",
         [longName](cMCTPStat& s) { s.updateMessageStatistics(0, 1, 3, longName, 0); },
         {"MCTP Bus 0 -1/-1 []", "  MCTP Control (00H) 0 1/1 [0]",
          "    " + QString(31, QChar(0xE9)).toStdString() + " 3 1/1 [0]"}},
        {"rebuild leaves the root alone",
         [](cMCTPStat& s) {
             s.updatePacketStatistics(2, 0x1D, false, 12, 0, true, 1, "PLDM");
             s.countPecError(1, 0);
             s.rebuild();
         },
         {"MCTP Bus 0 -1/-1 []"}},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps counts from carrying over, and rebuild() brings its
        // tree to the bare root that the expected trees start with.
        cMCTPStat stat(nullptr);
        stat.rebuild();
        c.fill(stat);
        EXPECT_EQ(c.tree, describeTree(stat)) << c.name;
    }
}

// Walks over a list whose counts run past its end stay inside it.
TEST(MCTPStat, WalksStayInTheList) {
    // The root claims five children and has one, which in turn claims three and has none.
    QList<PTC_STAT> list;
    list.append(statItem(1, 5, "root", 0, -1, -1));
    list.append(statItem(-1, 3, "a", 7, 0, 0));
    // The result is one past the last item of the subtree, here the list size 2. Following the
    // counts alone would go on reading behind the list.
    EXPECT_EQ(2, cMCTPStat::subtreeEnd(list, 0));
    // An index of -1, as a failed search returns it, gives -1 again and does not touch the list.
    EXPECT_EQ(-1, cMCTPStat::subtreeEnd(list, -1));
    EXPECT_EQ(1, cMCTPStat::findTopItem(list, 7));
    EXPECT_EQ(-1, cMCTPStat::findTopItem(list, 8));
    // Index 2 lies just past the end and is no valid parent.
    EXPECT_EQ(-1, cMCTPStat::findChildItem(list, 2, 7));
}

// A PLDM write and a control request through the decoder: the packet tree
// counts the segments, the message tree the messages with their command.
TEST(MCTPStat, FilledByCapture) {
    const Bytes pldm = smbusPacket(0x1D, 0x10, 0x1D, 0x08, 0xC8, {0x01, 0x80, 0x02});
    // This call alone passes the two extra arguments, and its record, number 1, is the one
    // expected under PEC Errors.
    const Bytes control = smbusPacket(0x1D, 0x10, 0x1D, 0x08, 0xC8, {0x00, 0x81, 0x02}, -1, true);
    Words words = segment(pldm);
    const Words more = segment(control);
    words.insert(words.end(), more.begin(), more.end());
    Capture cap;
    // The traffic goes to address 1Dh, and the callback marks that address in the parameter's MCTP
    // address map.
    capture(cap, kMCTPOverSMBusCode, words, [](Capture& c) {
        mctpMapSet(static_cast<cMCTPParam*>(c.instance.param)->blob().mctpAddrMap, 0x1D);
    });
    ASSERT_EQ(2u, cap.packets.size());
    // The packet tree counts whole packets, so the expected bytes are taken from the built ones.
    const std::string a = std::to_string(pldm.size()), b = std::to_string(control.size()),
                      ab = std::to_string(pldm.size() + control.size());
    EXPECT_EQ((std::vector<std::string>{
                  "MCTP Bus 0 -1/-1 []", "  MCTP (I2C) 20001 2/" + ab + " [0,1]",
                  "    PLDM 30001 1/" + a + " [0]", "      Write 0 1/" + a + " [0]",
                  "        Address 0x1D 1001d 1/" + a + " [0]", "    MCTP Control 30000 1/" + b + " [1]",
                  "      Write 0 1/" + b + " [1]", "        Address 0x1D 1001d 1/" + b + " [1]"}),
              describeTree(*static_cast<cMCTPStat*>(cap.instance.stat)));
    // The message tree counts two bytes each, leaving out the type byte. PLDM has no command line,
    // because its command would be in a third byte. The control message with the PEC error is
    // still counted as a normal message.
    EXPECT_EQ((std::vector<std::string>{"MCTP Bus 0 -1/-1 []", "  PLDM (01H) 1 1/2 [0]",
                                        "  MCTP Control (00H) 0 1/2 [1]", "    GetEndpointID (02H) 2 1/2 [1]",
                                        "  PEC Errors fffffc18 1/0 [1]", "    MCTP Control (00H) 0 1/0 [1]"}),
              describeTree(*static_cast<cMCTPStat*>(cap.instance.stat2)));
}

} // namespace

// The command a message is counted under, by message type, from the bytes
// after its type byte.
TEST(MCTPStat, CommandOfAMessage) {
    struct Case {
        const char* name;
        int type;
        QByteArray body;
        int code;
        const char* text;
    };
    // PLDM joins type and command: 02h and 11h give 0211h, and C2h is cut to 02h first. NC-SI
    // drops the top bit of a response, so 8Ah is command 0Ah. A PCIe-MI opcode gets 100h added,
    // 2Ah becoming 12Ah, while 8000h and 8001h stand for other requests and responses.
    const Case cases[] = {
        {"control", 0, QByteArray::fromHex("8002"), 0x02, "GetEndpointID"},
        {"control too short", 0, QByteArray::fromHex("80"), -1, ""},
        {"PLDM type 2 GetSensorReading", 1, QByteArray::fromHex("800211"), 0x0211, "GetSensorReading"},
        {"PLDM type bits above 3Fh ignored", 1, QByteArray::fromHex("80C211"), 0x0211, "GetSensorReading"},
        {"PLDM too short", 1, QByteArray::fromHex("8002"), -1, ""},
        {"NC-SI response to Get Link Status", 2, QByteArray::fromHex("000101008A"), 0x0A, nullptr},
        {"NC-SI AEN is no command", 2, QByteArray::fromHex("000101007F"), -1, ""},
        {"SPDM GET_VERSION", 5, QByteArray::fromHex("1084"), 0x84, "GET_VERSION"},
        {"SPDM too short", 5, QByteArray::fromHex("10"), -1, ""},
        {"PCIe-MI opcode of a request", 9, QByteArray::fromHex("0800002A"), 0x12A, "PCIe-MI Opcode 2A"},
        {"PCIe-MI other request", 9, QByteArray::fromHex("10"), 0x8000, "PCIe-MI Request"},
        {"PCIe-MI response", 9, QByteArray::fromHex("88"), 0x8001, "PCIe-MI Response"},
        {"no body", 1, QByteArray(), -1, ""},
        {"type without command names", 6, QByteArray::fromHex("0102030405"), -1, ""},
    };
    for (const Case& c : cases) {
        // Starts at 0, not -1, so a case expecting -1 passes only if the function writes it.
        int code = 0;
        QString name;
        describeMessageCommand(c.type, reinterpret_cast<const quint8*>(c.body.constData()), c.body.size(), &code,
                               &name);
        EXPECT_EQ(c.code, code) << c.name;
        // A null text means that the expected name comes from the NC-SI name table.
        if (c.text)
            EXPECT_EQ(QString::fromUtf8(c.text), name) << c.name;
        else
            EXPECT_EQ(ncsiCommandName(0x0A), name) << c.name;
        // Code and name go together: no command means an empty name, and each command found here
        // has one.
        EXPECT_EQ(code < 0, name.isEmpty()) << c.name;
    }
}
