// Triggers set through their trigger models fire where the scene holds the
// event: each case sets a trigger on the capture controller's block, sends
// it as the program does and captures a VCD scene (tests/fixtures/
// trigger_scenes, made by make_scenes.py there, which prints the event
// times of these tables) on the simulated instrument. A condition absent
// from the scene leaves the capture waiting for its trigger until Stop.
#include "engine/foundation/TriggerTypes.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/la/capture/LaMemorySetting.h"
#include "engine/la/capture/LaTrigCondition.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "engine/triggers/LaTrigSetting.h"
#include "engine/triggers/can/CAN_ClauseStruct.h"
#include "engine/triggers/can/CAN_TrigObj.h"
#include "widgets/triggers/can/CAN_Trigger.h"
#include "engine/triggers/dali/DALI_ClauseStruct.h"
#include "engine/triggers/dali/DALI_TrigObj.h"
#include "widgets/triggers/dali/DALI_Trigger.h"
#include "engine/triggers/modbus/ModBus_ClauseStruct.h"
#include "engine/triggers/modbus/ModBus_TrigObj.h"
#include "widgets/triggers/modbus/ModBus_Trigger.h"
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "engine/triggers/sent/SENT_TrigObj.h"
#include "widgets/triggers/sent/SENT_Trigger.h"
#include "engine/triggers/profibus/ProfiBus_ClauseStruct.h"
#include "engine/triggers/profibus/ProfiBus_TrigObj.h"
#include "widgets/triggers/profibus/ProfiBus_Trigger.h"
#include "engine/triggers/mdio/MDIO_ClauseStruct.h"
#include "engine/triggers/mdio/MDIO_TrigObj.h"
#include "widgets/triggers/mdio/MDIO_Trigger.h"
#include "engine/triggers/i2s/I2S_TrigBlock.h"
#include "widgets/triggers/i2s/I2S_Trigger.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_ClauseStruct.h"
#include "engine/triggers/hid_over_i2c/HIDoverI2C_TrigObj.h"
#include "widgets/triggers/hid_over_i2c/HIDoverI2C_Trigger.h"
#include "engine/triggers/i3c/I3C_ClauseStruct.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"
#include "widgets/triggers/i3c/I3C_Trigger.h"
#include "engine/triggers/bissc/BissC_ClauseStruct.h"
#include "engine/triggers/bissc/BissC_TrigObj.h"
#include "widgets/triggers/bissc/BissC_Trigger.h"
#include "engine/triggers/i2c/I2C_ClauseStruct.h"
#include "engine/triggers/i2c/I2C_TrigObj.h"
#include "widgets/triggers/i2c/I2C_Trigger.h"
#include "engine/triggers/lin/LIN_ClauseStruct.h"
#include "engine/triggers/lin/LIN_TrigObj.h"
#include "widgets/triggers/lin/LIN_Trigger.h"
#include "engine/triggers/pmbus/PMBus_ClauseStruct.h"
#include "engine/triggers/pmbus/PMBus_TrigObj.h"
#include "widgets/triggers/pmbus/PMBus_Trigger.h"
#include "engine/triggers/smbus/SMBus_ClauseStruct.h"
#include "engine/triggers/smbus/SMBus_TrigObj.h"
#include "widgets/triggers/smbus/SMBus_Trigger.h"
#include "engine/triggers/spi/SPI_ClauseStruct.h"
#include "engine/triggers/spi/SPI_TrigObj.h"
#include "widgets/triggers/spi/SPI_Trigger.h"
#include "engine/triggers/uart/UART_ClauseStruct.h"
#include "engine/triggers/uart/UART_TrigObj.h"
#include "widgets/triggers/uart/UART_Trigger.h"
#include "engine/triggers/usb_pd/USBPD_ClauseStruct.h"
#include "engine/triggers/usb_pd/USBPD_TrigObj.h"
#include "widgets/triggers/usb_pd/USBPD_Trigger.h"
#include "engine/triggers/dpaux/DP_AUX_ClauseStruct.h"
#include "engine/triggers/dpaux/DP_AUX_TrigObj.h"
#include "widgets/triggers/dpaux/DP_AUX_Trigger.h"
#include "engine/triggers/usb11/USB11_ClauseStruct.h"
#include "engine/triggers/usb11/USB11_TrigObj.h"
#include "widgets/triggers/usb11/USB11_Trigger.h"
#include "engine/triggers/t1s/XBaseT1S_ClauseStruct.h"
#include "engine/triggers/t1s/XBaseT1S_TrigObj.h"
#include "widgets/triggers/t1s/XBaseT1S_Trigger.h"
#include "widgets/la/capture/LaTrigWidth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

constexpr int kWaitingForTrigger = 0x1000000 + 8;
constexpr qint64 kNever = -1;
constexpr qint64 kSampleNs = 10; // 100 MHz

// One case: the trigger set on a model, and the window (ns) of the scene in
// which the trigger must lie; kNever: the condition is not in the scene. An
// event between two samples is seen at the sample after it.
template <class Model> struct Case {
    const char* name;
    std::function<void(Model&)> set;
    qint64 fromNs, toNs;
};

// A capture of a scene with the trigger the controller holds.
class SceneRun {
public:
    explicit SceneRun(ctk::SimCapture& s) : m_s(s) {
        setLaMemoryDialogRunner([](LaMemorySetting* setting, QWidget*) {
            setting->memory = 16; // a raw buffer of 4 MiB
            return true;
        });
        QWidget parent;
        m_s.capture.onMemoryChanged(&parent);
        setLaMemoryDialogRunner(nullptr);
        m_s.capture.setSampleStore(&m_store);
    }

    // The trigger time in ns; kNever when the capture waited for its trigger
    // with the whole memory written and was stopped. A null scene: the
    // built-in one.
    qint64 run(const char* scene) {
        m_s.capture.triggerBlockPointer()->triggerPosition = 0;
        if (scene)
            qputenv("VQ_SIM_SCENE", sxatest::fixturePath(QStringLiteral("trigger_scenes/") + scene).toUtf8());
        else
            qunsetenv("VQ_SIM_SCENE"); // the built-in scene
        ctk::Signals done(&m_s.capture, &LaCapture::ClearRunning);
        ctk::Signals trig(&m_s.capture, &LaCapture::UpdateTrigCursorPos);
        bool waited = false;
        QObject context;
        QObject::connect(&m_s.capture, &LaCapture::UpdateCaptureProgress, &context,
                         [&](double ratio, int code) {
                             if (code == kWaitingForTrigger && ratio >= 1.0 && !waited) {
                                 waited = true;
                                 m_s.capture.stopCapture();
                             }
                         });
        m_s.capture.startCapture();
        const bool finished = ctk::waitUntil([&] { return !done.isEmpty(); }, 30000);
        qunsetenv("VQ_SIM_SCENE");
        if (!finished) {
            m_s.capture.stopCapture();
            ctk::waitUntil([&] { return !done.isEmpty(); }, 5000);
            ADD_FAILURE() << "the capture did not end";
            return kNever - 1;
        }
        if (trig.isEmpty())
            return kNever - 1;
        const bool valid = trig.last()[1].toBool();
        if (waited)
            return valid ? kNever - 2 : kNever; // a waiting capture has no trigger
        return valid ? qint64(trig.last()[0].toULongLong() / 1000) : kNever - 1;
    }

private:
    ctk::SimCapture& m_s;
    cSampleStore m_store;
};

// The trigger time against a case's window (kNever: it waited until Stop).
void expectTrigger(qint64 t, qint64 fromNs, qint64 toNs) {
    if (toNs == kNever) {
        EXPECT_EQ(t, kNever);
    } else {
        EXPECT_GE(t, fromNs);
        EXPECT_LE(t, toNs + kSampleNs);
    }
}

// A basic program of the trigger type sent as the capture controller sends
// it, captured on basic.vcd.
qint64 captureProgram(ctk::SimCapture& s, SceneRun& run, int type, const LA_TRIG_SETTING& program,
                      quint32 passCount) {
    TRIG* block = s.capture.triggerBlockPointer();
    block->triggerType = type;
    block->passCount = passCount;
    std::memcpy(block->program, &program, sizeof program);
    s.capture.sendTriggerSetting();
    return run.run("basic.vcd");
}

// Encodes the model into the controller's block and sends it as a silent
// apply does; the objects encode the values the case gave them.
template <class Model>
void applyModel(ctk::SimCapture& s, int type, int signalCount, const std::function<void(Model&)>& set,
                void (*noEditors)(cTrigObjEditorFactory)) {
    noEditors(nullptr);
    setTrigObjEditorFactory(cTrigObj::KindCounter, nullptr);
    setTrigObjEditorFactory(cTrigObj::KindTimer, nullptr);
    TRIG* block = s.capture.triggerBlockPointer();
    initTriggerBlock(block);
    block->sampleRate = 100000000;
    block->clause.sampleRateCopy = 100000000;
    block->triggerType = type;
    Model m(block);
    for (int k = 0; k < signalCount; ++k)
        m.setChannel(k, k);
    m.setStartAndTriggerState(0, 0);
    m.setTriggerFlag(0);
    set(m);
    m.encodeProtocol(true);
    m.copyTrigOut(block);
    block->triggerType = type;
    block->triggerPosition = 0;
    s.capture.sendTriggerSetting();
}

// Each case on a controller and instrument of its own, so that no program of
// an earlier case is sent again.
template <class Model>
void runTable(int type, int signalCount, const char* scene, const std::vector<Case<Model>>& cases,
              void (*noEditors)(cTrigObjEditorFactory)) {
    for (const Case<Model>& c : cases) {
        SCOPED_TRACE(c.name);
        ctk::SimCapture s;
        ASSERT_TRUE(s.connect());
        SceneRun run(s);
        applyModel<Model>(s, type, signalCount, c.set, noEditors);
        const qint64 t = run.run(scene);
        expectTrigger(t, c.fromNs, c.toNs);
    }
    registerClauseTriggerEditor(type, nullptr);
}

// Two states: condition 0, then condition 1 leads to the trigger.
template <class Model> void sequence(Model& m) {
    m.state(0)->next = 1;
    m.setStartAndTriggerState(0, 1);
    m.clearTriggerFlags();
    m.setTriggerFlag(1);
}

// An I3C condition on a broadcast CCC (7Eh write) under full masks.
I3C_TrigObj* broadcastCcc(I3C_ClauseStruct& m, int i, quint8 ccc) {
    I3C_TrigObj* c = m.condition(i);
    c->i8Kind = 2;
    c->i8AddrValue = 0xFC;
    c->i8AddrMask = 0xFF;
    c->i8CccValue = ccc;
    c->i8CccMask = 0xFF;
    return c;
}

// Condition 0 passed loops + 1 times leads to the trigger.
template <class Model> void counted(Model& m, quint32 loops) {
    static_cast<cCounterObj*>(m.trigObj(8))->setLoopCount(loops);
    m.trigObj(8)->setSet(true);
    m.state(0)->next = 8;
    m.setStartAndTriggerState(0, 8);
    m.clearTriggerFlags();
    m.setTriggerFlag(8);
}

// ---- basic triggers ----

TEST(TriggerSceneCapture, BasicProgramsFireWhereTheirStagesComplete) {
    // basic.vcd: a clock on a (rising at 500 ns + k us), b high from 2.7 to
    // 6.7 us, c high from 8.2 to 12.2 us; 20 us a period.
    struct Basic {
        const char* name;
        std::function<void(LA_TRIG_SETTING*)> set;
        quint32 passCount;
        qint64 fromNs, toNs;
    };
    const auto single = [](std::vector<std::pair<int, int>> codes) {
        return [codes](LA_TRIG_SETTING* p) {
            for (auto [ch, code] : codes)
                setTrigCode(p->words, 0, ch, code);
            finishSingleLevelSetting(p);
        };
    };
    const std::vector<Basic> cases = {
        {"edge: a rising while b is high", single({{0, kTrigRising}, {1, kTrigHigh}}), 0, 3500, 3500},
        {"pattern: b low and c high", single({{1, kTrigLow}, {2, kTrigHigh}}), 0, 8200, 8200},
        {"pass count 2: the third such edge", single({{0, kTrigRising}, {1, kTrigHigh}}), 2, 5500, 5500},
        {"two stages: c rising, then a falling",
         [](LA_TRIG_SETTING* p) {
             setTrigCode(p->words, 0, 2, kTrigRising);
             setTrigCode(p->words, 1, 0, kTrigFalling);
             finishSingleLevelSetting(p);
             p->words[11] = 2;      // stage 1 in use
             p->words[61] = 0x0002; // completing stage 1 fires
         },
         0, 9000, 9000},
        {"timeout: c high for 3 us",
         [](LA_TRIG_SETTING* p) {
             quint64 value = 4, mask = 4;
             ASSERT_TRUE(buildTimeoutSetting(p, &value, &mask, 3000, 100000000, false));
         },
         0, 11200, 11200},
        {"b and c high never hold together", single({{1, kTrigHigh}, {2, kTrigHigh}}), 0, kNever, kNever},
    };
    for (const Basic& c : cases) {
        SCOPED_TRACE(c.name);
        ctk::SimCapture s;
        ASSERT_TRUE(s.connect());
        SceneRun run(s);
        LA_TRIG_SETTING program;
        initEmptyTriggerSetting(&program);
        c.set(&program);
        expectTrigger(captureProgram(s, run, 2, program, c.passCount), c.fromNs, c.toNs);
    }
}

// The width dialog's conditions: a pulse of the level pattern is judged
// where it ends.
TEST(TriggerSceneCapture, WidthTriggersFireWhereTheirPulseEnds) {
    struct Width {
        const char* name;
        quint16 value, mask;
        int condition; // the dialog's item
        quint64 t1Ns, t2Ns;
        quint32 passCount;
        qint64 fromNs, toNs;
    };
    enum { Equal, NotEqual, Above, AtMost, InRange, Outside };
    const std::vector<Width> cases = {
        {"a high <= 600 ns: the first clock pulse", 1, 1, AtMost, 600, 0, 0, 1000, 1000},
        {"b high = 4 us", 2, 2, Equal, 4000, 0, 0, 6700, 6700},
        {"b high > 3 us", 2, 2, Above, 3000, 0, 0, 6700, 6700},
        {"c high in 3 us .. 5 us", 4, 4, InRange, 3000, 5000, 0, 12200, 12200},
        {"c high outside 1 us .. 3 us", 4, 4, Outside, 1000, 3000, 0, 12200, 12200},
        {"a and b high <= 400 ns: the part of a pulse under b", 3, 3, AtMost, 400, 0, 0, 3000, 3000},
        {"a high <= 600 ns, pass count 2: the third pulse", 1, 1, AtMost, 600, 0, 2, 3000, 3000},
        {"b low <= 10 us: b low lasts 16 us", 0, 2, AtMost, 10000, 0, 0, kNever, kNever},
        {"a high != 500 ns: every pulse is 500 ns", 1, 1, NotEqual, 500, 0, 0, kNever, kNever},
    };
    for (const Width& c : cases) {
        SCOPED_TRACE(c.name);
        ctk::SimCapture s;
        ASSERT_TRUE(s.connect());
        SceneRun run(s);
        LA_TRIG_SETTING program;
        initEmptyTriggerSetting(&program);
        quint64 first = 0, second = 0, value = c.value, mask = c.mask;
        const quint32 code = LaTrigWidth::conditionCode(c.condition, c.t1Ns, c.t2Ns, &first, &second);
        ASSERT_TRUE(buildWidthSetting(&program, &value, &mask, first, second, 100000000, code, false));
        expectTrigger(captureProgram(s, run, 5, program, c.passCount), c.fromNs, c.toNs);
    }
}

