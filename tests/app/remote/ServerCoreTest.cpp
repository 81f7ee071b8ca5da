// The server core: its handlers, the current answer, job ids and the logs.
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/RemoteLogModel.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

namespace {

// Copy of one receivedCommand emission, so the tests can look at it after the signal has returned.
// The member order must match the braced initialiser in SetUp: job, index, flags, params.
struct Received {
    uint job, index, flags;
    QStringList params;
};

// No interpreter is connected here. Commands are only recorded, and their jobs stay pending until
// a test stores a response itself. The handlers are static and reach the server that the visa
// member sets up, so they work only while a fixture object lives.
class ServerCore : public ::testing::Test {
protected:
    void SetUp() override {
        visa.setCommandTable(remoteCommandTable(), remoteCommandTableSize());
        QObject::connect(&visa, &VqVISA::receivedCommand,
                         [this](uint job, uint index, uint flags, QStringList params, QStringList) {
                             received.append({job, index, flags, params});
                         });
    }
    VqVISAPrivate* d() { return visa.privateData(); }
    QString cell(RemoteLogModel* m, int row, int column) { return m->index(row, column).data().toString(); }

    VqVISA visa;
    QList<Received> received;
};

// A plain TEST rather than the fixture, because the fixture's VqVISA member would provide the very
// server that has to be absent.
TEST(ServerCoreAbsent, HandlersAnswer1000WithoutAServer) {
    // Precondition for the codes below: a server left alive by another test would answer in place
    // of the 1000.
    ASSERT_EQ(VqVISAPrivate::instance(), nullptr);
    quint32 job = 0;
    char buffer[4];
    qint64 length = 0;
    EXPECT_EQ(VqVISAPrivate::handleWrite(&job, "*IDN?"), 1000);
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 4, &length), 1000);
    EXPECT_EQ(VqVISAPrivate::handleStatus(), 1000);
    EXPECT_EQ(VqVISAPrivate::handleJsonPush(&job, "{}"), 1000);
    EXPECT_EQ(VqVISAPrivate::handleJsonRequest(&job, 1, buffer, 4, &length), 1000);
}

TEST_F(ServerCore, WriteHandsTheCommandOnWithItsJobId) {
    // 99999 lies outside the id range 0 to 32767, so the check below shows that the handler wrote
    // an id of its own.
    quint32 job = 99999;
    // The command is matched without regard to case, and the quotes hold "a b" together as one
    // parameter, so two parameters arrive and not three.
    EXPECT_EQ(VqVISAPrivate::handleWrite(&job, "*la:capture:start \"a b\" c"), 0);
    EXPECT_LT(job, 32768u);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].job, job);
    EXPECT_EQ(received[0].index, 8193u);
    EXPECT_EQ(received[0].flags, 0xCu);
    EXPECT_EQ(received[0].params, QStringList({"a b", "c"}));
    EXPECT_EQ(d()->pendingJobCount(), 1);
    ASSERT_EQ(d()->inputLogModel()->rowCount(), 1);
    // The log shows the command as it was sent, with the inner quotes neither removed nor escaped.
    EXPECT_EQ(cell(d()->inputLogModel(), 0, 1),
              QString("ViWrite(%1, \"*la:capture:start \"a b\" c\")").arg(job));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                    .match(cell(d()->inputLogModel(), 0, 0))
                    .hasMatch());
    // An unknown command still reaches the interpreter, with index 0.
    VqVISAPrivate::handleWrite(&job, "nothing");
    EXPECT_EQ(received.last().index, 0u);

    // job now holds the id of the second write, so the first id is taken from the record.
    // Answering it frees that job alone, and one of the two stays pending.
    visa.storeResponse(received[0].job, 0, 0, {});
    EXPECT_EQ(d()->pendingJobCount(), 1);
}

