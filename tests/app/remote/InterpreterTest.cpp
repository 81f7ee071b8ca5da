// The command interpreter against stand-in window states: preconditions,
// dispatch with its fixed answers, the reply forms and the JSON answers.
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/SXACommandInterpreter.h"
#include "engine/remote/VqVISAPrivate.h"
#include "engine/remote/JsonSchemaTable.h"
#include "tests/app/remote/StandInHost.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

// The answers an interpreter gives, as the server would receive them.
struct Answers : QList<QList<QVariant>> {
    // Both connections are made without a receiver object and their lambdas hold this, so a spy
    // has to stay where it was built: a copy would miss later answers, and its destructor would
    // cut off the original.
    explicit Answers(SXACommandInterpreter& i) {
        c1 = QObject::connect(&i, &SXACommandInterpreter::storeResponse,
                              [this](uint job, uint result, uint status, QByteArray r) {
                                  // Four columns here but five in the JSON form, where the name
                                  // takes column 3 and moves the payload to column 4.
                                  append({job, result, status, r});
                              });
        c2 = QObject::connect(&i, &SXACommandInterpreter::storeJSONResponse,
                              [this](uint job, uint result, uint status, QString name, QByteArray r) {
                                  append({job, result, status, name, r});
                              });
    }
    // The interpreter outlives the spy, and one test may build several spies on it. Without the
    // disconnect, a later answer would be appended to a destroyed list.
    ~Answers() {
        QObject::disconnect(c1);
        QObject::disconnect(c2);
    }
    QMetaObject::Connection c1, c2;
};

struct Answer {
    uint result, status;
    QByteArray response;
};

// Runs a command text as the server would hand it on.
Answer run(SXACommandInterpreter& interpreter, const QString& text) {
    // Takes the path of a real command: the text is split, the table lookup yields index,
    // precondition flags and regex matches, and receivedCommand checks and dispatches. An unknown
    // command is handed on too, since its answer is also under test.
    QStringList header, params, regex;
    VqVISAPrivate::parseCommand(text, &header, &params);
    quint32 flags = 0;
    const quint32 index =
        VqVISAPrivate::lookupCommand(remoteCommandTable(), remoteCommandTableSize(), header, &flags, &regex);
    // Connected before the call because the answer arrives while receivedCommand is still running.
    Answers spy(interpreter);
    interpreter.receivedCommand(42, index, flags, params, regex);
    // EXPECT with an explicit return, since a gtest ASSERT cannot be used in a function that
    // returns a value. The result ~0u matches none that the tests expect, so the caller's result
    // checks fail as well.
    EXPECT_EQ(spy.count(), 1) << qPrintable(text); // answered exactly once
    if (spy.count() != 1)
        return {~0u, ~0u, {}};
    const QList<QVariant> a = spy.first();
    EXPECT_EQ(a.at(0).toUInt(), 42u);
    return {a.at(1).toUInt(), a.at(2).toUInt(), a.at(3).toByteArray()};
}

enum { NONE = 0, LA = 1, PA = 2 };

