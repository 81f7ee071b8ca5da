// The local-socket and TCP transports with the server core and an
// interpreter on stand-in windows: round trips, split, merged and malformed
// frames, clients that go away, and who may reach the server.
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/RemoteFrames.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISALocal.h"
#include "engine/remote/VqVISAPrivate.h"
#include "engine/remote/VqVISATCP.h"
#include "tests/common/TestSupport.h"
#include "tests/app/remote/StandInHost.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace remoteframe;

namespace {

// Runs the event loop until done() holds. Server, clients and interpreter share this thread, so a
// plain blocking wait would stop the work being waited for. The condition is tested before the
// clock, so one that already holds succeeds at once. done() is called on every round and may do
// work of its own, as receive() does.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short sleep keeps the loop from using a full core while nothing arrives.
        QThread::msleep(1);
    }
    return true;
}

// Lets the event loop run a while, for "nothing happens" checks.
void settle(int ms = 100) {
    // The condition never holds, so the wait runs its full time; the false it returns is expected
    // and dropped.
    waitUntil([] { return false; }, ms);
}

// The two socket classes have separate state() methods and enums. Whatever is not a QLocalSocket
// is cast to QTcpSocket unchecked, so only these two kinds may be passed in.
bool isOpenSocket(QIODevice* s) {
    if (auto* l = qobject_cast<QLocalSocket*>(s))
        return l->state() == QLocalSocket::ConnectedState;
    return static_cast<QTcpSocket*>(s)->state() == QAbstractSocket::ConnectedState;
}

// Each TEST_P runs once per transport, chosen by the parameter. A frame goes from the client
// socket through the transport to visa, whose receivedCommand signal calls the interpreter; its
// storeResponse signal leads back into visa, and the transport frames the answer for the sender.
class TransportTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        host.windows = 0;
        interpreter = std::make_unique<SXACommandInterpreter>(&host);
        visa.setCommandTable(remoteCommandTable(), remoteCommandTableSize());
        QObject::connect(&visa, &VqVISA::receivedCommand,
                         [this](uint job, uint index, uint flags, QStringList para, QStringList re) {
                             // Counted before the branch, so commands left unanswered are counted
                             // too. With answering off, the job id is kept for a test that stores
                             // the answer later.
                             ++commands;
                             if (answering)
                                 interpreter->receivedCommand(job, index, flags, para, re);
                             else
                                 lastJob = job;
                         });
        QObject::connect(interpreter.get(), &SXACommandInterpreter::storeResponse, &visa,
                         &VqVISA::storeResponse);
        // Replaces the handler behind *STB? with an echo: "*STB? abc" answers "abc" with result 1.
        // While bigAnswer holds bytes, the result is 129 and those bytes are sent.
        interpreter->setHandler(4098, [this](const QStringList& para, RemoteReply& r) {
            r.text = para.join(QLatin1Char('|'));
            r.binary = bigAnswer;
            return bigAnswer.isEmpty() ? 1 : 129;
        });
        if (local()) {
            // A fresh folder for each test keeps the socket paths apart. QTemporaryDir makes it
            // accessible to its owner only, which matters because the local server refuses a
            // folder that others may write to.
            path = dir.path() + "/sxa.sock";
            ASSERT_TRUE(visa.startLocalServer(path))
                << visa.privateData()->serverErrorString(2).toStdString();
        } else {
            ASSERT_TRUE(visa.privateData()->startTcpServer(QString(), 0));
            // The server was started on port 0, so the number the system chose has to be read back
            // for the clients.
            port = visa.privateData()->tcpTransport()->serverPort();
        }
    }
    bool local() const { return QByteArray(GetParam()) == "local"; }

    std::unique_ptr<QIODevice> connectClient() {
        // A new connection replaces the transport's current client. Remembering the old pointer
        // lets the wait below tell the new client from one that was there before.
        QIODevice* before = transport()->client();
        std::unique_ptr<QIODevice> c;
        if (local()) {
            auto* s = new QLocalSocket();
            s->connectToServer(path);
            c.reset(s);
        } else {
            auto* s = new QTcpSocket();
            s->connectToHost(QHostAddress::LocalHost, port);
            c.reset(s);
        }
        EXPECT_TRUE(waitUntil([&] { return isOpenSocket(c.get()); }));
        // The server has taken the connection as its client.
        EXPECT_TRUE(waitUntil([&] { return transport()->client() && transport()->client() != before; }));
        return c;
    }
    VqVISAStream* transport() {
        if (local())
            return visa.privateData()->localTransport();
        return visa.privateData()->tcpTransport();
    }
    // flush hands the bytes to the system now and not on a later turn of the event loop, so the
    // pieces of a split frame leave as separate writes.
    void send(QIODevice* c, const QByteArray& bytes) {
        c->write(bytes);
        if (auto* l = qobject_cast<QLocalSocket*>(c))
            l->flush();
        else
            static_cast<QTcpSocket*>(c)->flush();
    }
    // Reads until n bytes came (or the time is up).
    QByteArray receive(QIODevice* c, int n, int timeoutMs = 5000) {
        QByteArray got;
        waitUntil(
            [&] {
                // Bytes are collected over several rounds and one readAll may bring more than n.
                // The surplus is returned as well, so comparing the whole result also catches
                // extra bytes; after a timeout the result is simply shorter.
                got += c->readAll();
                return got.size() >= n;
            },
            timeoutMs);
        return got;
    }

    QTemporaryDir dir;
    StandInHost host;
    std::unique_ptr<SXACommandInterpreter> interpreter;
    VqVISA visa;
    QString path;
    quint16 port = 0;
    int commands = 0;
    bool answering = true;
    uint lastJob = 0;
    QByteArray bigAnswer;
};

