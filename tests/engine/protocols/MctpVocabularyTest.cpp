// The MCTP message-type names: the PA module's lookup by index gives what
// the table the plug-in searches by code gives, for every 7-bit type.
#include "engine/protocols/mctp/MctpMessageTypeNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(MctpVocabulary, MessageTypeNamesByIndexAgreeWithTheTable) {
    int named = 0;
    for (int type = -1; type <= 0x80; ++type) {
        const char* fromTable = "Reserved";
        for (const mctp::MctpValueName* e = mctp::kMessageTypes; e->shortName; ++e)
            if (int(e->code) == type)
                fromTable = e->shortName;
        named += std::string(fromTable) != "Reserved";
        EXPECT_STREQ(mctp::messageTypeShortName(type), fromTable) << type;
    }
    EXPECT_EQ(named, 12);
    EXPECT_STREQ(mctp::messageTypeShortName(6), "Secured Messages");
    EXPECT_STREQ(mctp::messageTypeShortName(0x7F), "Vendor IANA");
}