// ---- I2C family (i2c.vcd, 400 kHz on channels 0 and 1) ----

// A: 50h write 11h 22h 33h; B: 3Ch read A5h NACKed; C: 10-bit 2ABh write
// 5Ah; D: 16h write 21h 34h 12h; E: 40h write 8Bh, repeated START, 40h read
// 00h 80h NACKed. Windows: from the first bit of the byte to its ACK clock.
constexpr qint64 kI2cPeriod = 528125;

TEST(TriggerSceneCapture, I2CConditionsFireOnTheirByte) {
    I2C_Trigger::install();
    using M = I2C_ClauseStruct;
    auto c0 = [](M& m) { return m.condition(0); };
    const std::vector<Case<M>> cases = {
        {"7-bit address 3Ch read", [&](M& m) { c0(m)->storeAddress(I2C_TrigObj::Mode7Bit, "3Ch", 1); },
         119375, 140625},
        {"50h with data 22h anywhere",
         [&](M& m) {
             c0(m)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 2);
             c0(m)->storeData(0, "22h", 0);
         },
         51250, 72500},
        {"data 33h at offset 2",
         [&](M& m) {
             c0(m)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 2);
             c0(m)->fFixedOffset = true;
             c0(m)->i8Offset = 2;
             c0(m)->storeData(0, "33h", 0);
         },
         73750, 95000},
        {"10-bit address 2ABh", [&](M& m) { c0(m)->storeAddress(I2C_TrigObj::Mode10Bit, "2ABh", 2); }, 210000,
         231250},
        {"address other than 50h",
         [&](M& m) {
             c0(m)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 0);
             c0(m)->fAddrEqual = false;
         },
         119375, 140625},
        {"data A5h NACKed", [&](M& m) { c0(m)->storeData(0, "A5h", 2); }, 141875, 163125},
        {"data 11h ACKed but inverted: first other byte",
         [&](M& m) {
             c0(m)->storeData(0, "11h", 0);
             c0(m)->fDataEqual = false;
         },
         51250, 72500},
        {"stop of frame", [](M& m) { m.fStop = true; }, 98125, 98125},
        {"3Ch, then 50h: the next period's A",
         [&](M& m) {
             c0(m)->storeAddress(I2C_TrigObj::Mode7Bit, "3Ch", 0);
             m.condition(1)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 0);
             sequence(m);
         },
         kI2cPeriod + 6250, kI2cPeriod + 27500},
        {"any address, three times: C", [&](M& m) { counted(m, 2); }, 187500, 208750},
        {"address 77h is not on the bus", [&](M& m) { c0(m)->storeAddress(I2C_TrigObj::Mode7Bit, "77h", 0); },
         kNever, kNever},
    };
    runTable<M>(9, 2, "i2c.vcd", cases, &I2C_TrigObj::setEditorFactory);
}

// Timer 1 of `ns`, started by state 0's condition (3Ch); state 1 waits for
// condition 1 (or, with none, for the timer alone) under timer code `code`
// (2: reached, 3: still below) and leads to the trigger.
void afterTimer(I2C_ClauseStruct& m, quint64 ns, int code, bool alone) {
    m.condition(0)->storeAddress(I2C_TrigObj::Mode7Bit, "3Ch", 0);
    sequence(m);
    if (alone)
        m.trigObj(1)->setOwnerState(-1);
    m.setTimerStart(0, 0x001);
    m.setTimerCondition(1, code);
    static_cast<cTimerObj*>(m.trigObj(10))->setTime(ns);
    m.trigObj(10)->setSet(true);
}

TEST(TriggerSceneCapture, StateMachineTimersHoldTheirConditions) {
    I2C_Trigger::install();
    using M = I2C_ClauseStruct;
    const auto addr50 = [](M& m) { m.condition(1)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 0); };
    const std::vector<Case<M>> cases = {
        {"timer 1 of 50 us alone: 50 us after 3Ch", [](M& m) { afterTimer(m, 50000, 2, true); }, 169375,
         190625},
        {"any address with timer 1 of 100 us reached: D, not C",
         [](M& m) { afterTimer(m, 100000, 2, false); }, 278125, 299375},
        {"any address within 100 us of the one before: C, 68 us after B",
         [](M& m) {
             // Timer 2, restarted by every address: state 0's condition is
             // copied into state 1 as its jump back.
             sequence(m);
             m.state(0)->elseState = 0;
             m.setTimerStart(0, 0x100);
             m.setTimerCondition(1, 3 << 8);
             static_cast<cTimerObj*>(m.trigObj(11))->setTime(100000);
             m.trigObj(11)->setSet(true);
         },
         187500, 208750},
        {"50h while timer 1 of 300 us runs: too late",
         [&](M& m) {
             afterTimer(m, 300000, 3, false);
             addr50(m);
         },
         kNever, kNever},
    };
    runTable<M>(9, 2, "i2c.vcd", cases, &I2C_TrigObj::setEditorFactory);
}

// The timing-violation limits (minimum times, 5 ns units) and the clock-low
// timeout on i2c.vcd, whose bus keeps tLOW and tHIGH at 1250 ns, tSU;STA at
// 625 ns and 20 us between a STOP and the next START.
TEST(TriggerSceneCapture, I2CTimingLimitsAndClockTimeoutFireWhereBroken) {
    I2C_Trigger::install();
    using M = I2C_ClauseStruct;
    enum { SuSta, HdSta, SuDat, HdDat, SuSto, Buf, Low, High };
    const auto limit = [](int which, quint16 ns) {
        return [which, ns](M& m) {
            m.fTimingViolation = true;
            m.i16Timing[which] = quint16(ns / 5);
        };
    };
    const std::vector<Case<M>> cases = {
        {"tLOW under 1300 ns: the first bit", limit(Low, 1300), 7500, 7500},
        {"tSU;STA under 700 ns: E's repeated START", limit(SuSta, 700), 438125, 438125},
        {"tBUF under 25 us: the START after A's STOP", limit(Buf, 25000), 118125, 118125},
        {"SCL low for more than 1 us",
         [](M& m) {
             m.fClkStretching = true;
             m.clkStretch.fClkStretchTrig = true;
             m.clkStretch.fTimeoutCheck = true;
             m.clkStretch.uiTimeoutNs = 1000;
         },
         7250, 7250},
        {"tLOW under 1200 ns is never broken", limit(Low, 1200), kNever, kNever},
    };
    runTable<M>(9, 2, "i2c.vcd", cases, &I2C_TrigObj::setEditorFactory);
}

// I3C SDR (i3c.vcd, SCL 0, SDA 1): A writes 11h 22h to 08h, B is the
// broadcast CCC 00h with 01h, C reads 5Ah A5h from 09h (the last T bit 0).
// Windows: from the first bit of the byte to its ninth bit.
constexpr qint64 kI3cPeriod = 119750;

TEST(TriggerSceneCapture, I3CConditionsFireOnTheirByte) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    const auto address = [](M& m, int i, quint8 byte) {
        I3C_TrigObj* c = m.condition(i);
        c->i8Kind = 1;
        c->i8AddrValue = byte;
        c->i8AddrMask = 0xFF;
    };
    const auto data = [](M& m, quint8 value) {
        m.condition(0)->i8DataValue[0] = value;
        m.condition(0)->i8DataMask[0] = 0xFF;
    };
    const std::vector<Case<M>> cases = {
        {"address 08h write", [&](M& m) { address(m, 0, 0x10); }, 5500, 14000},
        {"CCC 00h with data 01h",
         [&](M& m) {
             broadcastCcc(m, 0, 0x00);
             data(m, 0x01);
         },
         61750, 70250},
        {"data A5h with T 0: the last byte read",
         [&](M& m) {
             data(m, 0xA5);
             m.condition(0)->i8TMask = 0x8; // the T bit after data byte 1
         },
         100000, 108500},
        {"data 5Ah with T 0: its T bit is 1",
         [&](M& m) {
             data(m, 0x5A);
             m.condition(0)->i8TMask = 0x8;
         },
         kNever, kNever},
        {"09h read, then address 08h: the next period's A",
         [&](M& m) {
             address(m, 0, 0x13);
             address(m, 1, 0x10);
             sequence(m);
         },
         kI3cPeriod + 5500, kI3cPeriod + 14000},
        {"address 30h is not on the bus", [&](M& m) { address(m, 0, 0x60); }, kNever, kNever},
    };
    runTable<M>(32, 2, "i3c.vcd", cases, &I3C_TrigObj::setEditorFactory);
}

// i3c_errors.vcd: 08h written 33h under a T bit of even parity, the
// broadcast address with CCC 01h under a wrong T bit, then address 3Eh.
// Windows: the byte, to its ninth bit.
TEST(TriggerSceneCapture, I3CSdrErrorsFireOnTheirByte) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"TE0: an address one bit off 7Eh", [](M& m) { m.fTE[0] = true; }, 64000, 72500},
        {"TE1: a CCC of wrong parity", [](M& m) { m.fTE[1] = true; }, 43750, 52250},
        {"TE2: a written byte of wrong parity", [](M& m) { m.fTE[2] = true; }, 14500, 23000},
    };
    runTable<M>(32, 2, "i3c_errors.vcd", cases, &I3C_TrigObj::setEditorFactory);
    // i3c.vcd has none of them.
    I3C_Trigger::install();
    const std::vector<Case<M>> none = {
        {"no SDR error on a sound bus",
         [](M& m) {
             m.fTE[0] = m.fTE[1] = m.fTE[2] = true;
         },
         kNever, kNever},
    };
    runTable<M>(32, 2, "i3c.vcd", none, &I3C_TrigObj::setEditorFactory);
}

// MCTP over I3C is the I3C trigger on its own trigger type.
TEST(TriggerSceneCapture, MCTPOverI3CConditionsFireOnTheirByte) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    const auto address = [](M& m, quint8 byte) {
        m.condition(0)->i8AddrValue = byte;
        m.condition(0)->i8AddrMask = 0xFF;
    };
    const std::vector<Case<M>> cases = {
        {"address 09h read", [&](M& m) { address(m, 0x13); }, 82000, 90500},
        {"address 30h is not on the bus", [&](M& m) { address(m, 0x60); }, kNever, kNever},
    };
    runTable<M>(49, 2, "i3c.vcd", cases, &I3C_TrigObj::setEditorFactory);
}

// MCTP over SMBus/I2C is the I3C dialog on an I2C bus, sent in the I2C mode
// (100): its records reach the instrument as I2C ones, the T bits as the data
// bytes' acknowledges (i2c.vcd as above).
TEST(TriggerSceneCapture, MCTPOverSMBusConditionsFireOnTheirByte) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    const auto write = [](M& m, quint8 address, std::vector<quint8> data, quint8 tMask, quint8 tValue) {
        I3C_TrigObj* c = m.condition(0);
        c->i8Kind = 1;
        c->i8AddrValue = address;
        c->i8AddrMask = 0xFF;
        for (size_t k = 0; k < data.size(); ++k) {
            c->i8DataValue[k] = data[k];
            c->i8DataMask[k] = 0xFF;
        }
        c->i8TMask = tMask;
        c->i8TValue = tValue;
    };
    const std::vector<Case<M>> cases = {
        {"address 3Ch read", [&](M& m) { write(m, 0x79, {}, 0, 0); }, 119375, 140625},
        {"3Ch read, A5h NACKed", [&](M& m) { write(m, 0x79, {0xA5}, 0x8, 0x8); }, 141875, 163125},
        {"3Ch read, A5h ACKed is not on the bus", [&](M& m) { write(m, 0x79, {0xA5}, 0x8, 0); }, kNever,
         kNever},
        {"50h write, 11h and 22h ACKed", [&](M& m) { write(m, 0xA0, {0x11, 0x22}, 0xC, 0); }, 51250, 72500},
        {"50h write, 11h NACKed is not on the bus", [&](M& m) { write(m, 0xA0, {0x11}, 0x8, 0x8); }, kNever,
         kNever},
    };
    runTable<M>(kMCTPOverSMBusTriggerType, 2, "i2c.vcd", cases, &I3C_TrigObj::setEditorFactory);
}

// HID over I2C on i2c.vcd: the I2C conditions with a descriptor row as data.
TEST(TriggerSceneCapture, HIDOverI2CConditionsFireOnTheirByte) {
    HIDoverI2C_Trigger::install();
    using M = HIDoverI2C_ClauseStruct;
    constexpr int kDesignatorMaximum5A = 15;
    ASSERT_TRUE(hidTrigDescriptorText(kDesignatorMaximum5A).contains(QLatin1String("5Ah")));
    const std::vector<Case<M>> cases = {
        {"address 3Ch read", [](M& m) { m.condition(0)->storeAddress(I2C_TrigObj::Mode7Bit, "3Ch", 1); }, 119375,
         140625},
        {"item prefix 5Ah anywhere: C's data", [&](M& m) { m.condition(0)->storeDescriptor(kDesignatorMaximum5A); },
         232500, 253750},
        {"3Ch, then 50h: the next period's A",
         [](M& m) {
             m.condition(0)->storeAddress(I2C_TrigObj::Mode7Bit, "3Ch", 0);
             m.condition(1)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 0);
             sequence(m);
         },
         kI2cPeriod + 6250, kI2cPeriod + 27500},
        {"the HID descriptor's length 001Eh is not on the bus", [](M& m) { m.condition(0)->storeDescriptor(1); },
         kNever, kNever},
    };
    runTable<M>(29, 2, "i2c.vcd", cases, &HIDoverI2C_TrigObj::setEditorFactory);
}

// The SMBus and PMBus condition: address, command (and extended command),
// data after the header; the address after a repeated START is not data.
template <class M> void smbusHeader(M& m, quint8 addr, quint8 cmd) {
    auto* c = m.condition(0);
    c->ucHeaderCount = 2;
    c->ucAddr = addr;
    c->ucAddrMask = 0xFF;
    c->ucCmd = cmd;
    c->ucCmdMask = 0xFF;
}

TEST(TriggerSceneCapture, SMBusConditionsFireOnTheirByte) {
    SMBus_Trigger::install();
    using M = SMBus_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"16h write, command 21h", [](M& m) { smbusHeader(m, 0x2C, 0x21); }, 300625, 321875},
        {"and data 12h at offset 1",
         [](M& m) {
             smbusHeader(m, 0x2C, 0x21);
             m.condition(0)->fFixedOffset = true;
             m.condition(0)->ucOffset = 1;
             m.condition(0)->aucData[0] = 0x12;
             m.condition(0)->aucDataMask[0] = 0xFF;
         },
         345625, 366875},
        {"data 34h after any header",
         [](M& m) {
             m.condition(0)->ucHeaderCount = 2;
             m.condition(0)->aucData[0] = 0x34;
             m.condition(0)->aucDataMask[0] = 0xFF;
         },
         323125, 344375},
        {"command 99h is not on the bus", [](M& m) { smbusHeader(m, 0x2C, 0x99); }, kNever, kNever},
    };
    runTable<M>(27, 2, "i2c.vcd", cases, &SMBus_TrigObj::setEditorFactory);
}

