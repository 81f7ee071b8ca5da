// The runtime binding against the simulated runtime library, loaded by name as
// the program loads it. Tests that read the simulation's call logs bind a
// fresh copy from a folder of their own, so no other test's calls show.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/DeviceRuntimeTable.h"
#include "widgets/foundation/vQMessageBox.h"
#include "platform/sys/SysNotifier.h"
#include "engine/foundation/SystemTraceLog.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {

// A folder holding copies of the simulated runtime under the given names.
class RuntimeFolder {
public:
    // Puts the same library under each given name and points the binding at the folder, so it must
    // be built before bindDeviceRuntime(). An empty list gives a folder without a runtime. A
    // copied file is loaded as a library of its own, with its own logs and slots.
    explicit RuntimeFolder(const QStringList& names) {
        const QString source = QDir(sxatest::binDir()).filePath("libVqLARunW64.so");
        // An expectation, because the fatal assertions return from the function and cannot be used
        // in a constructor.
        for (const QString& n : names)
            EXPECT_TRUE(QFile::copy(source, m_dir.filePath(n))) << n.toStdString();
        setDeviceRuntimeFolder(m_dir.path());
    }
    QString path() const { return m_dir.path(); }

private:
    // Deleted at the end of the test body, before TearDown unbinds. On Linux a loaded library goes
    // on working after its file is removed.
    QTemporaryDir m_dir;
};

// The simulation's test aids, from the library the binding loaded.
struct Sim {
    // Opening the path that the binding uses gives the same loaded library and so the same logs. A
    // Sim must therefore be made after binding. This member has to stay first, since the
    // initialisers below resolve their symbols through it.
    QLibrary lib{deviceRuntimeFileName()};
    // decltype takes the signature from the declaration without calling or linking the function,
    // so the pointer type follows when the declaration changes.
    decltype(&::simTestCallLog) callLog = reinterpret_cast<decltype(callLog)>(lib.resolve("simTestCallLog"));
    decltype(&::simTestClearCallLog) clearLog =
        reinterpret_cast<decltype(clearLog)>(lib.resolve("simTestClearCallLog"));
    decltype(&::simTestLastCommand) lastCommand =
        reinterpret_cast<decltype(lastCommand)>(lib.resolve("simTestLastCommand"));
    decltype(&::simTestSetSlotLost) setSlotLost =
        reinterpret_cast<decltype(setSlotLost)>(lib.resolve("simTestSetSlotLost"));
    decltype(&::simTestReset) reset = reinterpret_cast<decltype(reset)>(lib.resolve("simTestReset"));

    // Returns the slot's calls as text, one per line. The 64 KiB buffer starts zeroed and the
    // string ends at the first zero byte.
    std::string log(int slot) {
        std::vector<char> buf(1 << 16);
        callLog(slot, buf.data(), int(buf.size()));
        return buf.data();
    }
    // Returns the bytes of the last write to the slot, or an empty array if the simulation answers
    // with a negative length. 8192 bytes leave room for the 4120-byte table that the tests look
    // for.
    QByteArray lastWrite(int slot) {
        QByteArray out(8192, '\0');
        const int n = lastCommand(slot, -1, out.data(), out.size());
        return n < 0 ? QByteArray() : out.left(n);
    }
};

// A global, because the host callback is a plain function pointer and cannot carry a captured
// variable.
bool g_demo = false;
bool demoFlag() {
    return g_demo;
}

class DeviceRuntimeTest : public ::testing::Test {
protected:
    // Binding, folder, host callback, model family, message hook and environment variable belong
    // to the whole process. They are reset here, which also happens when an assertion ends a test
    // early, so the next test starts from the defaults.
    void TearDown() override {
        unbindDeviceRuntime();
        setDeviceRuntimeFolder(QString());
        setDeviceRuntimeHost(nullptr, nullptr);
        setCurrentModelFamily(0);
        vQMessageBox::setTestHook({});
        qunsetenv("VQ_SIM_REAL_DEVICES");
        g_demo = false;
    }
};

