// The waveform view, cursor and cursor-search commands of an LA page, on the
// SPI scene (channel 0 cs, 1 sck at 1 MHz inside the transfers):
// - the program itself, driven over its socket: every status answer of the
//   commands as one table, and the searches of each mode, read back through
//   the transition report's row nearest to each cursor;
// - the same commands against the main window in this process, where the
//   view's scale and position and the search tool's fields can be seen.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "widgets/la/decode/LaCursorMove.h"
#include "engine/waveform/TimeBase.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/VqVISA.h"
#include "engine/remote/VqVISAPrivate.h"
#include "app/ProgramStartup.h"
#include "engine/core/DeviceManager.h"
#include "subwindow/LaToolBar.h"
#include "tests/app/remote/InProcessRemoteKit.h"
#include "tests/engine/la/LaViewKit.h"
#include "tests/app/remote/RemoteProgramKit.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace {

const QString kScene = QStringLiteral("remote/spi_scene.vcd");

// Transition rows inside the SPI transfers: sck toggles 64 times in a
// four-byte transfer (cs low 33 us) and 32 times in the two-byte one (cs low
// 17 us), so cs rises that many rows plus one after it fell.
constexpr int kLongTransferRows = 65;
constexpr int kShortTransferRows = 33;

struct StatusCase {
    int stage; // 0 no page, 1 an LA page without data, 2 with a capture, 3 a PA page active
    const char* command;
    const char* answer; // "result/status"
};

} // namespace

