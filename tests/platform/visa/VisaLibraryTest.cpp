// The VISA stand-in, driven through its exports as the scope drivers load
// it, against the simulated SCPI scope over TCP and a pseudo-terminal; and
// the simulated scope once more through an independent VISA client.
#include "platform/visa/SimScpiScope.h"
#include "platform/visa/VisaApi.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One list expanded twice: once into the pointer members of Api, once into the lookups in api(). A
// function added here gets both, and its absence from the library then fails SetUp.
#define VISA_FUNCS(X)                                                                                        \
    X(viOpenDefaultRM)                                                                                       \
    X(viFindRsrc)                                                                                            \
    X(viFindNext)                                                                                            \
    X(viOpen)                                                                                                \
    X(viClose)                                                                                               \
    X(viSetAttribute)                                                                                        \
    X(viGetAttribute)                                                                                        \
    X(viRead)                                                                                                \
    X(viWrite)                                                                                               \
    X(viPrintf)                                                                                              \
    X(viScanf)                                                                                               \
    X(viQueryf)                                                                                              \
    X(viFlush) X(viSetBuf) X(viClear) X(viStatusDesc)

struct Api {
// The pointer type is taken from the prototype in the header, so calls through the table are
// type-checked like direct ones, the variadic viPrintf, viScanf and viQueryf included.
#define DECLARE(n) decltype(&::n) n = nullptr;
    VISA_FUNCS(DECLARE)
#undef DECLARE
    bool complete = true;
};

// The library is loaded on the first call and the same table is handed out afterwards. The handle
// is not closed, so the pointers stay valid until the process ends.
const Api& api() {
    static const Api a = [] {
        Api r;
        const std::string path = sxatest::binDir().toStdString() + "/libVISA64.so";
        // RTLD_NOW makes an unresolved symbol inside the library fail here and not at some later
        // call; RTLD_LOCAL keeps its vi* names from serving other lookups.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            r.complete = false;
            return r;
        }
// One missing export turns complete to false for good, since each step ands with the result so
// far. The #n string is the exported name, so the exports must be unmangled.
#define RESOLVE(n)                                                                                           \
    r.n = reinterpret_cast<decltype(&::n)>(dlsym(handle, #n));                                               \
    r.complete = r.complete && r.n;
        VISA_FUNCS(RESOLVE)
#undef RESOLVE
        return r;
    }();
    return a;
}

// Sets an environment variable for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : m_name(name) { setenv(name, value.c_str(), 1); }
    // The variable is removed, not set back: a value it had before the guard is gone afterwards.
    ~EnvGuard() { unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* m_name;
};

// A port nothing listens on: bound, then closed again.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // sin_port is still 0 here, which lets the system choose a free port; getsockname then reads
    // back which one it was.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Each test gets its own scope and its own resource manager, while the loaded library is shared.
// SetUp checks the function table before anything is called through it.
class VisaLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(api().complete) << "libVISA64.so with every function beside the tests";
        ASSERT_TRUE(scope.listen());
        ASSERT_EQ(api().viOpenDefaultRM(&rm), VI_SUCCESS);
    }
    // Closes whatever rm holds at the end, so a test that closes the manager itself has to open
    // another one into rm.
    void TearDown() override { api().viClose(rm); }

    std::string socketName() const {
        return "TCPIP0::127.0.0.1::" + std::to_string(scope.port()) + "::SOCKET";
    }

    // A failed open is recorded but does not end the test; the session handed back is then no use,
    // and the calls after it fail as well.
    ViSession open(const std::string& name) {
        ViSession s = 0;
        EXPECT_EQ(api().viOpen(rm, name.c_str(), 0, 0, &s), VI_SUCCESS) << name;
        return s;
    }
    ViStatus write(ViSession s, const std::string& text) {
        ViUInt32 n = 0;
        return api().viWrite(s, reinterpret_cast<const ViByte*>(text.data()), ViUInt32(text.size()), &n);
    }
    // Passes on exactly the bytes the library counted, zero bytes included, whatever the status.
    // After a time-out the partial reply is therefore still in out, and count can be set low to
    // force a split read.
    ViStatus read(ViSession s, std::string* out, ViUInt32 count = 4096) {
        std::string buffer(count, '\0');
        ViUInt32 n = 0;
        const ViStatus st = api().viRead(s, reinterpret_cast<ViByte*>(&buffer[0]), count, &n);
        out->assign(buffer.data(), n);
        return st;
    }

    SimScpiScope scope;
    ViSession rm = 0;
};