TEST(TriggerSceneCapture, PMBusConditionsFireOnTheirByte) {
    PMBus_Trigger::install();
    using M = PMBus_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"40h write, READ_VOUT", [](M& m) { smbusHeader(m, 0x80, 0x8B); }, 413750, 435000},
        {"the second byte read NACKed",
         [](M& m) {
             smbusHeader(m, 0x80, 0x8B);
             m.condition(0)->fFixedOffset = true;
             m.condition(0)->ucOffset = 1;
             m.condition(0)->aucData[0] = 0x80;
             m.condition(0)->aucDataMask[0] = 0xFF;
             m.condition(0)->ucDataAckCare = 0x8; // data byte 1
             m.condition(0)->ucDataNack = 0x8;
         },
         483750, 505000},
        {"address 41h is not on the bus", [](M& m) { smbusHeader(m, 0x82, 0x8B); }, kNever, kNever},
    };
    runTable<M>(28, 2, "i2c.vcd", cases, &PMBus_TrigObj::setEditorFactory);
}

// ---- UART (uart.vcd: Tx 0, Rx 1, 1 Mbaud 8N1) ----

// Tx "AB", Rx "ok", Tx "CD", then a break on Tx; 91 us a period. Windows:
// from the start bit to the middle of the stop bit.
constexpr qint64 kUartPeriod = 91000;

void uartItems(UART_ClauseStruct& m, int i, bool rx, const char* text) {
    UART_TrigObj* c = m.condition(i);
    c->fRx = rx;
    c->iDataCount = int(std::strlen(text));
    for (int k = 0; text[k]; ++k) {
        c->usValue[k] = quint8(text[k]);
        c->usMask[k] = 0xFF;
    }
}

TEST(TriggerSceneCapture, UARTConditionsFireOnTheirByte) {
    UART_Trigger::install();
    using M = UART_ClauseStruct;
    const auto line = [](M& m) {
        m.uBaudRate = 1000000;
        m.iDataBits = 4; // 8 bits
    };
    const std::vector<Case<M>> cases = {
        {"Tx B",
         [&](M& m) {
             line(m);
             uartItems(m, 0, false, "B");
         },
         15000, 24500},
        {"Rx ok",
         [&](M& m) {
             line(m);
             uartItems(m, 0, true, "ok");
         },
         38000, 47500},
        {"Tx CD",
         [&](M& m) {
             line(m);
             uartItems(m, 0, false, "CD");
         },
         61000, 70500},
        {"break",
         [&](M& m) {
             line(m);
             m.fBreakFrame = true;
         },
         74000, 83500},
        {"Tx C, then Tx A: the next period's A",
         [&](M& m) {
             line(m);
             uartItems(m, 0, false, "C");
             uartItems(m, 1, false, "A");
             sequence(m);
         },
         kUartPeriod + 5000, kUartPeriod + 14500},
        {"start of frame: A's start bit",
         [&](M& m) {
             line(m);
             m.fStartFrame = true;
         },
         5000, 5000},
        {"any Tx byte, three times: C",
         [&](M& m) {
             line(m);
             uartItems(m, 0, false, "A");
             m.condition(0)->usMask[0] = 0;
             counted(m, 2);
         },
         51000, 60500},
        {"Rx A is not on the line",
         [&](M& m) {
             line(m);
             uartItems(m, 0, true, "A");
         },
         kNever, kNever},
    };
    runTable<M>(15, 2, "uart.vcd", cases, &UART_TrigObj::setEditorFactory);
}

// ---- SPI (spi.vcd: CLK 0, CS 1 active low, MOSI 2, MISO 3; mode 0) ----

// Frame F: MOSI 9Fh 00h 00h, MISO FFh EFh 40h; frame G: MOSI 03h 12h 34h
// 56h. Windows: from the first bit of the word to its last clock.
void spiWords(SPI_ClauseStruct& m, quint8 flags, std::vector<quint32> words, int offset = -1) {
    SPI_TrigObj* c = m.condition(0);
    c->flags = quint8(flags | (offset >= 0 ? SPI_TrigObj::FixedOffset : 0));
    c->offset = quint16(offset < 0 ? 0 : offset);
    for (size_t k = 0; k < words.size(); ++k) {
        c->values[k] = words[k];
        c->masks[k] = 0xFF;
    }
}

TEST(TriggerSceneCapture, SPIConditionsFireOnTheirWord) {
    SPI_Trigger::install();
    using M = SPI_ClauseStruct;
    const quint8 miso = 1 | SPI_TrigObj::ReferredToDelay;
    const std::vector<Case<M>> cases = {
        {"MOSI 03h", [](M& m) { spiWords(m, 0, {0x03}); }, 35500, 43000},
        {"MISO EFh", [&](M& m) { spiWords(m, miso, {0xEF}); }, 13500, 21000},
        {"MOSI 12h 34h",
         [](M& m) {
             spiWords(m, 0, {0x12, 0x34});
         },
         51500, 59000},
        {"MOSI 00h as word 3", [](M& m) { spiWords(m, 0, {0x00}, 2); }, 21500, 29000},
        {"MOSI 77h is not on the bus", [](M& m) { spiWords(m, 0, {0x77}); }, kNever, kNever},
    };
    runTable<M>(14, 4, "spi.vcd", cases, &SPI_TrigObj::setEditorFactory);
}

// ---- CAN (can.vcd: channel 0 as a transceiver's RX, 500 kbit/s) ----

// 123h with 11h 22h 33h; 1ABCDE0h (29 bits) with DEh ADh; a remote frame of
// 7FFh. Windows: from the start of frame to the end of its data field.
// A 29-bit identifier as the condition holds it: the 11 bits first on the
// bus in bits 0-10, the 18 of the extension above them.
constexpr quint32 canId29(quint32 id) {
    return (id >> 18) | (id & 0x3FFFF) << 11;
}

void canCondition(CAN_ClauseStruct& m, quint8 mode, quint32 id, std::vector<quint8> data = {},
                  int offset = 0) {
    CAN_TrigObj* c = m.condition(0);
    c->mode = mode;
    c->idValue = id;
    c->idMask =
        (mode == CAN_TrigObj::Mode29BitId || mode == CAN_TrigObj::Mode29BitIdData) ? 0x1FFFFFFF : 0x7FF;
    c->dataOffset = quint8(offset);
    for (size_t k = 0; k < data.size(); ++k) {
        c->dataValue[k] = data[k];
        c->dataMask[k] = 0xFF;
    }
}

TEST(TriggerSceneCapture, CANConditionsFireOnTheirFrame) {
    CAN_Trigger::install();
    using M = CAN_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"11-bit ID 123h", [](M& m) { canCondition(m, CAN_TrigObj::Mode11BitId, 0x123); }, 10000, 98000},
        {"29-bit ID 1ABCDE0h", [](M& m) { canCondition(m, CAN_TrigObj::Mode29BitId, canId29(0x1ABCDE0)); },
         188000, 306000},
        {"data ADh at offset 1", [](M& m) { canCondition(m, CAN_TrigObj::ModeData, 0, {0xAD}, 1); }, 188000,
         306000},
        {"remote frame", [](M& m) { m.eventFlags = CAN_ClauseStruct::RemoteFrame; }, 396000, 440000},
        {"end of frame", [](M& m) { m.eventFlags = CAN_ClauseStruct::EndOfFrame; }, 146000, 148000},
        {"start of frame", [](M& m) { m.eventFlags = CAN_ClauseStruct::StartOfFrame; }, 10000, 10000},
        {"11-bit ID 124h is not on the bus", [](M& m) { canCondition(m, CAN_TrigObj::Mode11BitId, 0x124); },
         kNever, kNever},
    };
    runTable<M>(8, 1, "can.vcd", cases, &CAN_TrigObj::setEditorFactory);
}

// A one-signal trigger on channel 16..31 goes in the header's next u16:
// can_ch20.vcd holds can.vcd's bus on channel 20 of 32, the other channels
// high (channel 0 carries no frame).
TEST(TriggerSceneCapture, OneSignalTriggerOnChannel20FiresOnItsFrame) {
    CAN_Trigger::install();
    using M = CAN_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"11-bit ID 123h on channel 20",
         [](M& m) {
             m.setChannel(0, 20);
             canCondition(m, CAN_TrigObj::Mode11BitId, 0x123);
         },
         10000, 98000},
        {"remote frame on channel 20",
         [](M& m) {
             m.setChannel(0, 20);
             m.eventFlags = CAN_ClauseStruct::RemoteFrame;
         },
         396000, 440000},
        {"11-bit ID 124h is not on channel 20",
         [](M& m) {
             m.setChannel(0, 20);
             canCondition(m, CAN_TrigObj::Mode11BitId, 0x124);
         },
         kNever, kNever},
        {"channel 0 carries no frame", [](M& m) { canCondition(m, CAN_TrigObj::Mode11BitId, 0x123); }, kNever,
         kNever},
    };
    runTable<M>(8, 1, "can_ch20.vcd", cases, &CAN_TrigObj::setEditorFactory);
}

// canfd.vcd: ISO CAN FD at 500 kbit/s and 2 Mbit/s, the sample point at
// 80 %: 2A1h with 12 bytes 10h..1Bh, 1234567h (29 bits) with 32 bytes
// A0h..BFh, 055h with C3h 3Ch and a wrong CRC. Windows: from the start of
// frame to the end of its data field, the CRC error to the end of its CRC.
constexpr qint64 kCanFdPeriod = 507500;

// CAN FD at 500 kbit/s and 2 Mbit/s, the sample point at 80 %.
void canFd(CAN_ClauseStruct& m, bool iso = true) {
    m.fCanFd = true;
    m.nominalBitRate = 500000;
    m.dataBitRate = 2000000;
    m.samplePoint = 80;
    m.fIsoCrc = iso;
}

TEST(TriggerSceneCapture, CANFDFramesFireOnTheirDataAndCrc) {
    CAN_Trigger::install();
    using M = CAN_ClauseStruct;
    const auto fd = [](M& m, bool iso = true) { canFd(m, iso); };
    const std::vector<Case<M>> cases = {
        {"2A1h with 1Bh at offset 11",
         [&](M& m) {
             fd(m);
             canCondition(m, CAN_TrigObj::Mode11BitIdData, 0x2A1, {0x1B}, 11);
         },
         10000, 95700},
        {"1234567h with BEh BFh at offset 30",
         [&](M& m) {
             fd(m);
             canCondition(m, CAN_TrigObj::Mode29BitIdData, canId29(0x1234567), {0xBE, 0xBF}, 30);
         },
         148000, 354200},
        {"CRC error: 055h",
         [&](M& m) {
             fd(m);
             m.eventFlags = M::CrcError;
         },
         455200, 469000},
        {"CRC error without the ISO CRC: the first frame",
         [&](M& m) {
             fd(m, false);
             m.eventFlags = M::CrcError;
         },
         95700, 106700},
        {"12 bytes at 2A1h, then 32 at 1234567h",
         [&](M& m) {
             fd(m);
             canCondition(m, CAN_TrigObj::Mode11BitIdData, 0x2A1, {0x1B}, 11);
             m.condition(1)->mode = CAN_TrigObj::ModeData;
             m.condition(1)->dataOffset = 31;
             m.condition(1)->dataValue[0] = 0xBF;
             m.condition(1)->dataMask[0] = 0xFF;
             sequence(m);
         },
         148000, 354200},
        {"2A1h with 1Bh at offset 11, twice: the next period's",
         [&](M& m) {
             fd(m);
             canCondition(m, CAN_TrigObj::Mode11BitIdData, 0x2A1, {0x1B}, 11);
             counted(m, 1);
         },
         kCanFdPeriod + 10000, kCanFdPeriod + 95700},
        {"2A1h with 1Ch at offset 11 is not on the bus",
         [&](M& m) {
             fd(m);
             canCondition(m, CAN_TrigObj::Mode11BitIdData, 0x2A1, {0x1C}, 11);
         },
         kNever, kNever},
    };
    runTable<M>(8, 1, "canfd.vcd", cases, &CAN_TrigObj::setEditorFactory);
}

// ---- USB PD (usbpd.vcd: the CC line on channel 0, BMC at 300 kbit/s) ----

// SOP Source_Capabilities with PDOs 0801912Ch 0002D12Ch; SOP' GoodCRC; SOP
// Request (0x1304B12C) with a wrong CRC; Hard Reset; SOP extended message
// (extended header 8002h, data 5Ah A5h). Windows: from the preamble to the
// end of the EOP (of a reset's ordered set).
constexpr qint64 kUsbPdPeriod = 3320000;

void usbPdHeader(USBPD_ClauseStruct& m, int i, quint16 value, quint16 mask) {
    m.condition(i)->headerValue = value;
    m.condition(i)->headerMask = mask;
}

TEST(TriggerSceneCapture, USBPDMessagesFireWhereTheyEnd) {
    USBPD_Trigger::install();
    using M = USBPD_ClauseStruct;
    using O = USBPD_TrigObj;
    enum { Any, Sop, SopPrime, HardReset = 6 };
    const std::vector<Case<M>> cases = {
        {"SOP'", [](M& m) { m.condition(0)->sopKindIndex = SopPrime; }, 883333, 1379999},
        {"SOP Request",
         [](M& m) {
             m.condition(0)->sopKindIndex = Sop;
             usbPdHeader(m, 0, 0x0002, 0x001F);
         },
         1479999, 2109999},
        {"data object 1 of 0002D12Ch",
         [](M& m) {
             m.condition(0)->dataValue = 0x0002D12C;
             m.condition(0)->dataMask = 0xFFFFFFFF;
             m.condition(0)->positionWord = quint16(4 | O::DataObject << 9);
         },
         20000, 783333},
        {"extended: data 5Ah A5h after the extended header",
         [](M& m) {
             usbPdHeader(m, 0, 0x8000, 0x8000);
             m.condition(0)->dataValue = 0x5AA50000;
             m.condition(0)->dataMask = 0xFFFF0000;
             m.condition(0)->positionWord = quint16(O::DataBytes << 9);
         },
         2589999, 3220000},
        {"extended header 8002h",
         [](M& m) {
             m.condition(0)->extHeaderValue = 0x8002;
             m.condition(0)->extHeaderMask = 0xFFFF;
         },
         2589999, 3220000},
        {"Hard Reset", [](M& m) { m.condition(0)->sopKindIndex = HardReset; }, 2209999, 2489999},
        {"CRC32 error: the Request", [](M& m) { m.eventFlags = M::Crc32Error; }, 2106666, 2109999},
        {"start of frame: where the first SOP ends", [](M& m) { m.eventFlags = M::StartOfFrame; }, 296667,
         300000},
        {"Hard Reset, then SOP': the next period's GoodCRC",
         [](M& m) {
             m.condition(0)->sopKindIndex = HardReset;
             m.condition(1)->sopKindIndex = SopPrime;
             sequence(m);
         },
         kUsbPdPeriod + 883333, kUsbPdPeriod + 1379999},
        {"any SOP message, three times: the extended one",
         [](M& m) {
             m.condition(0)->sopKindIndex = Sop;
             counted(m, 2);
         },
         2589999, 3220000},
        {"message type 0Fh is not on the line", [](M& m) { usbPdHeader(m, 0, 0x000F, 0x001F); }, kNever,
         kNever},
    };
    runTable<M>(25, 1, "usbpd.vcd", cases, &USBPD_TrigObj::setEditorFactory);
}