TEST_P(TransportTest, AnswersAreFramedBackToTheSender) {
    auto client = connectClient();
    // "*IDN?" without any window: a status frame only.
    send(client.get(), sxatest::readFixture("remote/idn_request.bin"));
    // The frame ends in 0x3EA, decimal 1002, the status for a command that needs a window when
    // none is open.
    EXPECT_EQ(receive(client.get(), 24),
              sxatest::hexBytes("0000000005C74829 0000000003B4C96E 00000002 000003EA"));
    // A text answer: text frame, then status frame.
    send(client.get(), textFrame("*STB? abc"));
    EXPECT_EQ(receive(client.get(), 50), sxatest::readFixture("remote/text_abc_answer.bin"));
    // A binary answer.
    bigAnswer = sxatest::hexBytes("00 ff 10");
    // The payload holds a zero byte and an FF byte, so it must be carried by its length and not as
    // a terminated string.
    send(client.get(), textFrame("*STB?"));
    EXPECT_EQ(receive(client.get(), 51), sxatest::readFixture("remote/binary_3_answer.bin"));
    EXPECT_EQ(commands, 3);
}

TEST_P(TransportTest, SplitFramesWaitMergedFramesAllRun) {
    auto client = connectClient();
    const QByteArray a = textFrame("*STB? first");
    const QByteArray b = textFrame("*STB? second");
    // Split in three reads: nothing runs until the frame is whole.
    send(client.get(), a.left(10));
    // The pause lets the server read this piece by itself; without it the pieces could arrive as
    // one.
    settle(50);
    // The cuts fall after 10 and 23 bytes: the first inside the 20-byte head (8 + 8 + 4), the
    // second behind it in the payload. Both partial states must wait for more.
    send(client.get(), a.mid(10, 13));
    settle(50);
    EXPECT_EQ(commands, 0);
    send(client.get(), a.mid(23));
    const QByteArray one = textFrame("first") + statusFrame(1, 0);
    EXPECT_EQ(receive(client.get(), one.size()), one);
    // Two frames and a half in one write: both run, the half waits.
    send(client.get(), b + a + b.left(5));
    // b was sent ahead of a, so the answer to "second" comes first: answers keep the order of the
    // commands.
    const QByteArray two = textFrame("second") + statusFrame(1, 0) + one;
    EXPECT_EQ(receive(client.get(), two.size()), two);
    send(client.get(), b.mid(5));
    const QByteArray three = textFrame("second") + statusFrame(1, 0);
    EXPECT_EQ(receive(client.get(), three.size()), three);
    // a ran once from its pieces, then b and a from the merged write, then b once its rest had
    // come: four in all.
    EXPECT_EQ(commands, 4);
}

