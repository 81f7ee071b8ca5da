// A driver's VISA binding: the library found under each name a driver
// loads, its functions resolved, and a session to the simulated scope.
#include "platform/visa/SimScpiScope.h"
#include "engine/scope/VisaBinding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads a VISA library from a list of candidate names, resolves its functions by bit mask, then
// exchanges one query with the simulated scope over a loopback socket. Each step needs the one
// before it: load, resolve, open the resource manager, open the session, write, read. The session
// is closed before the manager it was opened from.
TEST(VisaBinding, LoadsUnderEveryDriverNameAndResolves) {
    for (const char* name : {"VISA64", "AGVISA32", "tkVISA64"}) {
        VisaBinding visa;
        ASSERT_TRUE(visa.load({"NoSuchVisa", name})) << name;
        EXPECT_TRUE(visa.resolve(VisaBinding::kCommon | VisaBinding::FnClear | VisaBinding::FnGetAttribute))
            << name;
    }
    VisaBinding none;
    EXPECT_FALSE(none.load({"NoSuchVisa"}));
    EXPECT_FALSE(none.resolve(VisaBinding::FnOpen));
    EXPECT_EQ(none.resolved(), 0u);
}

TEST(VisaBinding, IdentifiesTheSimulatedScope) {
    SimScpiScope scope;
    ASSERT_TRUE(scope.listen());
    VisaBinding visa;
    ASSERT_TRUE(visa.load({"VISA64"}));
    ASSERT_TRUE(visa.resolve(VisaBinding::kCommon));
    ViSession rm = 0, s = 0;
    ASSERT_EQ(visa.viOpenDefaultRM(&rm), VI_SUCCESS);
    const std::string name = "TCPIP::127.0.0.1::" + std::to_string(scope.port()) + "::SOCKET";
    ASSERT_EQ(visa.viOpen(rm, name.c_str(), 0, 0, &s), VI_SUCCESS);
    EXPECT_EQ(visa.viSetAttribute(s, VI_ATTR_TMO_VALUE, 10000), VI_SUCCESS);
    ViUInt32 n = 0;
    ASSERT_EQ(visa.viWrite(s, reinterpret_cast<const ViByte*>("*idn?\n"), 6, &n), VI_SUCCESS);
    EXPECT_EQ(n, 6u);
    ViByte reply[4096] = {};
    // VISA reports a successful read with zero or a positive completion code, for instance when a
    // termination character ended it, so each non-negative status passes.
    ASSERT_GE(visa.viRead(s, reply, sizeof reply, &n), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), n), scope.identity() + "\n");
    EXPECT_EQ(visa.viClose(s), VI_SUCCESS);
    EXPECT_EQ(visa.viClose(rm), VI_SUCCESS);
}

} // namespace