// ---- DisplayPort AUX (dpaux.vcd: channel 0 at 1 Mbit/s) ----

// A native read of four bytes at 00000h and its ACK with 12h 0Ah 84h 01h, a
// native write of 0Ah to 00100h and its ACK, an I2C-over-AUX write to 50h
// that no sink answers. Windows: from the precharge to the end of the STOP.
constexpr qint64 kDpAuxPeriod = 1760000;

void dpAuxBytes(DP_AUX_ClauseStruct& m, int i, bool reply, std::vector<quint8> bytes, quint8 mask = 0xFF) {
    DP_AUX_TrigObj* c = m.condition(i);
    c->reply = reply;
    c->byteCount = int(bytes.size());
    for (size_t k = 0; k < bytes.size(); ++k) {
        c->value[k] = bytes[k];
        c->mask[k] = mask;
    }
}

TEST(TriggerSceneCapture, DPAUXTransactionsFireWhereTheyEnd) {
    DP_AUX_Trigger::install();
    using M = DP_AUX_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"request: native read at 00000h", [](M& m) { dpAuxBytes(m, 0, false, {0x90, 0x00, 0x00}); }, 20000,
         88000},
        {"reply: ACK with 12h", [](M& m) { dpAuxBytes(m, 0, true, {0x00, 0x12}); }, 188000, 264000},
        {"request: a native write", [](M& m) { dpAuxBytes(m, 0, false, {0x80}, 0xF0); }, 564000, 640000},
        {"start of a reply: where its SYNC ends", [](M& m) { m.simpleTriggers = M::SofSink; }, 219000, 220000},
        {"end of a request", [](M& m) { m.simpleTriggers = M::EofSource; }, 87000, 88000},
        {"no reply: the time-out after the I2C write", [](M& m) { m.simpleTriggers = M::NoReply; }, 1558000,
         1559360},
        {"the write, then a read: the next period's",
         [](M& m) {
             dpAuxBytes(m, 0, false, {0x80}, 0xF0);
             dpAuxBytes(m, 1, false, {0x90}, 0xF0);
             sequence(m);
         },
         kDpAuxPeriod + 20000, kDpAuxPeriod + 88000},
        {"any reply, twice: the write's ACK",
         [](M& m) {
             dpAuxBytes(m, 0, true, {0x00}, 0x00);
             counted(m, 1);
         },
         740000, 784000},
        {"a read at 00001h is not on the line", [](M& m) { dpAuxBytes(m, 0, false, {0x90, 0x00, 0x01}); },
         kNever, kNever},
    };
    runTable<M>(34, 1, "dpaux.vcd", cases, &DP_AUX_TrigObj::setEditorFactory);
}

// ---- USB 1.1 (usb11.vcd: D+ 0, D- 1, full speed) ----

// SOF of frame 123h, SETUP to 0.0, DATA0 80h 06h 00h 01h 00h 00h 40h 00h,
// ACK, IN to 5.1, DATA1 FFh FFh 12h with a wrong CRC16. Windows: from the
// first SYNC edge to the end of the EOP.
constexpr qint64 kUsb11Period = 42749;

TEST(TriggerSceneCapture, USB11PacketsFireWhereTheyEnd) {
    USB11_Trigger::install();
    using M = USB11_ClauseStruct;
    using O = USB11_TrigObj;
    enum { Any, Sof, Setup, In, Out, Data0, Data1, Ack };
    const auto full = [](M& m, int pid) {
        m.eventFlags = M::FullSpeed;
        m.condition(0)->pidKind = quint8(pid);
    };
    const auto data = [](M& m, std::vector<quint8> bytes, bool fixed, quint8 offset) {
        quint8 values[O::kDataBytes] = {}, masks[O::kDataBytes] = {};
        for (size_t k = 0; k < bytes.size(); ++k) {
            values[k] = bytes[k];
            masks[k] = 0xFF;
        }
        m.condition(0)->setDataPattern(values, masks, fixed, offset);
    };
    const std::vector<Case<M>> cases = {
        {"SOF of frame 123h",
         [&](M& m) {
             full(m, Sof);
             m.condition(0)->frameValue = 0x123;
             m.condition(0)->frameMask = 0x7FF;
         },
         2000, 4833},
        {"IN to address 5",
         [&](M& m) {
             full(m, In);
             m.condition(0)->setAddressComparison(O::OpEqual, 5, 0x7F);
         },
         25666, 28499},
        {"a token to an address other than 0",
         [&](M& m) {
             full(m, Any);
             m.condition(0)->setAddressComparison(O::OpNotEqual, 0, 0x7F);
         },
         25666, 28499},
        {"data 06h 00h 01h anywhere",
         [&](M& m) {
             full(m, Any);
             data(m, {0x06, 0x00, 0x01}, false, 0);
         },
         11833, 19999},
        {"DATA0 with 40h at offset 6",
         [&](M& m) {
             full(m, Data0);
             data(m, {0x40}, true, 6);
         },
         11833, 19999},
        {"CRC16 error: the DATA1", [](M& m) { m.eventFlags = M::FullSpeed | M::CRC16Error; }, 35583, 35666},
        {"start of frame: where the first SYNC ends", [](M& m) { m.eventFlags = M::FullSpeed | M::StartOfFrame; },
         2583, 2666},
        {"SE0: the first EOP", [](M& m) { m.eventFlags = M::FullSpeed | M::SE0; }, 4660, 4666},
        {"SETUP, then ACK",
         [&](M& m) {
             full(m, Setup);
             m.condition(1)->pidKind = Ack;
             sequence(m);
         },
         22083, 23583},
        {"IN, twice: the next period's",
         [&](M& m) {
             full(m, In);
             counted(m, 1);
         },
         kUsb11Period + 25666, kUsb11Period + 28499},
        {"OUT is not on the bus", [&](M& m) { full(m, Out); }, kNever, kNever},
    };
    runTable<M>(16, 2, "usb11.vcd", cases, &USB11_TrigObj::setEditorFactory);
}

// ---- LIN (lin.vcd: channel 0 at 19200 bit/s) ----

// Frames of identifiers 10h (ABh CDh 12h), 22h (01h) and 05h with a wrong
// parity bit (77h). Windows: the identifier byte, or the frame's data.
void linCondition(LIN_ClauseStruct& m, quint8 id, std::vector<quint8> data = {}) {
    LIN_TrigObj* c = m.condition(0);
    c->pidValue = id;
    c->pidMask = 0x3F;
    c->dataLength = quint8(data.empty() ? 1 : data.size());
    for (size_t k = 0; k < data.size(); ++k) {
        c->dataValue[k] = data[k];
        c->dataMask[k] = 0xFF;
    }
}

TEST(TriggerSceneCapture, LINConditionsFireOnTheirByte) {
    LIN_Trigger::install();
    using M = LIN_ClauseStruct;
    const auto rate = [](M& m) { m.bitRate = 19200; };
    const std::vector<Case<M>> cases = {
        {"start of frame: F10's break, once dominant for 11 bits",
         [&](M& m) {
             rate(m);
             m.eventFlags = LIN_ClauseStruct::StartOfFrame;
         },
         672000, 672913},
        {"identifier 22h",
         [&](M& m) {
             rate(m);
             linCondition(m, 0x22);
         },
         5204134, 5698922},
        {"identifier 10h with ABh CDh",
         [&](M& m) {
             rate(m);
             linCondition(m, 0x10, {0xAB, 0xCD});
         },
         1844780, 2912482},
        {"parity error",
         [&](M& m) {
             rate(m);
             m.eventFlags = LIN_ClauseStruct::ParityError;
         },
         8016616, 8511404},
        {"identifier 3Fh is not on the bus",
         [&](M& m) {
             rate(m);
             linCondition(m, 0x3F);
         },
         kNever, kNever},
    };
    runTable<M>(11, 1, "lin.vcd", cases, &LIN_TrigObj::setEditorFactory);
}

// lin_events.vcd: frame A (10h: 11h 22h) with its classic checksum, frame B
// (22h: 33h) with a wrong one, then a wake-up pulse of 1 ms. A frame ends a
// byte time after its last byte.
TEST(TriggerSceneCapture, LINFrameEndDataWakeUpAndChecksumEvents) {
    LIN_Trigger::install();
    using M = LIN_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"end of frame: a byte time after A's checksum",
         [](M& m) {
             m.bitRate = 19200;
             m.eventFlags = M::EndOfFrame;
         },
         3407270, 3980183},
        {"checksum error: B",
         [](M& m) {
             m.bitRate = 19200;
             m.eventFlags = M::ChecksumError;
         },
         7261412, 7834325},
        {"checksum error with the enhanced checksum: A's classic one is wrong",
         [](M& m) {
             m.bitRate = 19200;
             m.eventFlags = M::ChecksumError;
             m.optionFlags = M::EnhancedChecksum;
         },
         3407270, 3980183},
        {"data frame: where A's first data byte ends",
         [](M& m) {
             m.bitRate = 19200;
             m.eventFlags = M::DataFrame;
         },
         1870822, 2365610},
        {"wake-up: a byte time after the 1 ms pulse that no sync follows",
         [](M& m) {
             m.bitRate = 19200;
             m.eventFlags = M::WakeUpFrame;
         },
         9849944 - 52083, 9849944},
    };
    runTable<M>(11, 1, "lin_events.vcd", cases, &LIN_TrigObj::setEditorFactory);
}

// ---- DALI (dali.vcd: channel 0 at 1200 bit/s) ----

// Forward 01h 90h (QUERY STATUS to short address 0), its backward frame A5h,
// forward FEh C8h (broadcast arc power), the 24-bit C1h FEh 30h. Windows:
// from the start bit to the middle of the stop bit.
constexpr qint64 kDaliPeriod = 86833299;

void daliBytes(DALI_ClauseStruct& m, int i, int address, int data = -1, int opcode = -1) {
    DALI_TrigObj* c = m.condition(i);
    c->addressValue = quint8(address < 0 ? 0 : address);
    c->addressMask = address < 0 ? 0 : 0xFF;
    c->dataValue = quint8(data < 0 ? 0 : data);
    c->dataMask = data < 0 ? 0 : 0xFF;
    c->opcodeValue = quint8(opcode < 0 ? 0 : opcode);
    c->opcodeMask = opcode < 0 ? 0 : 0xFF;
}

TEST(TriggerSceneCapture, DALIConditionsFireOnTheirFrame) {
    DALI_Trigger::install();
    using M = DALI_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"address 01h, data 90h", [](M& m) { daliBytes(m, 0, 0x01, 0x90); }, 1000000, 15791667},
        {"backward frame A5h",
         [](M& m) {
             daliBytes(m, 0, 0xA5);
             m.condition(0)->cbBackFrame = 1;
         },
         19333326, 27458327},
        {"data C8h at any address", [](M& m) { daliBytes(m, 0, -1, 0xC8); }, 35166653, 49958320},
        {"data other than 90h",
         [](M& m) {
             daliBytes(m, 0, -1, 0x90);
             m.condition(0)->cbDataNot = 1;
         },
         35166653, 49958320},
        {"opcode 30h: the 24-bit frame", [](M& m) { daliBytes(m, 0, -1, -1, 0x30); }, 57666644, 79124978},
        {"end of frame", [](M& m) { m.simpleFlags = M::EndOfFrame; }, 15791667 - 416667, 15791667},
        {"FEh C8h, then 01h 90h: the next period's query",
         [](M& m) {
             daliBytes(m, 0, 0xFE, 0xC8);
             daliBytes(m, 1, 0x01, 0x90);
             sequence(m);
         },
         kDaliPeriod + 1000000, kDaliPeriod + 15791667},
        {"any forward frame, three times: the 24-bit frame", [](M& m) { counted(m, 2); }, 57666644, 79124978},
        {"address 02h is not on the bus", [](M& m) { daliBytes(m, 0, 0x02); }, kNever, kNever},
    };
    runTable<M>(31, 1, "dali.vcd", cases, &DALI_TrigObj::setEditorFactory);
}

// ---- Modbus (modbus.vcd: Tx 0, Rx 1, RTU at 115200 baud 8E1) ----

// Tx 01h 03h 00h 00h 00h 02h C4h 0Bh, Rx 01h 03h 04h 00h 0Ah 00h 0Bh 9Bh
// F6h, Tx 02h 06h 00h 01h 00h 03h 98h 38h with a wrong parity bit on its
// fourth byte. Windows: from the start bit to the middle of the stop bit.
constexpr qint64 kModbusPeriod = 3829640;

TEST(TriggerSceneCapture, ModbusConditionsFireOnTheirByte) {
    ModBus_Trigger::install();
    using M = ModBus_ClauseStruct;
    const auto line = [](M& m) {
        m.uBaudRate = 115200;
        m.iDataBits = 4; // 8 bits
        m.iParity = 2;   // even
        m.iStopBits = 1;
        m.iMode = 1; // RTU
    };
    const auto items = [&](M& m, int i, bool rx, std::vector<quint8> bytes) {
        line(m);
        UART_TrigObj* c = m.condition(i);
        c->fRx = rx;
        c->iDataCount = int(bytes.size());
        for (size_t k = 0; k < bytes.size(); ++k) {
            c->usValue[k] = bytes[k];
            c->usMask[k] = 0xFF;
        }
    };
    const std::vector<Case<M>> cases = {
        {"Tx 03h 00h", [&](M& m) { items(m, 0, false, {0x03, 0x00}); }, 200982, 292132},
        {"Rx 04h", [&](M& m) { items(m, 0, true, {0x04}); }, 1442365, 1533515},
        {"Tx 06h", [&](M& m) { items(m, 0, false, {0x06}); }, 2683748, 2774898},
        {"parity error",
         [&](M& m) {
             line(m);
             m.fParityError = true;
         },
         2874730, 2965880},
        {"Tx 02h, then Tx 01h 03h: the next period's request",
         [&](M& m) {
             items(m, 0, false, {0x02});
             items(m, 1, false, {0x01, 0x03});
             sequence(m);
         },
         kModbusPeriod + 105491, kModbusPeriod + 196641},
        {"any Tx byte, three times: the request's 00h",
         [&](M& m) {
             items(m, 0, false, {0x00});
             m.condition(0)->usMask[0] = 0;
             counted(m, 2);
         },
         200982, 292132},
        {"Rx 06h is not on the line", [&](M& m) { items(m, 0, true, {0x06}); }, kNever, kNever},
    };
    runTable<M>(33, 2, "modbus.vcd", cases, &ModBus_TrigObj::setEditorFactory);
}