TEST_F(RemoteProgramTest, WaveformCursorAndSearchCommands) {
    launch(1, {}, false, kScene);
    if (HasFatalFailure())
        return;

    const StatusCase cases[] = {
        {0, "*LA:WAVEFORM:SCALE 1us", "2/1002"},
        {0, "*LA:CURSOR:DELETE -ALL", "2/1002"},
        {0, "*LA:CURSOR:SEARCH:START RIGHT A", "2/1002"},
        // Parameters, on a page without data.
        {1, "*LA:WAVEFORM:SCALE", "2/1015"},
        {1, "*LA:WAVEFORM:SCALE abc", "2/1015"},
        {1, "*LA:WAVEFORM:SCALE 10xs", "2/1015"},
        {1, "*LA:WAVEFORM:SCALE 1e400", "2/1015"},
        {1, "*LA:WAVEFORM:SCALE 1e300s", "2/1015"}, // beyond 64-bit picoseconds
        {1, "*LA:WAVEFORM:SCALE -1us", "2/1015"},
        {1, "*LA:WAVEFORM:SCALE nan", "2/1015"},
        {1, "*LA:WAVEFORM:SCALE 10US", "0/0"},
        {1, "*LA:WAVEFORM:SCALE \"2 ms\"", "0/0"},
        {1, "*LA:WAVEFORM:SCALE 1", "0/0"}, // 1 ps: the view keeps its step
        {1, "*LA:WAVEFORM:MOVETO", "2/1015"},
        {1, "*LA:WAVEFORM:MOVETO 1", "2/1015"},
        {1, "*LA:WAVEFORM:MOVETO CURSOR", "2/1015"},
        {1, "*LA:WAVEFORM:MOVETO CURSOR1", "2/1015"},
        {1, "*LA:WAVEFORM:MOVETO b", "0/0"},
        {1, "*LA:WAVEFORM:MOVETO CursorB", "0/0"},
        {1, "*LA:WAVEFORM:STORE", "2/1015"},
        {1, "*LA:WAVEFORM:STORE -SIZE", "2/1015"},
        {1, "*LA:WAVEFORM:RESTORE SCALE", "2/1015"},
        {1, "*LA:WAVEFORM:RESTORE -scale -POS", "0/0"}, // nothing remembered yet
        {1, "*LA:WAVEFORM:STORE -pos -other", "0/0"},
        {1, "*LA:CURSOR:DELETE", "2/1015"},
        {1, "*LA:CURSOR:DELETE -all", "2/1015"},
        {1, "*LA:CURSOR:DELETE 7", "2/1015"},
        {1, "*LA:CURSOR:DELETE -ALL", "0/0"},
        {1, "*LA:CURSOR:DELETE cursorz", "0/0"}, // not set: stays unset
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x1", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x3 RISE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) 8192 RISE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x0 RISE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x RISE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x-2 RISE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) 18446744073709551616 RISE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x1 UP", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE ch-01(1) x1 RISE", "2/1022"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-09(9) x1 RISE", "2/1022"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) X4096 all", "0/0"},
        {1, "*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) 16 Fall more", "0/0"},
        {1, "*LA:CURSOR:SEARCH:SET:BYTIME", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYTIME 1.5.3us", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYTIME -1ns", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYTIME 1500000", "0/0"},
        {1, "*LA:CURSOR:SEARCH:SET:BYTIME 2Ms", "0/0"},
        {1, "*LA:CURSOR:SEARCH:SET:BYVALUEMATCH CH-00", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYVALUEMATCH ch-00 1", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:BYVALUEMATCH CH-00 1", "0/0"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 HIGH GE", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 UP GE 1us", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 HIGH GT 1us", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 HIGH GE xyz", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 HIGH OUTRANGE 1us", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 HIGH NEINRANGE 1us 2", "0/0"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 HIGH NEINRANGE 1us zz", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH NOSUCH HIGH GE 1us", "2/9998"},
        {1, "*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 either ge 1us", "0/0"},
        {1, "*LA:CURSOR:SEARCH:START", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:START RIGHT", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:START UP A", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:START RIGHT 1", "2/1015"},
        {1, "*LA:CURSOR:SEARCH:START RIGHT Y MULTIPLE 3", "2/9998"},
        {1, "*LA:CURSOR:SEARCH:START LEFT A MULTIPLE 99999999999", "2/9998"},
        {1, "*LA:CURSOR:SEARCH:START left a", "2/1023"}, // no data to search
        // On the capture (searches as the mode set last: pulses of cs).
        {2, "*LA:CURSOR:SEARCH:START RIGHT Z", "0/0"},
        {2, "*LA:CURSOR:SEARCH:START RIGHT Y MULTIPLE 2", "0/0"},
        {2, "*LA:CURSOR:SEARCH:START RIGHT Y MULTIPLE 3", "2/9998"},
        {2, "*LA:CURSOR:SEARCH:START RIGHT X MULTIPLE 0 NOHIGHLIGHT", "0/0"},
        {2, "*LA:CURSOR:SEARCH:START RIGHT X MULTIPLE abc", "0/0"},
        {2, "*LA:CURSOR:SEARCH:START RIGHT X MULTIPLE", "0/0"}, // three parameters
        {2, "*LA:CURSOR:SEARCH:START RIGHT X NOHIGHLIGHT MULTIPLE", "0/0"},
        {3, "*LA:WAVEFORM:SCALE 1us", "2/1005"},
        {3, "*LA:WAVEFORM:MOVETO A", "2/1005"},
        {3, "*LA:WAVEFORM:STORE -POS", "2/1005"},
        {3, "*LA:CURSOR:DELETE -ALL", "2/1005"},
        {3, "*LA:CURSOR:SEARCH:SET:BYTIME 1us", "2/1005"},
        {3, "*LA:CURSOR:SEARCH:START RIGHT A", "2/1005"},
    };

    // The transition report over cs and sck, and the row nearest a cursor.
    auto row = [this](const char* cursor) {
        return number(QString("*LA:TRANSITIONREPORT:CURSORPOSITION? %1").arg(cursor));
    };
    auto cell = [this](int r, int column) {
        return client.text(QString("*LA:TRANSITIONREPORT:DATA? %1 %2").arg(r).arg(column));
    };
    auto run = [this](const QString& command) { return status(command); };

    int stage = 0;
    for (const StatusCase& c : cases) {
        while (stage < c.stage) {
            ++stage;
            if (stage == 1) {
                ASSERT_EQ(status("*FILE:ADDPAGE LA"), "0/0");
            } else if (stage == 2) {
                ASSERT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 50M"), "0/0");
                ASSERT_EQ(status("*LA:I_CAPTURE:TRIGGERTYPE \"Free Run\""), "0/0");
                ASSERT_EQ(status("*LA:CAPTURE:START"), "0/0");
                ASSERT_TRUE(waitText("*LA:CAPTURE:STATUS?", {"Capture Finished", "Analysis Finished"}));
                ASSERT_TRUE(waitText("*STB?", "1"));
                ASSERT_EQ(status("*LA:TRANSITIONREPORT:SELECT X CH-00 CH-01"), "0/0");
                ASSERT_TRUE(waitText("*STB?", "1"));
                ASSERT_GT(number("*LA:TRANSITIONREPORT:ROWCOUNT?"), 2 * kLongTransferRows);
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 LOW G 20us"), "0/0");
            } else if (stage == 3) {
                // The searches of each mode, before the PA page takes over.
                SCOPED_TRACE("searches");
                ASSERT_EQ(run("*LA:CURSOR:DELETE -ALL"), "0/0");

                // Edges of sck: every search starts at the cursor it moves,
                // or at the data's start when that cursor is not set.
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x1 RISE"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A"), "0/0");
                const int first = row("A");
                EXPECT_EQ(cell(first, 2), "1");
                EXPECT_EQ(cell(first - 1, 2), "0");
                EXPECT_EQ(cell(first, 1), "0"); // inside a transfer
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A"), "0/0");
                EXPECT_EQ(row("A"), first + 2);
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START LEFT A"), "0/0");
                EXPECT_EQ(row("A"), first);
                // Nothing before the first edge: A stays.
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START LEFT A"), "2/1023");
                EXPECT_EQ(row("A"), first);
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x4 RISE"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A"), "0/0");
                EXPECT_EQ(row("A"), first + 8);
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x1 FALL"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT B MULTIPLE 3"), "0/0");
                EXPECT_EQ(row("B"), first + 1);
                EXPECT_EQ(row("C"), first + 3);
                EXPECT_EQ(row("D"), first + 5);
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x1 EITHER"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT Z"), "0/0"); // the last cursor searches too
                EXPECT_EQ(row("Z"), first);

                // Deleted cursors search from the start again; "-all" deletes
                // nothing.
                EXPECT_EQ(run("*LA:CURSOR:DELETE -all"), "2/1015");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT D"), "0/0");
                EXPECT_EQ(row("D"), first + 6);
                EXPECT_EQ(run("*LA:CURSOR:DELETE CursorD"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT D"), "0/0");
                EXPECT_EQ(row("D"), first);
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT C"), "0/0");
                EXPECT_EQ(row("C"), first + 4);
                EXPECT_EQ(run("*LA:CURSOR:DELETE -ALL"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT C"), "0/0");
                EXPECT_EQ(row("C"), first);

                // Time steps from C (on the first rising edge of sck).
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYTIME 1000000"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT C"), "0/0");
                EXPECT_EQ(row("C"), first + 2);
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYTIME 500NS"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START LEFT C MULTIPLE 2"), "0/0");
                EXPECT_EQ(row("C"), first + 1);
                EXPECT_EQ(row("D"), first);

                // Value match: from inside the first transfer to where cs is
                // high again.
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYVALUEMATCH CH-00 1"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT C"), "0/0");
                const int firstEnd = row("C");
                EXPECT_EQ(cell(firstEnd, 1), "1");
                EXPECT_EQ(cell(firstEnd - 1, 1), "0");
                EXPECT_EQ(firstEnd, first + kLongTransferRows - 1);

                // Pulse widths of cs: "G" is longer than, "L" shorter than;
                // each match starts at the pulse's first edge, and the value
                // match from there finds its end.
                const struct {
                    const char* setting;
                    int rows; // from the pulse's start to its end
                } pulses[] = {
                    {"CH-00 LOW G 20us", kLongTransferRows},
                    {"CH-00 LOW GE 33us", kLongTransferRows},
                    {"CH-00 LOW L 20us", kShortTransferRows},
                    {"CH-00 Low le 17US", kShortTransferRows},
                    {"CH-00 LOW E 17us", kShortTransferRows},
                    {"CH-00 LOW NEINRANGE 10us 20us", kShortTransferRows},
                    {"CH-00 LOW OUTRANGE 10us 20us", kLongTransferRows},
                };
                for (const auto& p : pulses) {
                    SCOPED_TRACE(p.setting);
                    ASSERT_EQ(run(QString("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH ") + p.setting), "0/0");
                    ASSERT_EQ(run("*LA:CURSOR:DELETE E"), "0/0");
                    EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT E"), "0/0");
                    const int start = row("E");
                    EXPECT_EQ(cell(start, 1), "0");
                    EXPECT_EQ(cell(start - 1, 1), "1");
                    ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYVALUEMATCH CH-00 1"), "0/0");
                    EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT E"), "0/0");
                    EXPECT_EQ(row("E") - start, p.rows);
                }
                // No low pulse of cs is that short.
                ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 LOW L 5us"), "0/0");
                EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT F"), "2/1023");

                // The view commands on data.
                EXPECT_EQ(run("*LA:WAVEFORM:SCALE 5us"), "0/0");
                EXPECT_EQ(run("*LA:WAVEFORM:MOVETO C"), "0/0");
                EXPECT_EQ(run("*LA:WAVEFORM:STORE -SCALE -POS"), "0/0");
                EXPECT_EQ(run("*LA:WAVEFORM:SCALE 1ms"), "0/0");
                EXPECT_EQ(run("*LA:WAVEFORM:RESTORE -POS -SCALE"), "0/0");

                ASSERT_EQ(status("*FILE:ADDPAGE PA"), "0/0");
            }
        }
        EXPECT_EQ(status(c.command), c.answer) << "stage " << stage << ": " << c.command;
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

