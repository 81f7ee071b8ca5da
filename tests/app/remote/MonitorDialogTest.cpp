// The remote-control monitor offscreen over a real server: templates from the
// command table, the command history, the saved host shown, switching among
// the local socket, TCP and gRPC (a gRPC client reaching the host the dialog
// started), and failed starts reported through the message-box hook.
#include "widgets/foundation/vQMessageBox.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/RemoteLogModel.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "widgets/remote/VqVISAMonitorDlg.h"
#include "tests/common/TestSupport.h"
#include "tests/platform/rpc/RpcTestClient.h"
#include "tests/app/remote/RpcTestKit.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

constexpr quint32 H = MATCH_HIDDEN;
constexpr quint32 R = MATCH_REGEX;

// Groups three deep, a hidden branch, a keyword with a number placeholder and
// a row deeper than the templates keep.
const RemoteCommandEntry kTable[] = {
    {0, "*IDN?", nullptr, 0, 0, 4097},    {0, "*FILE", nullptr, 0, 0, 1},
    {1, "LOAD", nullptr, 0, 0, 4099},     {1, "LOG", nullptr, 0, 0, 1},
    {2, "START?", nullptr, 0, 0, 4100},   {1, "SECRET", nullptr, H, 0, 1},
    {2, "RATE?", nullptr, H, 0, 4200},    {0, "*LA", nullptr, 0, 0, 1},
    {1, "LABEL\\d+", nullptr, R, 0, 1},   {2, "NAME", nullptr, 0, 0, 1},
    {3, "A", nullptr, 0, 0, 1},           {4, "B", nullptr, 0, 0, 1},
    {5, "TOO_DEEP", nullptr, 0, 0, 4400},
};

// The k-th port of the monitor's range (5025-5050) for this process: the
// tests run as processes side by side, and a port one found free is bound
// only later, so each begins its search at a place of its own.
quint16 monitorPort(int k) {
    return quint16(5025 + (int(getpid()) + k) % 26);
}

// A port of the monitor's range that is free on 127.0.0.1 now; 0 when none.
quint16 freeMonitorPort() {
    for (int k = 0; k < 26; ++k)
        if (rpctest::loopbackPortFree(monitorPort(k)))
            return monitorPort(k);
    return 0;
}

// 127.0.0.1 at a port of the dialog's range held bound, not listening, for a
// test that checks loopback is not served: the other tests' hosts pick their
// ports from the same range and would answer there.
struct LoopbackHold {
    int fd = -1;
    quint16 port = 0;
    LoopbackHold() {
        for (int k = 0; k < 26 && fd < 0; ++k) {
            const quint16 p = monitorPort(k);
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in lo{};
            lo.sin_family = AF_INET;
            lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            lo.sin_port = htons(p);
            if (::bind(s, reinterpret_cast<sockaddr*>(&lo), sizeof lo) == 0) {
                fd = s;
                port = p;
            } else {
                ::close(s);
            }
        }
    }
    ~LoopbackHold() {
        if (fd >= 0)
            ::close(fd);
    }
    LoopbackHold(const LoopbackHold&) = delete;
    LoopbackHold& operator=(const LoopbackHold&) = delete;
};

// What the dialog reports through its two signals.
struct Reports {
    explicit Reports(VqVISAMonitorDlg* dialog) {
        QObject::connect(dialog, &VqVISAMonitorDlg::saveConfig, [this](uint type, QString ip, ushort port) {
            configs << QStringLiteral("%1 %2 %3").arg(type).arg(ip).arg(port);
        });
        QObject::connect(dialog, &VqVISAMonitorDlg::saveCommand,
                         [this](QStringList list) { commands << list; });
    }
    QStringList configs;
    QList<QStringList> commands;
};

class MonitorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The local socket goes to a folder of the test's own.
        ASSERT_TRUE(runtime.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        visa = std::make_unique<VqVISA>();
        useTable(kTable, int(sizeof kTable / sizeof kTable[0]));
        // The interpreter's part: each command answered at once.
        QObject::connect(visa.get(), &VqVISA::receivedCommand,
                         [this](uint job, uint index, uint, QStringList, QStringList) {
                             indices << index;
                             visa->storeResponse(job, 1, 0, "fn " + QByteArray::number(index));
                         });
        vQMessageBox::setTestHook([this](QMessageBox& box) {
            boxes << box.windowTitle() + "|" + box.text();
            return vQMessageBox::answer(box, QMessageBox::Ok);
        });
    }
    void TearDown() override {
        delete dlg;
        vQMessageBox::setTestHook(nullptr);
        visa.reset();
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
    void useTable(const RemoteCommandEntry* table, int count) { visa->setCommandTable(table, count); }
    VqVISAMonitorDlg* open() {
        dlg = new VqVISAMonitorDlg;
        return dlg;
    }
    template <class W> W* child(const char* name) {
        W* w = dlg->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* commandBox() { return child<QComboBox>("cbCommand"); }
    QStringList history() {
        QStringList list;
        for (int i = 0; i < commandBox()->count(); ++i)
            list << commandBox()->itemText(i);
        return list;
    }
    void send(const QString& command) {
        commandBox()->setEditText(command);
        child<QPushButton>("btnQuery")->click();
    }
    VqVISAPrivate* d() { return visa->privateData(); }
    bool running(uint host) { return d()->isServerRunning(host); }
    // The gRPC host answers *IDN? at the endpoint.
    std::string askRpc(const std::string& endpoint) {
        return rpctest::serveWhile([endpoint] {
            RpcTestClient client(endpoint);
            vqrpc::WriteReply w;
            vqrpc::DataReply r;
            if (!client.write("*IDN?", &w).ok() || w.code() != 0 || !client.read(w.job_id(), 255, &r).ok())
                return std::string("<call failed>");
            return r.data();
        });
    }

    QTemporaryDir runtime;
    QByteArray savedRuntime;
    std::unique_ptr<VqVISA> visa;
    QPointer<VqVISAMonitorDlg> dlg;
    QList<uint> indices;
    QStringList boxes;
};

TEST_F(MonitorDialog, ShowsTheHostCommandAndResultOnly) {
    open();
    EXPECT_EQ(dlg->windowTitle(), "VqVISA Manager");
    EXPECT_TRUE(dlg->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowContextHelpButtonHint);
    auto* tabs = child<QTabWidget>("tabWidget");
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Command / Return Data");
    EXPECT_TRUE(child<QPushButton>("btnWrite")->isHidden());
    EXPECT_TRUE(child<QPushButton>("btnRead")->isHidden());
    EXPECT_TRUE(child<QRadioButton>("raTcpServer")->isChecked());
    EXPECT_EQ(child<QPushButton>("btnStartStop")->text(), "Start");
    EXPECT_EQ(child<QSpinBox>("spPort")->minimum(), 5025);
    EXPECT_EQ(child<QSpinBox>("spPort")->maximum(), 5050);
    // Loopback heads the address list; every entry is an IPv4 address, once.
    auto* ip = child<QComboBox>("cbIP");
    ASSERT_GT(ip->count(), 0);
    EXPECT_EQ(ip->itemText(0), "127.0.0.1");
    for (int i = 1; i < ip->count(); ++i) {
        EXPECT_NE(ip->itemText(i), "127.0.0.1");
        EXPECT_EQ(QHostAddress(ip->itemText(i)).protocol(), QAbstractSocket::IPv4Protocol);
    }
}

TEST_F(MonitorDialog, TemplatesGiveFullPathsAndLeaveHiddenRowsOut) {
    open();
    auto* templates = child<QComboBox>("cbTemplate");
    QStringList shown, paths;
    for (int i = 0; i < templates->count(); ++i) {
        shown << templates->itemText(i);
        paths << templates->itemData(i).toString();
    }
    EXPECT_EQ(shown, QStringList({"*IDN?", "*FILE:", "    LOAD", "    LOG:", "        START?", "*LA:",
                                  "    LABELx:", "        NAME:", "            A:", "                B:"}));
    EXPECT_EQ(paths,
              QStringList({"*IDN?", "*FILE:", "*FILE:LOAD", "*FILE:LOG:", "*FILE:LOG:START?", "*LA:",
                           "*LA:LABELx:", "*LA:LABELx:NAME:", "*LA:LABELx:NAME:A:", "*LA:LABELx:NAME:A:B:"}));
    // The first template is in the box; a group row's ends with ":".
    EXPECT_EQ(commandBox()->currentText(), "*IDN?");
    templates->setCurrentIndex(3);
    EXPECT_EQ(commandBox()->currentText(), "*FILE:LOG:");
    templates->setCurrentIndex(4);
    EXPECT_EQ(commandBox()->currentText(), "*FILE:LOG:START?");

    // A hidden command still works when typed.
    send("*FILE:SECRET:RATE?");
    EXPECT_EQ(indices, QList<uint>({4200u}));

    // The program's own table: its hidden branch stays out as well.
    delete dlg;
    useTable(remoteCommandTable(), remoteCommandTableSize());
    open();
    templates = child<QComboBox>("cbTemplate");
    EXPECT_GT(templates->count(), 50);
    EXPECT_EQ(templates->findText("I_CAPTURE", Qt::MatchContains), -1);
    EXPECT_EQ(templates->itemData(templates->findText("    CAPTURE:")).toString(), "*LA:CAPTURE:");
}

TEST_F(MonitorDialog, QueryShowsTheAnswerAndKeepsTenCommandsOfHistory) {
    open();
    dlg->addCommandHistory({"*OLD1", "*OLD2"});
    EXPECT_EQ(history(), QStringList({"*OLD1", "*OLD2"}));
    Reports saved(dlg);

    send("*IDN?");
    RemoteLogModel* log = d()->commandLogModel();
    auto* view = child<QTableView>("tvResult");
    EXPECT_EQ(view->model(), log);
    ASSERT_EQ(log->rowCount(), 1);
    EXPECT_EQ(log->index(0, 1).data().toString(), "*IDN?");
    EXPECT_EQ(log->index(0, 2).data().toString(), "fn 4097");
    // The write and the read went through the server as a client's would.
    RemoteLogModel* input = d()->inputLogModel();
    ASSERT_EQ(input->rowCount(), 2);
    EXPECT_TRUE(input->index(0, 1).data().toString().startsWith("ViWrite("))
        << qPrintable(input->index(0, 1).data().toString());
    EXPECT_TRUE(input->index(1, 1).data().toString().startsWith("ViRead(0, "));
    ASSERT_EQ(saved.commands.size(), 1);
    EXPECT_EQ(saved.commands.last(), QStringList({"*IDN?", "*OLD1", "*OLD2"}));

    // The same command twice stands twice at the top; ten at most, the oldest out.
    send("*IDN?");
    EXPECT_EQ(history().mid(0, 2), QStringList({"*IDN?", "*IDN?"}));
    for (int i = 0; i < 9; ++i)
        send(QStringLiteral("*C%1").arg(i));
    const QStringList expected = {"*C8", "*C7", "*C6", "*C5", "*C4", "*C3", "*C2", "*C1", "*C0", "*IDN?"};
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(saved.commands.last(), expected);
    EXPECT_EQ(saved.commands.size(), 11);
    EXPECT_EQ(commandBox()->currentIndex(), 0);

    // A row of the results puts its command back into the box.
    view->selectionModel()->setCurrentIndex(log->index(1, 0), QItemSelectionModel::SelectCurrent);
    EXPECT_EQ(commandBox()->currentText(), "*IDN?");
    view->selectionModel()->setCurrentIndex(log->index(4, 2), QItemSelectionModel::SelectCurrent);
    EXPECT_EQ(commandBox()->currentText(), "*C2");

    child<QPushButton>("btnClearResult")->click();
    EXPECT_EQ(log->rowCount(), 0);
    EXPECT_EQ(input->rowCount(), 22); // the input log is not the page shown
}

TEST_F(MonitorDialog, SavedHostSettingsAreShownWithinRange) {
    open();
    auto* tcp = child<QRadioButton>("raTcpServer");
    auto* grpc = child<QRadioButton>("ragRPCServer");
    auto* ip = child<QComboBox>("cbIP");
    auto* port = child<QSpinBox>("spPort");
    const QString last = ip->itemText(ip->count() - 1);
    struct Case {
        uint type;
        QString ip;
        ushort port;
        bool grpcChecked;
        int ipIndex;
        int shownPort;
    } cases[] = {
        {8, last, 80, true, ip->count() - 1, 5025},
        {4, "10.255.255.254", 5030, false, 0, 5030}, // an address this machine has not
        {8, "127.0.0.1", 65535, true, 0, 5050},
        {2, last, 5040, true, ip->count() - 1, 5040}, // other types leave the choice
        {4, "127.0.0.1", 5025, false, 0, 5025},
    };
    for (const Case& c : cases) {
        dlg->setHostConfig(c.type, c.ip, c.port);
        EXPECT_EQ(grpc->isChecked(), c.grpcChecked) << c.type << " " << qPrintable(c.ip);
        EXPECT_NE(tcp->isChecked(), c.grpcChecked);
        EXPECT_EQ(ip->currentIndex(), c.ipIndex) << qPrintable(c.ip);
        EXPECT_EQ(port->value(), c.shownPort) << c.port;
    }
}

TEST_F(MonitorDialog, SwitchesAmongLocalTcpAndGrpcHosts) {
    ASSERT_TRUE(visa->startLocalServer("Velqor_SXA"));
    open();
    Reports saved(dlg);
    auto* button = child<QPushButton>("btnStartStop");
    auto* grpc = child<QRadioButton>("ragRPCServer");
    auto* port = child<QSpinBox>("spPort");
    const quint16 p = freeMonitorPort();
    ASSERT_NE(p, 0);

    // TCP in place of the local socket.
    dlg->setHostConfig(4, "127.0.0.1", p);
    button->click();
    ASSERT_TRUE(running(VqVISAPrivate::kHostTcp));
    EXPECT_FALSE(running(VqVISAPrivate::kHostLocal));
    EXPECT_EQ(button->text(), "Stop");
    for (const char* name : {"raTcpServer", "ragRPCServer", "lbIP", "cbIP", "lbPort", "spPort"})
        EXPECT_FALSE(dlg->findChild<QWidget*>(name)->isEnabled()) << name;
    EXPECT_EQ(saved.configs, QStringList({QStringLiteral("4 127.0.0.1 %1").arg(p)}));
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", p);
    EXPECT_TRUE(sxatest::waitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    socket.abort();

    // A saved gRPC choice does not turn "Stop" of the running TCP host into a start.
    dlg->setHostConfig(8, "127.0.0.1", p);
    EXPECT_FALSE(grpc->isChecked());
    button->click();
    EXPECT_FALSE(running(VqVISAPrivate::kHostTcp));
    EXPECT_FALSE(running(VqVISAPrivate::kHostRpc));
    EXPECT_TRUE(running(VqVISAPrivate::kHostLocal));
    EXPECT_EQ(button->text(), "Start");
    EXPECT_TRUE(grpc->isEnabled());

    // gRPC on loopback; stopping and starting again installs the handlers again.
    const quint16 q = freeMonitorPort();
    ASSERT_NE(q, 0);
    grpc->setChecked(true);
    port->setValue(q);
    const std::string endpoint = "127.0.0.1:" + std::to_string(q);
    for (int round = 0; round < 2; ++round) {
        button->click();
        ASSERT_TRUE(running(VqVISAPrivate::kHostRpc))
            << qPrintable(d()->serverErrorString(VqVISAPrivate::kHostRpc));
        EXPECT_FALSE(running(VqVISAPrivate::kHostLocal));
        EXPECT_EQ(button->text(), "Stop");
        EXPECT_EQ(saved.configs.last(), QStringLiteral("8 127.0.0.1 %1").arg(q));
        EXPECT_EQ(askRpc(endpoint), "fn 4097") << "round " << round;
        button->click();
        EXPECT_FALSE(running(VqVISAPrivate::kHostRpc));
        EXPECT_TRUE(running(VqVISAPrivate::kHostLocal));
        EXPECT_EQ(button->text(), "Start");
    }
    EXPECT_EQ(saved.configs.size(), 3);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
}

TEST_F(MonitorDialog, GrpcListensOnTheChosenAddressOnly) {
    open();
    auto* ip = child<QComboBox>("cbIP");
    if (ip->count() < 2)
        GTEST_SKIP() << "this machine has no IPv4 address besides loopback";
    const LoopbackHold held;
    const quint16 p = held.port;
    ASSERT_NE(p, 0);
    dlg->setHostConfig(8, ip->itemText(1), p);
    child<QPushButton>("btnStartStop")->click();
    ASSERT_TRUE(running(VqVISAPrivate::kHostRpc))
        << qPrintable(d()->serverErrorString(VqVISAPrivate::kHostRpc));
    EXPECT_EQ(askRpc(ip->itemText(1).toStdString() + ":" + std::to_string(p)), "fn 4097");
    EXPECT_EQ(askRpc("127.0.0.1:" + std::to_string(p)), "<call failed>");
    child<QPushButton>("btnStartStop")->click();
    EXPECT_FALSE(running(VqVISAPrivate::kHostRpc));
}

TEST_F(MonitorDialog, AFailedStartIsReportedAndLeavesNoHostListening) {
    ASSERT_TRUE(visa->startLocalServer("Velqor_SXA"));
    open();
    Reports saved(dlg);
    // Someone else holds the port.
    const quint16 p = freeMonitorPort();
    ASSERT_NE(p, 0);
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in lo{};
    lo.sin_family = AF_INET;
    lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    lo.sin_port = htons(p);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&lo), sizeof lo), 0);
    ASSERT_EQ(::listen(holder, 1), 0);

    const QString message =
        "VqVISA Error|Unable to establish VqVISA host server on the specified port on this PC.";
    struct Case {
        uint type;
        QString box;
    } cases[] = {
        {8, message + " Error: Internal Server Error (10)"},
        {4, message},
    };
    for (const Case& c : cases) {
        boxes.clear();
        dlg->setHostConfig(c.type, "127.0.0.1", p);
        child<QPushButton>("btnStartStop")->click();
        EXPECT_EQ(boxes, QStringList({c.box})) << c.type;
        for (uint host : {VqVISAPrivate::kHostLocal, VqVISAPrivate::kHostTcp, VqVISAPrivate::kHostRpc})
            EXPECT_FALSE(running(host)) << c.type << " " << host;
        EXPECT_EQ(child<QPushButton>("btnStartStop")->text(), "Start");
        EXPECT_TRUE(child<QSpinBox>("spPort")->isEnabled());
    }
    EXPECT_TRUE(saved.configs.isEmpty());
    ::close(holder);
}

TEST(MonitorDialogAlone, WithoutAServerNothingHappens) {
    ASSERT_EQ(VqVISAPrivate::instance(), nullptr);
    auto* dialog = new VqVISAMonitorDlg;
    Reports saved(dialog);
    EXPECT_EQ(dialog->findChild<QComboBox*>("cbTemplate")->count(), 0);
    EXPECT_EQ(dialog->findChild<QTableView*>("tvResult")->model(), nullptr);
    dialog->findChild<QComboBox*>("cbCommand")->setEditText("*IDN?");
    for (const char* name : {"btnQuery", "btnStartStop", "btnClearResult"})
        dialog->findChild<QPushButton*>(name)->click();
    EXPECT_TRUE(saved.commands.isEmpty());
    EXPECT_TRUE(saved.configs.isEmpty());
    EXPECT_EQ(dialog->findChild<QPushButton*>("btnStartStop")->text(), "Start");
    delete dialog;
}

} // namespace
