// The RPC transport bound to the library the program loads: a gRPC client on
// a thread of its own drives the server while the test's thread serves it as
// the GUI thread would; stop and start install the handlers again; a missing
// library reports the loader's reason; one without SetHandler is refused.
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "engine/remote/VqVISARPC.h"
#include "tests/platform/rpc/RpcTestClient.h"
#include "tests/app/remote/RpcTestKit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using rpctest::freeLoopbackPort;
using rpctest::serveWhile;

// The fixture stands in for the interpreter: the lambdas connected in SetUp store an answer while
// the client's call is still being served, so a read that follows a write already finds its data.
// The test bodies look at onGuiThread and pushed only after serveWhile has returned.
class RpcTransport : public ::testing::Test {
protected:
    void SetUp() override {
        visa.setCommandTable(remoteCommandTable(), remoteCommandTableSize());
        // The interpreter's part: answer each command at once, on this thread.
        QObject::connect(&visa, &VqVISA::receivedCommand,
                         [this](uint job, uint, uint, QStringList, QStringList) {
                             // The flag starts true and is and-ed with each check, so one command
                             // delivered on a foreign thread leaves it false for good; a later
                             // correct delivery cannot hide it.
                             onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
                             visa.storeResponse(job, 1, 0, QByteArray("VELQOR,SXA,0,1.8.57"));
                         });
        QObject::connect(&visa, &VqVISA::requestJSONFile, [this](uint job, int type, qlonglong) {
            // The answer echoes the requested type, so a request for type 2 must come back as
            // {"type":2}, which shows that the client's argument survived the whole path.
            visa.storeJSONResponse(job, 1, 0, QString::number(type),
                                   QByteArray("{\"type\":") + QByteArray::number(type) + "}");
        });
        QObject::connect(&visa, &VqVISA::receivedJSONFile, [this](uint, QByteArray json) { pushed = json; });
    }
    VqVISAPrivate* d() { return visa.privateData(); }

    VqVISA visa;
    bool onGuiThread = true;
    QByteArray pushed;
};

TEST_F(RpcTransport, ClientCallsReachTheServerOnItsOwnThread) {
    const quint16 port = freeLoopbackPort();
    ASSERT_TRUE(visa.startRpcServer(port)) << qPrintable(d()->serverErrorString(VqVISAPrivate::kHostRpc));
    EXPECT_TRUE(d()->isServerRunning(VqVISAPrivate::kHostRpc));
    // The refused second start must leave the running server's state alone, including its error
    // text, which is checked next.
    EXPECT_FALSE(visa.startRpcServer(port)); // one RPC host at a time
    EXPECT_EQ(d()->serverErrorString(VqVISAPrivate::kHostRpc), "No Error");

    const std::string endpoint = "127.0.0.1:" + std::to_string(port);
    // The codes start at -1, which no expected answer uses, so a field that was never filled
    // cannot pass for a 0.
    struct Answers {
        bool ok = true;
        int writeCode = -1, readCode = -1, pushCode = -1, jsonCode = -1, status = -1;
        std::string read, json;
    };
    // The handlers are served by this thread's event loop, so a client blocking here would wait
    // for work that nobody does. serveWhile runs the lambda on another thread and keeps events
    // going here; the results come back by value and are checked on this thread.
    const Answers a = serveWhile([endpoint] {
        Answers a;
        RpcTestClient client(endpoint);
        vqrpc::WriteReply w;
        vqrpc::DataReply r;
        vqrpc::CodeReply c;
        a.ok = client.write("*IDN?", &w).ok();
        a.writeCode = w.code();
        // The read uses the job id that the write returned. From here on each call is guarded by
        // a.ok, so the first failure skips the remaining calls.
        a.ok = a.ok && client.read(w.job_id(), 255, &r).ok();
        a.readCode = r.code();
        a.read = r.data();
        a.ok = a.ok && client.status(&c).ok();
        a.status = c.code();
        a.ok = a.ok && client.pushJson(3, "{\"k\":1}", &c).ok();
        a.pushCode = c.code();
        a.ok = a.ok && client.requestJson(4, 2, 4096, &r).ok();
        a.jsonCode = r.code();
        a.json = r.data();
        return a;
    });
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.writeCode, 0);
    EXPECT_EQ(a.readCode, 0);
    EXPECT_EQ(a.read, "VELQOR,SXA,0,1.8.57");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.pushCode, 0);
    EXPECT_EQ(pushed, "{\"k\":1}");
    EXPECT_EQ(a.jsonCode, 0);
    EXPECT_EQ(a.json, "{\"type\":2}");
    EXPECT_TRUE(onGuiThread);

    // Stopping unloads; a new start loads again and installs the handlers again.
    d()->stopServer(VqVISAPrivate::kHostRpc);
    EXPECT_FALSE(d()->isServerRunning(VqVISAPrivate::kHostRpc));
    // The transport object is gone after a stop, so a pointer fetched earlier must not be kept
    // across one.
    EXPECT_EQ(d()->rpcTransport(), nullptr);
    // Taking the same port again also shows that the stop released it, and lets the second client
    // reuse the endpoint string.
    ASSERT_TRUE(visa.startRpcServer(port));
    const std::string again = serveWhile([endpoint] {
        RpcTestClient client(endpoint);
        vqrpc::WriteReply w;
        vqrpc::DataReply r;
        // The chain stops at the first failure, so r is returned only if the write succeeded with
        // code 0 and the read succeeded too.
        if (!client.write("*IDN?", &w).ok() || w.code() != 0 || !client.read(w.job_id(), 255, &r).ok())
            return std::string("call failed");
        return r.data();
    });
    EXPECT_EQ(again, "VELQOR,SXA,0,1.8.57");
    d()->stopServer(VqVISAPrivate::kHostRpc);
}

