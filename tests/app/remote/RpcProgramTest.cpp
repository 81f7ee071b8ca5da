// The program started offscreen with the gRPC host, driven by a gRPC client
// as another program would: status, identification, a JSON request and an
// LA capture on a page the client opens.
#include "tests/platform/rpc/RpcTestClient.h"
#include "tests/app/remote/RemoteProgramKit.h"
#include "tests/app/remote/RpcTestKit.h"

#include <QRegularExpression>

namespace {

class RpcProgram : public RemoteProgramTest {
protected:
    void SetUp() override {
        port = rpctest::freeLoopbackPort();
        startProgram(1, {"--host", "grpc", "--port", QString::number(port)});
        client = std::make_unique<RpcTestClient>("127.0.0.1:" + std::to_string(port));
        // The host is up once the start-up dialog closed and the program answers.
        ASSERT_TRUE(waitAnswer("*STB?", {"1"}, 90000));
    }
    // Writes the command and reads its answer. The interpreter answers while
    // the write is served, so the read finds the command's own record: the
    // status as the code, or the text.
    std::string ask(const std::string& command, int* code = nullptr) {
        vqrpc::WriteReply w;
        if (!client->write(command, &w).ok() || w.code() != 0)
            return "<write failed>";
        vqrpc::DataReply r;
        if (!client->read(w.job_id(), 4096, &r).ok())
            return "<read failed>";
        if (code)
            *code = r.code();
        return r.data();
    }
    int code(const std::string& command) {
        int c = -1;
        ask(command, &c);
        return c;
    }
    bool waitAnswer(const std::string& command, const std::vector<std::string>& wanted, int ms = 60000) {
        QElapsedTimer t;
        t.start();
        std::string last;
        while (t.elapsed() < ms) {
            last = ask(command);
            for (const std::string& w : wanted)
                if (last == w)
                    return true;
            QThread::msleep(50);
        }
        ADD_FAILURE() << command << " stayed at " << last;
        return false;
    }

    quint16 port = 0;
    std::unique_ptr<RpcTestClient> client;
};

TEST_F(RpcProgram, AnswersStatusIdentificationAndAJsonRequest) {
    int code = -1;
    const std::string idn = ask("*IDN?", &code);
    // Without an open page no instrument is active: the interpreter's own
    // status comes back through the read, as a stream client sees "2/1002".
    EXPECT_EQ(code, 1002) << idn;
    EXPECT_EQ(idn, "");

    // No configuration is served yet: the request answers the interpreter's
    // status, not stale bytes.
    vqrpc::DataReply r;
    ASSERT_TRUE(client->requestJson(7, 1, 4096, &r).ok());
    EXPECT_EQ(r.code(), 9995);
    EXPECT_EQ(r.data(), "");
}

TEST_F(RpcProgram, OpensAPageAndRunsACaptureToItsEnd) {
    EXPECT_EQ(code("*LA:CAPTURE:START"), 1002); // no page yet
    ASSERT_EQ(code("*FILE:ADDPAGE LA"), 0);
    const QString idn = QString::fromStdString(ask("*IDN?"));
    EXPECT_TRUE(QRegularExpression("^Model: \\S+, Serial No\\.: \\S+;$").match(idn).hasMatch())
        << qPrintable(idn);

    EXPECT_EQ(code("*LA:I_CAPTURE:SAMPLERATE 50M"), 0);
    EXPECT_EQ(ask("*LA:I_CAPTURE:SAMPLERATE?"), "50MHz");
    EXPECT_EQ(code("*LA:I_CAPTURE:TRIGGERTYPE \"Free Run\""), 0);
    EXPECT_EQ(code("*LA:I_CAPTURE:SAMPLERATE -5M"), 1028); // an error status, not stale text
    EXPECT_EQ(code("*LA:CAPTURE:START"), 0);
    ASSERT_TRUE(waitAnswer("*LA:CAPTURE:STATUS?", {"Capture Finished", "Analysis Finished"}));
    EXPECT_TRUE(waitAnswer("*STB?", {"1"}));
    const std::string triggered = ask("*LA:CAPTURE:TRIGGERED?");
    EXPECT_TRUE(triggered == "0" || triggered == "1") << triggered;
    EXPECT_EQ(code("*LA:CAPTURE:STOP"), 1012); // nothing runs any more

    vqrpc::CodeReply status;
    ASSERT_TRUE(client->status(&status).ok());
    EXPECT_EQ(status.code(), 1012); // the status of the last command
}

} // namespace