TEST(RemoteInterpreter, PreconditionsAgainstWindowStates) {
    struct Case {
        const char* command;
        // The rows fix the order of the checks. A missing window comes before its kind, so
        // *LA:CAPTURE:STOP gives 1002 with no window, while an LA command on a PA window gives
        // 1005. Then *FILE:LOAD with a busy window gives 1003 at four windows but 1004 at three.
        int windows, kind;
        bool busy, modal;
        // The panel on show: transition data passes with 1, decode data with 2 and measurement
        // data with 3. A mismatch has its own status for each, 1018, 1007 and 1019. SELECT passes
        // on any LA window here, as it is the DATA? form that needs the panel.
        int view;
        uint status; // 9998: passed the check (no handler behind these commands yet)
    } cases[] = {
        // no window at all
        {"*STB?", 0, NONE, false, false, 0, 9998},
        {"*WINDOW:SHOW", 0, NONE, false, false, 0, 9998},
        {"*FILE:CLOSE", 0, NONE, false, false, 0, 1002},
        {"*LA:CAPTURE:STOP", 0, NONE, false, false, 0, 1002},
        {"*PA:CAPTURE:STOP", 0, NONE, false, false, 0, 1002},
        {"*FILE:LOAD", 0, NONE, false, true, 0, 1004}, // only the modal test applies
        {"*FILE:LOAD", 0, NONE, false, false, 0, 9998},
        // the page limit comes before the busy test
        {"*FILE:LOAD", 4, LA, true, false, 0, 1003},
        {"*FILE:LOAD", 3, LA, true, false, 0, 1004},
        {"*FILE:LOAD", 3, LA, false, false, 0, 9998},
        // window kinds
        {"*LA:CONNECTION:SKEW", 1, LA, false, false, 0, 9998},
        {"*LA:CONNECTION:SKEW", 1, PA, false, false, 0, 1005},
        {"*LA:FOO", 1, PA, false, false, 0, 1005}, // partly matched path keeps its bits
        {"*LA:FOO", 1, LA, false, false, 0, 9998},
        {"*PA:CAPTURE:STOP", 1, LA, false, false, 0, 1006},
        {"*PA:CAPTURE:STOP", 1, PA, true, true, 0, 9998}, // runs under a modal window
        {"*PA:CAPTURE:START", 1, PA, false, true, 0, 1004},
        {"*PA:CAPTURE:START", 1, PA, true, false, 0, 1004},
        {"*LA:CAPTURE:START", 1, PA, true, false, 0, 1005}, // kind before busy
        // report views
        {"*LA:TRANSITIONREPORT:SELECT", 1, LA, false, false, 2, 9998},
        {"*LA:TRANSITIONREPORT:DATA?", 1, LA, false, false, 2, 1018},
        {"*LA:TRANSITIONREPORT:DATA?", 1, LA, false, false, 1, 9998},
        {"*LA:DECODEREPORT:DATA?", 1, LA, false, false, 1, 1007},
        {"*LA:DECODEREPORT:DATA?", 1, LA, false, false, 2, 9998},
        {"*LA:CUSTOMIZEDREPORT:ROWCOUNT?", 1, LA, false, false, 3, 1007},
        {"*LA:MEASUREMENTREPORT:DATA?", 1, LA, false, false, 2, 1019},
        {"*LA:MEASUREMENTREPORT:DATA?", 1, LA, false, false, 3, 9998},
        {"*LA:MEASUREMENTREPORT:DATA?", 1, LA, true, false, 3, 1004},
        // group rows and unknown commands pass with no bits, then 9998
        {"*FILE", 0, NONE, false, false, 0, 9998},
        {"*NOPE", 0, NONE, false, false, 0, 9998},
    };
    for (const Case& c : cases) {
        // Declared before the interpreter, which is given its address, so that it is destroyed
        // after it. A new pair for each row keeps one state from leaking into the next.
        StandInHost host;
        host.windows = c.windows;
        host.kind = c.kind;
        host.busy = c.busy;
        host.modal = c.modal;
        host.view = c.view;
        SXACommandInterpreter interpreter(&host);
        const Answer a = run(interpreter, c.command);
        // Result 2 covers both a refused command and one that passed but has no handler; only the
        // status tells them apart.
        EXPECT_EQ(a.result, 2u) << c.command;
        EXPECT_EQ(a.status, c.status) << c.command << " windows=" << c.windows << " kind=" << c.kind;
        EXPECT_TRUE(a.response.isEmpty()) << c.command;
    }
}

// While a page is still being set up, a command that needs a window, or an
// idle program, answers busy: the page is coming but not whole yet.
TEST(RemoteInterpreter, APageBeingAddedAnswersBusy) {
    struct Case {
        const char* command;
        int windows, kind;
        uint status;
    } cases[] = {
        {"*FILE:CLOSE", 0, NONE, 1004},
        {"*LA:CAPTURE:STOP", 0, NONE, 1004},
        {"*PA:CAPTURE:STOP", 0, NONE, 1004},
        {"*LA:MEASUREMENTREPORT:DATA?", 0, NONE, 1004},
        {"*FILE:LOAD", 0, NONE, 1004},
        {"*FILE:ADDPAGE", 1, LA, 1004},
        {"*FILE:LOAD", 4, LA, 1003},          // the page limit still comes first
        {"*LA:CONNECTION:SKEW", 1, LA, 9998}, // a whole page that is not busy
        {"*STB?", 0, NONE, 9998},
    };
    for (const Case& c : cases) {
        StandInHost host;
        host.windows = c.windows;
        host.kind = c.kind;
        // The one change from the idle rows of the test above: with no window, *FILE:CLOSE turns
        // from 1002 to 1004 and *FILE:LOAD from 9998 to 1004.
        host.adding = true;
        SXACommandInterpreter interpreter(&host);
        EXPECT_EQ(run(interpreter, c.command).status, c.status) << c.command << " windows=" << c.windows;
    }
}

