// The operations table (rows by code and by index, channel counts, which
// protocols are offered) and the protocol instance's selection and wrappers,
// driven through a table with one fake module.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtEndian>
#include <cstring>

namespace {

// The index of a code here is its row number in the operations table, so the order matters: 104 is
// row 0, 100 is row 1, 0x0110060E is row 22. The expected counts in ChannelCounts are paired with
// this list by position, so reordering one means reordering the other.
const int kCodes[kPAProtocolRowCount] = {104, 100, 102, 103,        110,        113,        117,       112,
                                         111, 118, 119, 101,        121,        116,        122,       115,
                                         124, 125, 126, 0x01100514, 0x01100578, 0x011005AA, 0x0110060E};

// Calls of the fake module, in order.
QStringList g_calls;

struct FakeBlob {
    PAParamHeader header;
    quint8 fields[8];
};
class cFakeParam : public cProtocolParam {
public:
    // The base receives the address of blob before that member is constructed, so the contents are
    // filled in the body, when blob exists. The virtual call made here runs this class's setParam,
    // which treats null as a request for defaults.
    cFakeParam() : cProtocolParam(&blob) { setParam(nullptr); }
    // Null loads the defaults, anything else goes to the base loader. The sample rate is set after
    // initBlobHeader because the rate lives in the header that call initialises.
    bool setParam(const void* src) override {
        if (src)
            return cProtocolParam::setParam(src);
        initBlobHeader(&blob, sizeof blob, true);
        setSampleRate(50000000);
        return true;
    }
    bool getPortSelection(char* out, int) override { return writePortSelection(out, true); }
    int getLADecodeSettings(PAProtocolInstance*, void*, unsigned, int**, void*) override { return 0; }
    FakeBlob blob;
};
class cFakeStat : public cProtocolStat {
public:
    using cProtocolStat::cProtocolStat;
    // Logged so that a test can see the reset slot reach the statistics object and not stop at the
    // instance.
    void rebuild() override { g_calls << "rebuild"; }
    void finishCapture() override {}
};

// Three rows yield a count of 2 in SelectProtocol: the last one ends the list and is not a column.
const PAColumnInfo kColumns[] = {{1, 1, "Time", 100, false}, {2, 2, "Data", 80, true}, {0, 0, "", 0, false}};

// Hands newly allocated parts to the instance. The fake release frees and clears nothing, so the
// null pointers expected after releaseParts have to come from the instance itself. The returned 1
// is what selectProtocol passes on to its caller.
int fakeCreate(PAProtocolInstance* in, int code) {
    g_calls << QStringLiteral("create %1").arg(code);
    in->mainColumns = new PAReportColumns(kColumns);
    auto* p = new cFakeParam;
    // Rows 100 and 102 share this function, so the code is written into the header to let a test
    // tell which selection built the parameter object.
    p->header()->protocolCode = code;
    in->param = p;
    in->stat = new cFakeStat(in);
    in->mainColumnOrder = new int[3]{2, 1, 0};
    return 1;
}
void fakeRelease(PAProtocolInstance*) {
    g_calls << "release";
}
// Logs before rebuilding, which fixes the order "reset", "rebuild" that SelectProtocol compares.
// The check lets it run on an instance without statistics.
void fakeReset(PAProtocolInstance* in) {
    g_calls << "reset";
    if (in->stat)
        in->stat->rebuild();
}
// The sum makes both arguments visible in one result: 10 bytes in phase 3 give 13, which differs
// from the 0 returned when no row is selected.
int fakeProcess(PAProtocolInstance*, const quint32*, int bytes, int phase) {
    return bytes + phase;
}
int fakeGetParamBlob(PAProtocolInstance* in, void* out, int maxLen) {
    return in->param->copyBlob(out, maxLen);
}
bool fakeSetParamBlob(PAProtocolInstance* in, const void* blob) {
    return in->param->setParam(blob);
}
bool fakePort(PAProtocolInstance* in, char* out, int len) {
    return in->param->getPortSelection(out, len);
}
// Sets the two lowest bits, and with them Wrappers expects both pcap export and a resizable filter
// 0.
int fakeCaps(PAProtocolInstance*) {
    return 3;
}
QString fakeMenu(PAProtocolInstance*, int index) {
    return QStringLiteral("entry %1").arg(index);
}
// Records the device index current during the call, which is how Wrappers sees that
// createSettingDlg(3) made device 3 current before entering the module.
QWidget* fakeSettingDlg(PAProtocolInstance*) {
    g_calls << QStringLiteral("page for device %1").arg(paCurrentDeviceIndex());
    return nullptr;
}

// The value initialisation leaves the slots not assigned below null. Wrappers depends on that when
// it checks how missing slots answer, so filling another slot here can change those expectations.
PAProtocolOps fakeRow(int code, int mask) {
    PAProtocolOps r{};
    r.ProtocolCode = code;
    r.CreateInstance = fakeCreate;
    r.ReleaseInstance = fakeRelease;
    r.ResetInstance = fakeReset;
    r.ProcessData = fakeProcess;
    r.GetParamBlob = fakeGetParamBlob;
    r.SetParamBlob = fakeSetParamBlob;
    r.GetPortSelection = fakePort;
    r.GetCapabilities = fakeCaps;
    r.GetWindowMenuText = fakeMenu;
    r.CreateSettingDlg = fakeSettingDlg;
    r.DeviceMask = mask;
    return r;
}

// Rows: an empty CAN row, a fake I2C module, a fake UART module offered only
// for mask bit 4, the end row.
class FakeTable : public ::testing::Test {
protected:
    // Row positions are part of the tests: code 100 sits at index 1 and 102 at index 2, the values
    // rowIndex is compared with. The log is cleared last so that each test starts with an empty
    // one.
    void SetUp() override {
        m_rows[0] = PAProtocolOps{};
        m_rows[0].ProtocolCode = 104;
        m_rows[1] = fakeRow(100, 0);
        m_rows[2] = fakeRow(102, 4);
        m_rows[3] = PAProtocolOps{};
        PAProtocolOpsTable = m_rows;
        g_calls.clear();
    }
    // m_rows belongs to the fixture and dies with it, so the global table pointer must go back to
    // the built-in rows or it would dangle for the next test.
    void TearDown() override { PAProtocolOpsTable = paBuiltinProtocolOps(); }
    PAProtocolOps m_rows[4];
};

} // namespace