TEST_F(DeviceRuntimeTest, OnlySecondVariantPresentBindsWithoutInitAndClose) {
    RuntimeFolder folder({"libVqLARunW64.so"});
    ASSERT_TRUE(bindDeviceRuntime());
    EXPECT_TRUE(isDeviceRuntimeBound());
    EXPECT_FALSE(isDeviceRuntimeWL());
    EXPECT_EQ(QFileInfo(deviceRuntimeFileName()).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    // A reference to the live table: the checks after unbinding see it cleared through the same
    // name.
    const DeviceRuntimeTable& t = deviceRuntimeTable();
    EXPECT_EQ(t.Init, nullptr);
    EXPECT_EQ(t.Close, nullptr);
    // The simulated library has the whole list.
#define EXPECT_BOUND(name) EXPECT_NE(t.name, nullptr) << #name;
    // Expands to one check for each export name in the list. Init and Close cannot be in it, as
    // they are null for this variant.
    VQ_DEVICE_RUNTIME_EXPORTS(EXPECT_BOUND)
#undef EXPECT_BOUND

    // Binding again changes nothing; unbinding clears the table.
    const QString file = deviceRuntimeFileName();
    EXPECT_TRUE(bindDeviceRuntime());
    EXPECT_EQ(deviceRuntimeFileName(), file);
    unbindDeviceRuntime();
    EXPECT_FALSE(isDeviceRuntimeBound());
    EXPECT_EQ(t.paInit, nullptr);
    EXPECT_EQ(t.CheckID, nullptr);
}

TEST_F(DeviceRuntimeTest, FirstVariantWinsAndBindsInitAndClose) {
    // Both files are copies of one library, so the name alone decides which is loaded and whether
    // Init and Close are looked up.
    RuntimeFolder folder({"libVqLARunW64.so", "libVqLARunWL64.so"});
    ASSERT_TRUE(bindDeviceRuntime());
    EXPECT_TRUE(isDeviceRuntimeWL());
    EXPECT_TRUE(deviceRuntimeFileName().endsWith("libVqLARunWL64.so"));
    EXPECT_NE(deviceRuntimeTable().Init, nullptr);
    EXPECT_NE(deviceRuntimeTable().Close, nullptr);
}

TEST_F(DeviceRuntimeTest, ProgramFolderIsSearchedByDefault) {
    // No folder is set, so the search falls back to the program's own folder.
    ASSERT_TRUE(bindDeviceRuntime());
    EXPECT_EQ(QFileInfo(deviceRuntimeFileName()).absoluteFilePath(),
              QFileInfo(QDir(sxatest::binDir()).filePath("libVqLARunW64.so")).absoluteFilePath());
}

TEST_F(DeviceRuntimeTest, MissingRuntimeShowsTheMessageAndEveryWrapperIsInert) {
    RuntimeFolder empty({});
    int boxes = 0;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // An impossible pointer that is not dereferenced. Finding null afterwards proves that the hook
    // ran and saw a box without a parent.
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    // The hook stands in for showing the box and supplies the button pressed, so the test does not
    // wait for a user.
    vQMessageBox::setTestHook([&](QMessageBox& box) {
        ++boxes;
        text = box.text();
        icon = box.icon();
        parent = box.parentWidget();
        return int(QMessageBox::Ok);
    });
    EXPECT_FALSE(bindDeviceRuntime()); // start-up ends on this answer
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text,
              QString("The Program can't start because VqLARunW64.dll is missing from your computer. Try "
                      "reinstalling the program to fix this problem. "));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(parent, nullptr);
    EXPECT_FALSE(isDeviceRuntimeBound());

    // Out parameters are preset to recognisable values from here on. A failed connection must
    // leave the slot at 7.
    int slot = 7;
    EXPECT_FALSE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    EXPECT_EQ(slot, 7);
    EXPECT_FALSE(isDeviceSlotTaken(0));
    EXPECT_FALSE(selectDeviceProtocol(0, 2000));
    EXPECT_FALSE(disconnectDeviceSlot(0, 0));
    qint32 value = 5;
    EXPECT_FALSE(getDeviceInfo(0, 1, &value));
    // This wrapper answers true without a runtime, while the others report failure or zero.
    EXPECT_TRUE(checkProtocolId(12345));
    EXPECT_EQ(queryDeviceCount(), 0);
    EXPECT_EQ(queryRealDeviceCount(), 0);
    EXPECT_FALSE(callPaStop(0));
    EXPECT_EQ(callPaIsConnectDev(0), 0);
    // Starts as a non-null pointer with a length of 9, so the null and 0 below show that the
    // wrapper clears both outputs when there is nothing to read.
    const uint32_t* data = reinterpret_cast<const uint32_t*>(&value);
    int length = 9;
    EXPECT_EQ(callPaReadQueueData(0, &data, &length), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(DeviceRuntimeTest, FirstInitialisationVisitsEveryRealInstrument) {
    // Has to be set before binding, because the instruments are counted and visited during the
    // bind.
    qputenv("VQ_SIM_REAL_DEVICES", "2");
    RuntimeFolder folder({"libVqLARunW64.so"});
    QTemporaryDir logDir;
    SystemTraceLog trace(logDir.filePath("trace.log"));
    SystemTraceLog::setCurrent(&trace);
    const bool bound = bindDeviceRuntime();
    // The trace object is local, so it is withdrawn before the assertion on the result could leave
    // the function.
    SystemTraceLog::setCurrent(nullptr);
    ASSERT_TRUE(bound);

    EXPECT_EQ(realDeviceCount(), 2);
    EXPECT_EQ(currentModelFamily(), 0u); // the simulated instruments are model 131
    for (int s = 0; s < kDeviceSlotCount; ++s)
        EXPECT_FALSE(isDeviceSlotTaken(s)) << s;
    // Both go through slot 0, one after the other.
    Sim sim;
    // The calls expected for one instrument after its connection. 17826842 is 0x110041A, the
    // protocol that the family table gives for family 0, to which model 131 belongs.
    const std::string one = "paSetWatchDog 0\npaSelectProtocol 17826842\npaSetWatchDog 1\n"
                            "paSetLAThreshold 3300\npaSetI2CThreshold 3300\npaDisConnectDev 0\n";
    // In the connect lines the first number is the instrument and the second the slot. The first
    // must be disconnected before the second can use slot 0, and slot 1 sees no call.
    EXPECT_EQ(sim.log(0), "paConnectDev 0,0\n" + one + "paConnectDev 1,0\n" + one);
    EXPECT_EQ(sim.log(1), "");

    QFile f(trace.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray expected;
    // The last four numbers, 448, 451, 464 and 469, appear twice, once for each of the two
    // instruments.
    for (int n : {198, 222, 407, 413, 416, 427, 444, 448, 451, 464, 469, 448, 451, 464, 469})
        expected += "File 2 " + QByteArray::number(n) + "\r\n";
    EXPECT_EQ(SystemTraceLog::unscramble(f.readAll()), expected);
}

TEST_F(DeviceRuntimeTest, DemoModeCountsAndTouchesNoRealInstrument) {
    qputenv("VQ_SIM_REAL_DEVICES", "2");
    // The flag and its callback are in place before binding, since the visit to real instruments
    // happens there. Two are simulated, yet the count must be 0 and slot 0 must see no call.
    g_demo = true;
    setDeviceRuntimeHost(&demoFlag, nullptr);
    RuntimeFolder folder({"libVqLARunW64.so"});
    ASSERT_TRUE(bindDeviceRuntime());
    EXPECT_EQ(realDeviceCount(), 0);
    EXPECT_EQ(queryRealDeviceCount(), 0);
    EXPECT_EQ(Sim().log(0), "");
}

TEST_F(DeviceRuntimeTest, CountsAndDescribesRealAndDemoDevices) {
    qputenv("VQ_SIM_REAL_DEVICES", "1");
    ASSERT_TRUE(bindDeviceRuntime());
    EXPECT_EQ(queryDeviceCount(), 11); // one real, ten demo models
    EXPECT_EQ(realDeviceCount(), 1);
    EXPECT_EQ(demoDeviceCount(), 10);
    EXPECT_EQ(queryRealDeviceCount(), 1);

    DEVICE_INFO real;
    // Filled with junk so that a field the query forgets to write shows up. The demo device below
    // relies on this for its empty serial and zero bus speed.
    std::memset(&real, 0xAB, sizeof real);
    ASSERT_TRUE(queryDeviceInfo(0, &real, 0));
    EXPECT_STREQ(real.modelText, "SX475B");
    EXPECT_STREQ(real.serialText, "VQSIM0001");
    EXPECT_EQ(real.runtimeIndex, 0);
    EXPECT_EQ(real.modelCode, 131);
    EXPECT_EQ(real.busSpeed, 3);
    EXPECT_EQ(real.deviceKind, 7);
    EXPECT_EQ(real.stackable, 1);

    DEVICE_INFO demo;
    std::memset(&demo, 0xAB, sizeof demo);
    // Real devices come first in the numbering, so with one of them index 3 is demo model 3 - 1 =
    // 2. A demo device carries its negated model code as runtime index: -201 for model 201.
    ASSERT_TRUE(queryDeviceInfo(3, &demo, 0)); // demo model 2 of the runtime's list
    EXPECT_EQ(demo.modelCode, 201);
    EXPECT_EQ(demo.runtimeIndex, -201);
    EXPECT_STREQ(demo.modelText, "KV815E");
    EXPECT_EQ(demo.serialText[0], 0);
    EXPECT_EQ(demo.busSpeed, 0);

    // Valid indexes run from 0 to 10, so 11 is the first one past the end.
    EXPECT_FALSE(queryDeviceInfo(11, &demo, 0));
    EXPECT_FALSE(queryDeviceInfo(-1, &demo, 0));

    DEVICE_INFO first;
    EXPECT_EQ(findFirstDeviceInfo(11, &first), 0);
    EXPECT_STREQ(first.serialText, "VQSIM0001");
    EXPECT_EQ(findFirstDeviceInfo(0, &first), -1);
    EXPECT_EQ(first.modelCode, 0); // zero-filled
}

// The edges lie at 100, 200, 270, 300 and 400, and each is tested from both sides. Codes below 100
// match nothing: the family keeps its preset 9, but the protocol is still set to 0x110041A.
TEST_F(DeviceRuntimeTest, ModelFamilyTableAtItsEdges) {
    const struct {
        quint32 code;
        bool matches;
        unsigned family;
        quint32 protocol;
    } cases[] = {
        {0, false, 9, 0x110041A},     {99, false, 9, 0x110041A}, {100, true, 0, 0x110041A},
        {199, true, 0, 0x110041A},    {200, true, 1, 0x110041A}, {269, true, 1, 0x110041A},
        {270, true, 2, 0x110041A},    {299, true, 2, 0x110041A}, {300, true, 3, 0x516},
        {399, true, 3, 0x516},        {400, true, 4, 0x64},      {554, true, 4, 0x64},
        {0xFFFFFFFFu, true, 4, 0x64}, // compared unsigned
    };
    for (const auto& c : cases) {
        unsigned family = 9;
        quint32 protocol = 1;
        EXPECT_EQ(lookupModelFamily(c.code, &family, &protocol), c.matches) << c.code;
        EXPECT_EQ(family, c.family) << c.code;
        EXPECT_EQ(protocol, c.protocol) << c.code;
    }
}

// Three ranges move and the rest passes through: 100 to 1299 goes up by 1000, 0x2100000 to
// 0x210FFFF goes up by 0x1000000, and 6000 to 6999 goes down by 1000. The mapping cannot be
// undone, since 5999 and 6999 both give 5999.
TEST_F(DeviceRuntimeTest, Family3ProtocolRemapping) {
    const struct {
        quint32 code, sent;
    } cases[] = {
        {99, 99},
        {100, 1100},
        {150, 1150},
        {1299, 2299},
        {1300, 1300},
        {0x20FFFFF, 0x20FFFFF},
        {0x2100000, 0x3100000},
        {0x2101234, 0x3101234},
        {0x210FFFF, 0x310FFFF},
        {0x2110000, 0x2110000},
        {0x3105678, 0x3105678},
        {0x110041A, 0x110041A},
        {5999, 5999},
        {6000, 5000},
        {6500, 5500},
        {6999, 5999},
        {7000, 7000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remapProtocolCodeFamily3(c.code), c.sent) << std::hex << c.code;
}

TEST_F(DeviceRuntimeTest, SelectionRemapsOnFamily3AndUploadsTheMphyTable) {
    RuntimeFolder folder({"libVqLARunW64.so"});
    ASSERT_TRUE(bindDeviceRuntime());
    Sim sim;
    const QByteArray table = mphyTableResource();
    ASSERT_EQ(table.size(), 4120);

    // The table is uploaded according to the code after remapping. Family 3 asks for 1000, sends
    // 2000 and gets the upload; it turns 0x210044C into 0x310044C and gets none. The log prints
    // codes in decimal, so 0x210044C appears as 34604108.
    const struct {
        const char* name;
        unsigned family;
        int demoModel;
        bool oc;
        quint32 code;
        const char* sent; // the selection line of the call log
        bool upload;
    } cases[] = {
        {"2000 uploads", 0, 131, false, 2000, "paSelectProtocol 2000", true},
        {"2001 does not", 0, 131, false, 2001, "paSelectProtocol 2001", false},
        {"family 3 sends 1000 as 2000", 3, 302, false, 1000, "paSelectProtocol 2000", true},
        {"family 3 raises 150", 3, 302, false, 150, "paSelectProtocol 1150", false},
        {"OC with the second MPHY code (0x210044C)", 0, 131, true, 0x210044C,
         "paSelectProtocolOC 34604108,0,0,0", true},
        {"family 3 moves it off MPHY (0x310044C)", 3, 302, true, 0x210044C,
         "paSelectProtocolOC 51381324,0,0,0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCurrentModelFamily(c.family);
        int slot = -1;
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, c.demoModel, c.family));
        // Connecting writes to the log as well, so it is cleared to leave just the calls of the
        // selection.
        sim.clearLog(slot);
        if (c.oc)
            selectDeviceProtocolOC(slot, c.code, 0, 0, 0);
        else
            selectDeviceProtocol(slot, c.code);
        // The watchdog is off during the whole selection. The upload, where there is one, must
        // fall before it is switched on again.
        std::string expected = std::string("paSetWatchDog 0\n") + c.sent + "\n";
        if (c.upload)
            expected += "paWrite 4120\n";
        expected += "paSetWatchDog 1\n";
        EXPECT_EQ(sim.log(slot), expected);
        if (c.upload) {
            EXPECT_EQ(sim.lastWrite(slot), table);
        }
        // Frees the slot for the next case.
        EXPECT_TRUE(disconnectDeviceSlot(slot, 0));
    }
}

TEST_F(DeviceRuntimeTest, ProtocolListsGainTheLtpiEntry) {
    ASSERT_TRUE(bindDeviceRuntime());
    int slot = -1;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    // Calling the runtime's own function goes round the wrapper and gives the count before the
    // extra entry is added.
    const PFN_paGetInfo runtimeInfo = deviceRuntimeTable().paGetInfo;

    // Each of these ids asks for a count, and the id after it asks for one entry of that list.
    for (int countId : {1, 16, 20}) {
        SCOPED_TRACE(countId);
        qint32 runtimeCount = 0;
        ASSERT_TRUE(runtimeInfo(slot, countId, &runtimeCount));
        qint32 count = -1;
        ASSERT_TRUE(getDeviceInfo(slot, countId, &count));
        EXPECT_EQ(count, runtimeCount + 1);

        DEVICE_PROTOCOL_ENTRY entry;
        std::memset(&entry, 0xEE, sizeof entry);
        // The index is an input that selects the entry. Counting from 0, runtimeCount is one past
        // the runtime's last entry and so names the added one.
        entry.index = runtimeCount;
        ASSERT_TRUE(getDeviceInfo(slot, countId + 1, &entry));
        // The 24-byte entry holds the index at 0, the name from 4 and the code at 20, with the
        // integers little-endian. Since the record was filled with 0xEE, the comparison also
        // proves that the name is padded with zeros.
        QByteArray expected(24, '\0');
        qToLittleEndian<qint32>(runtimeCount, expected.data());
        std::memcpy(expected.data() + 4, "LTPI", 4);
        qToLittleEndian<qint32>(0x110060E, expected.data() + 20);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&entry), 24), expected);

        // The runtime's own entries pass through; past the added one, none.
        std::memset(&entry, 0, sizeof entry);
        ASSERT_TRUE(getDeviceInfo(slot, countId + 1, &entry));
        EXPECT_STREQ(entry.name, "I2C");
        EXPECT_EQ(entry.code, 100);
        entry.index = runtimeCount + 1;
        EXPECT_FALSE(getDeviceInfo(slot, countId + 1, &entry));
    }
    qint32 model = 0;
    EXPECT_TRUE(getDeviceInfo(slot, VQLA_INFO_MODEL_CODE, &model));
    EXPECT_EQ(model, 131);
    qint32 count = 0;
    EXPECT_FALSE(getDeviceInfo(31, 1, &count)); // a slot with no device
}