TEST_F(VisaLibraryTest, SearchFindsTheResourcesThatStandForTcpAddresses) {
    const std::string where = "127.0.0.1:" + std::to_string(scope.port());
    // Entries have the form name=host:port, parted by semicolons. They are set after SetUp opened
    // the manager, so the search has to read the variable later than that.
    EnvGuard aliases("VQ_VISA_ALIASES", "USB0::0x0957::0x1796::SIM1::INSTR=" + where +
                                            ";USB0::0x0699::0x0368::SIM2::INSTR=" + where +
                                            ";TCPIP0::lab::SOCKET=" + where);
    ViFindList list = 0;
    ViUInt32 count = 0;
    char name[VI_FIND_BUFLEN] = {};
    // The search gives the first match and the total at once; the list handle is for the matches
    // that follow, which come in the order of the alias list.
    ASSERT_EQ(api().viFindRsrc(rm, "USB?*INSTR", &list, &count, name), VI_SUCCESS);
    EXPECT_EQ(count, 2u);
    EXPECT_STREQ(name, "USB0::0x0957::0x1796::SIM1::INSTR");
    ASSERT_EQ(api().viFindNext(list, name), VI_SUCCESS);
    EXPECT_STREQ(name, "USB0::0x0699::0x0368::SIM2::INSTR");
    // Past the last match the name is emptied too, so the previous one cannot be taken for a new
    // result.
    EXPECT_EQ(api().viFindNext(list, name), VI_ERROR_RSRC_NFOUND);
    EXPECT_STREQ(name, "");

    // In these expressions ? is one character and * repeats what stands before it, so "?*" fits
    // all three names while "?*INSTR" leaves out the one ending in SOCKET. "*INSTR" has nothing to
    // repeat and "[USB" no closing bracket, which makes them invalid and not just unmatched. The
    // lower-case row shows that letter case is ignored.
    struct Case {
        const char* expr;
        ViStatus status;
        ViUInt32 count;
    } cases[] = {
        {"?*INSTR", VI_SUCCESS, 2},
        {"?*", VI_SUCCESS, 3},
        {"usb?*::sim2::instr", VI_SUCCESS, 1},
        {"GPIB?*INSTR", VI_ERROR_RSRC_NFOUND, 0},
        {"*INSTR", VI_ERROR_INV_EXPR, 0},
        {"[USB", VI_ERROR_INV_EXPR, 0},
    };
    for (const Case& c : cases) {
        // The odd start value shows that the count is written on failures too, where it must
        // become 0.
        count = 99;
        EXPECT_EQ(api().viFindRsrc(rm, c.expr, &list, &count, name), c.status) << c.expr;
        EXPECT_EQ(count, c.count) << c.expr;
    }

    // A found name opens and answers.
    const ViSession s = open("USB0::0x0957::0x1796::SIM1::INSTR");
    std::string reply;
    ASSERT_EQ(write(s, "*idn?\n"), VI_SUCCESS);
    EXPECT_EQ(read(s, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, scope.identity() + "\n");
    // The fault is switched on while the session is open, so it takes effect on the next query
    // without a new connection.
    scope.setFault(SimScpiScope::Fault::UnknownIdentity);
    ASSERT_EQ(write(s, "*idn?\n"), VI_SUCCESS);
    EXPECT_EQ(read(s, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "ACME,XYZ-0,0,0\n");
}

TEST_F(VisaLibraryTest, QueriesOverInstrAndSocketResources) {
    // An INSTR name has no room for a port, so the simulated scope's port reaches the library
    // through this variable; the SOCKET name carries it itself.
    EnvGuard port("VQ_VISA_INSTR_PORT", std::to_string(scope.port()));
    for (const std::string& name : {std::string("TCPIP::127.0.0.1::inst0::INSTR"), socketName()}) {
        const ViSession s = open(name);
        std::string reply;
        ASSERT_EQ(write(s, "*IDN?\n"), VI_SUCCESS);
        EXPECT_EQ(read(s, &reply), VI_SUCCESS) << name;
        EXPECT_EQ(reply, scope.identity() + "\n");
        // Arming and the state query; two commands in one message.
        ASSERT_EQ(write(s, ":SINGle;:TRIGger:STATe?\n"), VI_SUCCESS);
        EXPECT_EQ(read(s, &reply), VI_SUCCESS);
        EXPECT_EQ(reply, "WAIT\n");
        // Done is still set when the loop comes to its second resource, so there :SINGle has to
        // bring the state back to WAIT before the query in the same message is answered.
        scope.setAcquisition(SimScpiScope::Acquisition::Done);
        ASSERT_EQ(write(s, ":TRIG:STAT?\n"), VI_SUCCESS);
        EXPECT_EQ(read(s, &reply), VI_SUCCESS);
        EXPECT_EQ(reply, "STOP\n");
        // A read shorter than the answer: the count, then the rest.
        ASSERT_EQ(write(s, "*IDN?\n"), VI_SUCCESS);
        // Six bytes fill the request before the line end is reached, hence the MAX_CNT status. The
        // rest stays queued for the next read, which starts at byte 6 without a new query.
        EXPECT_EQ(read(s, &reply, 6), VI_SUCCESS_MAX_CNT);
        EXPECT_EQ(reply, scope.identity().substr(0, 6));
        EXPECT_EQ(read(s, &reply), VI_SUCCESS);
        EXPECT_EQ(reply, scope.identity().substr(6) + "\n");
        char text[256] = {};
        ASSERT_EQ(api().viGetAttribute(s, VI_ATTR_RSRC_NAME, text), VI_SUCCESS);
        EXPECT_EQ(text, name);
        EXPECT_EQ(api().viClose(s), VI_SUCCESS);
        // A closed handle must be refused, not accepted a second time.
        EXPECT_EQ(api().viClose(s), VI_ERROR_INV_OBJECT);
    }
    // The formatted calls.
    const ViSession s = open(socketName());
    char identity[256] = {};
    // The scan set stops before the line end, so the result compares equal without "\n". The width
    // of 255 leaves the last byte of the array for the terminator.
    ASSERT_EQ(api().viQueryf(s, "*IDN?\n", "%255[^\n]", identity), VI_SUCCESS);
    EXPECT_EQ(identity, scope.identity());
    // The line end arrives through %s, so the scope sees a finished command only if the arguments
    // are really formatted in.
    ASSERT_EQ(api().viPrintf(s, ":ACQ:SRAT?%s", "\n"), VI_SUCCESS);
    double rate = 0;
    ASSERT_EQ(api().viScanf(s, "%lf", &rate), VI_SUCCESS);
    EXPECT_EQ(rate, 1e9);
}

TEST_F(VisaLibraryTest, BlocksPassWholeWithTheirLineEndBytes) {
    const std::string wave = scope.waveform();
    // Without a line end byte among the samples, a reader that simply stops at "\n" would pass as
    // well and the test would prove nothing.
    ASSERT_NE(wave.find('\n'), std::string::npos);
    // "#4" announces four digits of length, "1000" is that length. With the closing line end the
    // whole reply has 6 + 1000 + 1 = 1007 bytes, well under the 8192 asked for.
    const std::string block = "#41000" + wave;
    const ViSession s = open(socketName());
    std::string reply;
    ASSERT_EQ(write(s, ":WAVeform:DATA?\n"), VI_SUCCESS);
    EXPECT_EQ(read(s, &reply, 8192), VI_SUCCESS);
    EXPECT_EQ(reply, block + "\n");
    // Header first, then the counted data, then the line end: as a driver reads.
    ASSERT_EQ(write(s, ":WAV:DATA?\n"), VI_SUCCESS);
    EXPECT_EQ(read(s, &reply, 6), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(reply, "#41000");
    // The request is filled exactly, so the status is MAX_CNT although the block is complete. The
    // line end is left over and needs the third read; otherwise it would be the start of the next
    // answer.
    EXPECT_EQ(read(s, &reply, 1000), VI_SUCCESS_MAX_CNT);
    EXPECT_EQ(reply, wave);
    EXPECT_EQ(read(s, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, "\n");
    // More than the block says: the surplus is text up to the next line end.
    scope.setFault(SimScpiScope::Fault::OversizedBlock);
    ASSERT_EQ(write(s, "CURVe?\n"), VI_SUCCESS);
    EXPECT_EQ(read(s, &reply, 8192), VI_SUCCESS);
    EXPECT_EQ(reply, block + "OVERSIZED-BLOCK!\n");
}

TEST_F(VisaLibraryTest, TheTimeOutBoundsReadsThatNeverEnd) {
    const ViSession s = open(socketName());
    // Long enough for the half block to arrive on a busy machine.
    ASSERT_EQ(api().viSetAttribute(s, VI_ATTR_TMO_VALUE, 1000), VI_SUCCESS);
    ViUInt32 tmo = 0;
    ASSERT_EQ(api().viGetAttribute(s, VI_ATTR_TMO_VALUE, &tmo), VI_SUCCESS);
    EXPECT_EQ(tmo, 1000u);
    // The half block still has its full header, so 6 + 500 = 506 bytes arrive and the reader waits
    // in vain for the other 500.
    struct Case {
        SimScpiScope::Fault fault;
        const char* command;
        size_t delivered;
    } cases[] = {
        {SimScpiScope::Fault::Silence, "*IDN?\n", 0},
        {SimScpiScope::Fault::ShortBlock, ":WAV:DATA?\n", 6 + 500}, // half the data, no line end
    };
    for (const Case& c : cases) {
        scope.setFault(c.fault);
        ASSERT_EQ(write(s, c.command), VI_SUCCESS);
        std::string reply;
        const auto start = std::chrono::steady_clock::now();
        // Room for 8192 bytes is more than either reply needs, so only the time limit can end the
        // read. What had come by then is delivered along with the error.
        EXPECT_EQ(read(s, &reply, 8192), VI_ERROR_TMO) << c.command;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        // The lower bound sits a little under the 1000 ms that were set, to allow for clock
        // rounding; the upper one is wide for a busy machine but still tells a bounded wait from a
        // hang.
        EXPECT_GE(ms, 900) << c.command;
        EXPECT_LT(ms, 5000) << c.command;
        EXPECT_EQ(reply.size(), c.delivered) << c.command;
    }
    // A clear drops what is left and the session answers again.
    scope.setFault(SimScpiScope::Fault::None);
    EXPECT_EQ(api().viClear(s), VI_SUCCESS);
    ASSERT_EQ(write(s, "*IDN?\n"), VI_SUCCESS);
    std::string reply;
    EXPECT_EQ(read(s, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, scope.identity() + "\n");
}

TEST_F(VisaLibraryTest, UnreachableAndMalformedResources) {
    // The INSTR name below takes its port from here, so its connection is refused.
    EnvGuard port("VQ_VISA_INSTR_PORT", std::to_string(closedPort()));
    // Two kinds of failure are kept apart. RSRC_NFOUND is for well-formed names with nothing
    // behind them, such as a closed port or a missing device. INV_RSRC_NAME is for names that
    // cannot be used at all: 99999 is beyond the highest port, 65535, and /dev/null exists but is
    // no terminal.
    struct Case {
        std::string name;
        ViStatus status;
    } cases[] = {
        {"TCPIP::127.0.0.1::inst0::INSTR", VI_ERROR_RSRC_NFOUND},
        {"TCPIP::127.0.0.1::" + std::to_string(closedPort()) + "::SOCKET", VI_ERROR_RSRC_NFOUND},
        {"TCPIP::127.0.0.1::99999::SOCKET", VI_ERROR_INV_RSRC_NAME},
        {"USB0::0x1::0x2::NONE::INSTR", VI_ERROR_RSRC_NFOUND},
        {"ASRL/nonexistent/tty::INSTR", VI_ERROR_RSRC_NFOUND},
        {"ASRL/dev/null::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"GPIB0::5::INSTR", VI_ERROR_INV_RSRC_NAME},
        {"nonsense", VI_ERROR_INV_RSRC_NAME},
    };
    for (const Case& c : cases) {
        // Starts at a value other than 0 to show that a failed open clears the handle.
        ViSession s = 123;
        EXPECT_EQ(api().viOpen(rm, c.name.c_str(), 0, 0, &s), c.status) << c.name;
        EXPECT_EQ(s, 0u) << c.name;
    }
    ViSession s = 0;
    EXPECT_EQ(api().viOpen(0xDEAD, socketName().c_str(), 0, 0, &s), VI_ERROR_INV_OBJECT);
    // The handle has to be checked before the buffer and the count pointer, both null here, are
    // used.
    EXPECT_EQ(api().viRead(0xDEAD, nullptr, 0, nullptr), VI_ERROR_INV_OBJECT);
    EXPECT_EQ(api().viClose(VI_NULL), VI_WARN_NULL_OBJECT);
}

// The session is not closed by itself: its handle must go invalid together with the manager it was
// opened from.
TEST_F(VisaLibraryTest, ClosingTheManagerClosesItsSessions) {
    const ViSession s = open(socketName());
    ASSERT_EQ(api().viClose(rm), VI_SUCCESS);
    EXPECT_EQ(write(s, "*IDN?\n"), VI_ERROR_INV_OBJECT);
    ASSERT_EQ(api().viOpenDefaultRM(&rm), VI_SUCCESS); // for TearDown
}

TEST_F(VisaLibraryTest, SerialResourcesOverAPseudoTerminal) {
    const std::string pty = scope.openPty();
    ASSERT_FALSE(pty.empty());
    // The device path stands directly behind ASRL, giving a name like ASRL/dev/pts/7::INSTR.
    const ViSession s = open("ASRL" + pty + "::INSTR");
    EXPECT_EQ(api().viSetAttribute(s, VI_ATTR_ASRL_BAUD, 115200), VI_SUCCESS);
    // 12345 is not one of the usual line speeds. It is refused by status alone, and the queries
    // below show that the session goes on working.
    EXPECT_EQ(api().viSetAttribute(s, VI_ATTR_ASRL_BAUD, 12345), VI_ERROR_NSUP_ATTR_STATE);
    ASSERT_EQ(api().viSetAttribute(s, VI_ATTR_TMO_VALUE, 2000), VI_SUCCESS);
    std::string reply;
    ASSERT_EQ(write(s, "*IDN?\n"), VI_SUCCESS);
    EXPECT_EQ(read(s, &reply), VI_SUCCESS);
    EXPECT_EQ(reply, scope.identity() + "\n");
    ASSERT_EQ(write(s, ":WAV:DATA?\n"), VI_SUCCESS);
    // The samples include line end bytes, so the terminal has to pass them through unchanged and
    // the read has to go by the block's count.
    EXPECT_EQ(read(s, &reply, 8192), VI_SUCCESS);
    EXPECT_EQ(reply, "#41000" + scope.waveform() + "\n");
}

TEST_F(VisaLibraryTest, StatusNamesOfTheStandard) {
    int n = 0;
    // Called directly and not through the loaded table, so this counts the names linked into the
    // test itself.
    visaStatusNames(&n);
    EXPECT_EQ(n, 100);
    char text[256] = {};
    EXPECT_EQ(api().viStatusDesc(0, VI_ERROR_TMO, text), VI_SUCCESS);
    EXPECT_STREQ(text, "VI_ERROR_TMO");
    // A code without a name is answered with a warning, not an error.
    EXPECT_EQ(api().viStatusDesc(0, ViStatus(0xBFFF1234u), text), VI_WARN_UNKNOWN_STATUS);
}

// The simulated scope through pyvisa-py: a VISA client of its own, so the
// scope's dialect is checked against more than our library.
TEST_F(VisaLibraryTest, AnIndependentClientTalksToTheSimulatedScope) {
    const std::string pty = scope.openPty();
    ASSERT_FALSE(pty.empty());
    // The error stream is joined to the output, so a failed check below prints what the client
    // complained about.
    const std::string command = std::string("/usr/bin/python3 ") + SXA_PYVISA_CLIENT + " " +
                                std::to_string(scope.port()) + " " + pty + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char chunk[512];
    // Reads until the client closes its end. Emptying the pipe first matters, since a client
    // blocked on a full pipe would never exit and pclose waits for that.
    while (size_t n = fread(chunk, 1, sizeof chunk, p))
        output.append(chunk, n);
    const int status = pclose(p);
    // The exit code only has a meaning if the process ended by itself and not by a signal, so this
    // is checked first.
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
}

} // namespace
