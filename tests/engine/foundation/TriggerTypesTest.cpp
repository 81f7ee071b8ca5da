// Trigger-type names, the rule that offers a type for a device's codes, and
// the device lists through the runtime binding.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/TriggerTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(TriggerTypes, NamesInTypeOrder) {
    const QStringList names = getTriggerTypeNames();
    // The list index is the type number, so 53 names stand for types 0 to 52. The size is asserted
    // first because the lines below index up to 52.
    ASSERT_EQ(names.size(), 53);
    EXPECT_EQ(names[0], "Free Run");
    EXPECT_EQ(names[7], "External");
    EXPECT_EQ(names[9], "I2C");
    EXPECT_EQ(names[39], "MII/RMII/GMII/RGMII");
    EXPECT_EQ(names[42], "Setup/Hold Violation");
    EXPECT_EQ(names[48], "10BASE-T1S");
    EXPECT_EQ(names[52], "LTPI");
}

TEST(TriggerTypes, NamesAsWrittenForEachTypeAndNoneOutside) {
    EXPECT_STREQ(triggerTypeName(0), "Free Run");
    EXPECT_STREQ(triggerTypeName(41), "Analog - Edge");
    EXPECT_STREQ(triggerTypeName(52), "LTPI");
    EXPECT_EQ(triggerTypeName(-1), nullptr);
    EXPECT_EQ(triggerTypeName(53), nullptr);
}

TEST(TriggerTypes, OfferedTypesFollowTheDeviceCodes) {
    auto offered = [](const QList<int>& codes) {
        QList<int> types;
        // The loop starts one below the first type and ends one past the last, so an out-of-range
        // type that got offered would show up in the list.
        for (int t = -1; t <= 53; ++t)
            if (isTriggerTypeSupported(codes, t))
                types << t;
        return types;
    };
    EXPECT_EQ(offered({}), (QList<int>{0, 1, 2, 5, 6, 7}));
    EXPECT_EQ(offered({100}), (QList<int>{0, 1, 2, 5, 6, 7, 9}));
    // The types never offered have no code a list could carry.
    EXPECT_EQ(offered({0}), (QList<int>{0, 1, 2, 5, 6, 7}));
    // Six codes add six types to the six offered for an empty list. They come out by type number,
    // not in code order, because the lambda walks the types.
    EXPECT_EQ(offered({0x11003E8, 0x1100514, 0x11005AA, 0x1100578, 0x110060E, 125}),
              (QList<int>{0, 1, 2, 5, 6, 7, 32, 44, 48, 49, 50, 52}));
}

TEST(TriggerTypes, DeviceListsCarryTheLtpiEntryAndAreEmptyWhileUnbound) {
    // This has to run before the binding below, as it checks the unbound state.
    EXPECT_TRUE(getDeviceCodeListOfSlot(0, 1).isEmpty());
    ASSERT_TRUE(bindDeviceRuntime());
    int slot = -1;
    ASSERT_TRUE(connectDeviceToFreeSlot(&slot, -1, 131, 0));
    for (int countId : {1, 16, 20}) {
        const QList<int> codes = getDeviceCodeListOfSlot(slot, countId);
        EXPECT_TRUE(codes.contains(0x110060E)) << countId;
        EXPECT_TRUE(isTriggerTypeSupported(codes, 52));
    }
    EXPECT_TRUE(getDeviceCodeListOfSlot(31, 1).isEmpty()); // nothing connected there
    // The slot is given back while the runtime is still bound, and unbinding last restores the
    // state the first check of this test starts from.
    disconnectDeviceSlot(slot, 0);
    unbindDeviceRuntime();
}

} // namespace