TEST_F(DeviceRuntimeTest, ThirtyThirdConnectionFails) {
    ASSERT_TRUE(bindDeviceRuntime());
    // Slots are handed out from the lowest free one, so connection i gets slot i until all 32 are
    // taken.
    for (int i = 0; i < kDeviceSlotCount; ++i) {
        int slot = -1;
        ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0)) << i;
        EXPECT_EQ(slot, i);
    }
    int slot = 99;
    EXPECT_FALSE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    // A failed connection leaves the caller's slot variable as it was.
    EXPECT_EQ(slot, 99);

    // A freed slot is the next one taken.
    EXPECT_TRUE(disconnectDeviceSlot(5, 0));
    EXPECT_FALSE(isDeviceSlotTaken(5));
    EXPECT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    EXPECT_EQ(slot, 5);
    // The valid slots are 0 to 31; both neighbours of that range are refused.
    EXPECT_FALSE(disconnectDeviceSlot(32, 0));
    EXPECT_FALSE(disconnectDeviceSlot(-1, 0));
}

TEST_F(DeviceRuntimeTest, RefusedDemoModelLeavesTheSlotUsable) {
    ASSERT_TRUE(bindDeviceRuntime());
    int slot = -1;
    EXPECT_FALSE(connectDeviceToFreeSlot(&slot, -1, 999, 0)); // no such model
    // The slot has to be released in the binding's own list and in the runtime. If either kept it,
    // the good connection below could not get slot 0.
    EXPECT_FALSE(isDeviceSlotTaken(0));
    EXPECT_EQ(callPaIsConnectDev(0), -1); // the runtime let it go too
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 302, 3));
    EXPECT_EQ(slot, 0);
    qint32 model = 0;
    EXPECT_TRUE(getDeviceInfo(slot, VQLA_INFO_MODEL_CODE, &model));
    EXPECT_EQ(model, 302);
}