TEST_F(ServerCore, ReadGivesTheAnswerStoredLast) {
    // job stays 0 in the reads below while answers are stored for jobs 1, 2 and 3: a read returns
    // the latest answer, whichever job it belongs to.
    quint32 job = 0;
    char buffer[8];
    // Starting at -1 makes it visible that the handler itself writes the 0.
    qint64 length = -1;
    // Before any answer: nothing, one NUL in the buffer.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 8, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(buffer[0], '\0');
    // The 'x' filler shows how far a write went: the empty answer touches the first byte only.
    EXPECT_EQ(buffer[1], 'x');

    visa.storeResponse(1, 1, 0, "0123456789");
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 4, &length), 0);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(QByteArray(buffer, 5), "0123x");                         // cut to capacity, no NUL added
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 8, &length), 0); // not consumed
    EXPECT_EQ(QByteArray(buffer, 8), "01234567");

    // A capacity of 0 or below is refused with status 9 before the stored answer matters.
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 0, &length), 9);
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, -5, &length), 9);
    // Refused reads are logged too. The last row belongs to the call with capacity -5 and shows
    // the job id and the capacity as they were passed.
    const QString last = cell(d()->inputLogModel(), d()->inputLogModel()->rowCount() - 1, 1);
    EXPECT_TRUE(
        QRegularExpression("^ViRead\\(0, 0x[0-9a-f]{16}, -5, 0x[0-9a-f]{16}\\)$").match(last).hasMatch())
        << last.toStdString();

    // A failed answer is read as its status until a good one is stored.
    visa.storeResponse(2, 2, 1009, {});
    EXPECT_EQ(VqVISAPrivate::handleStatus(), 1009);
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 8, &length), 1009);
    // Even an answer without data replaces the failed one, so the next read returns 0 with length
    // 0 and no longer 1009.
    visa.storeResponse(3, 0, 0, {});
    EXPECT_EQ(VqVISAPrivate::handleRead(&job, buffer, 8, &length), 0);
    EXPECT_EQ(length, 0);
}

TEST_F(ServerCore, JsonHandlers) {
    QList<QByteArray> pushed;
    QList<int> requested;
    QObject::connect(&visa, &VqVISA::receivedJSONFile, [&](uint job, QByteArray p) {
        EXPECT_EQ(job, 17u);
        pushed << p;
    });
    QObject::connect(&visa, &VqVISA::requestJSONFile, [&](uint, int type, qlonglong count) {
        requested << type << int(count);
        // The answer stored during the request is what the request returns.
        visa.storeJSONResponse(18, 2, 9995, "", {});
    });
    const quint32 job = 17;
    EXPECT_EQ(VqVISAPrivate::handleJsonPush(&job, "{\"a\":1}"), 0);
    EXPECT_EQ(pushed, QList<QByteArray>({"{\"a\":1}"}));
    // A push becomes the current record under its own job id, but unlike handleWrite it adds no
    // input log row and leaves no pending job.
    EXPECT_EQ(d()->currentRecord().jobId, 17u);
    EXPECT_EQ(d()->inputLogModel()->rowCount(), 0);
    EXPECT_EQ(d()->pendingJobCount(), 0);

    char buffer[4];
    qint64 length = 0;
    // The lambda above runs inside this call and stores its answer for job 18, while the request
    // carries 17. The 9995 comes back all the same, because the current record counts and not the
    // id.
    EXPECT_EQ(VqVISAPrivate::handleJsonRequest(&job, 7, buffer, 4, &length), 9995);
    // The signal carries the requested type and then the buffer capacity, 7 and 4 here.
    EXPECT_EQ(requested, QList<int>({7, 4}));
    EXPECT_EQ(cell(d()->commandLogModel(), 0, 1), "JSON configuration: Unknown");
    EXPECT_EQ(cell(d()->commandLogModel(), 0, 2), "Error Code: 9995");
}

TEST_F(ServerCore, CommandLogRows) {
    quint32 first = 0, second = 0;
    VqVISAPrivate::handleWrite(&first, "*STB?");
    VqVISAPrivate::handleWrite(&second, "*IDN?");
    // The first three members are stored as a response, the others are what the log row must show.
    // Each response adds one row, so the position in the array is also the row number.
    struct Case {
        uint result, status;
        // A response may contain NUL bytes. "1\0tail" is built with an explicit length of 6 to
        // keep the bytes behind the NUL, and the log cell still ends there and shows "1".
        QByteArray response;
        QString command, ret;
        bool red;
    } cases[] = {
        // Two commands before the first answer: the row shows the second.
        {1, 0, QByteArray("1\0tail", 6), "*IDN?", "1", false},
        {2, 1009, {}, "*IDN?", "Error Code: 1009", true},
        {129, 0, "bytes", "*IDN?", "Large Data", false},
        {0, 0, {}, "*IDN?", "", false},
        {7, 3, "other", "*IDN?", "other", false},
    };
    // All five answers name the first job, whose command was *STB?, yet the rows show *IDN?: the
    // text comes from the latest write and is not looked up by job. Answers to a job that is
    // already freed still add rows.
    for (const Case& c : cases)
        visa.storeResponse(first, c.result, c.status, c.response);
    RemoteLogModel* log = d()->commandLogModel();
    ASSERT_EQ(log->rowCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cell(log, i, 1), cases[i].command) << i;
        EXPECT_EQ(cell(log, i, 2), cases[i].ret) << i;
        // The colour applies to the whole row, so all three columns must agree. It goes with
        // result 2 and not with a nonzero status: result 7 with status 3 shows its text
        // uncoloured. Other rows return an empty QVariant, which leaves the colour to the view.
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(log->index(i, col).data(RemoteLogModel::RgbForegroundRole),
                      cases[i].red ? QVariant(0xFF0000u) : QVariant())
                << i << "/" << col;
    }
    EXPECT_EQ(d()->pendingJobCount(), 1); // only the first job was answered

    d()->clearCommandLog();
    EXPECT_EQ(log->rowCount(), 0);
}