TEST_F(RpcTransport, APortInUseIsAnInternalServerError) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0 from the zero initialisation, so bind lets the system choose a port;
    // getsockname reads the choice back below. The socket must stay open and listening until the
    // start has failed.
    sockaddr_in lo{};
    lo.sin_family = AF_INET;
    lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&lo), sizeof lo), 0);
    ASSERT_EQ(::listen(s, 1), 0);
    socklen_t len = sizeof lo;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&lo), &len);
    EXPECT_FALSE(visa.startRpcServer(ntohs(lo.sin_port)));
    EXPECT_FALSE(d()->isServerRunning(VqVISAPrivate::kHostRpc));
    // The error text can still be asked for after the failed start, although no server is running.
    EXPECT_EQ(d()->serverErrorString(VqVISAPrivate::kHostRpc), "Error: Internal Server Error (10)");
    ::close(s);
    // The failed transport is replaced by the next start.
    ASSERT_TRUE(visa.startRpcServer(freeLoopbackPort()));
    d()->stopServer(VqVISAPrivate::kHostRpc);
}

TEST(RpcTransportLibrary, AMissingLibraryGivesTheLoadersReason) {
    VqVISARPC rpc;
    rpc.setLibraryFileName(QCoreApplication::applicationDirPath() + "/libVqRPCmissing");
    EXPECT_FALSE(rpc.start(5025));
    EXPECT_EQ(rpc.error(), VqVISARPC::kLoadError);
    const QString text = rpc.errorString();
    EXPECT_TRUE(text.startsWith("Error: Load Library Error (2), ")) << qPrintable(text);
    EXPECT_TRUE(text.contains("libVqRPCmissing")) << qPrintable(text);
    EXPECT_FALSE(rpc.isListening());
    rpc.stop(); // nothing loaded: Close is missing
    EXPECT_EQ(rpc.error(), VqVISARPC::kCloseMissing);
    EXPECT_EQ(rpc.errorString(), "Error: Load Library Error (3)");
}

TEST(RpcTransportLibrary, ALibraryWithoutSetHandlerIsRefusedBeforeItStarts) {
    // The test library's Start sets this variable in the process environment. Clearing it first
    // means that a value found later can only come from this start.
    qunsetenv("VQRPC_NO_HANDLER_STARTED");
    VqVISARPC rpc;
    rpc.setLibraryFileName(QCoreApplication::applicationDirPath() + "/libVqRPCNoHandler");
    // Slots 0 to 4 are filled before the start, so there are handlers to install and the missing
    // SetHandler matters.
    for (int slot = 0; slot < 5; ++slot)
        rpc.setHandler(slot, VqVISARPC::serialisedHandler(slot));
    EXPECT_FALSE(rpc.start(5025));
    EXPECT_EQ(rpc.error(), VqVISARPC::kHandlerMissing);
    EXPECT_EQ(rpc.errorString(), "Error: Load Library Error (4)");
    // Refused at loading: Start never ran, nothing listens, nothing is bound.
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("VQRPC_NO_HANDLER_STARTED"));
    EXPECT_FALSE(rpc.isListening());
    // This library does export Close, yet stop reports it missing, as it does when nothing was
    // ever loaded: the refusal left no entry point bound.
    rpc.stop();
    EXPECT_EQ(rpc.error(), VqVISARPC::kCloseMissing);
}

} // namespace