TEST(ProtocolOps, RowsByCodeAndIndex) {
    // A module registers its row; the others stay empty.
    ASSERT_NE(nullptr, paBuiltinProtocolRow(100));
    // Registration writes into the process-wide built-in table. The row is copied first and put
    // back on the last line, so later tests find it as it was.
    const PAProtocolOps saved = *paBuiltinProtocolRow(100);
    PAProtocolOps module{};
    module.ProtocolCode = 100;
    module.CreateInstance = fakeCreate;
    ASSERT_TRUE(paRegisterProtocolOps(module));
    // No row carries code 999, so there is nothing to fill in and registration refuses it.
    module.ProtocolCode = 999;
    EXPECT_FALSE(paRegisterProtocolOps(module));
    for (int row = 0; row < kPAProtocolRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(row, paProtocolRowOf(kCodes[row]));
        ASSERT_NE(nullptr, paProtocolRow(row));
        EXPECT_EQ(kCodes[row], paProtocolRow(row)->ProtocolCode);
        // Until its module is registered a row offers nothing.
        const bool built = kCodes[row] == 100;
        EXPECT_EQ(built, paProtocolRow(row)->CreateInstance != nullptr);
        // The registered row has a device mask of 0, which is offered even when the caller passes
        // mask 0.
        EXPECT_EQ(built, isProtocolOffered(kCodes[row], 0));
    }
    // Valid indexes run from 0 to 22. The row count itself and -1 are the nearest values outside,
    // and both give null instead of an end row.
    EXPECT_EQ(nullptr, paProtocolRow(kPAProtocolRowCount));
    EXPECT_EQ(nullptr, paProtocolRow(-1));
    EXPECT_EQ(-1, paProtocolRowOf(kPANoProtocolCode));
    EXPECT_EQ(-1, paProtocolRowOf(0));
    EXPECT_EQ(-1, paProtocolRowOf(999));
    *paBuiltinProtocolRow(100) = saved;
}

TEST(ProtocolOps, ChannelCounts) {
    // Position pairs a count with kCodes: index 0 is code 104 with 11 channels, index 2 is code
    // 102 with 4. No module is registered here, so the counts must not depend on one.
    const int expected[kPAProtocolRowCount] = {11, 12, 4,  16, 14, 16, 4,  12, 14, 12, 12, 9,
                                               12, 16, 13, 16, 16, 12, 12, 16, 12, 12, 12};
    for (int row = 0; row < kPAProtocolRowCount; ++row)
        EXPECT_EQ(expected[row], protocolChannelCount(kCodes[row])) << kCodes[row];
    EXPECT_EQ(0, protocolChannelCount(999));
    EXPECT_EQ(0, protocolChannelCount(0));
}

TEST_F(FakeTable, OfferedByModuleAndMask) {
    EXPECT_TRUE(isProtocolOffered(100, 0));
    EXPECT_FALSE(isProtocolOffered(104, 0)); // row without its module
    // Row 102 has mask 4. The masks 0 and 3 share no bit with it, while 5 & 4 is 4, so only the
    // last of these three calls offers the protocol.
    EXPECT_FALSE(isProtocolOffered(102, 0));
    EXPECT_FALSE(isProtocolOffered(102, 3));
    EXPECT_TRUE(isProtocolOffered(102, 5));
    EXPECT_FALSE(isProtocolOffered(kPANoProtocolCode, 0));
}

