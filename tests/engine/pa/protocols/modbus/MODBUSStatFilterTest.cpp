// Modbus statistics counted while frames are decoded, and the record
// filter over decoded records (address and function values, continuation
// records hidden with their frame).
#include "MODBUSWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/modbus/MODBUSOpsRow.h"
#include "engine/pa/protocols/modbus/cMODBUSFilter.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "engine/pa/protocols/modbus/cMODBUSStat.h"

#include <gtest/gtest.h>

using namespace modbustest;

namespace {

// "caption count bytes [records]" of an item and, indented, its children.
std::string describe(const PTC_STAT& s) {
    std::string out = std::string(s.caption) + " " + std::to_string(s.count) + " " + std::to_string(s.bytes);
    if (!s.records.isEmpty()) {
        out += " [";
        for (int i = 0; i < s.records.size(); ++i)
            out += (i ? "," : "") + std::to_string(s.records.at(i));
        out += "]";
    }
    return out;
}

std::vector<std::string> tree(PAProtocolInstance& instance) {
    std::vector<std::string> out;
    const QList<PTC_STAT>* items = static_cast<cMODBUSStat*>(instance.stat)->currentTree();
    for (const PTC_STAT& s : *items) {
        out.push_back(std::to_string(s.id) + "/" + std::to_string(s.subCount) + " " + describe(s));
        if (s.children)
            for (const PTC_STAT& c : *s.children)
                out.push_back("  " + std::to_string(c.id) + " key " + std::to_string(c.key) + " " +
                              describe(c));
    }
    return out;
}

TEST(MODBUSStat, FreshTree) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    const std::vector<std::string> fresh{
        "1/4 Request 0 0",         "3/0 Addr 0 0",           "  7 key 0 Addr 0 0",
        "4/0 Function 0 0",        "  8 key 0 Function 0 0", "5/0 CRC Error 0 0",
        "  9 key 0 CRC Error 0 0", "6/0 Timing Error 0 0",   "  10 key 0 Timing Error 0 0",
        "2/4 Response 0 0",        "3/0 Addr 0 0",           "  7 key 0 Addr 0 0",
        "4/0 Function 0 0",        "  8 key 0 Function 0 0", "5/0 CRC Error 0 0",
        "  9 key 0 CRC Error 0 0", "6/0 Timing Error 0 0",   "  10 key 0 Timing Error 0 0"};
    EXPECT_EQ(fresh, tree(instance));
}

TEST(MODBUSStat, CountsOfDecodedFrames) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    settingsOf(instance).blockLength = 2;
    // Records 0-2: requests to 11h, 11h and 1h; record 3: a response with a
    // bad CRC and two data bytes; record 4: a request whose function came
    // 1.6 character times after its address (a timing error).
    const Words words = frame(0, {0x11, 0x03}) + frame(0, {0x11, 0x04}) + frame(0, {0x01, 0x03}) +
                        frame(1, {0x11, 0x03, 0xAB, 0xCD, 0x00, 0x00}) +
                        Words{T(10000), C(0, 0x1F), T(1600), C(0, 0x03)};
    ASSERT_EQ(5u, decode(instance, words).size());
    const std::vector<std::string> want{
        "1/4 Request 9 0 [0,0,1,1,2,2,4,4,4]",
        "3/0 Addr 4 0 [0,1,2,4]",
        "  7 key 0 Addr 0 0",
        "  7 key 17 Addr 11 2 0 [0,1]",
        "  7 key 1 Addr 1 1 0 [2]",
        "  7 key 31 Addr 1f 1 0 [4]",
        "4/0 Function 4 0 [0,1,2,4]",
        "  8 key 0 Function 0 0",
        "  8 key 3 Function 3 3 0 [0,2,4]",
        "  8 key 4 Function 4 1 0 [1]",
        "5/0 CRC Error 0 0",
        "  9 key 0 CRC Error 0 0",
        "6/0 Timing Error 1 0 [4]",
        "  10 key 0 Timing Error 1 0 [4]",
        "2/4 Response 3 2 [3,3,3,3,3]",
        "3/0 Addr 1 0 [3]",
        "  7 key 0 Addr 0 0",
        "  7 key 17 Addr 11 1 0 [3]",
        "4/0 Function 1 0 [3]",
        "  8 key 0 Function 0 0",
        "  8 key 3 Function 3 1 0 [3]",
        "5/0 CRC Error 1 0 [3]",
        "  9 key 0 CRC Error 1 0 [3]",
        "6/0 Timing Error 0 0",
        "  10 key 0 Timing Error 0 0",
    };
    EXPECT_EQ(want, tree(instance));
}

TEST(MODBUSStat, DataBytesAreFiledUnderTheRecordTheirBlockBecomes) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    // Block limit 0: a record per data byte, so one frame's bytes are filed
    // under two records, and each byte once.
    settingsOf(instance).blockLength = 0;
    ASSERT_EQ(2u, decode(instance, frame(0, rtu({0x02, 0x10, 0x07, 0x08}))).size());
    EXPECT_EQ("1/4 Request 2 2 [0,0,0,1]", tree(instance).at(0));
}