TEST_P(TransportTest, MalformedFrameClosesOnlyThatConnection) {
    // The absurd length must be refused from the head alone, since waiting for such a payload
    // would hold the connection open without end. The last entry is a well-formed frame of a kind
    // that clients may not send.
    const QByteArray bad[] = {
        sxatest::hexBytes("0000000005C74828 0000000000003E27 00000000"), // wrong magic
        sxatest::hexBytes("0000000005C74829 0000000000003E27 FFFFFFF0"), // absurd length
        statusFrame(0, 0),                                               // not a command
    };
    // Connected before the loop and kept open, so it lives through all three closures.
    auto good = connectClient();
    for (const QByteArray& b : bad) {
        auto client = connectClient();
        // Good, bad and good frames go out in one write, so the server may already hold the third
        // when it meets the second.
        send(client.get(), textFrame("*STB? before") + b + textFrame("*STB? after"));
        EXPECT_TRUE(waitUntil([&] { return !isOpenSocket(client.get()); }));
        // The frame before the garbage was run, nothing after it.
        const QByteArray before = textFrame("before") + statusFrame(1, 0);
        // What arrived before the disconnect stays readable on the client's side. It must be
        // exactly the answer to "before", so the server may not drop that answer when it closes.
        EXPECT_EQ(client->readAll(), before);
    }
    // One "before" for each of the three bad frames; had an "after" run, the count would be
    // higher.
    EXPECT_EQ(commands, 3);
    // The other connection and the server go on.
    send(good.get(), textFrame("*STB? still"));
    const QByteArray still = textFrame("still") + statusFrame(1, 0);
    EXPECT_EQ(receive(good.get(), still.size()), still);
    auto later = connectClient();
    send(later.get(), textFrame("*STB? later"));
    const QByteArray answer = textFrame("later") + statusFrame(1, 0);
    EXPECT_EQ(receive(later.get(), answer.size()), answer);
}

TEST_P(TransportTest, EachClientGetsItsOwnAnswers) {
    auto a = connectClient();
    auto b = connectClient(); // now the server's current client
    // a is no longer the transport's current client, so the answer has to follow the connection
    // the frame came from.
    send(a.get(), textFrame("*STB? for-a"));
    const QByteArray forA = textFrame("for-a") + statusFrame(1, 0);
    EXPECT_EQ(receive(a.get(), forA.size()), forA);
    EXPECT_EQ(b->readAll(), QByteArray());
    // B leaving does not silence A.
    b->close();
    // Gives the server time to notice that b has left before a sends again.
    settle(50);
    send(a.get(), textFrame("*STB? again"));
    const QByteArray again = textFrame("again") + statusFrame(1, 0);
    EXPECT_EQ(receive(a.get(), again.size()), again);
}

TEST_P(TransportTest, ClientGoneBeforeOrDuringTheAnswer) {
    // Gone before a late answer is stored: the answer goes nowhere.
    answering = false;
    {
        auto client = connectClient();
        send(client.get(), textFrame("*STB? late"));
        // Closing only after the command was counted makes sure the job exists and is pending when
        // its client goes.
        ASSERT_TRUE(waitUntil([&] { return commands == 1; }));
        client->close();
        // The late answer below must be stored after the server has dropped the client, or the
        // test would cover an ordinary reply.
        EXPECT_TRUE(waitUntil([&] { return transport()->client() == nullptr; }));
    }
    settle(50);
    visa.storeResponse(lastJob, 1, 0, "late");
    // Storing the answer frees the job even though nobody receives it, so clients that leave do
    // not use up job ids.
    EXPECT_EQ(visa.privateData()->pendingJobCount(), 0);

    // Gone in the middle of a large answer.
    answering = true;
    // 16 << 20 is 16777216 bytes, far more than a socket takes at once. The client closes as soon
    // as the first bytes show up, while most of the answer is still unsent.
    bigAnswer = QByteArray(16 << 20, 'x');
    {
        auto client = connectClient();
        send(client.get(), textFrame("*STB?"));
        EXPECT_TRUE(waitUntil([&] { return client->bytesAvailable() > 0; }));
        client->close();
    }
    settle(200);
    // Without this the next command would get the large binary answer and not its echoed text.
    bigAnswer.clear();

    // The server serves the next client.
    auto next = connectClient();
    send(next.get(), textFrame("*STB? next"));
    const QByteArray n = textFrame("next") + statusFrame(1, 0);
    EXPECT_EQ(receive(next.get(), n.size()), n);
}

