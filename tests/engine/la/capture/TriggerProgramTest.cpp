// Trigger programming of the capture controller: the program bytes the
// simulated instrument receives for every basic type, protocol dialogs
// through the editor registry (accepted, cancelled, silent), the manual
// trigger's position question, quick sets and converted PA blocks.
#include "CaptureTestKit.h"
#include "engine/triggers/TriggerEditor.h"

#include <gtest/gtest.h>

#include <QtEndian>
#include <cstring>

using namespace ctk;

// A menu stand-in: the controller takes a choice from a signal as the user's.
class Chooser : public QObject {
    Q_OBJECT
signals:
    // A slot reached through this signal has a sender, which a direct call of on_TriggerSetting
    // lacks. The tests use that difference to play both the user and the program.
    void chosen(int type);
};

namespace {

// The programs as the device documents them, written out field by field.
QByteArray freeRunProgram() {
    // Bytes not set below stay zero. Numbers are stored with explicit little-endian calls, so the
    // expected program does not depend on the machine running the test.
    QByteArray p(256, '\0');
    uchar* b = reinterpret_cast<uchar*>(p.data());
    // Only the top bit of the 64-bit field at offset 4 is set, which makes byte 11 0x80.
    qToLittleEndian<quint64>(quint64(1) << 63, b + 4);
    // Sixteen words from offset 20 to 51 each carry one bit: word 0 is 0x0001 and word 15 is
    // 0x8000.
    for (int i = 0; i < 16; ++i)
        qToLittleEndian<quint16>(quint16(1u << i), b + 20 + 2 * i);
    std::memset(b + 52, 0xFF, 64);
    qToLittleEndian<quint16>(1, b + 118);
    qToLittleEndian<quint16>(0xFFFF, b + 122);
    return p;
}
QByteArray manualProgram() {
    QByteArray p = freeRunProgram();
    // The manual program differs from free run only in the word at offset 122, which goes from
    // 0xFFFF to 0.
    p[122] = p[123] = 0;
    return p;
}
// Starts from free run, keeps only the first of the sixteen words at offset 20 and adds a channel
// mask at offset 192. The mask is 16 bits wide, so the channel must be 0 to 15; channel 15 gives
// 0x8000, stored as 00 80.
QByteArray edgeProgram(int channel) {
    QByteArray p = freeRunProgram();
    uchar* b = reinterpret_cast<uchar*>(p.data());
    qToLittleEndian<quint16>(1, b + 122);
    for (int i = 1; i < 16; ++i)
        qToLittleEndian<quint16>(0, b + 20 + 2 * i);
    qToLittleEndian<quint16>(quint16(1u << channel), b + 192);
    return p;
}
// Copies the first 256 bytes of the block's program, the length of a basic program. Protocol
// commands here are 172 bytes and are compared through lastCommand instead.
QByteArray programArea(const TRIG& t) {
    return QByteArray(reinterpret_cast<const char*>(t.program), 256);
}

// A basic dialog that answers with a fixed program.
struct FakeBasic : BasicTriggerEditor {
    // Static because the factory builds the editor out of the test's reach. SetUp puts it back to
    // true.
    static inline bool accepted = true;
    FakeBasic() {
        std::memset(&m_setting, 0, sizeof m_setting);
        // Each of the 128 words is different, from 0xA500 to 0xA57F, so a program that was shifted
        // or partly copied cannot match.
        for (int i = 0; i < 128; ++i)
            m_setting.words[i] = quint16(0xA500 + i);
        // The pass count starts at 0 and becomes 4 only in collect or runEditor. A "paSetPassCnt
        // 4" in the log therefore shows that the controller went through one of them before
        // reading it.
        passCount = 0;
        m_channels = {3, 4};
    }
    void setPreviousSetting(const LA_TRIG_SETTING*) override {}
    const LA_TRIG_SETTING* setting() override { return &m_setting; }
    void setWaveformView(QWidget*) override {}
    void setParameterArea(quint8* area) override { area[0] = 0x77; }
    void setSampleRate(qint64) override {}
    void collect() override { passCount = 4; }
    bool runEditor() override {
        passCount = 4;
        return accepted;
    }
    void setEditorTitle(const QString&) override {}
    // Builds a throwaway editor to get the expected bytes, so they follow the constructor's
    // pattern if that changes.
    static QByteArray program() {
        FakeBasic f;
        return QByteArray(reinterpret_cast<const char*>(f.m_setting.words), 256);
    }
    LA_TRIG_SETTING m_setting;
};

// A protocol dialog with a 172-byte command of 0xC5 bytes.
struct FakeClause : ClauseTriggerEditor {
    static inline bool accepted = true;
    static inline bool mapping = false;
    static inline bool lastPortFlag = false;
    static inline int bitTimings = 0;
    FakeClause(TRIG* block, bool portFlag) : m_block(block) {
        lastPortFlag = portFlag;
        m_channels = {0, 1};
    }
    int commandSize() override { return 172; }
    // The array must be as long as commandSize says. The editor keeps no pointer to it, so the
    // caller is the one to free it.
    quint8* buildCommand() override {
        auto* c = new quint8[172];
        std::memset(c, 0xC5, 172);
        return c;
    }
    // Leaves 0xC1 in the block only when asked to write to it. Together with the 0xD0 of
    // writeDefaults it tells a block filled by the dialog from one filled with defaults.
    void transferBlock(bool toBlock) override {
        if (toBlock)
            m_block->parameters[0] = 0xC1;
    }
    void writeDefaults(TRIG* block, bool) override { block->parameters[0] = 0xD0; }
    void recomputeBitTiming() override { ++bitTimings; }
    void resetClauseModel() override {}
    bool mappingFlag() override { return mapping; }
    QStringList portNames() override { return mapping ? QStringList{"Tx", "Rx"} : QStringList(); }
    int channelMapBegin() override { return mapping ? 14 : -1; }
    // Records what it was given: the low byte of the word and the first channel, or 0xEE when
    // there is no list. A word of 0x42 with channels 4 and 5 leaves 0x42 and 4.
    void writeDefaultsFromParameters(TRIG* block, const qint16* list, quint32 word, bool, const quint8*,
                                     int) override {
        block->parameters[1] = quint8(word);
        block->parameters[2] = quint8(list ? list[0] : 0xEE);
    }
    bool runEditor() override { return accepted; }
    void setEditorTitle(const QString&) override {}
    // Not owned. The block has to live as long as the editor, since transferBlock writes through
    // this pointer.
    TRIG* m_block;
};

// As the protocol dialogs do: the command and the mapping flag come from
// the block the dialog read when it was built.
struct ReadingClause : FakeClause {
    // The port is read once, at construction. Defaults written through this object later do not
    // change its command or mapping, so an editor must be built after the defaults are in the
    // block to reflect them.
    ReadingClause(TRIG* block, bool portFlag)
        : FakeClause(block, portFlag), port(block->parameters[0] == 0xD1) {}
    // Writes 0xD1 or 0xD0, the byte the constructor of the next editor looks at.
    void writeDefaults(TRIG* block, bool portFlag) override { block->parameters[0] = portFlag ? 0xD1 : 0xD0; }
    quint8* buildCommand() override {
        auto* c = new quint8[172];
        std::memset(c, port ? 0xA1 : 0xA0, 172);
        return c;
    }
    bool mappingFlag() override { return port; }
    QStringList portNames() override { return port ? QStringList{"SCL", "SDA"} : QStringList(); }
    int channelMapBegin() override { return port ? 14 : -1; }
    bool port;
};

ClauseTriggerEditor* makeReadingClause(TRIG* block, int, bool portFlag, QObject*) {
    return new ReadingClause(block, portFlag);
}

// The parent is ignored by these factories, so the editor's lifetime rests with whoever asked for
// it.
BasicTriggerEditor* makeBasic(TRIG*, int, QObject*) {
    return new FakeBasic;
}
ClauseTriggerEditor* makeClause(TRIG* block, int, bool portFlag, QObject*) {
    return new FakeClause(block, portFlag);
}

class TriggerProgramTest : public ::testing::Test {
protected:
    // The answers of the fake dialogs are static and outlive a test, so they are put back here
    // before each one.
    void SetUp() override {
        FakeBasic::accepted = FakeClause::accepted = true;
        FakeClause::mapping = false;
        questions.clear();
        answer = true;
        setCaptureQuestionRunner(&ask);
    }
    // The question runner and the editor registry also outlive the fixture. Clearing all 53 types
    // keeps one test's fake dialogs from answering in the next.
    void TearDown() override {
        setCaptureQuestionRunner(nullptr);
        for (int t = 0; t < 53; ++t) {
            registerBasicTriggerEditor(t, nullptr);
            registerClauseTriggerEditor(t, nullptr);
        }
    }
    // Binds the controller to the simulated instrument's slot. Tests that look only at the trigger
    // block skip this. A failed ASSERT_TRUE returns from this helper, not from the test that
    // called it.
    void connect() {
        ASSERT_TRUE(sim.connect());
        capture.setVMIndex(sim.slot);
    }