struct FilterCase {
    const char* name;
    std::vector<int> addresses;
    std::vector<int> functions;
    std::vector<bool> kept;
};

TEST(MODBUSFilter, HidesFramesWithTheirContinuations) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    // Block limit 0: a frame with data writes one record per data byte, the
    // later ones without address and function.
    // Records: 0 a=01 f=03 | 1 a=02 f=10 | 2 (cont.) | 3 a=01 f=05 | 4 (cont.) | 5 a=21 f=01
    const Words words = frame(0, {0x01, 0x03}) + frame(0, rtu({0x02, 0x10, 0x07, 0x08})) +
                        frame(0, rtu({0x01, 0x05, 0x09, 0x0A})) + frame(0, {0x21, 0x01});
    vQListRAM<PAReportRecord> list;
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    modbusProcessData(&instance, words.data(), int(words.size() * 4), 3);
    modbusProcessData(&instance, nullptr, 0, 0);
    ASSERT_EQ(6u, list.size());
    const FilterCase cases[] = {
        {"address 01: its frames and their continuation records", {0x01}, {}, {0, 1, 1, 0, 0, 1}},
        {"address 02", {0x02}, {}, {1, 0, 0, 1, 1, 1}},
        {"function 01 matches the record whose function is 01 only", {}, {0x01}, {1, 1, 1, 1, 1, 0}},
        {"either value hides", {0x02}, {0x05}, {1, 0, 0, 0, 0, 1}},
        {"several values are one text: 0102 is in no single cell", {0x01, 0x02}, {}, {1, 1, 1, 1, 1, 1}},
        {"no values: everything kept", {}, {}, {1, 1, 1, 1, 1, 1}},
    };
    auto* filter = static_cast<cMODBUSFilter*>(instance.filter);
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        MODBUSFilterBlob blob{};
        blob.header.size = 1072;
        blob.header.enable = 1;
        blob.addressCount = int(c.addresses.size());
        blob.functionCount = int(c.functions.size());
        for (size_t i = 0; i < c.addresses.size(); ++i)
            blob.addresses[i] = c.addresses[i];
        for (size_t i = 0; i < c.functions.size(); ++i)
            blob.functions[i] = c.functions[i];
        ASSERT_TRUE(protocolSetFilterBlob(&instance, &blob, 0));
        ASSERT_TRUE(protocolPrepareFilter(&instance, 0));
        std::vector<bool> kept;
        for (int i = 0; i < 6; ++i)
            kept.push_back(protocolMatchRecord(&instance, i, 0));
        EXPECT_EQ(c.kept, kept);
    }
    // Disabled: everything kept.
    filter->blob().header.enable = 0;
    filter->blob().addressCount = 1;
    filter->blob().addresses[0] = 1;
    filter->prepare(0);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(protocolMatchRecord(&instance, i, 0));
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
}

TEST(MODBUSFilter, MatchTextsBlobsAndAsciiCells) {
    PAProtocolInstance instance;
    createMODBUS(instance);
    auto* filter = static_cast<cMODBUSFilter*>(instance.filter);
    MODBUSFilterBlob& b = filter->blob();
    b.addressCount = 3;
    b.addresses[0] = 1;
    b.addresses[1] = 2;
    b.addresses[2] = 0x3C;
    b.functionCount = 300; // a stored count past the array reads the array
    filter->prepare(0);
    EXPECT_EQ(QByteArray("01023C"), filter->addressMatchText());
    EXPECT_EQ(256, filter->functionMatchText().size());

    // Null resets; a blob of another size is refused.
    EXPECT_TRUE(filter->setFilter(nullptr, 0));
    EXPECT_EQ(1072, b.header.size);
    EXPECT_EQ(0, b.addressCount);
    qint32 small[4] = {16, 1, 0, 0};
    EXPECT_FALSE(filter->setFilter(small, 0));

    // ASCII address cells "01 (30h 31h)" lose their blanks before the test.
    settingsOf(instance).frameMode = 2;
    vQListRAM<PAReportRecord> list;
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    const Words words = frame(0, asciiFrame({0x01, 0x03})) + frame(0, asciiFrame({0x11, 0x03}));
    modbusProcessData(&instance, words.data(), int(words.size() * 4), 3);
    modbusProcessData(&instance, nullptr, 0, 0);
    ASSERT_EQ(2u, list.size());
    b.header.enable = 1;
    b.addressCount = 1;
    b.addresses[0] = 0x11;
    filter->prepare(0);
    // "01(30h31h)" holds no "11"; "11(31h31h)" does. The codes are part of
    // the text: address 31h would match both.
    EXPECT_TRUE(protocolMatchRecord(&instance, 0, 0));
    EXPECT_FALSE(protocolMatchRecord(&instance, 1, 0));
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