TEST(LocalTransport, SocketIsTheUsersOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/sxa.sock";
    // The transport runs without a server core here, as only starting, stopping and the socket
    // file are examined.
    VqVISALocal local(nullptr);
    ASSERT_TRUE(local.start(path)) << local.errorString().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // Mode 0600 leaves group and others without access; on Linux, connecting to a socket file
    // needs write permission on it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    local.stop();
    EXPECT_FALSE(local.isListening());

    // A socket another server listens on is left alone.
    ASSERT_TRUE(local.start(path));
    VqVISALocal second(nullptr);
    EXPECT_FALSE(second.start(path));
    EXPECT_TRUE(local.isListening());
    // A real connection shows that the file at this path still leads to the first server and that
    // the refused start did not remove or replace it.
    QLocalSocket client;
    client.connectToServer(path);
    EXPECT_TRUE(client.waitForConnected(1000));
    client.abort();
    local.stop();
    // A socket file left behind by a killed run (nobody listening) is replaced.
    {
        // A raw socket is used because bind creates the file and close leaves it in place, whereas
        // a QLocalServer removes its file when it closes.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Copying one byte less than the array holds, into a zeroed struct, keeps the path
        // terminated.
        std::strncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(second.start(path)) << second.errorString().toStdString();
    second.stop();

    // A folder others may write to is refused: they could plant or replace the socket.
    const QString open = dir.path() + "/open";
    ASSERT_TRUE(QDir().mkpath(open));
    // The mode is set explicitly because the umask usually strips write access for others when a
    // folder is created.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    EXPECT_FALSE(local.start(open + "/sxa.sock"));
    EXPECT_FALSE(local.errorString().isEmpty());
    // The refusal has to come before anything is created, so no socket file may be left in the
    // folder.
    EXPECT_FALSE(QFile::exists(open + "/sxa.sock"));
    EXPECT_FALSE(local.start(dir.path() + "/missing/sxa.sock"));

    // A bare name lives in the user's runtime folder.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // The folder is looked up through this variable, so the checks below create their socket in
    // the temporary folder and not in that of the session.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(VqVISALocal::socketPath("Velqor_SXA"), dir.path() + "/Velqor_SXA");
    VqVISA visa;
    EXPECT_TRUE(visa.startLocalServer("Velqor_SXA"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/Velqor_SXA"));
    EXPECT_FALSE(visa.startLocalServer("Velqor_SXA")); // keeps the running one
    // serverName gives back the bare name that was asked for, not the full path it was resolved
    // to.
    EXPECT_EQ(visa.privateData()->localTransport()->serverName(), "Velqor_SXA");
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(TcpTransport, LoopbackByDefaultAndTakenPortsRefused) {
    VqVISATCP tcp(nullptr);
    ASSERT_TRUE(tcp.start(QString(), 0));
    // An empty address means loopback only, so other machines cannot connect unless an address is
    // given.
    EXPECT_EQ(tcp.serverAddress(), "127.0.0.1");
    tcp.stop();

    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(tcp.start("127.0.0.1", other.serverPort()));
    // A taken port must be reported promptly, because the caller is blocked until start returns.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(tcp.isListening());
    EXPECT_FALSE(tcp.errorString().isEmpty());
    // Text that is no address makes the start fail; it does not fall back to loopback as the empty
    // string does.
    EXPECT_FALSE(tcp.start("not-an-address", 0));
    EXPECT_FALSE(VqVISATCP::probePort("127.0.0.1", other.serverPort(), 500));
    // The number is saved first because serverPort() returns 0 once the server is closed. The same
    // port then gives false while taken and true when free.
    const quint16 freed = other.serverPort();
    other.close();
    EXPECT_TRUE(VqVISATCP::probePort("127.0.0.1", freed, 500));
}

// The strings are what local() compares: "local" selects the local socket and any other value
// means TCP.
INSTANTIATE_TEST_SUITE_P(Transports, TransportTest, ::testing::Values("local", "tcp"));

} // namespace
