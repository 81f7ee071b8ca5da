// The serial ports as the scope drivers number them, and a line to the
// simulated scope on a pseudo-terminal: long replies read to their line end,
// blocks read whole, silence ending at the time limit.
#include "platform/visa/SerialPorts.h"
#include "platform/visa/SimScpiScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct PortsEnv {
    explicit PortsEnv(const std::string& value) { setenv("VQ_SERIAL_PORTS", value.c_str(), 1); }
    ~PortsEnv() { unsetenv("VQ_SERIAL_PORTS"); }
};

TEST(SerialPorts, ComNumbersFollowTheListedDevices) {
    PortsEnv env("/dev/ttyUSB3;/dev/ttyS0;;/dev/pts/7");
    EXPECT_EQ(vqvisa::serialPortPaths(),
              (std::vector<std::string>{"/dev/ttyUSB3", "/dev/ttyS0", "/dev/pts/7"}));
    struct Case {
        int n;
        const char* path;
    } cases[] = {{1, "/dev/ttyUSB3"}, {3, "/dev/pts/7"}, {0, ""}, {4, ""}, {-1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(vqvisa::comPortPath(c.n), c.path) << c.n;
}

TEST(SerialPorts, RepliesAndBlocksFromTheSimulatedScopeOnAPseudoTerminal) {
    SimScpiScope scope;
    const std::string pty = scope.openPty();
    ASSERT_FALSE(pty.empty());
    PortsEnv env(pty);
    const std::string identity = "GW,GDS-2204E," + std::string(90, 'S') + ",V1.00";
    scope.setIdentity(identity);
    vqvisa::SerialLink link;
    EXPECT_FALSE(link.open(2, 38400)); // only one port listed
    ASSERT_TRUE(link.open(1, 38400));
    // A reply longer than 64 bytes comes whole, to its line end.
    ASSERT_TRUE(link.write("*IDN?\r\n"));
    EXPECT_EQ(link.readLine(2000), identity + "\n");
    // A block is read by its count, line ends inside it included.
    ASSERT_TRUE(link.write(":WAV:DATA?\r\n"));
    const std::string data = scope.waveform();
    const std::string head = "#4" + std::to_string(data.size());
    std::string got(head.size() + data.size() + 1, '\0');
    EXPECT_EQ(link.read(&got[0], got.size(), 2000), got.size());
    EXPECT_EQ(got, head + data + "\n");
    // Silence: what came by the time limit, here nothing.
    scope.setFault(SimScpiScope::Fault::Silence);
    ASSERT_TRUE(link.write("*IDN?\r\n"));
    EXPECT_EQ(link.readLine(200), "");
    link.close();
    EXPECT_FALSE(link.write("*IDN?\r\n"));
}

} // namespace