namespace {

// The commands against the main window in this process, as the server
// hands them over, with one capture of the scene.
class WaveformCommandsTest : public InProcessRemoteFixture {
protected:
    void SetUp() override {
        startMainWindow(kScene);
        if (HasFatalFailure())
            return;
        main->show();
        w = latk::addLaPage(*main);
        ASSERT_TRUE(w);
        ASSERT_EQ(run("*LA:I_CAPTURE:SAMPLERATE 50M"), "0/0");
        ASSERT_TRUE(latk::captureOnce(w));
        view = w->waveform;
        tool = w->toolBar->cursorMove();
        ASSERT_TRUE(tool);
    }
    // "result/status" of a command handed straight to the server.
    QString run(const QString& command) { return InProcessRemoteFixture::run(command).section(':', 0, 0); }
    quint64 timePerDivision() const { return TimeDivTable[view->mapping().iTimeDivIdx]; }
    quint64 centre() const { return view->mapping().i64ViewLeft + view->mapping().i64ViewSpan / 2; }
    QString field(const char* name) const {
        if (auto* e = tool->findChild<QLineEdit*>(name))
            return e->text();
        if (auto* c = tool->findChild<QComboBox*>(name))
            return c->currentText();
        return QStringLiteral("<none>");
    }
    int choice(const char* name) const {
        auto* c = tool->findChild<QComboBox*>(name);
        return c ? c->currentIndex() : -2;
    }