TEST(RemoteInterpreter, ViewBitsAreTestedAloneInTheirOrder) {
    StandInHost host;
    host.windows = 1;
    host.kind = LA;
    SXACommandInterpreter interpreter(&host);
    // These flags go straight to checkRemotePreconditions, so bits can be combined freely and a
    // pass is 0 instead of the 9998 that a full run would give.
    struct Case {
        uint flag;
        int view;
        uint status;
    } cases[] = {
        {PRE_VIEW_4, 3, 1008},
        {PRE_VIEW_4, 4, 0},
        {PRE_DECODE_VIEW | PRE_TRANSITION_VIEW, 1, 1007}, // only the first bit set counts
        {PRE_DECODE_VIEW | PRE_TRANSITION_VIEW, 2, 0},
        {PRE_TRANSITION_VIEW | PRE_MEASUREMENT_VIEW, 3, 1018},
    };
    for (const Case& c : cases) {
        // Changed under a living interpreter, which must therefore ask the host on each check.
        // With the decode and transition bits both set, view 1 still gives 1007: the decode bit is
        // tested first and the transition bit is not tried as an alternative.
        host.view = c.view;
        EXPECT_EQ(interpreter.checkRemotePreconditions(c.flag), c.status) << c.flag << "/" << c.view;
    }
    // A view bit alone also demands an LA window, so a PA window gives 1005 before the view is
    // looked at. With the window count at 0 the kind is still PA, yet 1002 wins.
    host.kind = PA;
    EXPECT_EQ(interpreter.checkRemotePreconditions(PRE_VIEW_4), 1005u);
    host.windows = 0;
    EXPECT_EQ(interpreter.checkRemotePreconditions(PRE_VIEW_4), 1002u);
}

TEST(RemoteInterpreter, FixedAnswersAndReplyForms) {
    StandInHost host;
    // One LA window, neither busy nor modal, lets the commands below past the preconditions to
    // their fixed answers.
    host.windows = 1;
    host.kind = LA;
    SXACommandInterpreter interpreter(&host);
    // Fixed answers of commands without a handler of their own.
    const struct {
        const char* command;
        uint status;
    } fixed[] = {{"*FILE:LOADLOG:STARTTIME?", 1000},
                 {"*FILE:LOADLOG:CONVERT", 1000},
                 {"*LA:I_CAPTURE:CHANNELWIDTH?", 2},
                 {"*LA:CONNECTION:STACKDSO", 9998},
                 {"*LA:CONNECTION:UNSTACKDSO", 9998}};
    for (const auto& f : fixed) {
        const Answer a = run(interpreter, f.command);
        EXPECT_EQ(a.result, 2u) << f.command;
        EXPECT_EQ(a.status, f.status) << f.command;
    }
    RemoteReply reply;
    // Called by index, dispatch returns the bare code; result and status are formed from it only
    // on the path that run takes.
    EXPECT_EQ(interpreter.dispatch(4105, {}, reply), 2);

    // Handler codes become results; a failed command carries no data even
    // when its handler had begun a reply.
    QStringList seen;
    // Captured by reference, so the handler set once below returns a new code in each round of the
    // loop.
    int code = 0;
    interpreter.setHandler(4098, [&](const QStringList& para, RemoteReply& r) {
        seen = para;
        // Text leaves as UTF-8: these two characters become the three bytes 30 C3 A9 expected for
        // code 1.
        r.text = QString::fromUtf8("0\u00e9");
        // The length is given because the data starts with a zero byte; without it the array would
        // be empty.
        r.binary = QByteArray("\x00\x01", 2);
        return code;
    });
    const struct {
        // Code 0 sends no data although the handler filled the reply, 1 sends the text and 129 the
        // binary part. Other codes here give result 2 with the code as status, which is unsigned,
        // so -1 arrives as 0xFFFFFFFF.
        int code;
        uint result, status;
        QByteArray response;
    } forms[] = {{0, 0, 0, {}},
                 {1, 1, 0, QByteArray("0\xc3\xa9")},
                 {129, 129, 0, QByteArray("\x00\x01", 2)},
                 {1015, 2, 1015, {}},
                 {-1, 2, 0xFFFFFFFFu, {}}};
    for (const auto& f : forms) {
        code = f.code;
        const Answer a = run(interpreter, "*STB? a \"b c\"");
        EXPECT_EQ(a.result, f.result) << f.code;
        EXPECT_EQ(a.status, f.status) << f.code;
        EXPECT_EQ(a.response, f.response) << f.code;
    }
    // Holds the parameters of the last run: the quotes are stripped and keep "b c" together as one
    // parameter.
    EXPECT_EQ(seen, QStringList({"a", "b c"}));
}

