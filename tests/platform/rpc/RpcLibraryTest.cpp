// The RPC transport library loaded as the program loads it, driven by a gRPC
// client: each call reaches the handler of its slot, answers are cut to what
// the handler reports, requests and answers are bounded, and the server
// listens on 127.0.0.1 unless told otherwise.
#include "tests/common/TestSupport.h"
#include "tests/platform/rpc/RpcTestClient.h"

#include "VqRpcApi.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>
#include <mutex>
#include <string>

namespace {

// The handlers are plain functions without a context argument, so what they receive goes into this
// one global. It is not cleared between tests. Capacity starts at -1 because 0 is a value a
// handler can really be given.
struct Seen {
    std::mutex lock;
    std::string command, json;
    uint32_t jobId = 0;
    int32_t configType = 0;
    int64_t capacity = -1;
} g_seen;

// What the handlers saw, read under their lock: the call's answer reaches
// the test through the transport, which the thread checker does not see.
struct SeenCopy {
    std::string command, json;
    uint32_t jobId = 0;
    int32_t configType = 0;
    int64_t capacity = -1;
};
// The result is built while the guard is still held, so the five values belong to one moment. A
// test that calls this twice may see two different calls.
SeenCopy seen() {
    std::lock_guard<std::mutex> l(g_seen.lock);
    return {g_seen.command, g_seen.json, g_seen.jobId, g_seen.configType, g_seen.capacity};
}

// The job id 4242 appears nowhere in the request, so finding it in the reply proves it came
// through this out parameter.
int fakeWrite(uint32_t* jobId, const char* command) {
    std::lock_guard<std::mutex> l(g_seen.lock);
    g_seen.command = command;
    *jobId = 4242;
    return 0;
}
// With a capacity of 255, 15 bytes are copied (the text, the zero byte and "tail") but 10 are
// reported. With a capacity of 0, nothing is copied and 0 is reported.
int fakeRead(const uint32_t* jobId, char* buffer, int64_t capacity, int64_t* length) {
    std::lock_guard<std::mutex> l(g_seen.lock);
    g_seen.jobId = *jobId;
    g_seen.capacity = capacity;
    // Writes past what it reports: the reply must carry only the reported bytes.
    const char answer[] = "VELQOR,SXA\0tail";
    const int64_t n = std::min<int64_t>(capacity, sizeof answer - 1);
    std::memcpy(buffer, answer, size_t(n));
    *length = std::min<int64_t>(n, 10);
    return 0;
}
// Returns a code other than 0, which a reply that was merely left at its default could not show.
// It records nothing, so it takes no lock.
int fakeStatus() {
    return 7;
}
int fakePush(const uint32_t* jobId, const char* json) {
    std::lock_guard<std::mutex> l(g_seen.lock);
    g_seen.jobId = *jobId;
    g_seen.json = json;
    return 0;
}
int fakeRequest(const uint32_t* jobId, int32_t type, char* buffer, int64_t capacity, int64_t* length) {
    std::lock_guard<std::mutex> l(g_seen.lock);
    g_seen.jobId = *jobId;
    g_seen.configType = type;
    g_seen.capacity = capacity;
    // Fails after recording the call but before touching the buffer or the length, so the caller
    // has to cope with a length the handler did not set.
    if (type == 99)
        return 1003;
    const char answer[] = "{\"a\":1}";
    // The JSON is 7 bytes without its closing zero; a smaller capacity would cut it.
    const int64_t n = std::min<int64_t>(capacity, sizeof answer - 1);
    std::memcpy(buffer, answer, size_t(n));
    *length = n;
    return 0;
}

// The local addresses (as /proc/net/tcp spells them) of the listening TCP
// sockets on the port.
std::vector<std::string> listeningAddresses(uint16_t port) {
    std::vector<std::string> out;
    // Four upper-case hex digits and the closing zero fit, for example "1F90" for port 8080. The
    // table pads its ports the same way, so the strings compare directly.
    char want[8];
    std::snprintf(want, sizeof want, "%04X", port);
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        // The first line holds the column titles. If a table cannot be opened, this and the loop
        // below read nothing and it adds no address.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream row(line);
            std::string slot, local, remote, state;
            row >> slot >> local >> remote >> state;
            const size_t colon = local.find(':');
            // State 0A is LISTEN. Connections on the same port, such as a client's, have other
            // states and are left out.
            if (state == "0A" && colon != std::string::npos && local.substr(colon + 1) == want)
                out.push_back(local.substr(0, colon));
        }
    }
    return out;
}