    LaSubWindow* w = nullptr;
    WaveformArea* view = nullptr;
    LaCursorMove* tool = nullptr;
};

} // namespace

TEST_F(WaveformCommandsTest, ViewScalesMovesStoresAndRestores) {
    ASSERT_GT(view->mapping().i64DataEnd, quint64(2000000000)); // more than 2 ms of data

    EXPECT_EQ(run("*LA:WAVEFORM:SCALE 10us"), "0/0");
    EXPECT_EQ(timePerDivision(), quint64(10000000));
    EXPECT_EQ(run("*LA:WAVEFORM:SCALE 3US"), "0/0"); // the next step up
    EXPECT_EQ(timePerDivision(), quint64(5000000));
    EXPECT_EQ(run("*LA:WAVEFORM:SCALE 1"), "0/0"); // finer than the view allows
    EXPECT_EQ(timePerDivision(), quint64(5000000));
    EXPECT_EQ(run("*LA:WAVEFORM:SCALE -1us"), "2/1015");
    EXPECT_EQ(timePerDivision(), quint64(5000000));

    // Centred on a cursor; a cursor that is not set moves nothing.
    const quint64 at = 1000000000; // 1 ms
    view->session().cursorInfo.fShown[1] = 1;
    view->session().cursorInfo.i64Pos[1] = qint64(at);
    EXPECT_EQ(run("*LA:WAVEFORM:MOVETO CursorB"), "0/0");
    EXPECT_EQ(centre(), at);
    const quint64 left = view->mapping().i64ViewLeft;
    view->onDelCursor(2);
    EXPECT_EQ(run("*LA:WAVEFORM:MOVETO c"), "0/0");
    EXPECT_EQ(view->mapping().i64ViewLeft, left);
    // Limited to the data: from its start, and to its end in the middle.
    view->session().cursorInfo.i64Pos[1] = qint64(view->mapping().i64ViewSpan / 4);
    EXPECT_EQ(run("*LA:WAVEFORM:MOVETO b"), "0/0");
    EXPECT_EQ(view->mapping().i64ViewLeft, quint64(0));
    view->session().cursorInfo.i64Pos[1] = qint64(view->mapping().i64DataEnd + view->mapping().i64ViewSpan);
    EXPECT_EQ(run("*LA:WAVEFORM:MOVETO b"), "0/0");
    EXPECT_LE(centre() - view->mapping().i64DataEnd, quint64(1));
    view->session().cursorInfo.i64Pos[1] = qint64(at);
    EXPECT_EQ(run("*LA:WAVEFORM:MOVETO B"), "0/0");
    EXPECT_EQ(view->mapping().i64ViewLeft, left);

    // Only the position remembered: both asked back, the position returns
    // and the scale stays as it is now.
    EXPECT_EQ(run("*LA:WAVEFORM:STORE -pos"), "0/0");
    EXPECT_EQ(run("*LA:WAVEFORM:SCALE 20us"), "0/0");
    view->session().cursorInfo.i64Pos[1] = qint64(at / 2);
    EXPECT_EQ(run("*LA:WAVEFORM:MOVETO B"), "0/0");
    ASSERT_NE(view->mapping().i64ViewLeft, left);
    EXPECT_EQ(run("*LA:WAVEFORM:RESTORE -SCALE -POS"), "0/0");
    EXPECT_EQ(view->mapping().i64ViewLeft, left);
    EXPECT_EQ(timePerDivision(), quint64(20000000));

    // The scale alone, around the centre shown now.
    EXPECT_EQ(run("*LA:WAVEFORM:STORE -SCALE"), "0/0");
    EXPECT_EQ(run("*LA:WAVEFORM:SCALE 1us"), "0/0");
    EXPECT_EQ(timePerDivision(), quint64(1000000));
    const quint64 c = centre();
    EXPECT_EQ(run("*LA:WAVEFORM:RESTORE -scale"), "0/0");
    EXPECT_EQ(timePerDivision(), quint64(20000000));
    EXPECT_LE(qMax(centre(), c) - qMin(centre(), c), quint64(1));
}