TEST(RemoteInterpreter, IdentifiesTheDevicesOfTheActiveWindow) {
    StandInHost host;
    SXACommandInterpreter interpreter(&host);
    Answer a = run(interpreter, "*IDN?");
    EXPECT_EQ(a.result, 2u);
    EXPECT_EQ(a.status, 1002u);

    host.windows = 1;
    host.kind = PA;
    a = run(interpreter, "*IDN?");
    EXPECT_EQ(a.result, 1u);
    // An empty device list is still a success, result 1 with no text, unlike the 1002 given
    // without a window.
    EXPECT_EQ(a.response, ""); // a window without devices

    // Serials and models are parallel lists, one entry for each device. A null serial with model 0
    // reads as Demo, and the entries are joined by a space after each semicolon.
    host.serials = QStringList{QString(), QString()};
    host.models = {0, 0};
    a = run(interpreter, "*IDN?");
    EXPECT_EQ(a.response, "Model: Demo, Serial No.: Demo; Model: Demo, Serial No.: Demo;");
}

TEST(RemoteInterpreter, JsonFilesAreLookedUpButNeverApplied) {
    StandInHost host;
    SXACommandInterpreter interpreter(&host);
    struct Case {
        const char* name;
        // A byte array and not a C string, because the last row carries a zero byte inside. What
        // follows that byte has to be dropped before parsing, or the text would not be valid JSON.
        QByteArray payload;
        uint status;
        // The name is reported as it was sent, even when it is not accepted: "power sequence"
        // comes back in lower case with 9995, so the match is case-sensitive. It is empty when no
        // string could be read.
        QString config;
    } cases[] = {
        {"power sequence", R"({"importSchema":"Power Sequence","x":1})", 1000, "Power Sequence"},
        {"electrical validation", R"({"importSchema":"Electrical Validation"})", 9995,
         "Electrical Validation"},
        {"lower case", R"({"importSchema":"power sequence"})", 9995, "power sequence"},
        {"not JSON", "{importSchema", 9995, ""},
        {"not an object", R"(["Power Sequence"])", 9995, ""},
        {"not a string", R"({"importSchema":2})", 9995, ""},
        {"cut at a zero byte", QByteArray(R"({"importSchema":"Power Sequence"})") + '\0' + "garbage", 1000,
         "Power Sequence"},
    };
    for (const Case& c : cases) {
        Answers spy(interpreter);
        interpreter.receivedJSONFile(5, c.payload);
        // ASSERT, because the lines below index the first answer and must not run on an empty
        // list.
        ASSERT_EQ(spy.count(), 1) << c.name;
        EXPECT_EQ(spy[0][0].toUInt(), 5u) << c.name;
        EXPECT_EQ(spy[0][1].toUInt(), 2u) << c.name;
        EXPECT_EQ(spy[0][2].toUInt(), c.status) << c.name;
        EXPECT_EQ(spy[0][3].toString(), c.config) << c.name;
        EXPECT_TRUE(spy[0][4].toByteArray().isEmpty()) << c.name;
    }
    // Requests go by number, and 7 shows that one without a schema is answered as "Unknown".
    // Number 2 gives 9995 here, although pushing a file of the same name gives 1000.
    for (const auto& r : {std::make_pair(1, "Electrical Validation"), std::make_pair(2, "Power Sequence"),
                          std::make_pair(7, "Unknown")}) {
        Answers spy(interpreter);
        interpreter.requestJSONFile(6, r.first, 100);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy[0][2].toUInt(), 9995u);
        EXPECT_EQ(spy[0][3].toString(), r.second);
    }
}

} // namespace