TEST_F(FakeTable, SelectProtocol) {
    PAProtocolInstance in;
    EXPECT_EQ(1, in.selectProtocol(100));
    EXPECT_EQ(1, in.rowIndex);
    // Release comes first even on a new instance, and reset comes after create because it uses the
    // statistics object that create supplies.
    EXPECT_EQ((QStringList{"release", "create 100", "reset", "rebuild"}), g_calls);
    ASSERT_NE(nullptr, in.param);
    EXPECT_EQ(100, in.param->header()->protocolCode);
    EXPECT_EQ(2, in.mainColumns->count());
    cProtocolParam* kept = in.param;

    // Unknown codes and rows without a module change nothing.
    g_calls.clear();
    // The refusal must happen before the release call. Otherwise a failed selection would already
    // have torn down the protocol in use.
    EXPECT_EQ(0, in.selectProtocol(kPANoProtocolCode));
    EXPECT_EQ(0, in.selectProtocol(104));
    EXPECT_TRUE(g_calls.isEmpty());
    EXPECT_EQ(kept, in.param);
    EXPECT_EQ(1, in.rowIndex);

    EXPECT_EQ(1, in.selectProtocol(102));
    EXPECT_EQ(2, in.rowIndex);
    EXPECT_EQ(102, in.param->header()->protocolCode);

    g_calls.clear();
    in.releaseParts();
    EXPECT_EQ(QStringList{"release"}, g_calls);
    EXPECT_EQ(nullptr, in.param);
    EXPECT_EQ(nullptr, in.mainColumnOrder);
}

TEST_F(FakeTable, Wrappers) {
    PAProtocolInstance in;
    in.selectProtocol(100);
    EXPECT_EQ(13, in.processData(nullptr, 10, 3));

    char port[16];
    // Filled with a nonzero value so that the zeros checked below prove the call cleared the
    // buffer.
    std::memset(port, 7, sizeof port);
    EXPECT_TRUE(in.getPortSelection(port, sizeof port));
    EXPECT_EQ(1, port[0]);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(0, port[i]);

    char blob[kPAMaxParamBlobSize];
    const int n = in.getParamBlob(blob, sizeof blob);
    EXPECT_EQ(int(sizeof(FakeBlob)), n);
    // Changes just the local copy, so the 9600 read afterwards can have reached the parameter
    // object through setParamBlob alone.
    reinterpret_cast<PAParamHeader*>(blob)->dataRate = 9600;
    EXPECT_TRUE(in.setParamBlob(blob));
    EXPECT_EQ(9600, in.param->dataRate());

    EXPECT_TRUE(in.supportsPcapExport());
    EXPECT_TRUE(in.isFilterResizable(0));
    // The old entry must vanish: the list is replaced, not appended to.
    QStringList menu{"stale"};
    in.windowMenuTexts(2, &menu);
    EXPECT_EQ((QStringList{"entry 0", "entry 1"}), menu);

    g_calls.clear();
    EXPECT_EQ(nullptr, in.createSettingDlg(3));
    EXPECT_EQ(QStringList{"page for device 3"}, g_calls);

    // Slots the row does not provide answer empty.
    EXPECT_FALSE(in.attachGraph(nullptr));
    EXPECT_FALSE(in.handleDetailLink(0, "mctp:1"));
    EXPECT_EQ(nullptr, in.statList(0));
    EXPECT_EQ(0, in.getFilterBlob(blob, sizeof blob, 0));
    EXPECT_EQ(QString(), in.recordTypeName(1));
    EXPECT_EQ(QString(), in.describeRawData(nullptr));
    EXPECT_FALSE(in.recordDetail(nullptr, 0, QByteArray(), nullptr, nullptr));
    EXPECT_EQ(nullptr, in.createRuntimeWidget(0, nullptr, 1));

    // With -1 no row is selected. The wrappers must then answer empty, although the parts created
    // earlier are still attached.
    in.rowIndex = -1;
    EXPECT_FALSE(in.supportsPcapExport());
    EXPECT_EQ(0, in.processData(nullptr, 10, 3));
}

TEST_F(FakeTable, SettingsStoreEnsureEntry) {
    PAProtocolInstance in;
    in.selectProtocol(100);
    PAProtocolSettings s(&in, 1);
    s.setCode(0, 100);
    s.setDeviceValue(42);
    s.ensureEntry(100);
    ASSERT_EQ(int(sizeof(FakeBlob)), s.paramSize(100));
    const auto* blob = static_cast<const quint8*>(s.paramBlob(100));
    // The device value is stored little-endian in bytes 52 to 55. The loop below expects zeros
    // elsewhere, even where a live header holds its size and tag, so the new entry is blank space
    // of the module's blob size and not a copy of the current settings.
    EXPECT_EQ(42, qFromLittleEndian<qint32>(blob + 52));
    for (int i = 0; i < s.paramSize(100); ++i) {
        if (i < 52 || i >= 56) {
            ASSERT_EQ(0, blob[i]) << i;
        }
    }
    EXPECT_EQ(0, s.filterSize(100, 0)); // the module has no filter
    ASSERT_NE(nullptr, s.statList(100, 0));
    EXPECT_TRUE(s.statList(100, 0)->isEmpty());

    // An entry that has its blob keeps it.
    const void* kept = s.paramBlob(100);
    s.ensureEntry(100);
    // Comparing addresses shows that the second call neither reallocates nor replaces the blob.
    EXPECT_EQ(kept, s.paramBlob(100));
}