TEST_F(ServerCore, LogTitles) {
    // Walking up to columnCount makes the comparison cover the number of columns as well as their
    // titles.
    const auto titles = [](RemoteLogModel* m) {
        QStringList t;
        for (int c = 0; c < m->columnCount(); ++c)
            t << m->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    EXPECT_EQ(titles(d()->commandLogModel()), QStringList({"Timestamp", "Command", "Return"}));
    EXPECT_EQ(titles(d()->inputLogModel()), QStringList({"Timestamp", "Input"}));
}

// The rows carry the numbers 0 to 10000, one more than the log holds. The oldest is dropped, so
// the first row shows 1 and the last 10000.
TEST_F(ServerCore, LogsKeepTheLastTenThousandRows) {
    RemoteLogModel* log = d()->commandLogModel();
    for (int i = 0; i < 10001; ++i)
        d()->storeJSONResponse(1, 0, QString::number(i), QByteArray::number(i));
    EXPECT_EQ(log->rowCount(), 10000);
    EXPECT_EQ(cell(log, 0, 2), "1");
    EXPECT_EQ(cell(log, 9999, 2), "10000");
}

TEST_F(ServerCore, FullJobSpaceAnswersBusyAtOnce) {
    // Nobody answers: every job stays pending.
    quint32 job = 0;
    // 32768 distinct values mean that no id was given out twice while its job was pending, so the
    // whole range is now in use.
    QSet<quint32> ids;
    for (int i = 0; i < 32768; ++i) {
        ASSERT_EQ(VqVISAPrivate::handleWrite(&job, "*STB?"), 0) << i;
        ids.insert(job);
    }
    EXPECT_EQ(ids.size(), 32768);
    // The input log has the same limit of 10000 rows, and trimming it does not touch the pending
    // jobs.
    EXPECT_EQ(d()->inputLogModel()->rowCount(), 10000);

    QElapsedTimer t;
    t.start();
    // A value no id can have: it must still be there after the refusal, since the handler writes
    // the id only when it accepts the command.
    job = 12345678;
    const int count = received.size();
    EXPECT_EQ(VqVISAPrivate::handleWrite(&job, "*STB?"), VqVISAPrivate::kStatusJobsFull);
    // With no id free, a search for one must end at once and not go round for ever; the time limit
    // would catch that.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(job, 12345678u);
    EXPECT_EQ(received.size(), count); // not handed on

    // One answer frees its id for the next command.
    visa.storeResponse(777, 0, 0, {});
    EXPECT_EQ(VqVISAPrivate::handleWrite(&job, "*STB?"), 0);
    // 777 is the only free id, so the next write must get exactly this one, whatever order ids are
    // tried in.
    EXPECT_EQ(job, 777u);
}

TEST_F(ServerCore, ServersStartOnceAndStop) {
    // Host types other than the transports are neither running nor stoppable.
    for (uint type : {0u, 1u, 3u, 8u, 16u}) {
        // For a host type without a transport, stopServer does nothing and the error text is
        // empty, which differs from the "No Error" of a running server.
        EXPECT_FALSE(d()->isServerRunning(type)) << type;
        d()->stopServer(type);
        EXPECT_TRUE(d()->serverErrorString(type).isEmpty()) << type;
    }
    // Port 0 lets the system choose a free port, so the test cannot collide with another program.
    ASSERT_TRUE(d()->startTcpServer(QString(), 0));
    EXPECT_TRUE(d()->isServerRunning(VqVISAPrivate::kHostTcp));
    EXPECT_FALSE(d()->startTcpServer(QString(), 0)); // keeps the running one
    d()->stopServer(VqVISAPrivate::kHostTcp);
    EXPECT_FALSE(d()->isServerRunning(VqVISAPrivate::kHostTcp));
    // Stopping drops the transport object, so callers must expect a null pointer here.
    EXPECT_EQ(d()->tcpTransport(), nullptr);
}

} // namespace