    // The questions asked, by title, and the answer they get.
    static inline QStringList questions;
    static inline bool answer = true;
    static bool ask(QObject*, const QString& title, const QString&) {
        questions << title;
        return answer;
    }
    // The order of these members matters: the controller is built with the owner's address, so the
    // owner must be constructed before it and destroyed after it.
    Owner owner;
    LaCapture capture{&owner};
    SimDevice sim;
};

TEST_F(TriggerProgramTest, BasicTypesSendTheirProgramsInteractiveAndSilent) {
    connect();
    struct Row {
        int type;
        bool dialog; // a registered dialog answers
        QByteArray program;
        int trigIn, passCount;
    } rows[] = {
        {2, false, freeRunProgram(), 0, 0}, // no single-level dialog built: free run
        {0, false, freeRunProgram(), 0, 0},    {1, false, manualProgram(), 0, 0},
        {7, false, freeRunProgram(), 1, 0},    {2, true, FakeBasic::program(), 0, 4},
        {5, true, FakeBasic::program(), 0, 4}, {6, true, FakeBasic::program(), 0, 4},
    };
    for (const Row& r : rows) {
        // A row without a dialog registers null, which takes away any editor for that type. Type 2
        // appears both ways: without one it sends free run yet stays type 2, with one it sends the
        // dialog's words.
        registerBasicTriggerEditor(r.type, r.dialog ? makeBasic : nullptr);
        // Start from another type so the choice restores and reprograms.
        capture.on_TriggerSetting(r.type == 0 ? 1 : 0);
        // Drops the calls caused by the preparatory choice, so the order checked below belongs to
        // the row's own type.
        sim.clear();
        capture.on_TriggerSetting(r.type);
        const std::string log = sim.log();
        EXPECT_EQ(sim.lastCommand().toHex(), r.program.toHex()) << "type " << r.type;
        EXPECT_TRUE(inOrder(log, {"paSetTrigIn " + std::to_string(r.trigIn), "paEnablePureLAMode 0",
                                  "paEnableLAMode 0", "paSetPassCnt " + std::to_string(r.passCount),
                                  "paSendCmd 1,256"}))
            << "type " << r.type << "\n"
            << log;
        EXPECT_EQ(capture.triggerBlock().triggerType, r.type);
        EXPECT_EQ(programArea(capture.triggerBlock()).toHex(), r.program.toHex());
        // The program must be in the store as well as in the current block, since that is where it
        // comes from when the user returns to this type.
        EXPECT_EQ(programArea(capture.triggerStore().at(r.type)).toHex(), r.program.toHex());

        // The silent path (after a file load) sends the same program.
        sim.clear();
        // No choice is made here: the current block is sent again, followed by both thresholds at
        // their default of 1600.
        capture.sendTriggerSetting();
        EXPECT_EQ(sim.lastCommand().toHex(), r.program.toHex()) << "silent type " << r.type;
        EXPECT_TRUE(inOrder(sim.log(), {"paSetTrigIn " + std::to_string(r.trigIn), "paSendCmd 1,256",
                                        "paSetLAThreshold 1600", "paSetI2CThreshold 1600"}))
            << sim.log();
        registerBasicTriggerEditor(r.type, nullptr);
    }
}

TEST_F(TriggerProgramTest, ProtocolTriggerWithMappingTakesItsPortGroup) {
    connect();
    // With this flag the UART editor is built with the port flag set. The CAN editor further down
    // gets false under the same flag.
    owner.optionFlags = 1;
    FakeClause::mapping = true;
    registerClauseTriggerEditor(15, makeClause); // UART: port group 2, told the port flag
    Signals ports(&capture, &LaCapture::sig_UpdateMappingPort);
    sim.clear();
    capture.on_TriggerSetting(15);

    EXPECT_TRUE(FakeClause::lastPortFlag);
    EXPECT_TRUE(
        inOrder(sim.log(), {"paSetTrigIn 0", "paEnablePureLAMode 1", "paEnableLAMode 1", "paEnableExtPin 1",
                            "paSelectExtPin 2", "paSetPassCnt 0", "paSendCmd 1,172"}))
        << sim.log();
    EXPECT_EQ(sim.lastCommand(), QByteArray(172, char(0xC5)));
    EXPECT_EQ(capture.laMode(), 102u);
    EXPECT_EQ(capture.mappedPort(), 2);
    EXPECT_TRUE(capture.portMappingOn());
    EXPECT_TRUE(capture.triggerBlock().flags & kTrigFlagProtocol);
    EXPECT_EQ(capture.triggerStore().at(15).parameters[0], 0xC1); // the dialog wrote the block
    // The mapping must be announced exactly once, with the port names and first channel that the
    // editor reported.
    ASSERT_EQ(ports.size(), 1);
    EXPECT_EQ(ports[0][1].toStringList(), QStringList({"Tx", "Rx"}));
    EXPECT_EQ(ports[0][2].toInt(), 14);

    // CAN takes no port flag whatever the device offers.
    registerClauseTriggerEditor(8, makeClause);
    capture.on_TriggerSetting(8);
    EXPECT_FALSE(FakeClause::lastPortFlag);
    EXPECT_EQ(capture.mappedPort(), 1);
}

TEST_F(TriggerProgramTest, CancelledCanDialogGoesBackToFreeRun) {
    connect();
    registerClauseTriggerEditor(8, makeClause);
    FakeClause::accepted = false;
    Chooser menu; // a signal's sender makes the choice interactive
    // Sender and controller live in the same thread, so the slot has finished by the time emit
    // returns and the results can be checked at once.
    QObject::connect(&menu, &Chooser::chosen, &capture, &LaCapture::on_TriggerSetting);
    sim.clear();
    emit menu.chosen(8);

    EXPECT_EQ(capture.triggerBlock().triggerType, 0);
    EXPECT_EQ(capture.triggerBlock().triggerPosition, 50u);
    EXPECT_EQ(sim.lastCommand().toHex(), freeRunProgram().toHex());
    // A cancelled dialog's command must never reach the instrument, not even ahead of the free run
    // program that replaces it.
    EXPECT_EQ(sim.log().find("paSendCmd 1,172"), std::string::npos) << sim.log();
    const QByteArray canSlot(reinterpret_cast<const char*>(&capture.triggerStore().at(8)), sizeof(TRIG));
    TRIG untouched;
    initTriggerBlock(&untouched);
    // The store's CAN slot must still equal a freshly initialised block, so cancelling leaves no
    // trace for the next time CAN is chosen.
    EXPECT_EQ(canSlot, QByteArray(reinterpret_cast<const char*>(&untouched), sizeof(TRIG)));
}

TEST_F(TriggerProgramTest, ManualTriggerOffersPosition99OnlyWhenChosenInteractively) {
    struct Row {
        bool interactive;
        bool yes;
        quint64 position;
    } rows[] = {{true, true, 99}, {true, false, 50}, {false, false, 50}};
    for (const Row& r : rows) {
        questions.clear();
        answer = r.yes;
        // Each row needs a new controller: a second choice of type 1 on the same one would count
        // as choosing the current type again and keep the earlier position.
        LaCapture c(&owner);
        Chooser menu;
        QObject::connect(&menu, &Chooser::chosen, &c, &LaCapture::on_TriggerSetting);
        if (r.interactive)
            emit menu.chosen(1);
        else
            c.on_TriggerSetting(1);
        EXPECT_EQ(c.triggerBlock().triggerPosition, r.position);
        // The question is asked only in the rows that go through the signal. A direct call must
        // not stop to ask, and it leaves the position at 50.
        EXPECT_EQ(questions, r.interactive ? QStringList{"Manual Trigger"} : QStringList());
        EXPECT_EQ(programArea(c.triggerBlock()).toHex(), manualProgram().toHex());
    }
}

TEST_F(TriggerProgramTest, ChoosingTheCurrentTypeAgainKeepsTheBlock) {
    registerBasicTriggerEditor(2, makeBasic);
    capture.on_TriggerSetting(2);
    capture.triggerBlockPointer()->bytes()[48] = 0x5A; // not in the store
    capture.on_TriggerSetting(2);
    EXPECT_EQ(capture.triggerBlock().bytes()[48], 0x5A);
    // Another type and back restores the stored block instead.
    capture.on_TriggerSetting(0);
    capture.on_TriggerSetting(2);
    EXPECT_EQ(capture.triggerBlock().bytes()[48], 0x5A); // it was stored with the second choice
    // This edit is not followed by a repeated choice of type 2, so it never reaches the store.
    // Leaving for type 0 drops the 0x11, and coming back restores 0x5A.
    capture.triggerBlockPointer()->bytes()[48] = 0x11;
    capture.on_TriggerSetting(0);
    capture.on_TriggerSetting(2);
    EXPECT_EQ(capture.triggerBlock().bytes()[48], 0x5A);
}

TEST_F(TriggerProgramTest, QuickSets) {
    connect();
    // DP AUX on a device without it: single level with an edge on channel 15.
    Signals ports(&capture, &LaCapture::sig_UpdateMappingPort);
    sim.clear();
    // The quick set for 34 still returns true although the type that results is 2.
    EXPECT_TRUE(capture.applyQuickSetTrigger(34, true, 1800));
    EXPECT_EQ(capture.triggerBlock().triggerType, 2);
    EXPECT_EQ(sim.lastCommand().toHex(), edgeProgram(15).toHex());
    EXPECT_TRUE(inOrder(sim.log(), {"paSetLAThreshold 1800", "paSetI2CThreshold 1800", "paEnableExtPin 1",
                                    "paSelectExtPin 3", "paSetSelI2CPort 0", "paSendCmd 1,256"}))
        << sim.log();
    ASSERT_EQ(ports.size(), 1);
    EXPECT_TRUE(ports[0][0].toBool());
    EXPECT_EQ(ports[0][1].toStringList(), QStringList{"DP Aux"});
    EXPECT_EQ(ports[0][2].toInt(), 15);
    EXPECT_EQ(capture.mappedPort(), 3);

    // Without mapping the edge sits on channel 0.
    capture.applyQuickSetTrigger(34, false, 1800);
    // The channel moves from 15 to 0, so the mask at offset 192 goes from 0x8000 to 0x0001.
    EXPECT_EQ(sim.lastCommand().toHex(), edgeProgram(0).toHex());

    // I2C on a device that has it: its dialog's defaults and command.
    owner.protocols = {100};
    registerClauseTriggerEditor(9, makeClause);
    sim.clear();
    capture.applyQuickSetTrigger(9, true, 1500);
    EXPECT_EQ(capture.triggerBlock().triggerType, 9);
    EXPECT_EQ(capture.laMode(), 100u);
    // 0xD0 and not 0xC1: the quick set takes the defaults without a dialog writing its own values
    // over them.
    EXPECT_EQ(capture.triggerBlock().parameters[0], 0xD0);
    EXPECT_EQ(sim.lastCommand(), QByteArray(172, char(0xC5)));
    EXPECT_TRUE(
        inOrder(sim.log(), {"paEnableExtPin 1", "paSetSelI2CPort 1", "paSetPassCnt 0", "paSendCmd 1,172"}))
        << sim.log();
}

TEST_F(TriggerProgramTest, QuickSetTakesCommandAndMappingFromTheDefaultsItWrote) {
    connect();
    owner.protocols = {100};
    registerClauseTriggerEditor(9, makeReadingClause);
    Signals ports(&capture, &LaCapture::sig_UpdateMappingPort);
    // The mapping is switched off and on again so that a command built from the previous round's
    // block would show: in the second round it would be 0xA1 where 0xA0 is due.
    for (const bool mapping : {true, false, true}) {
        sim.clear();
        // Cleared for each round, so that exactly one announcement is counted per quick set.
        ports.clear();
        capture.applyQuickSetTrigger(9, mapping, 1500);
        EXPECT_EQ(sim.lastCommand(), QByteArray(172, char(mapping ? 0xA1 : 0xA0))) << mapping;
        ASSERT_EQ(ports.size(), 1);
        EXPECT_EQ(ports[0][0].toBool(), mapping);
        EXPECT_EQ(ports[0][2].toInt(), mapping ? 14 : -1);
    }
}

TEST_F(TriggerProgramTest, StoredProtocolProgramIsRefreshedForTheRateWithoutSending) {
    connect();
    registerClauseTriggerEditor(14, makeClause);
    capture.on_TriggerSetting(14);
    capture.setSampleRate(50000000);
    // Choosing the type may already have counted, so the counter restarts here and the 1 expected
    // below comes from the refresh alone.
    FakeClause::bitTimings = 0;
    sim.clear();
    capture.applyStoredTriggerProgram();
    EXPECT_EQ(FakeClause::bitTimings, 1);
    EXPECT_EQ(capture.triggerBlock().sampleRate, 50000000u);
    EXPECT_EQ(capture.triggerProgram(), QByteArray(172, char(0xC5)));
    // The instrument is connected, so an empty log means that the refresh made no device call, not
    // that there was nobody to receive it.
    EXPECT_EQ(sim.log(), "");
}

TEST_F(TriggerProgramTest, ProtocolBlockOfAConvertedPaCapture) {
    registerClauseTriggerEditor(9, makeClause);
    const qint16 channels[3] = {4, 5, -1};
    TRIG t;
    // The block is passed in uninitialised, and the builder fills it. The rate of 0 becomes 200
    // MHz, and the word 0x42 and the channel list go on to the editor registered for type 9.
    LaCapture::buildProtocolTriggerBlock(&t, 100, 0x42, 0, channels, false, nullptr, 0);
    EXPECT_EQ(t.sampleRate, 200000000u);
    EXPECT_EQ(t.triggerType, 9);
    EXPECT_EQ(t.flags & kTrigFlagProtocol, kTrigFlagProtocol);
    EXPECT_EQ(t.parameters[1], 0x42);
    EXPECT_EQ(t.parameters[2], 4);

    // An unknown protocol leaves the block empty but for rate and flag.
    LaCapture::buildProtocolTriggerBlock(&t, 999, 0x42, 1000000, channels, false, nullptr, 0);
    EXPECT_EQ(t.triggerType, 0);
    EXPECT_EQ(t.sampleRate, 1000000u);
    // The same block still held 0x42 from the first call. The 0 shows that the builder clears it
    // before finding that 999 has no type.
    EXPECT_EQ(t.parameters[1], 0);
}

} // namespace

#include "TriggerProgramTest.moc"