TEST_F(DeviceRuntimeTest, ExternalPinSelectionIsMapped) {
    RuntimeFolder folder({"libVqLARunW64.so"});
    ASSERT_TRUE(bindDeviceRuntime());
    Sim sim;
    int slot = -1;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    sim.clearLog(slot);
    // Selections 1 to 3 pass unchanged, 4 is sent as 3, and values outside 1 to 4 are sent as 0.
    for (int selection : {-1, 0, 1, 2, 3, 4, 5})
        callPaSelectExtPin(slot, selection);
    EXPECT_EQ(sim.log(slot), "paSelectExtPin 0\npaSelectExtPin 0\npaSelectExtPin 1\npaSelectExtPin 2\n"
                             "paSelectExtPin 3\npaSelectExtPin 3\npaSelectExtPin 0\n");
}

TEST_F(DeviceRuntimeTest, DeviceChangesReachTheNotifier) {
    ASSERT_TRUE(bindDeviceRuntime());
    int slot = -1;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    std::vector<std::pair<quint32, quint32>> seen;
    auto* notifier = vqsys::SysNotifier::instance();
    // The lambda writes to a local list while the notifier lives on after the test, so the
    // connection is kept in order to cut it before the list goes away.
    const auto c = QObject::connect(notifier, &vqsys::SysNotifier::sig_DeviceChange,
                                    [&](quint32 e, quint32 t) { seen.emplace_back(e, t); });
    Sim sim;
    sim.setSlotLost(slot, -5);
    EXPECT_EQ(callPaIsConnectDev(slot), -5);
    sim.setSlotLost(slot, 0);
    unbindDeviceRuntime(); // no notice once unbound
    QObject::disconnect(c);
    // The first pair comes from losing the slot and the second from its return. Unbinding with the
    // device still connected must not add a third.
    const std::vector<std::pair<quint32, quint32>> expected = {{0x8004, 5}, {0x8000, 5}};
    EXPECT_EQ(seen, expected);
}

