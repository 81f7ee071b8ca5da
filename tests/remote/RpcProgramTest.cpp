// The program started offscreen with the gRPC host, driven by a gRPC client
// as another program would: status, identification and a JSON request.
#include "tests/common/TestSupport.h"
#include "tests/platform/rpc/RpcTestClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

quint16 freeLoopbackPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in lo{};
    lo.sin_family = AF_INET;
    lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&lo), sizeof lo);
    socklen_t len = sizeof lo;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&lo), &len);
    ::close(s);
    return ntohs(lo.sin_port);
}

class RpcProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString home = dir.path() + "/home", runtime = dir.path() + "/run";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/tmp"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home);
        env.insert("TMPDIR", dir.path() + "/tmp");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.remove("XDG_CONFIG_HOME");
        env.insert("VQ_SIM_INSTANCE_KEY", "sxarpc_" + QUuid::createUuid().toString(QUuid::Id128));
        env.insert("VQ_SIM_REAL_DEVICES", "1");
        env.insert("VQ_SIM_FAST", "1");
        env.insert("VQ_SIM_SCENE", sxatest::fixturePath("remote/i2c_scene.vcd"));
        env.insert("VQ_SIM_NO_WORKDIR_CHECK", "1");
        env.remove("VQ_SIM_ANSWER_BOXES");
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(sxatest::programDir());
        port = freeLoopbackPort();
        program.start(sxatest::programDir() + "/SXA", {"--host", "grpc", "--port", QString::number(port)});
        ASSERT_TRUE(program.waitForStarted(5000));
        client = std::make_unique<RpcTestClient>("127.0.0.1:" + std::to_string(port));
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }
    // Writes the command and reads the answer once it is the answer to it:
    // the server keeps only the latest answer, so the read is repeated until
    // the status reports no pending error and the bytes are there.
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

    QTemporaryDir dir;
    QProcess program;
    quint16 port = 0;
    std::unique_ptr<RpcTestClient> client;
};

TEST_F(RpcProgram, AnswersStatusIdentificationAndAJsonRequest) {
    // The host is up once the start-up dialog closed and the program answers.
    ASSERT_TRUE(waitAnswer("*STB?", {"1"}, 90000));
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

} // namespace