// ---- SENT (sent.vcd: channel 0, a tick of 3 us, six data nibbles) ----

// Status 0h with 1 2 3 4 5 6, status 8h with A B C D E F, status 0h with
// 7 7 7 7 7 7 and a wrong CRC, status 4h with 1 2 3 0 0 9. Windows: from the
// sync pulse to the falling edge after the CRC nibble.
constexpr qint64 kSentPeriod = 2650000;

void sentNibbles(SENT_ClauseStruct& m, int i, std::vector<quint8> values, bool notEqual = false) {
    std::vector<quint8> masks(values.size(), 0x0F);
    SENT_TrigObj* c = m.condition(i);
    c->setNibbles(values.data(), masks.data(), int(values.size()));
    c->fNotEqualA = c->fNotEqualB = notEqual;
}

// The line of the SENT scenes: a tick of 3 us at 100 MHz, six data nibbles.
void sentLine(SENT_ClauseStruct& m, quint8 format) {
    m.tickIndex = 0;
    m.tick = SENT_ClauseStruct::tickSamples(0, 100000000);
    m.dataNibbles = 6;
    m.messageFormat = format;
}

void sentStatus(SENT_ClauseStruct& m, int i, quint8 status) {
    m.condition(i)->statusValue = status;
    m.condition(i)->statusMask = 0x0F;
}

TEST(TriggerSceneCapture, SENTConditionsFireOnTheirMessage) {
    SENT_Trigger::install();
    using M = SENT_ClauseStruct;
    const auto line = [](M& m) { sentLine(m, M::FastChannel); };
    const std::vector<Case<M>> cases = {
        {"status 8h",
         [&](M& m) {
             line(m);
             sentStatus(m, 0, 0x8);
         },
         545000, 1271000},
        {"nibbles 1 2 3",
         [&](M& m) {
             line(m);
             sentNibbles(m, 0, {1, 2, 3});
         },
         20000, 545000},
        {"nibbles 1 2 3 0 0 9, the last two in group B",
         [&](M& m) {
             line(m);
             sentNibbles(m, 0, {1, 2, 3, 0, 0, 9});
         },
         1883000, 2432000},
        {"nibbles other than 1 2 3 4",
         [&](M& m) {
             line(m);
             sentNibbles(m, 0, {1, 2, 3, 4}, true);
         },
         545000, 1271000},
        {"fast-channel CRC error",
         [&](M& m) {
             line(m);
             m.fFastCrcError = true;
         },
         1883000, 1883000},
        {"start of a short serial message: the message whose status bit 3 is set",
         [&](M& m) {
             line(m);
             m.fStartShort = true;
         },
         1268000, 1271000},
        {"start of a fast-channel message: where its sync pulse ends",
         [&](M& m) {
             line(m);
             m.fStartFast = true;
         },
         188000, 188000},
        {"status 4h, then status 0h: the next period's first message",
         [&](M& m) {
             line(m);
             sentStatus(m, 0, 0x4);
             sentStatus(m, 1, 0x0);
             sequence(m);
         },
         kSentPeriod + 20000, kSentPeriod + 545000},
        {"any message, three times: the one with the wrong CRC",
         [&](M& m) {
             line(m);
             counted(m, 2);
         },
         1271000, 1883000},
        {"status Fh is not on the line",
         [&](M& m) {
             line(m);
             sentStatus(m, 0, 0xF);
         },
         kNever, kNever},
    };
    runTable<M>(44, 1, "sent.vcd", cases, &SENT_TrigObj::setEditorFactory);
}

// sent_serial.vcd: short serial messages of ID 5 with A3h and of ID 6 with
// 12h and a wrong CRC, 16 fast messages each. Windows: the 16th fast
// message, to the falling edge after its CRC nibble.
TEST(TriggerSceneCapture, SENTShortSerialMessagesFireWhereTheyEnd) {
    SENT_Trigger::install();
    using M = SENT_ClauseStruct;
    const auto line = [](M& m) { sentLine(m, M::ShortSerial); };
    const auto serial = [](M& m, int i, int id, int data) {
        SENT_TrigObj* c = m.condition(i);
        c->idValue = quint8(id < 0 ? 0 : id);
        c->idMask = id < 0 ? 0 : 0x0F;
        c->dataValue = quint16(data < 0 ? 0 : data);
        c->dataMask = data < 0 ? 0 : 0xFF;
    };
    const std::vector<Case<M>> cases = {
        {"ID 5",
         [&](M& m) {
             line(m);
             serial(m, 0, 5, -1);
         },
         8300000, 8876000},
        {"ID 6 with data 12h",
         [&](M& m) {
             line(m);
             serial(m, 0, 6, 0x12);
         },
         17300000, 17864000},
        {"data A3h",
         [&](M& m) {
             line(m);
             serial(m, 0, -1, 0xA3);
         },
         8300000, 8876000},
        {"short serial CRC error: the second",
         [&](M& m) {
             line(m);
             m.fShortCrcError = true;
         },
         17800000, 17864000},
        {"ID 5, then ID 6",
         [&](M& m) {
             line(m);
             serial(m, 0, 5, -1);
             serial(m, 1, 6, -1);
             sequence(m);
         },
         17300000, 17864000},
        {"ID 7 is not on the line",
         [&](M& m) {
             line(m);
             serial(m, 0, 7, -1);
         },
         kNever, kNever},
    };
    runTable<M>(44, 1, "sent_serial.vcd", cases, &SENT_TrigObj::setEditorFactory);
}

// ---- PROFIBUS (profibus.vcd: channel 0 at 500 kbit/s, 8E1) ----

// SD1 10h 02h 01h 49h, SC, SD2 of DA 82h SA 81h FC 7Dh DSAP 3Ch SSAP 3Eh
// with data 11h 22h, SD3 02h 01h 08h with data 01h..08h and a wrong FCS,
// SD4 05h 01h. Windows: the whole telegram.
constexpr qint64 kProfiPeriod = 1024000;

void profiHeader(ProfiBus_ClauseStruct& m, int i, int delimiter, int field = -1, quint8 value = 0) {
    ProfiBus_TrigObj* c = m.condition(i);
    c->setStartDelimiter(delimiter);
    if (field >= 0) {
        c->headerValues = quint64(value) << (8 * field);
        c->headerMasks = quint64(0xFF) << (8 * field);
    }
}

void profiData(ProfiBus_ClauseStruct& m, std::vector<quint8> data, int offset, bool fixed) {
    quint8 values[kProfiBusDataUnits] = {}, masks[kProfiBusDataUnits] = {};
    for (size_t k = 0; k < data.size(); ++k) {
        values[k] = data[k];
        masks[k] = 0xFF;
    }
    m.condition(0)->setDataPattern(values, masks, quint8(offset), fixed);
}

TEST(TriggerSceneCapture, PROFIBUSConditionsFireOnTheirTelegram) {
    ProfiBus_Trigger::install();
    using M = ProfiBus_ClauseStruct;
    using O = ProfiBus_TrigObj;
    const auto line = [](M& m) { m.bitRate = 500000; };
    const std::vector<Case<M>> cases = {
        {"SD1 to DA 02h",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SD1, 0, 0x02);
         },
         10000, 141000},
        {"SC",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SC);
         },
         182000, 203000},
        {"SD2 of FC 7Dh with data 22h anywhere",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SD2, 2, 0x7D);
             profiData(m, {0x22}, 0, false);
         },
         244000, 529000},
        {"SD3 with data 05h 06h at unit 4",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SD3);
             profiData(m, {0x05, 0x06}, 4, true);
         },
         570000, 877000},
        {"checksum error",
         [&](M& m) {
             line(m);
             m.frameFlags = M::ChecksumError;
         },
         570000, 877000},
        {"end of frame",
         [&](M& m) {
             line(m);
             m.frameFlags = M::EndOfFrame;
         },
         141000 - 22000, 141000},
        {"SD4, then SD1: the next period's first telegram",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SD4);
             profiHeader(m, 1, O::SD1);
             sequence(m);
         },
         kProfiPeriod + 10000, kProfiPeriod + 141000},
        {"SD2, twice: the next period's",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SD2);
             counted(m, 1);
         },
         kProfiPeriod + 244000, kProfiPeriod + 529000},
        {"SD4 from SA 02h is not on the bus",
         [&](M& m) {
             line(m);
             profiHeader(m, 0, O::SD4, 1, 0x02);
         },
         kNever, kNever},
    };
    runTable<M>(13, 1, "profibus.vcd", cases, &ProfiBus_TrigObj::setEditorFactory);
}

// ---- MDIO (mdio.vcd: MDC 0, MDIO 1, latched on the rising edge) ----

// Clause 22 write of 1140h to PHY 1 register 0, read of 796Dh from PHY 1
// register 1, clause 45 address frame of 0007h to port 2 device 1, a read
// of PHY 3 that no PHY answers (TA 11, data FFFFh). Windows: from the first
// ST bit to the last data bit.
constexpr qint64 kMdioPeriod = 127400;

void mdioAddress(MDIO_TrigObj::Address& a, quint8 value, bool invert = false) {
    a.first = value;
    a.second = MDIO_TrigObj::kFieldBits;
    a.invert = invert;
}

TEST(TriggerSceneCapture, MDIOConditionsFireOnTheirFrame) {
    MDIO_Trigger::install();
    using M = MDIO_ClauseStruct;
    auto c0 = [](M& m) { return m.condition(0); };
    const std::vector<Case<M>> cases = {
        {"a write", [&](M& m) { c0(m)->opMask = 1u << 1; }, 18000, 30400},
        {"a read of PHY 1 register 1",
         [&](M& m) {
             c0(m)->opMask = 1u << 2;
             mdioAddress(c0(m)->phy, 1);
             mdioAddress(c0(m)->reg, 1);
         },
         48600, 61000},
        {"clause 45",
         [&](M& m) {
             c0(m)->stCompared = true;
             c0(m)->stValue = false;
         },
         79200, 91600},
        {"data 796Dh",
         [&](M& m) {
             c0(m)->dataValue = 0x796D;
             c0(m)->dataMask = 0xFFFF;
         },
         48600, 61000},
        {"PHY other than 1", [&](M& m) { mdioAddress(c0(m)->phy, 1, true); }, 79200, 91600},
        {"TA error", [](M& m) { m.taError = true; }, 109800, 122200},
        {"start of frame", [](M& m) { m.frameStart = true; }, 18000, 18000},
        {"data 0007h, then a write: the next period's write",
         [&](M& m) {
             c0(m)->dataValue = 0x0007;
             c0(m)->dataMask = 0xFFFF;
             m.condition(1)->opMask = 1u << 1;
             sequence(m);
         },
         kMdioPeriod + 18000, kMdioPeriod + 30400},
        {"any frame, three times: clause 45", [](M& m) { counted(m, 2); }, 79200, 91600},
        {"PHY 1Fh is not on the bus", [&](M& m) { mdioAddress(c0(m)->phy, 0x1F); }, kNever, kNever},
    };
    runTable<M>(12, 2, "mdio.vcd", cases, &MDIO_TrigObj::setEditorFactory);
}

// ---- I2S (i2s.vcd: SCK 0, WS 1, SD 2; 16-bit stereo) ----

// Frames (left, right): (0100h, FF00h), (1234h, 0000h), (4000h, 8000h),
// (0002h, 0001h), (0001h, FFFFh), (0000h, 0003h), (7FFFh, 0100h). Windows:
// from the word's MSB to its LSB. I2S has no state machine.
TEST(TriggerSceneCapture, I2STriggersFireOnTheirWord) {
    I2S_Trigger::install();
    struct I2sCase {
        const char* name;
        int method, compare, channel;
        const char *patternA, *duration;
        qint64 fromNs, toNs;
    };
    const std::vector<I2sCase> cases = {
        {"= 1234h", kI2SDataMatch, 0, kI2SBoth, "1234h", "1", 38500, 53500},
        {"= 0001h on the right", kI2SDataMatch, 0, kI2SRight, "0001h", "1", 118500, 133500},
        {">= 4000h on the left", kI2SDataMatch, 2, kI2SLeft, "4000h", "1", 70500, 85500},
        {"<= 8100h (signed)", kI2SDataMatch, 3, kI2SBoth, "8100h", "1", 86500, 101500},
        {"falling through 0002h on the left", kI2SFalling, 0, kI2SLeft, "0002h", "1", 102500, 117500},
        {"rising through 0100h on the right", kI2SRising, 0, kI2SRight, "0100h", "1", 214500, 229500},
        {"mute: within 3 for two frames", kI2SMute, 0, kI2SBoth, "0003h", "2", 150500, 165500},
        {"glitch: a step of 3000h on the left", kI2SGlitch, 0, kI2SLeft, "3000h", "1", 102500, 117500},
        {"glitch: a step of 8000h on the right", kI2SGlitch, 0, kI2SRight, "8000h", "1", 86500, 101500},
        {"glitch: a step of 9000h on the left is not on the bus", kI2SGlitch, 0, kI2SLeft, "9000h", "1", kNever,
         kNever},
        {"= 5555h is not on the bus", kI2SDataMatch, 0, kI2SBoth, "5555h", "1", kNever, kNever},
    };
    for (const I2sCase& c : cases) {
        SCOPED_TRACE(c.name);
        ctk::SimCapture s;
        ASSERT_TRUE(s.connect());
        SceneRun run(s);
        TRIG* block = s.capture.triggerBlockPointer();
        initTriggerBlock(block);
        block->sampleRate = 100000000;
        I2SFormValues v;
        v.dataBits = 16;
        v.method = c.method;
        v.compare = c.compare;
        v.audioChannel = c.channel;
        v.patternA = QString::fromLatin1(c.patternA);
        v.duration = QString::fromLatin1(c.duration);
        rebuildI2SBlock(block, v);
        block->triggerType = 10;
        s.capture.sendTriggerSetting();
        const qint64 t = run.run("i2s.vcd");
        expectTrigger(t, c.fromNs, c.toNs);
    }
}

