// The DisplayPort AUX trigger through the LA capture controller to the
// simulated instrument: menu code 34 selects LA mode 126 and sends the
// dialog's 456-byte command, on an LA channel and on the dedicated port,
// with the mapping answers the capture passes on.
#include "engine/la/capture/LaCapture.h"
#include "tests/engine/la/capture/CaptureTestKit.h"
#include "widgets/triggers/dpaux/DP_AUX_Trigger.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Mapping {
    int count = 0;
    bool on = false;
    QStringList names;
    int begin = -2;
};

TEST(DPAuxTriggerCapture, MenuCode34SendsTheDialogsCommandAndTheMappingAnswers) {
    ctk::SimCapture s;
    ASSERT_TRUE(s.connect());
    DP_AUX_Trigger::install();
    Mapping m;
    QObject::connect(&s.capture, &LaCapture::sig_UpdateMappingPort,
                     [&m](bool on, QStringList names, int begin) {
                         ++m.count;
                         m.on = on;
                         m.names = names;
                         m.begin = begin;
                     });

    s.sim.clear();
    s.capture.on_TriggerSetting(kDPAuxTriggerType);
    EXPECT_EQ(s.capture.laMode(), 126u);
    QByteArray sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 456);
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paSetPassCnt 0", "paSendCmd 1,456"})) << s.sim.log();
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0100")); // LA channel 0
    EXPECT_EQ(s.capture.triggerBlock().triggerType, kDPAuxTriggerType);
    EXPECT_TRUE(s.capture.triggerBlock().flags & kTrigFlagProtocol);
    EXPECT_EQ(m.count, 1);
    EXPECT_FALSE(m.on);
    EXPECT_FALSE(s.capture.portMappingOn());
    {
        DP_AUX_Trigger dlg(s.capture.triggerBlockPointer(), 0, 16, nullptr);
        std::unique_ptr<quint8[]> c(dlg.buildCommand());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.get()), 456), sent);
    }

    // The stored block on the dedicated port: the command says so and the
    // capture maps the port's channel.
    s.capture.triggerBlockPointer()->bytes()[328] = 1;
    s.sim.clear();
    s.capture.on_TriggerSetting(kDPAuxTriggerType);
    sent = s.sim.lastCommand(1);
    ASSERT_EQ(sent.size(), 456);
    EXPECT_EQ(sent.left(2).toHex(), QByteArray("0080"));
    EXPECT_TRUE(ctk::inOrder(s.sim.log(), {"paEnableExtPin 1", "paSendCmd 1,456"})) << s.sim.log();
    EXPECT_EQ(m.count, 2);
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.names, QStringList{QStringLiteral("DP Aux")});
    EXPECT_EQ(m.begin, 15);
    EXPECT_TRUE(s.capture.portMappingOn());
    registerClauseTriggerEditor(kDPAuxTriggerType, nullptr);
}

} // namespace