// The library is loaded once for the suite and stays loaded, so handlers and the address set by
// one test would still be there in the next. SetUp therefore resets both, and TearDown stops the
// server.
class RpcLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // RTLD_NOW makes an unresolved symbol fail here with a dlerror text instead of at some
        // later call. RTLD_LOCAL keeps the library's symbols from serving other libraries, so
        // tests reach them through the handle.
        handle = dlopen((sxatest::binDir() + "/libVqRPC64.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    // Nothing checks the name or the type: an unknown name gives a null pointer, and F must match
    // the exported function's real signature.
    template <class F> static F sym(const char* name) { return reinterpret_cast<F>(dlsym(handle, name)); }
    void SetUp() override {
        // Must come before the lookups: with glibc a null handle means the default search scope,
        // so dlsym would look through the whole program instead of failing.
        ASSERT_NE(handle, nullptr);
        setHandler = sym<void (*)(int32_t, void*)>("SetHandler");
        start = sym<bool (*)(uint16_t)>("Start");
        close = sym<void (*)()>("Close");
        listening = sym<bool (*)()>("IsListening");
        getPort = sym<uint16_t (*)()>("GetPort");
        setAddress = sym<void (*)(const char*)>("SetAddress");
        for (int slot = 0; slot < 5; ++slot)
            setHandler(slot, nullptr);
        setAddress(nullptr);
    }
    // GoogleTest runs this even when SetUp stopped at its assertion, and then the pointer is still
    // null. It also runs after tests that closed the server themselves or did not start it.
    void TearDown() override {
        if (close)
            close();
    }
    // SetHandler takes a void pointer, so the slot number alone decides with which signature the
    // library calls the function. The compiler cannot notice a handler put in the wrong slot.
    void installAll() {
        setHandler(0, reinterpret_cast<void*>(&fakeWrite));
        setHandler(1, reinterpret_cast<void*>(&fakeRead));
        setHandler(2, reinterpret_cast<void*>(&fakeStatus));
        setHandler(3, reinterpret_cast<void*>(&fakePush));
        setHandler(4, reinterpret_cast<void*>(&fakeRequest));
    }
    // Starts on a port the system picks and answers 127.0.0.1:port.
    std::string startLoopback() {
        // The port has to be asked for after the start, since with 0 the system chooses it while
        // binding.
        EXPECT_TRUE(start(0));
        EXPECT_TRUE(listening());
        return "127.0.0.1:" + std::to_string(getPort());
    }

    static void* handle;
    void (*setHandler)(int32_t, void*) = nullptr;
    bool (*start)(uint16_t) = nullptr;
    void (*close)() = nullptr;
    bool (*listening)() = nullptr;
    uint16_t (*getPort)() = nullptr;
    void (*setAddress)(const char*) = nullptr;
};
void* RpcLibraryTest::handle = nullptr;

TEST_F(RpcLibraryTest, ExportsTheEntryPointsByPlainName) {
    // dlsym compares the exact string, so an entry point exported under a C++ mangled name would
    // be missing here.
    for (const char* name : {"Start", "Close", "IsListening", "GetPort", "GetError", "SetHandler",
                             "SetAddress", "get_version_string"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    EXPECT_EQ(dlsym(handle, "_ZN5vqrpc5VqRpc7Service5WriteEv"), nullptr);
    EXPECT_NE(std::string(sym<const char* (*)()>("get_version_string")()), "");
}

TEST_F(RpcLibraryTest, EachCallReachesTheHandlerOfItsSlot) {
    installAll();
    RpcTestClient client(startLoopback());

    vqrpc::WriteReply w;
    ASSERT_TRUE(client.write("*IDN?", &w).ok());
    EXPECT_EQ(w.code(), 0);
    EXPECT_EQ(w.job_id(), 4242u);
    EXPECT_EQ(seen().command, "*IDN?");

    vqrpc::DataReply r;
    ASSERT_TRUE(client.read(4242, 255, &r).ok());
    EXPECT_EQ(r.code(), 0);
    EXPECT_EQ(r.data(), "VELQOR,SXA"); // the reported length, not the buffer
    EXPECT_EQ(seen().jobId, 4242u);
    EXPECT_EQ(seen().capacity, 255);

    vqrpc::CodeReply s;
    ASSERT_TRUE(client.status(&s).ok());
    EXPECT_EQ(s.code(), 7);

    // Uses another job id than the read before, so a handler that did not run would leave 4242
    // behind. The reply object still holds code 7 and must be overwritten with 0.
    ASSERT_TRUE(client.pushJson(17, "{\"x\":2}", &s).ok());
    EXPECT_EQ(s.code(), 0);
    EXPECT_EQ(seen().json, "{\"x\":2}");
    EXPECT_EQ(seen().jobId, 17u);

    ASSERT_TRUE(client.requestJson(18, 3, 4096, &r).ok());
    EXPECT_EQ(r.code(), 0);
    EXPECT_EQ(r.data(), "{\"a\":1}");
    EXPECT_EQ(seen().configType, 3);
    // The reply still holds the JSON of the call before; the empty data shows that a failing
    // handler's answer replaces it with nothing. The code 1003 arrives inside a successful call.
    ASSERT_TRUE(client.requestJson(18, 99, 4096, &r).ok());
    EXPECT_EQ(r.code(), 1003);
    EXPECT_EQ(r.data(), "");
}

TEST_F(RpcLibraryTest, SlotsWithoutHandlerAnswer1000AndOtherSlotsAreIgnored) {
    // Slots run from 0 to 4, so these two lie just outside on either side. Status still answers
    // 1000 below, which shows that neither landed in slot 2.
    setHandler(5, reinterpret_cast<void*>(&fakeStatus));
    setHandler(-1, reinterpret_cast<void*>(&fakeStatus));
    RpcTestClient client(startLoopback());
    vqrpc::WriteReply w;
    ASSERT_TRUE(client.write("*IDN?", &w).ok());
    EXPECT_EQ(w.code(), 1000);
    vqrpc::CodeReply s;
    ASSERT_TRUE(client.status(&s).ok());
    EXPECT_EQ(s.code(), 1000);
    vqrpc::DataReply r;
    ASSERT_TRUE(client.requestJson(1, 1, 10, &r).ok());
    EXPECT_EQ(r.code(), 1000);
}

TEST_F(RpcLibraryTest, RequestsAndAnswersAreBounded) {
    installAll();
    RpcTestClient client(startLoopback());
    vqrpc::WriteReply w;
    // 2 << 20 is 2097152 characters. The refusal is the status of the call itself, not a code in
    // the reply.
    const grpc::Status big = client.write(std::string(2 << 20, 'A'), &w);
    EXPECT_EQ(big.error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);

    struct Case {
        int64_t asked, handed;
    };
    // The handler sees the bounded capacity, not the one asked for: -5 becomes 0 and 2^40 becomes
    // kMaxAnswerBytes. The reply then has the smaller of that and the 10 bytes fakeRead reports.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{int64_t(1) << 40, vqrpc::kMaxAnswerBytes}}) {
        vqrpc::DataReply r;
        ASSERT_TRUE(client.read(1, c.asked, &r).ok()) << c.asked;
        EXPECT_EQ(seen().capacity, c.handed) << c.asked;
        EXPECT_EQ(r.data().size(), size_t(std::min<int64_t>(c.handed, 10))) << c.asked;
    }
}

TEST_F(RpcLibraryTest, ListensOnLoopbackOnlyAndStartsOnce) {
    ASSERT_TRUE(start(0));
    const uint16_t port = getPort();
    EXPECT_FALSE(start(0)); // already listening

    // Every listening socket on the port is bound to 127.0.0.1 (or its
    // IPv4-mapped form on an IPv6 socket).
    const std::vector<std::string> addresses = listeningAddresses(port);
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(addresses.empty());
    for (const std::string& a : addresses)
        EXPECT_TRUE(a == "0100007F" || a == "0000000000000000FFFF00000100007F") << a;

    close();
    EXPECT_FALSE(listening());
    EXPECT_EQ(getPort(), 0);
}

TEST_F(RpcLibraryTest, APortInUseFailsWithAReason) {
    // The leading colons matter in this test: inside the fixture a plain close is the library's
    // Close, not the system call.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in lo{};
    // The port stays 0 from the initialisation, so the system picks a free one and getsockname
    // reads it back. The socket stays open until the start on that port has failed.
    lo.sin_family = AF_INET;
    lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&lo), sizeof lo), 0);
    ASSERT_EQ(::listen(s, 1), 0);
    socklen_t len = sizeof lo;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&lo), &len);
    EXPECT_FALSE(start(ntohs(lo.sin_port)));
    EXPECT_FALSE(listening());
    EXPECT_NE(std::string(sym<const char* (*)()>("GetError")()), "");
    ::close(s);

    // Port 0 cannot be in use, so here the address alone makes the start fail. The next SetUp
    // takes the address back.
    setAddress("not an address");
    EXPECT_FALSE(start(0));
}

} // namespace