TEST_F(WaveformCommandsTest, SearchSettingsShowInTheToolAndHighlightFollowsTheOptions) {
    const struct {
        const char* command;
        const char* time;
        const char* unit;
    } times[] = {
        {"*LA:CURSOR:SEARCH:SET:BYTIME 1500000", "1500", "ns"},
        {"*LA:CURSOR:SEARCH:SET:BYTIME 2ms", "2", "ms"},
        {"*LA:CURSOR:SEARCH:SET:BYTIME \"3 S\"", "3", "s"},
        {"*LA:CURSOR:SEARCH:SET:BYTIME 1000", "1000", "ps"}, // not above 1000
        {"*LA:CURSOR:SEARCH:SET:BYTIME 1.5us", "1500", "ns"},
        {"*LA:CURSOR:SEARCH:SET:BYTIME 7000s", "7000", "s"},
    };
    for (const auto& t : times) {
        EXPECT_EQ(run(t.command), "0/0") << t.command;
        EXPECT_EQ(choice("cbMoveType"), 1) << t.command;
        EXPECT_EQ(field("edTimePeriod"), t.time) << t.command;
        EXPECT_EQ(field("cbTimeUnit"), t.unit) << t.command;
    }

    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x16 fall"), "0/0");
    EXPECT_EQ(choice("cbMoveType"), 0);
    EXPECT_EQ(field("cbChannel"), "CH-01(1)");
    EXPECT_EQ(field("cbEdgeCount"), "x 16");
    EXPECT_EQ(choice("cbEdgeSelect"), 1);
    // A refused setting leaves the tool as it was.
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-02(2) x3 RISE"), "2/1015");
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-02(2) x2 RISE"), "0/0");
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-03(3) 2 RISE"), "0/0");
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x8192 RISE"), "2/1015");
    EXPECT_EQ(field("cbChannel"), "CH-03(3)");
    EXPECT_EQ(field("cbEdgeCount"), "x 2");

    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYVALUEMATCH CH-02 \"1 0\""), "0/0");
    EXPECT_EQ(choice("cbMoveType"), 2);
    EXPECT_EQ(field("cbLabel"), "CH-02");
    EXPECT_EQ(field("edValueMatch"), "1 0");

    // Each comparison word selects the condition it names.
    const struct {
        const char* words;
        int polarity, condition;
        const char* t1;
        const char* unit1;
    } pulses[] = {
        {"HIGH G 1us", 0, 0, "1000", "ns"},        {"LOW L 2000ns", 1, 1, "2", "us"},
        {"ALL GE 4us", 2, 2, "4", "us"},           {"EITHER LE 1500", 2, 3, "1500", "ps"},
        {"high e 3ms", 0, 4, "3", "ms"},           {"LOW NEINRANGE 7us 2ms", 1, 6, "7", "us"},
        {"LOW outrange 2ns 5us", 1, 7, "2", "ns"},
    };
    for (const auto& p : pulses) {
        const QString command = QString("*LA:CURSOR:SEARCH:SET:SEARCHPULSEWIDTH CH-00 ") + p.words;
        EXPECT_EQ(run(command), "0/0") << p.words;
        EXPECT_EQ(choice("cbMoveType"), 3) << p.words;
        EXPECT_EQ(field("cbLabel_Pulse"), "CH-00") << p.words;
        EXPECT_EQ(choice("cbPulseType"), p.polarity) << p.words;
        EXPECT_EQ(choice("cbTimeCondition"), p.condition) << p.words;
        EXPECT_EQ(field("edPulseTime"), p.t1) << p.words;
        EXPECT_EQ(field("cbPulseT1Unit"), p.unit1) << p.words;
    }
    EXPECT_EQ(field("edPulseTime2"), "5");
    EXPECT_EQ(field("cbPulseT2Unit"), "us");

    // The highlight of the found place: on unless four or more parameters
    // ask it off; the view's own setting comes back either way.
    ASSERT_EQ(run("*LA:CURSOR:SEARCH:SET:BYEDGE CH-01(1) x1 RISE"), "0/0");
    view->setHighlightMode(true);
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A NOHIGHLIGHT"), "0/0");
    EXPECT_TRUE(view->viewState().fHighlightShown);
    EXPECT_EQ(view->viewState().i64HighlightTS, quint64(view->session().cursorInfo.i64Pos[0]));
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A nohighlight x"), "0/0");
    EXPECT_FALSE(view->viewState().fHighlightShown);
    EXPECT_TRUE(view->highlightMode());
    view->setHighlightMode(false);
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A MULTIPLE 2"), "0/0");
    EXPECT_TRUE(view->viewState().fHighlightShown);
    EXPECT_FALSE(view->highlightMode());

    // A step the tool cannot read (typed at the tool) searches nothing and
    // finds nothing, even after a search that did find.
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:SET:BYTIME 1us"), "0/0");
    auto* step = tool->findChild<QLineEdit*>("edTimePeriod");
    ASSERT_TRUE(step);
    step->setText("1..5");
    const qint64 a = view->session().cursorInfo.i64Pos[0];
    EXPECT_EQ(run("*LA:CURSOR:SEARCH:START RIGHT A"), "2/1023");
    EXPECT_EQ(view->session().cursorInfo.i64Pos[0], a);
}