// i2s_timing.vcd: SCK at 5 MHz (100 ns low, 100 ns high), SD and WS set as
// SCK falls, and one fault after every 20 clocks: SCK high for 40 ns, low
// for 40 ns, a period of 140 ns, SD 20 ns before an edge, SD 20 ns after
// one, a period of 250 ns; no gap where it repeats. Each custom limit
// catches one of them; the loose ones none.
TEST(TriggerSceneCapture, I2STimingViolationsFireWhereTheyShow) {
    I2S_Trigger::install();
    struct Timing {
        const char* name;
        int which; // the limit set tight, -1 none
        const char* tight;
        qint64 atNs;
    };
    // Period min, period max, low min, high min, setup, hold.
    const char* const loose[6] = {"100", "255", "30", "30", "10", "10"};
    const std::vector<Timing> cases = {
        {"SCK high under 60 ns", 3, "60", 4140},
        {"SCK low under 60 ns", 2, "60", 8700},
        {"period under 150 ns", 0, "150", 12840},
        {"setup under 40 ns", 4, "40", 17040},
        {"hold under 40 ns", 5, "40", 17460},
        {"period over 240 ns: the moment it is", 1, "240", 21680},
        {"the loose limits are never broken", -1, "", kNever},
    };
    for (const Timing& c : cases) {
        SCOPED_TRACE(c.name);
        ctk::SimCapture s;
        ASSERT_TRUE(s.connect());
        SceneRun run(s);
        TRIG* block = s.capture.triggerBlockPointer();
        initTriggerBlock(block);
        block->sampleRate = 100000000;
        I2SFormValues v;
        v.method = kI2STiming;
        v.preset = kI2SCustom;
        for (int k = 0; k < 6; ++k)
            v.timing[k] = QString::fromLatin1(k == c.which ? c.tight : loose[k]);
        rebuildI2SBlock(block, v);
        block->triggerType = 10;
        s.capture.sendTriggerSetting();
        expectTrigger(run.run("i2s_timing.vcd"), c.atNs, c.atNs);
    }
}

// ---- BiSS-C (bissc.vcd: MA 0, SLO 1, 12 data bits) ----

// Frames of ABCh, 123h with a wrong CRC6 and 456h. Windows: from the first
// falling MA edge to the rising edge of the last CRC bit.
TEST(TriggerSceneCapture, BiSSCFramesFireOnTheirEvents) {
    BissC_Trigger::install();
    using M = BissC_ClauseStruct;
    const std::vector<Case<M>> cases = {
        {"start of frame", [](M& m) { m.startOfFrame = true; }, 5000, 5000},
        {"stop of frame", [](M& m) { m.stopOfFrame = true; }, 27500, 27500},
        {"CRC6 error: the second frame", [](M& m) { m.crc6Error = true; }, 60500, 60500},
        {"stop of frame of 40 data bits: the frames are shorter",
         [](M& m) {
             m.stopOfFrame = true;
             m.serialDataLength = 40;
         },
         kNever, kNever},
    };
    runTable<M>(45, 2, "bissc.vcd", cases, &BissC_TrigObj::setEditorFactory);
}

// ---- the built-in scene ----

// I2C on 0 (SCL) and 1 (SDA): 50h written 00h 12h 34h from 20 us; UART at
// 115200 baud on 2: "Hello, Strandix" from 100 us; SPI mode 0 on 3 (SCLK),
// 4 (MOSI), 5 (MISO), 6 (CS): MOSI 9Fh from 1701 us; CAN at 500 kbit/s on 7:
// 123h (11h 22h 33h 44h) from 300 us, 18FEF100h (01h 02h) from 554 us.
TEST(TriggerSceneCapture, BuiltInSceneFiresAProtocolTriggerOfEachBus) {
    struct BuiltIn {
        const char* name;
        std::function<void(ctk::SimCapture&)> apply;
        qint64 fromNs, toNs;
    };
    const auto i2c = [](ctk::SimCapture& s) {
        I2C_Trigger::install();
        applyModel<I2C_ClauseStruct>(
            s, 9, 2,
            [](I2C_ClauseStruct& m) { m.condition(0)->storeAddress(I2C_TrigObj::Mode7Bit, "50h", 2); },
            &I2C_TrigObj::setEditorFactory);
    };
    const auto uart = [](ctk::SimCapture& s) {
        UART_Trigger::install();
        applyModel<UART_ClauseStruct>(
            s, 15, 2,
            [](UART_ClauseStruct& m) {
                m.setChannel(0, 2);
                m.setChannel(1, 2);
                m.uBaudRate = 115200;
                m.iDataBits = 4;
                uartItems(m, 0, false, "He");
            },
            &UART_TrigObj::setEditorFactory);
    };
    const auto spi = [](ctk::SimCapture& s) {
        SPI_Trigger::install();
        applyModel<SPI_ClauseStruct>(
            s, 14, 4,
            [](SPI_ClauseStruct& m) {
                const int channels[4] = {3, 6, 4, 5};
                for (int k = 0; k < 4; ++k)
                    m.setChannel(k, channels[k]);
                spiWords(m, 0, {0x9F});
            },
            &SPI_TrigObj::setEditorFactory);
    };
    const auto can = [](quint8 mode, quint32 id) {
        return [mode, id](ctk::SimCapture& s) {
            CAN_Trigger::install();
            applyModel<CAN_ClauseStruct>(
                s, 8, 1,
                [mode, id](CAN_ClauseStruct& m) {
                    m.setChannel(0, 7);
                    canCondition(m, mode, id);
                },
                &CAN_TrigObj::setEditorFactory);
        };
    };
    const std::vector<BuiltIn> cases = {
        {"I2C: address 50h write", i2c, 27500, 110000},
        {"UART: Tx He", uart, 204166, 286632},
        {"SPI: MOSI 9Fh", spi, 1701000, 1708500},
        {"CAN: 11-bit ID 123h", can(CAN_TrigObj::Mode11BitId, 0x123), 300000, 404000},
        {"CAN: 29-bit ID 18FEF100h", can(CAN_TrigObj::Mode29BitId, canId29(0x18FEF100)), 554000, 674000},
        {"CAN: 11-bit ID 124h is not on the bus", can(CAN_TrigObj::Mode11BitId, 0x124), kNever, kNever},
    };
    for (const BuiltIn& c : cases) {
        SCOPED_TRACE(c.name);
        ctk::SimCapture s;
        ASSERT_TRUE(s.connect());
        SceneRun run(s);
        c.apply(s);
        expectTrigger(run.run(nullptr), c.fromNs, c.toNs);
    }
    for (int type : {8, 9, 14, 15})
        registerClauseTriggerEditor(type, nullptr);
}

// ---- 10BASE-T1S (t1s.vcd: the line on channel 0, DME at 12.5 Mbd) ----

// A BEACON run; an LLDP frame after four SYNCs ending in ESD/HB and ESDOK; an
// IPv4 frame from 192.168.1.10 to 192.168.1.20 ending in ESDOK alone (BRS);
// an ARP broadcast after eight SYNCs with a wrong FCS and ESDERR; a runt of
// 16 bytes and a nibble ending in ESDJAB; a commit with a group of no
// meaning. Windows: a frame from its first SYNC to the end of its first
// delimiter group, an event the last bit of its code group.
constexpr qint64 kT1SPeriod = 188800;

// The dialog's defaults at the test's rate: preamble 6 ~ 1, 20 ns and 60 ns.
void t1sDefaults(XBaseT1S_ClauseStruct& m) {
    m.preamble = XBaseT1S_ClauseStruct::kDefaultPreamble;
    m.setPositionsNs(20, 60, 100000000);
}

void t1sBytes(quint8* value, quint8* mask, std::vector<quint8> bytes) {
    for (size_t k = 0; k < bytes.size(); ++k) {
        value[k] = bytes[k];
        mask[k] = 0xFF;
    }
}

TEST(TriggerSceneCapture, XBaseT1SFramesFireWhereTheyEnd) {
    XBaseT1S_Trigger::install();
    using M = XBaseT1S_ClauseStruct;
    using O = XBaseT1S_TrigObj;
    const auto event = [](quint32 flags) {
        return [flags](M& m) {
            t1sDefaults(m);
            m.eventFlags = flags;
        };
    };
    const auto frame = [](std::function<void(O*)> set) {
        return [set](M& m) {
            t1sDefaults(m);
            set(m.condition(0));
        };
    };
    const std::vector<Case<M>> cases = {
        {"any frame: the LLDP one", frame([](O*) {}), 12800, 66400},
        {"source 02-00-5E-00-00-02", frame([](O* c) {
             t1sBytes(c->ucSA, c->ucSAMask, {2, 0, 0x5E, 0, 0, 2});
         }),
         68800, 122000},
        {"Ethertype 0806h", frame([](O* c) {
             t1sBytes(c->ucEthType, c->ucEthTypeMask, {0x08, 0x06});
         }),
         124000, 164800},
        {"IPv4 from 192.168.1.10 to 192.168.1.20", frame([](O* c) {
             c->ucDataType = O::DataIPv4;
             c->fOffsetEn = true;
             c->usOffset = O::kIPv4AddressOffset;
             t1sBytes(c->ucData, c->ucDataMask, {192, 168, 1, 10, 192, 168, 1, 20});
         }),
         68800, 122000},
        {"data 43h 46h anywhere: the ARP payload", frame([](O* c) {
             t1sBytes(c->ucData, c->ucDataMask, {0x43, 0x46});
         }),
         124000, 164800},
        {"data CDh at offset 1: the runt", frame([](O* c) {
             c->fOffsetEn = true;
             c->usOffset = 1;
             t1sBytes(c->ucData, c->ucDataMask, {0xCD});
         }),
         166800, 181600},
        {"BEACON", event(M::Beacon), 10320, 10400},
        {"COMMIT_SYNC", event(M::CommitSync), 13120, 13200},
        {"SSD", event(M::SSD), 14720, 14800},
        {"start of frame: the first byte", event(M::StartOfFrame), 15520, 15600},
        {"end of frame", event(M::EndOfFrame), 66320, 66400},
        {"ESD HB", event(M::EsdHb), 66320, 66400},
        {"ESD OK: the R after the T", event(M::EsdOk), 66720, 66800},
        {"ESD BRS: the R alone", event(M::EsdBrs), 121920, 122000},
        {"ESD ERR", event(M::EsdErr), 164720, 164800},
        {"ESD JAB", event(M::EsdJab), 181520, 181600},
        {"FCS error: the ARP frame", event(M::FcsError), 164720, 164800},
        {"frame error: the runt", event(M::FrameError), 181520, 181600},
        {"preamble error: eight SYNCs", event(M::PreambleError), 127520, 127600},
        {"symbol error: 00000", event(M::SymbolError), 184720, 184800},
        {"ARP, then LLDP: the next period's",
         [](M& m) {
             t1sDefaults(m);
             t1sBytes(m.condition(0)->ucEthType, m.condition(0)->ucEthTypeMask, {0x08, 0x06});
             t1sBytes(m.condition(1)->ucDA, m.condition(1)->ucDAMask, {0x01, 0x80, 0xC2, 0x00, 0x00, 0x0E});
             sequence(m);
         },
         kT1SPeriod + 12800, kT1SPeriod + 66400},
        {"any frame, three times: the ARP one",
         [](M& m) {
             t1sDefaults(m);
             counted(m, 2);
         },
         124000, 164800},
        {"reference points at 10 ns and 30 ns: every bit reads 0, no frame",
         [](M& m) {
             t1sDefaults(m);
             m.setPositionsNs(10, 30, 100000000);
         },
         kNever, kNever},
        {"destination 01-02-03-04-05-06 is not on the bus", frame([](O* c) {
             t1sBytes(c->ucDA, c->ucDAMask, {1, 2, 3, 4, 5, 6});
         }),
         kNever, kNever},
    };
    runTable<M>(kT1STriggerType, 1, "t1s.vcd", cases, &XBaseT1S_TrigObj::setEditorFactory);
}

// The dialog's defaults as the capture controller applies them for menu code
// 48 (LA channel 0, any frame): the first frame.
TEST(TriggerSceneCapture, XBaseT1SDialogDefaultsFireOnTheFirstFrame) {
    XBaseT1S_Trigger::install();
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    SceneRun run(s);
    s.capture.on_TriggerSetting(kT1STriggerType);
    ASSERT_EQ(s.sim.lastCommand(1).size(), kT1SCommandSize);
    expectTrigger(run.run("t1s.vcd"), 12800, 66400);
    registerClauseTriggerEditor(kT1STriggerType, nullptr);
}

// ---- CAN overload frames and the ESI bit (can_overload.vcd: five lines at
// 500 kbit/s) ----

// 123h with 11h on 0-3: on 0 an overload frame in the first bit of the
// intermission, on 1 in its second, on 2 from a dominant last bit of the end
// of frame; on 3 456h with 22h from the third bit of the intermission; on 4
// a CAN FD frame at 2 Mbit/s with its ESI bit recessive, 2B0h with 5Ah A5h
// 3Ch. Windows: from the start of frame to the end of its data field, an
// overload frame where its flag starts (on 2 the last bit of the end of
// frame).
TEST(TriggerSceneCapture, CANOverloadFramesAndTheESIBit) {
    CAN_Trigger::install();
    using M = CAN_ClauseStruct;
    const auto overloadOn = [](int channel) {
        return [channel](M& m) {
            m.setChannel(0, channel);
            m.eventFlags = M::OverloadFrame;
        };
    };
    const auto esi = [](M& m) {
        m.setChannel(0, 4);
        canFd(m);
    };
    const std::vector<Case<M>> cases = {
        {"overload frame in the first bit of the intermission", overloadOn(0), 116000, 116000},
        {"overload frame in its second bit", overloadOn(1), 118000, 118000},
        {"overload frame from a dominant last bit of the end of frame", overloadOn(2), 114000, 116000},
        {"a start of frame in the third bit is no overload frame", overloadOn(3), kNever, kNever},
        {"123h, then 456h from the third bit of the intermission",
         [](M& m) {
             m.setChannel(0, 3);
             canCondition(m, CAN_TrigObj::Mode11BitId, 0x123);
             m.condition(1)->mode = CAN_TrigObj::Mode11BitIdData;
             m.condition(1)->idValue = 0x456;
             m.condition(1)->idMask = 0x7FF;
             m.condition(1)->dataValue[0] = 0x22;
             m.condition(1)->dataMask[0] = 0xFF;
             sequence(m);
         },
         120000, 176000},
        {"ESI recessive: 2B0h with A5h at offset 1",
         [&](M& m) {
             esi(m);
             canCondition(m, CAN_TrigObj::Mode11BitIdData, 0x2B0, {0xA5}, 1);
         },
         10000, 60200},
        {"ESI recessive: no CRC error",
         [&](M& m) {
             esi(m);
             m.eventFlags = M::CrcError;
         },
         kNever, kNever},
    };
    runTable<M>(8, 1, "can_overload.vcd", cases, &CAN_TrigObj::setEditorFactory);
}

// ---- DP AUX replies to I2C-over-AUX requests (dpaux_i2c.vcd: channel 0
// at 1 Mbit/s) ----

// A native read at 00000h answered AUX ACK with 12h, an I2C-over-AUX read
// from 50h answered I2C ACK with 5Ah. Windows: from the precharge to the end
// of the STOP.
constexpr qint64 kDpAuxI2cPeriod = 1060000;