TEST(MphyTable, ResourceHoldsThe8b10bDecodingTable) {
    const QByteArray data = mphyTableResource();
    // A 24-byte head followed by 1024 four-byte entries, one for each 10-bit code: 24 + 4096 =
    // 4120.
    ASSERT_EQ(data.size(), 4120);
    EXPECT_EQ(data.left(16), QByteArray(16, '\0'));
    EXPECT_EQ(data.mid(16, 8), sxatest::hexBytes("94 96 17 62 02 00 00 00"));
    auto entry = [&](int code) { return qFromLittleEndian<quint32>(data.constData() + 24 + 4 * code); };

    // Code groups written a..j as on the wire; bit 0 of the index is a.
    const struct {
        const char* abcdeifghj;
        quint32 value;
    } cases[] = {
        {"1001110100", 0x00},  // D.0.0, RD-
        {"0110001011", 0x00},  // D.0.0, RD+
        {"1010101010", 0xB5},  // D.21.5, one form only
        {"1000110111", 0xF1},  // D.17.7 in its alternate form (RD-)
        {"1000111110", 0x100}, // D.17.7 in the primary form is never sent at RD-
        {"0011111010", 0x1BC}, // K.28.5, RD-
        {"1100000101", 0x1BC}, // K.28.5, RD+
        {"0011110100", 0x11C}, // K.28.0
        {"1110101000", 0x1F7}, // K.23.7
        {"0000000000", 0x100}, {"1111111111", 0x100},
    };
    for (const auto& c : cases) {
        int code = 0;
        // The first character of the string becomes bit 0. "0011111010" sets bits 2 to 6 and 8,
        // which gives index 0x17C.
        for (int bit = 0; bit < 10; ++bit)
            code |= (c.abcdeifghj[bit] == '1') << bit;
        EXPECT_EQ(entry(code), c.value) << c.abcdeifghj;
    }
    // 256 data and 12 control characters: 440 + 24 code groups, the rest invalid.
    int valid = 0;
    for (int code = 0; code < 1024; ++code) {
        const quint32 v = entry(code);
        // Values fit in nine bits: the byte and the control bit above it.
        EXPECT_LT(v, 0x200u);
        valid += v != 0x100;
    }
    EXPECT_EQ(valid, 464);
}

} // namespace
