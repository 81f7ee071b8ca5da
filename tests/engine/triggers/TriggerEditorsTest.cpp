// The trigger-type table of the capture controller and the edge program of
// quick sets.
#include "engine/triggers/TriggerEditor.h"

#include <gtest/gtest.h>

#include <QtEndian>

// Rows 0 and 52 pin the answer for a type without an editor: kind None, an empty title, group -1
// and the mode that the basic types 2 and 6 also have.
TEST(TriggerEditors, TypeTable) {
    struct Row {
        int type;
        TriggerEditorKind kind;
        qint32 mode;
        const char* title;
        int group;
        bool portFlag;
    } rows[] = {
        {0, TriggerEditorKind::None, 0x110041A, "", -1, false},
        {2, TriggerEditorKind::Basic, 0x110041A, "Single Level Trigger Settings", -1, false},
        {6, TriggerEditorKind::Basic, 0x110041A, "Timeout Trigger Settings", -1, false},
        {9, TriggerEditorKind::Clause, 100, "I2C Trigger Settings", 0, false},
        {10, TriggerEditorKind::Simple, 113, "I2S Trigger Settings", -1, false},
        {15, TriggerEditorKind::Clause, 102, "UART Trigger Settings", 2, true},
        {44, TriggerEditorKind::Clause, 0x11003E8, "SENT Trigger Settings", -1, false},
        {50, TriggerEditorKind::Clause, 100, "MCTP over SMBus/I2C Trigger Settings", -1, false},
        {52, TriggerEditorKind::None, 0x110041A, "", -1, false},
    };
    for (const Row& r : rows) {
        const TriggerEditorInfo info = triggerEditorInfo(r.type);
        EXPECT_EQ(info.kind, r.kind) << r.type;
        EXPECT_EQ(info.laMode, r.mode) << r.type;
        EXPECT_EQ(info.title, QString(r.title)) << r.type;
        EXPECT_EQ(info.portGroup, r.group) << r.type;
        EXPECT_EQ(info.takesPortFlag, r.portFlag) << r.type;
    }
    EXPECT_EQ(triggerTypeOfPaProtocol(0x11005AA), 49);
    EXPECT_EQ(triggerTypeOfPaProtocol(0x1100578), 50);
    // 105 belongs to no trigger type, and 0 is the answer for such a code.
    EXPECT_EQ(triggerTypeOfPaProtocol(105), 0);
    // Nothing registered: no dialog.
    TRIG t{};
    // This holds only while type 9 has no registered editor, so a test that registers one in the
    // same program has to take it off again.
    EXPECT_EQ(createClauseTriggerEditor(9, &t, 16, false, nullptr), nullptr);
}

TEST(TriggerEditors, EachPaProtocolOpensItsOwnTriggerType) {
    // The MCTP types share their LA mode with I3C and I2C but not their PA
    // code; the basic triggers' mode and an unset code open nothing.
    const std::pair<qint32, int> codes[] = {
        {100, 9},        {101, 14},       {102, 15},       {103, 12},       {104, 8},  {110, 11},
        {111, 16},       {112, 13},       {113, 10},       {115, 45},       {117, 33}, {118, 27},
        {119, 28},       {121, 29},       {122, 31},       {124, 25},       {125, 32}, {126, 34},
        {0x11003E8, 44}, {0x1100514, 48}, {0x1100578, 50}, {0x11005AA, 49}, {0, 0},    {0x110041A, 0},
    };
    for (const auto& c : codes)
        EXPECT_EQ(triggerTypeOfPaProtocol(c.first), c.second) << c.first;
}

TEST(TriggerEditors, EdgeProgramAtEitherStage) {
    // Both values of the flag give the same program except for the last two words checked.
    for (bool stage1 : {true, false}) {
        LA_TRIG_SETTING p;
        initEdgeTriggerProgram(&p, 15, stage1);
        // The fields are read at byte offsets through qFromLittleEndian, which needs no alignment
        // and gives the same numbers on any host; the 64-bit field starts at byte 4.
        const uchar* b = reinterpret_cast<const uchar*>(p.words);
        EXPECT_EQ(qFromLittleEndian<quint64>(b + 4), quint64(1) << 63);
        // Of the 16 words from byte 20 to byte 51 only the first is set; the loop below checks the
        // other 15.
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 20), 1);
        for (int i = 1; i < 16; ++i)
            EXPECT_EQ(qFromLittleEndian<quint16>(b + 20 + 2 * i), 0) << i;
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 118), 1);
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 122), 1);
        // 0x8000 is 1 << 15, the bit of the 15 passed above. The flag moves it between the words
        // at 192 and 224, and the other word must be 0.
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 192), stage1 ? 0x8000 : 0);
        EXPECT_EQ(qFromLittleEndian<quint16>(b + 224), stage1 ? 0 : 0x8000);
    }
}