TEST(TriggerSceneCapture, DPAUXI2CReplyFlagTakesRepliesToI2CRequests) {
    DP_AUX_Trigger::install();
    using M = DP_AUX_ClauseStruct;
    // An ACK reply (the code under F0h) with the data byte under FFh.
    const auto ack = [](M& m, bool i2c, std::vector<quint8> bytes) {
        dpAuxBytes(m, 0, true, bytes);
        m.condition(0)->mask[0] = 0xF0;
        m.condition(0)->i2cReply = i2c;
    };
    const std::vector<Case<M>> cases = {
        {"I2C ACK: the reply to the I2C read", [&](M& m) { ack(m, true, {0x00}); }, 708000, 760000},
        {"AUX ACK: any reply, the native one first", [&](M& m) { ack(m, false, {0x00}); }, 188000, 240000},
        {"I2C ACK, twice: the next period's",
         [&](M& m) {
             ack(m, true, {0x00});
             counted(m, 1);
         },
         kDpAuxI2cPeriod + 708000, kDpAuxI2cPeriod + 760000},
        {"I2C ACK with 12h: that reply answers a native read",
         [&](M& m) {
             ack(m, true, {0x00, 0x12});
         },
         kNever, kNever},
    };
    runTable<M>(34, 1, "dpaux_i2c.vcd", cases, &DP_AUX_TrigObj::setEditorFactory);
}

// ---- I3C dynamic address assignment (i3c_daa.vcd, SCL 0, SDA 1) ----

// ENTDAA: two targets answer after 7Eh read, the second's address under a
// parity bit of even parity, their PIDs apart in the ninth bit alone; GETPID
// to 0Ah read (5Ah 3Ch); ENTDAA followed by 7Eh write; GETPID to 0Ah write;
// 7Eh read after a START. Windows: from the first bit of the byte or
// nine-bit group to its ninth bit.
TEST(TriggerSceneCapture, I3CDynamicAddressAssignmentIsFollowed) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    const auto ccc = [](M& m, int i, quint8 code) {
        broadcastCcc(m, i, code);
    };
    // 32 bits of an ENTDAA answer, the T slots among them.
    const auto answer = [&](M& m, const char* b0, const char* b1, const char* b2, const char* b3) {
        ccc(m, 0, 0x07);
        const QByteArray texts[4] = {b0, b1, b2, b3};
        m.condition(0)->storeEntdaaData(texts);
    };
    const std::vector<Case<M>> cases = {
        {"TE3: the second target's address parity", [](M& m) { m.fTE[3] = true; }, 179500, 188000},
        {"TE4: ENTDAA followed by 7Eh write", [](M& m) { m.fTE[4] = true; }, 287000, 295500},
        {"TE5: GETPID to a target written", [](M& m) { m.fTE[5] = true; }, 326250, 334750},
        {"TE0: 7Eh read after a START, not after ENTDAA's repeated STARTs", [](M& m) { m.fTE[0] = true; },
         346500, 355000},
        {"ENTDAA answer 04h 22h 12h 34h: the second target, told by a T slot",
         [&](M& m) { answer(m, "04h", "22h", "12h", "34h"); }, 143500, 152000},
        {"ENTDAA answer 04h A2h: the first target", [&](M& m) { answer(m, "04h", "A2h", "XXh", "XXh"); },
         42500, 51000},
        {"ENTDAA, then GETPID's data 5Ah after its target address",
         [&](M& m) {
             ccc(m, 0, 0x07);
             ccc(m, 1, 0x8D);
             m.condition(1)->i8DataValue[0] = 0x5A;
             m.condition(1)->i8DataMask[0] = 0xFF;
             sequence(m);
         },
         238750, 247250},
        {"an ENTDAA answer of PID 0F0Fh is not on the bus",
         [&](M& m) { answer(m, "0Fh", "0Fh", "XXh", "XXh"); }, kNever, kNever},
    };
    runTable<M>(32, 2, "i3c_daa.vcd", cases, &I3C_TrigObj::setEditorFactory);
}

// ---- SENT enhanced serial messages (sent_enhanced.vcd, as sent.vcd) ----

// ID A5h with 123h, 4-bit ID 6h with BEEFh, ID 5Ah with 456h and a wrong
// CRC-6, 18 fast messages each. Windows: the 18th fast message, to the
// falling edge after its CRC nibble.
TEST(TriggerSceneCapture, SENTEnhancedSerialMessagesFireWhereTheyEnd) {
    SENT_Trigger::install();
    using M = SENT_ClauseStruct;
    const auto line = [](M& m) { sentLine(m, M::EnhancedSerial); };
    // Condition i on the line: an ID (-1 any) and data under its mask.
    const auto enhanced = [&](M& m, int i, int id, int data, quint16 dataMask = 0xFFFF) {
        line(m);
        SENT_TrigObj* c = m.condition(i);
        c->idValue = quint8(id < 0 ? 0 : id);
        c->idMask = id < 0 ? 0 : 0xFF;
        c->dataValue = quint16(data < 0 ? 0 : data);
        c->dataMask = data < 0 ? 0 : dataMask;
    };
    const std::vector<Case<M>> cases = {
        {"8-bit ID A5h", [&](M& m) { enhanced(m, 0, 0xA5, -1); }, 9572000, 10115000},
        {"4-bit ID 6h with 16-bit data BEEFh", [&](M& m) { enhanced(m, 0, 0x6, 0xBEEF); }, 19955000,
         20498000},
        {"12-bit data 456h", [&](M& m) { enhanced(m, 0, -1, 0x456); }, 30266000, 30797000},
        {"start of an enhanced serial message: where the 0 after six 1s shows",
         [&](M& m) {
             line(m);
             m.fStartEnhanced = true;
         },
         3941000, 3941000},
        {"enhanced CRC error: the third",
         [&](M& m) {
             line(m);
             m.fEnhancedCrcError = true;
         },
         30797000, 30797000},
        {"ID A5h, then data 4xxh: the third",
         [&](M& m) {
             enhanced(m, 0, 0xA5, -1);
             enhanced(m, 1, -1, 0x400, 0xFF00);
             sequence(m);
         },
         30266000, 30797000},
        {"ID 77h is not on the line", [&](M& m) { enhanced(m, 0, 0x77, -1); }, kNever, kNever},
    };
    runTable<M>(44, 1, "sent_enhanced.vcd", cases, &SENT_TrigObj::setEditorFactory);
}

// ---- BiSS-C control communication (bissc_control.vcd, as bissc.vcd) ----

// One CDM/CDS pair a frame: a register read of ID 0 at 12h (IDL 3Ch, 5Ah), a
// register write of ID 3 at 12h (IDL A5h, 11h 22h) under a wrong header
// CRC4, a broadcast command IDS 81h command 2 (IDL 10h), a register read of
// ID 5 at 7Fh (C3h). Times: where the control frame's last CDM is read.
TEST(TriggerSceneCapture, BiSSCControlFramesFireWhereTheyEnd) {
    BissC_Trigger::install();
    using M = BissC_ClauseStruct;
    const auto reg = [](M& m, int i, int id, int address) {
        BissC_TrigObj* c = m.condition(i);
        c->ctsValue = 1;
        c->ctsCare = 1;
        c->frameValue = quint16((id < 0 ? 0 : id << 7) | address);
        c->frameMask = quint16((id < 0 ? 0 : 0x380) | 0x7F);
    };
    const auto data = [](M& m, int i, std::vector<quint8> bytes, int bypass = -1) {
        BissC_TrigObj* c = m.condition(i);
        c->dataSize = quint8(bytes.size());
        for (size_t j = 0; j < bytes.size(); ++j) {
            c->dataValue[j] = bytes[j];
            c->dataMask[j] = 0xFF;
        }
        c->bypassOn = bypass >= 0;
        c->bypassCount = quint8(bypass < 0 ? 0 : bypass);
    };
    const std::vector<Case<M>> cases = {
        {"register access of address 12h with data 5Ah",
         [&](M& m) {
             reg(m, 0, -1, 0x12);
             data(m, 0, {0x5A});
         },
         1044500, 1044500},
        {"register access of ID 3, 22h after one bypassed byte",
         [&](M& m) {
             reg(m, 0, 3, 0x12);
             data(m, 0, {0x22}, 1);
         },
         2523500, 2523500},
        {"command IDS 81h, command 2",
         [](M& m) {
             BissC_TrigObj* c = m.condition(0);
             c->ctsCare = 1;
             c->frameValue = 0x81 << 2 | 2;
             c->frameMask = BissC_TrigObj::kFrameBits;
         },
         3103500, 3103500},
        {"the slave's IDL 10h",
         [](M& m) {
             m.dataType = BissC_TrigObj::DataCDS;
             m.condition(0)->idlValue = 0x10;
             m.condition(0)->idlMask = 0xFF;
         },
         3103500, 3103500},
        {"CRC4 error: the write's header", [](M& m) { m.crc4Error = true; }, 1566500, 1566500},
        {"address 12h, then address 7Fh",
         [&](M& m) {
             reg(m, 0, -1, 0x12);
             reg(m, 1, -1, 0x7F);
             sequence(m);
         },
         4089500, 4089500},
        {"any control frame, three times: the command", [](M& m) { counted(m, 2); }, 3103500, 3103500},
        {"register access of address 33h is not on the bus", [&](M& m) { reg(m, 0, -1, 0x33); }, kNever,
         kNever},
    };
    runTable<M>(45, 2, "bissc_control.vcd", cases, &BissC_TrigObj::setEditorFactory);
    // bissc_crc4.vcd: the write's header sound, the read of C3h under a
    // wrong CRC4 is the first error; the sound bytes before it are none.
    BissC_Trigger::install();
    const std::vector<Case<M>> byteCrc = {
        {"CRC4 error: a data byte's", [](M& m) { m.crc4Error = true; }, 4060500, 4060500},
    };
    runTable<M>(45, 2, "bissc_crc4.vcd", byteCrc, &BissC_TrigObj::setEditorFactory);
}

// ---- I3C HDR-DDR (i3c_hdr.vcd, SCL 0, SDA 1) ----

// After ENTHDR0: A writes 1234h ABCDh to 08h, then after an HDR Restart
// ABCDh; B writes 5678h under wrong parity bits and 9ABCh under a wrong
// CRC-5; C's read command to 09h is refused (preamble 11); D writes 1111h
// under the preamble 00. Data words carry the preamble 10. Windows: from
// the preamble's first bit to the word's last bit.
TEST(TriggerSceneCapture, I3CHdrDdrWordsAndErrorsFireOnTheirWord) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    // An HDR-DDR word condition: the high byte, the low one (-1 open), the
    // preamble's T slots (the editor's code of "2'b10" is 4), a word offset.
    const auto hdrWord = [](M& m, int i, int high, int low, int preamble = -1, int offset = -1) {
        I3C_TrigObj* c = broadcastCcc(m, i, 0x20);
        c->i8DataValue[0] = quint8(high);
        c->i8DataMask[0] = 0xFF;
        c->i8DataValue[1] = quint8(low < 0 ? 0 : low);
        c->i8DataMask[1] = low < 0 ? 0 : 0xFF;
        if (preamble >= 0) {
            c->i8TValue = quint8(preamble);
            c->i8TMask = 0x0C;
        }
        c->fFixedOffset = offset >= 0;
        c->i8Offset = quint8(offset < 0 ? 0 : 2 * offset);
    };
    const std::vector<Case<M>> cases = {
        {"word 1234h", [&](M& m) { hdrWord(m, 0, 0x12, 0x34); }, 34000, 43500},
        {"word ABCDh under preamble 2'b10", [&](M& m) { hdrWord(m, 0, 0xAB, 0xCD, 4); }, 44000, 53500},
        {"word ABCDh at word 1: the one after the HDR Restart",
         [&](M& m) { hdrWord(m, 0, 0xAB, 0xCD, -1, 1); }, 71500, 81000},
        {"high byte 56h, the low one open: where it ends", [&](M& m) { hdrWord(m, 0, 0x56, -1); }, 128250,
         132750},
        {"parity error: B's first data word", [](M& m) { m.fParityErr = true; }, 128250, 137750},
        {"CRC error: B's CRC word", [](M& m) { m.fCrcErr = true; }, 148250, 153750},
        {"Read DDR NACK: C's refused read", [](M& m) { m.fReadDdrNackErr = true; }, 195000, 195500},
        {"preamble error: D's data word under 00", [](M& m) { m.fPreambleErr = true; }, 237000, 237500},
        {"word 1234h, then word 9ABCh",
         [&](M& m) {
             hdrWord(m, 0, 0x12, 0x34);
             hdrWord(m, 1, 0x9A, 0xBC);
             sequence(m);
         },
         138250, 147750},
        {"word 1234h under preamble 2'b01 is not on the bus", [&](M& m) { hdrWord(m, 0, 0x12, 0x34, 8); },
         kNever, kNever},
    };
    runTable<M>(32, 2, "i3c_hdr.vcd", cases, &I3C_TrigObj::setEditorFactory);
    // In SDR too a T bit belongs to its compared byte behind a fixed offset.
    I3C_Trigger::install();
    const std::vector<Case<M>> sdr = {
        {"data A5h at offset 1 with T 0: C's last byte",
         [](M& m) {
             I3C_TrigObj* c = m.condition(0);
             c->i8DataValue[0] = 0xA5;
             c->i8DataMask[0] = 0xFF;
             c->i8TMask = 0x8;
             c->fFixedOffset = true;
             c->i8Offset = 1;
         },
         100000, 108500},
    };
    runTable<M>(32, 2, "i3c.vcd", sdr, &I3C_TrigObj::setEditorFactory);
}

// ---- I3C HDR-TSP and HDR-TSL (i3c_ternary.vcd, SCL 0, SDA 1) ----

// After ENTHDR1 (TSP): command 0510h, 1234h with parity bits 10; after
// ENTHDR2 (TSL): command 0510h, BEEFh with 11. Windows: the word's first
// symbol to its last.
TEST(TriggerSceneCapture, I3CTernaryWordsFireOnTheirWord) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    // A ternary word condition after the CCC: the word, P1 and P0 (-1 any).
    const auto ternary = [](M& m, int i, quint8 ccc, quint16 word, int p1 = -1, int p0 = -1) {
        I3C_TrigObj* c = broadcastCcc(m, i, ccc);
        c->i8DataValue[0] = quint8(word >> 8);
        c->i8DataValue[1] = quint8(word);
        c->i8DataMask[0] = c->i8DataMask[1] = 0xFF;
        c->i8TValue = quint8((p1 > 0 ? 1 : 0) | (p0 > 0 ? 2 : 0));
        c->i8TMask = quint8((p1 >= 0 ? 1 : 0) | (p0 >= 0 ? 2 : 0));
    };
    const std::vector<Case<M>> cases = {
        {"HDR-TSP word 1234h", [&](M& m) { ternary(m, 0, 0x21, 0x1234); }, 26750, 29500},
        {"HDR-TSL word BEEFh", [&](M& m) { ternary(m, 0, 0x22, 0xBEEF); }, 64500, 68000},
        {"HDR-TSL command 0510h: not the TSP one", [&](M& m) { ternary(m, 0, 0x22, 0x0510); }, 60750, 64000},
        {"HDR-TSP word 1234h with P1 1 and P0 0", [&](M& m) { ternary(m, 0, 0x21, 0x1234, 1, 0); }, 26750,
         29500},
        {"HDR-TSP word 1234h, then HDR-TSL word BEEFh",
         [&](M& m) {
             ternary(m, 0, 0x21, 0x1234);
             ternary(m, 1, 0x22, 0xBEEF);
             sequence(m);
         },
         64500, 68000},
        {"HDR-TSP word 1234h with P0 1 is not on the bus", [&](M& m) { ternary(m, 0, 0x21, 0x1234, -1, 1); },
         kNever, kNever},
    };
    runTable<M>(32, 2, "i3c_ternary.vcd", cases, &I3C_TrigObj::setEditorFactory);
}

// ---- the SMBus and PMBus PEC check ----

// smbus_pec.vcd (400 kHz, SMBCLK 0, SMBDAT 1): Write Word 16h with its PEC;
// a Group Command to 40h and 41h, each part with its own PEC; Read Word 40h
// over a repeated START with the PEC of the whole transfer; 16h written
// 22h 55h under a wrong PEC. smbus_pec_ok.vcd: the same without the Group
// Command and with the right PEC. The check is made where the STOP (with
// Group Command, each repeated START) ends the bytes.
TEST(TriggerSceneCapture, SMBusAndPMBusPecErrorsFireWhereTheTransferEnds) {
    SMBus_Trigger::install();
    using S = SMBus_ClauseStruct;
    const std::vector<Case<S>> smbus = {
        // A part that ends in its own PEC leaves the register at 0, so the
        // Group Command passes the whole-transfer check too.
        {"the wrong PEC of 16h's write", [](S& m) { m.fCheckPec = true; }, 600000, 600000},
        {"start of frame alone still fires on the first START", [](S& m) { m.fStart = true; }, 5000, 5000},
    };
    runTable<S>(27, 2, "smbus_pec.vcd", smbus, &SMBus_TrigObj::setEditorFactory);
    SMBus_Trigger::install(); // runTable took it off
    const std::vector<Case<S>> clean = {
        {"every PEC right", [](S& m) { m.fCheckPec = true; }, kNever, kNever},
    };
    runTable<S>(27, 2, "smbus_pec_ok.vcd", clean, &SMBus_TrigObj::setEditorFactory);

    PMBus_Trigger::install();
    using P = PMBus_ClauseStruct;
    const std::vector<Case<P>> pmbus = {
        {"without Group Command: the wrong PEC of 16h's write", [](P& m) { m.fCheckPec = true; }, 600000,
         600000},
        {"with Group Command: the Read Word's first part, at its repeated START",
         [](P& m) {
             m.fCheckPec = true;
             m.fGroupCommand = true;
         },
         394375, 394375},
    };
    runTable<P>(28, 2, "smbus_pec.vcd", pmbus, &PMBus_TrigObj::setEditorFactory);
}

// ---- PROFIBUS telegram faults (500 kbit/s, 8E1, on channel 0) ----

// profibus_faults.vcd: a good SD1; 33h 01h 02h (no start delimiter); an SD2
// whose LEr is 08h for LE 07h; an SD3 that breaks off after its FC; an SD1
// from SA 7Fh; an SD1 with ED 17h. profibus_breaks.vcd: a good SD1; an SD1
// that breaks off after its DA; an SD1 with ED 17h; an SD2 whose third byte
// is 69h; an SD2 that breaks off after its LE. A wrong field fires where its
// character ends (the middle of its stop bit), a telegram that breaks off a
// character time (11 bits) after its last character.
TEST(TriggerSceneCapture, PROFIBUSTelegramFaultsFireWhereTheyShow) {
    using M = ProfiBus_ClauseStruct;
    const auto fault = [](quint8 flag) {
        return [flag](M& m) {
            m.bitRate = 500000;
            m.frameFlags = flag;
        };
    };
    const std::vector<Case<M>> faults = {
        {"SD error: 33h", fault(M::SdError), 222000, 243000},
        {"LE error: LEr 08h", fault(M::LeError), 412000, 433000},
        {"ED error: the SD3 broke off after FC", fault(M::EdError), 843000, 843000},
        {"DA/SA error: SA 7Fh", fault(M::DaSaError), 946000, 967000},
    };
    const std::vector<Case<M>> breaks = {
        {"DA/SA error: broke off after DA", fault(M::DaSaError), 287000, 287000},
        {"ED error: ED 17h", fault(M::EdError), 456000, 477000},
        {"SD error: the SD2's third byte 69h", fault(M::SdError), 624000, 645000},
        {"LE error: broke off after LE", fault(M::LeError), 989000, 989000},
    };
    const std::vector<Case<M>> clean = {
        {"no telegram of profibus.vcd breaks off or carries a wrong field",
         fault(M::SdError | M::LeError | M::EdError | M::DaSaError), kNever, kNever},
    };
    // profibus_sd4.vcd: an SD4 05h 01h with an ED right after its SA, then an
    // SD1; the SD4 ends at its SA and its ED is no telegram of its own.
    const std::vector<Case<M>> token = {
        {"the SD4 ends at its SA", fault(M::EndOfFrame), 10000, 75000},
        {"its ED is no start delimiter", fault(M::SdError | M::EdError), kNever, kNever},
    };
    for (const auto& [scene, cases] :
         {std::make_pair("profibus_faults.vcd", &faults), std::make_pair("profibus_breaks.vcd", &breaks),
          std::make_pair("profibus.vcd", &clean), std::make_pair("profibus_sd4.vcd", &token)}) {
        SCOPED_TRACE(scene);
        ProfiBus_Trigger::install();
        runTable<M>(13, 1, scene, *cases, &ProfiBus_TrigObj::setEditorFactory);
    }
}

// ---- SENT pulse errors (a tick of 3 us, six data nibbles, on channel 0) ----

// sent_pulses.vcd: a message; one whose third data nibble lasts 30 ticks; a
// message followed by a pulse of 20 ticks where the sync pulse is due; a
// message. sent_pause.vcd: four messages, each followed by a pause pulse of
// 100 ticks, the third's of 800. Windows: the faulty pulse, from its falling
// edge to the one that ends it.
TEST(TriggerSceneCapture, SENTSyncAndPulsePeriodErrorsFireWhereThePulseEnds) {
    using M = SENT_ClauseStruct;
    const auto errors = [](bool sync, bool period, bool pause) {
        return [=](M& m) {
            sentLine(m, M::FastChannel);
            m.fSyncError = sync;
            m.fPeriodError = period;
            m.fPausePulse = pause;
        };
    };
    const std::vector<Case<M>> pulses = {
        {"sync pulse error: 20 ticks after the CRC nibble", errors(true, false, false), 1655000, 1715000},
        {"pulse period error: a nibble of 30 ticks", errors(false, true, false), 830000, 920000},
    };
    const std::vector<Case<M>> pauses = {
        {"pause pulses as the command has them: no sync pulse error", errors(true, false, true), kNever,
         kNever},
        {"pulse period error: a pause pulse of 800 ticks", errors(false, true, true), 2195000, 4595000},
        {"without the pause pulse the first pause stands where the sync is due", errors(true, false, false),
         545000, 845000},
        {"without the pause pulse no nibble errs", errors(false, true, false), kNever, kNever},
    };
    for (const auto& [scene, cases] :
         {std::make_pair("sent_pulses.vcd", &pulses), std::make_pair("sent_pause.vcd", &pauses)}) {
        SCOPED_TRACE(scene);
        SENT_Trigger::install();
        runTable<M>(44, 1, scene, *cases, &SENT_TrigObj::setEditorFactory);
    }
}

// ---- the UART bypass (uart_bypass.vcd: Tx 0, Rx 1, 1 Mbaud 8N1) ----

// Tx "A" 10h 20h 30h, a break, then 10h 20h 30h 40h 30h. A condition with
// the bypass compares the items after the bypassed ones that follow a
// break, there alone. Windows: from the start bit to the middle of the stop
// bit.
TEST(TriggerSceneCapture, UARTBypassComparesTheItemsAfterTheBreak) {
    UART_Trigger::install();
    using M = UART_ClauseStruct;
    // Condition i on Tx: the items, after `bypass` items bypassed (-1: no
    // bypass).
    const auto after = [](std::vector<quint16> items, int bypass, int i = 0) {
        return [=](M& m) {
            m.uBaudRate = 1000000;
            m.iDataBits = 4; // 8 bits
            UART_TrigObj* c = m.condition(i);
            c->iDataCount = int(items.size());
            for (size_t k = 0; k < items.size(); ++k) {
                c->usValue[k] = items[k];
                c->usMask[k] = 0xFF;
            }
            c->fBypass = bypass >= 0;
            c->iBypassCount = bypass < 0 ? 0 : bypass;
        };
    };
    const std::vector<Case<M>> cases = {
        {"30h, two bypassed", after({0x30}, 2), 83000, 92500},
        {"30h, four bypassed: the second after the break", after({0x30}, 4), 103000, 112500},
        {"10h, none bypassed", after({0x10}, 0), 63000, 72500},
        {"20h 30h, one bypassed", after({0x20, 0x30}, 1), 73000, 92500},
        {"30h without the bypass: the one before the break", after({0x30}, -1), 35000, 44500},
        {"30h, one bypassed: 20h is there", after({0x30}, 1), kNever, kNever},
        {"10h, none bypassed, then 30h, two bypassed",
         [&](M& m) {
             after({0x10}, 0)(m);
             after({0x30}, 2, 1)(m);
             sequence(m);
         },
         83000, 92500},
    };
    runTable<M>(15, 2, "uart_bypass.vcd", cases, &UART_TrigObj::setEditorFactory);
}

} // namespace

namespace {

// ---- SPI dual data and the data output delay (spi_modes.vcd, as spi.vcd) ----

// A: dual data 3Bh C6h from the master (IO1 = MISO the first bit of a
// pair); B: MOSI 00h, MISO 96h driven 30 ns after each latch edge; C: dual
// data 5Ah as late. Windows: from the word's first bit to its last clock
// and the delay.
TEST(TriggerSceneCapture, SPIDualDataAndOutputDelay) {
    SPI_Trigger::install();
    using M = SPI_ClauseStruct;
    const quint8 miso = 1 | SPI_TrigObj::ReferredToDelay;
    const quint8 dual = 2 | SPI_TrigObj::DualData;
    const quint8 dualLate = 3 | SPI_TrigObj::DualData | SPI_TrigObj::ReferredToDelay;
    const auto delay = [](M& m, int steps) { m.options = quint8(steps << M::OutputDelayShift); };
    // One word read the delay's steps of 5 ns after the latch edge.
    const auto late = [&](int steps, quint8 flags, quint32 word) {
        return [=](M& m) {
            delay(m, steps);
            spiWords(m, flags, {word});
        };
    };
    const std::vector<Case<M>> cases = {
        {"dual 3Bh C6h", [](M& m) { spiWords(m, dual, {0x3B, 0xC6}); }, 9500, 13000},
        {"dual C6h as word 2", [](M& m) { spiWords(m, dual, {0xC6}, 1); }, 9500, 13000},
        {"dual 3BC6h as one 16-bit word: eight clocks",
         [](M& m) {
             m.wordSize = 16;
             m.condition(0)->wordSize = 16;
             spiWords(m, dual, {0x3BC6});
             m.condition(0)->masks[0] = 0xFFFF;
         },
         9500, 13000},
        {"MISO 96h 35 ns after the edge", late(7, miso, 0x96), 19500, 27040},
        {"MISO 96h read 10 ns after the edge: too early", late(2, miso, 0x96), kNever, kNever},
        {"dual 5Ah 35 ns after the edge", late(7, dualLate, 0x5A), 33500, 37040},
        {"dual 3Bh, then MISO 96h after the delay",
         [&](M& m) {
             late(7, dual, 0x3B)(m);
             SPI_TrigObj* c = m.condition(1);
             c->flags = miso;
             c->values[0] = 0x96;
             c->masks[0] = 0xFF;
             sequence(m);
         },
         19500, 27040},
        {"dual 5Ah at the edge is not on the bus", [](M& m) { spiWords(m, dual, {0x5A}); }, kNever, kNever},
    };
    runTable<M>(14, 4, "spi_modes.vcd", cases, &SPI_TrigObj::setEditorFactory);
}

// ---- SPI without chip select, framed by the guard time (spi_guard.vcd) ----

// 11h, 3 us of idle clock, AAh 22h, 20 us idle, AAh 33h, 20 us idle.
TEST(TriggerSceneCapture, SPIGuardTimeFramesWithoutChipSelect) {
    SPI_Trigger::install();
    using M = SPI_ClauseStruct;
    const auto guarded = [](M& m, quint32 ns, quint32 word, int offset) {
        m.options = M::NoChipSelect;
        m.frameGuardTime = ns;
        spiWords(m, 0, {word}, offset);
    };
    const std::vector<Case<M>> cases = {
        {"guard 10 us: AAh as word 1", [&](M& m) { guarded(m, 10000, 0xAA, 0); }, 52000, 59500},
        {"guard 10 us: AAh as word 2, over the short idle", [&](M& m) { guarded(m, 10000, 0xAA, 1); }, 16000,
         23500},
        {"guard 2 us: AAh as word 1", [&](M& m) { guarded(m, 2000, 0xAA, 0); }, 16000, 23500},
        {"guard 2 us: AAh as word 1 twice",
         [&](M& m) {
             guarded(m, 2000, 0xAA, 0);
             counted(m, 1);
         },
         52000, 59500},
        {"guard 10 us: AAh as word 4 is no frame's", [&](M& m) { guarded(m, 10000, 0xAA, 3); }, kNever, kNever},
    };
    runTable<M>(14, 4, "spi_guard.vcd", cases, &SPI_TrigObj::setEditorFactory);
}

// ---- I3C HDR-BT (i3c_bt.vcd, SCL 0, SDA 1) ----

// H: 7Eh, ENTHDR3 (23h), then lines that SDR would read as a START, 50h
// write and 11h, the HDR Exit and a STOP; S: 50h write, 11h in SDR.
TEST(TriggerSceneCapture, I3CHdrBtIsNotReadAsSdr) {
    I3C_Trigger::install();
    using M = I3C_ClauseStruct;
    const auto enthdr3 = [](M& m, int i) {
        broadcastCcc(m, i, 0x23);
    };
    const auto address50 = [](M& m, int i) {
        I3C_TrigObj* c = m.condition(i);
        c->i8Kind = 1;
        c->i8AddrValue = 0xA0;
        c->i8AddrMask = 0xFF;
    };
    const auto data11 = [](M& m, int i) {
        m.condition(i)->i8DataValue[0] = 0x11;
        m.condition(i)->i8DataMask[0] = 0xFF;
    };
    const std::vector<Case<M>> cases = {
        {"CCC ENTHDR3", [&](M& m) { enthdr3(m, 0); }, 14500, 23000},
        {"data 11h: the SDR transfer's", [&](M& m) { data11(m, 0); }, 64750, 73250},
        {"ENTHDR3, then address 50h write",
         [&](M& m) {
             enthdr3(m, 0);
             address50(m, 1);
             sequence(m);
         },
         55750, 64250},
        {"ENTHDR3 with data 11h: HDR-BT is no data",
         [&](M& m) {
             enthdr3(m, 0);
             data11(m, 0);
         },
         kNever, kNever},
    };
    runTable<M>(32, 2, "i3c_bt.vcd", cases, &I3C_TrigObj::setEditorFactory);
}

} // namespace
