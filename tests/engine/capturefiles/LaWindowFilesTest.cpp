// The LA window's capture-file body on the simulated instrument: a capture
// with labels, cursors, a note and a decoder saved, the window closed and the
// file opened again; saves that fail; crafted bodies refused without harm to
// the open windows; the title.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/capturefiles/LawFile.h"
#include "engine/waveform/CursorSearch.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformZoomWindow.h"
#include "windows/la/LaSubWindow.h"
#include "subwindow/LaToolBar.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/core/DeviceManager.h"
#include "app/SXAMainWindow.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QThread>
#include <QToolButton>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file looks like an empty one
// to the caller.
QByteArray readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a window shows of its file content, field by field.
struct Content {
    // Rows are kept as copies, not as pointers into the table, because the window they come from
    // is closed before the comparison.
    struct Row {
        QString name, decoder;
        qint32 kind, colour, height, format;
        quint32 flags;
        QVector<qint32> channels;
        bool operator==(const Row& o) const {
            return name == o.name && decoder == o.decoder && kind == o.kind && colour == o.colour &&
                   height == o.height && format == o.format && flags == o.flags && channels == o.channels;
        }
    };
    QVector<Row> rows;
    QByteArray cursor, decoderSetting, notes;
    quint64 samples = 0, sampleHash = 0, viewLeft = 0, dataEnd = 0, span = 0, trigPos = 0;
    bool trigValid = false;
    int zoom = 0, recordWidth = 0;
    qint64 zoomSelection = 0, sampleRate = 0;

    // Reads a window's state through its view, session and sample store without changing them. The
    // result stays valid after the window is gone, so a snapshot from before a save can be
    // compared with one taken from the opened file.
    static Content of(LaSubWindow* w) {
        Content c;
        WaveformArea* v = w->waveform;
        const LaLabelTable& t = v->labelTable();
        for (int i = 0; i < t.count(); ++i) {
            const CHINFO& r = t.row(i);
            c.rows.append({labelName(r), decoderName(r), r.iLabelType, r.iColorIdx, r.iHeight,
                           r.iValueDisplayType, r.dwFlags,
                           QVector<qint32>(r.piChList, r.piChList + r.iChCount)});
            // Rows without a decoder add nothing. The others start with their row number, so a
            // decoder that moved to another row changes the text even when its settings are the
            // same.
            if (t.decoder(i)) {
                DecodeDataSetting ds;
                v->session().decodeSetting(i, &ds);
                c.decoderSetting +=
                    QByteArray::number(i) + ":" + QByteArray::number(ds.settingsFlags) + "," +
                    QByteArray::number(qint64(ds.sampleRate)) + "," +
                    QByteArray(reinterpret_cast<const char*>(ds.settingWords), sizeof ds.settingWords)
                        .toHex() +
                    "," +
                    QByteArray(reinterpret_cast<const char*>(ds.roleChannels), sizeof ds.roleChannels)
                        .toHex() +
                    "," + QByteArray::number(ds.roleCount) + "," + QByteArray::number(ds.displayFlags) + ";";
            }
        }
        // The whole cursor structure is taken as bytes, so the flag and the position of each
        // cursor take part in the comparison.
        c.cursor = QByteArray(reinterpret_cast<const char*>(&v->session().cursorInfo),
                              sizeof v->session().cursorInfo);
        // A view may have no extras, in which case find gives null and the notes stay empty.
        if (const LawViewExtras* e = LawViewExtras::find(v))
            for (const LawComment& n : e->comments)
                c.notes += n.record.toHex() + ":" + n.payload + ";";
        const cSampleStore* s = v->sampleStore();
        c.samples = s->sampleCount();
        c.recordWidth = s->recordWidth;
        // A running hash stands in for about a million samples. Each time and then each value byte
        // is mixed in by an exclusive or and a multiplication, so the order counts: two swapped
        // records give another hash.
        quint64 h = 1469598103934665603ull;
        // Holds one record's value, so recordWidth must not exceed 32 bytes here.
        quint8 rec[32];
        for (quint64 i = 0; i < c.samples; ++i) {
            h = (h ^ *s->timestamps->constAt(i)) * 1099511628211ull;
            s->valueAt(i, rec);
            for (int k = 0; k < s->recordWidth; ++k)
                h = (h ^ rec[k]) * 1099511628211ull;
        }
        c.sampleHash = h;
        c.viewLeft = v->mapping().i64ViewLeft;
        c.dataEnd = v->mapping().i64DataEnd;
        c.span = v->mapping().i64ViewSpan;
        c.trigPos = v->session().i64TrigPos;
        c.trigValid = v->session().fTrigValid;
        c.zoom = v->mapping().iTimeDivIdx;
        c.zoomSelection = w->zoomSelection();
        c.sampleRate = w->sampleRate();
        return c;
    }
};

// Gives each test a main window on the simulated device and an empty folder for its files. The
// helpers open LA windows through the main window's own action, so those belong to it and go with
// it; windows that a test makes with new it also deletes.
class LaWindowFiles : public EnvFixture {
protected:
    // The device runtime has to be bound before the main window is built, since TearDown takes
    // them down in the opposite order.
    void SetUp() override {
        EnvFixture::SetUp();
        ASSERT_TRUE(bindDeviceRuntime());
        main.reset(new SXAMainWindow(StartupOptions{}));
        main->deviceManager()->quietScan();
        dir = tmp.path() + "/files/";
        QDir().mkpath(dir);
        main->show();
    }
    void TearDown() override {
        // The main window goes first, and the events it leaves behind are handled while the device
        // runtime is still bound.
        main.reset();
        QCoreApplication::processEvents();
        unbindDeviceRuntime();
        EnvFixture::TearDown();
    }
    // Uses the same action as the menu and takes the last window in the list as the new one. Gives
    // null if that is not an LA window, so callers check the result before using it.
    LaSubWindow* addWindow() {
        main->onAddLA_triggered();
        auto* w = qobject_cast<LaSubWindow*>(main->subWindowAt(main->subWindowCount() - 1));
        if (w)
            w->on_ChechVMConnect();
        return w;
    }
    // A window with a decode row, cursors, a note and, when asked, a capture
    // in the smallest memory (about a million samples of the simulated scene).
    LaSubWindow* preparedWindow(bool capture) {
        LaSubWindow* w = addWindow();
        if (!w)
            return nullptr;
        // The button is found by its object name and clicked, so a capture starts the way a user
        // starts it.
        auto* start = w->toolBar->findChild<QToolButton*>("bnLaStart");
        EXPECT_TRUE(start && start->isEnabled());
        if (start && capture) {
            // The memory size has to be chosen before the click, because the capture takes the
            // setting in effect when it starts.
            EXPECT_TRUE(latk::useSmallestMemory(w));
            start->click();
        }
        // Passes at once when no capture was asked for. Otherwise the rows and settings below are
        // added after the capture has ended.
        EXPECT_TRUE(sxatest::waitFor([w] { return !w->isCapturing(); }));
        // The result is not checked: this gives running decoders up to five seconds to finish
        // before the rows change.
        sxatest::waitFor([w] { return !w->waveform->isDecoding(); }, 5000);
        WaveformArea* v = w->waveform;
        CHINFO r;
        zeroChInfo(r);
        r.iLabelType = LABEL_PROTOCOL;
        // A decode row on channels 0 and 1, with a colour, height and format of its own so that
        // each of these fields can be told apart after loading.
        const qint32 chans[] = {0, 1};
        setChannels(r, chans, 2);
        r.iColorIdx = 9;
        r.iHeight = 44;
        r.iValueDisplayType = VALUE_HEX;
        setDecoderNames(r, "I2C", QString());
        setLabelName(r, "BUS_I2C");
        EXPECT_TRUE(v->addPendingRow(r, QRect(0, 200, 100, 44)));
        freeChInfo(r);
        v->rebuildLabelWidgets(false);
        // The pending row is expected at the end of the table, so its index is the count less one.
        const int row = v->labelTable().count() - 1;
        qint32 words[32], roles[256];
        // Each word has its own value, 100 to 131, so a word that is lost or moved in the file
        // shows up. The first two roles get channels 0 and 1 and the other 254 are -1.
        for (int i = 0; i < 32; ++i)
            words[i] = 100 + i;
        for (int i = 0; i < 256; ++i)
            roles[i] = i < 2 ? i : -1;
        auto* h = new LaDecodeHandler(v);
        // Fills in the handler's settings directly, without loading a decoder plugin, so the tests
        // can save and load them on their own.
        h->initFromForeignSettings(0x21, 200000000, words, roles, 2, 1);
        v->labelTable().setDecoder(row, h);
        // Cursors count from A at 0, so 2 is C and 25 is Z, the last one; the pair shows that the
        // file holds the cursors up to the end of the alphabet.
        v->session().cursorInfo.fShown[2] = 1;
        v->session().cursorInfo.i64Pos[2] = 123456789;
        v->session().cursorInfo.fShown[25] = 1;
        v->session().cursorInfo.i64Pos[25] = 987654321;
        LawComment note;
        // Every byte of the record is 7, so a part of it that is dropped or zeroed on the way
        // through the file can be seen.
        note.record = QByteArray(LawComment::kRecordSize, '\x07');
        note.payload = QByteArray("a note", 6);
        LawViewExtras::of(v)->comments = {note};
        w->setModified(true);
        return w;
    }

    std::unique_ptr<SXAMainWindow> main;
    QString dir;
};

TEST_F(LaWindowFiles, SaveCloseAndOpenRestoresEveryField) {
    LaSubWindow* w = preparedWindow(true);
    ASSERT_TRUE(w);
    ASSERT_GT(w->waveform->sampleStore()->sampleCount(), 100u);
    // Taken before the save, so that a change made to the window by the save itself would show up
    // as well.
    Content before = Content::of(w);
    // The note's length field is the payload's once written.
    QByteArray rec(LawComment::kRecordSize, '\x07');
    // The save writes the payload's length, 6, into the record, low byte first, so the expected
    // note gets the same change.
    qToLittleEndian<quint32>(6, rec.data() + LawComment::kLengthOffset);
    before.notes = rec.toHex() + ":a note;";

    // The save runs as the menu's does, on the wait dialog's worker.
    const QString path = dir + "run1.SXW";
    // With the path set beforehand, the save has a name to write to.
    w->setFileName(path, w->pageIndex);
    w->setModified(true);
    ASSERT_TRUE(main->onSave_triggered(w->mdiFrame())) << main->lastSaveError.toStdString();
    EXPECT_FALSE(w->isModified());
    EXPECT_EQ(probeCaptureFile(path), 1);
    const int count = main->subWindowCount();
    // The window is closed without changes pending, so the close has nothing to ask about.
    w->setModified(false);
    w->mdiFrame()->close();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->subWindowCount(), count - 1);

    // The list of message boxes starts empty here, so its text in a failure belongs to the
    // opening.
    boxes.clear();
    main->onOpenFile(path);
    ASSERT_EQ(main->subWindowCount(), count) << boxes.join('|').toStdString();
    auto* back = qobject_cast<LaSubWindow*>(main->subWindowAt(count - 1));
    ASSERT_TRUE(back);
    const Content after = Content::of(back);
    EXPECT_EQ(after.rows.size(), before.rows.size());
    // Runs to the shorter of the two row lists, so a missing row is reported by the size check and
    // not by reading past the end.
    for (int i = 0; i < qMin(after.rows.size(), before.rows.size()); ++i)
        EXPECT_TRUE(after.rows[i] == before.rows[i])
            << "row " << i << " " << before.rows[i].name.toStdString();
    EXPECT_EQ(after.cursor, before.cursor);
    EXPECT_EQ(after.decoderSetting, before.decoderSetting);
    // Two empty texts would also be equal; this makes sure that the decoder's settings were there
    // to compare.
    EXPECT_FALSE(after.decoderSetting.isEmpty());
    EXPECT_EQ(after.notes, before.notes);
    EXPECT_EQ(after.samples, before.samples);
    EXPECT_EQ(after.recordWidth, before.recordWidth);
    EXPECT_EQ(after.sampleHash, before.sampleHash);
    EXPECT_EQ(after.viewLeft, before.viewLeft);
    EXPECT_EQ(after.dataEnd, before.dataEnd);
    // The span follows the new window's width once its rows are laid out.
    EXPECT_EQ(after.trigPos, before.trigPos);
    EXPECT_EQ(after.trigValid, before.trigValid);
    EXPECT_EQ(after.zoom, before.zoom);
    EXPECT_EQ(after.zoomSelection, before.zoomSelection);
    EXPECT_EQ(after.sampleRate, before.sampleRate);
    // The rows got their widgets and the window its title.
    ASSERT_TRUE(back->waveform->rowWidget(0));
    EXPECT_EQ(back->waveform->rowWidget(0)->m_strLabel, before.rows[0].name);
    EXPECT_EQ(back->titleText(), "Logic Analyzer-run1.SXW ");
    EXPECT_FALSE(back->isModified());

    // The loaded window is in the state a capture leaves: the activity
    // overview built from the samples, so searches skip quiet blocks and
    // find what a plain scan finds, and the zoom window shown for the
    // selection read.
    const cSampleStore* store = back->waveform->sampleStore();
    const cSampleOverview* act = back->waveform->activityStore();
    // Rounded up, so a last block that is partly filled counts too: two full blocks and one sample
    // more make three.
    const quint64 blocks =
        (store->sampleCount() + cSampleOverview::kBlockSamples - 1) / cSampleOverview::kBlockSamples;
    ASSERT_EQ(act->timestamps->count(), blocks);
    // A block carries the time of its first sample, so the last block's time is that of sample
    // (blocks - 1) * kBlockSamples.
    EXPECT_EQ(*act->timestamps->constAt(blocks - 1),
              *store->timestamps->constAt((blocks - 1) * cSampleOverview::kBlockSamples));
    // Both searches read the same samples; one is given the activity overview to skip quiet blocks
    // and the other is given null and looks at every sample.
    cCursorSearch withBlocks(*store, act), plain(*store, nullptr);
    EXPECT_TRUE(withBlocks.usesBlocks());
    for (int ch : {0, 1}) {
        const CursorSearchResult a = withBlocks.edges(*store->timestamps->constAt(0), true, ch, 1, 0, 5);
        const CursorSearchResult b = plain.edges(*store->timestamps->constAt(0), true, ch, 1, 0, 5);
        // The hits of two failed searches would match as well, so the search has to find something
        // first.
        EXPECT_EQ(a.status, CursorSearchResult::Found) << "channel " << ch;
        EXPECT_EQ(a.hits, b.hits) << "channel " << ch;
    }
    EXPECT_EQ(back->zoomSelection(), 4);
    EXPECT_FALSE(back->zoomLabel()->isHidden());
    // The label's height follows the selection, so this shows that the loaded selection reached
    // the layout and not just the stored number.
    EXPECT_EQ(back->zoomLabel()->maximumHeight(), back->waveform->zoomWindow().zoomWindowHeight(4));
    const QPixmap zoom = back->waveform->zoomWindow().renderZoomWindow(
        4, 400, back->waveform->zoomWindow().zoomWindowHeight(4));
    EXPECT_FALSE(zoom.isNull());
}

TEST_F(LaWindowFiles, ZoomSelectionOutsideTheMenuIsReadAsTheDefault) {
    LaSubWindow* w = preparedWindow(false);
    ASSERT_TRUE(w);
    // The selections -1, -2, 0 and 2 come back as they were, while 77 and -9 come back as 4.
    const struct { int saved, loaded; } cases[] = {{-1, -1}, {-2, -2}, {0, 0}, {2, 2}, {77, 4}, {-9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        w->onUpdateZoomWindow(c.saved);
        // The window itself takes a number outside the menu, so the replacement by 4 happens when
        // the file is read.
        ASSERT_EQ(w->zoomSelection(), c.saved);
        QByteArray body;
        {
            vQDataStream s(&body, QIODevice::WriteOnly);
            ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
        }
        // Made directly and not through the main window's action, so the test deletes it at the
        // end of each round.
        auto* fresh = new LaSubWindow(main.get());
        vQDataStream s(&body, QIODevice::ReadOnly);
        EXPECT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
        // Brings the widgets in line with what was loaded; the checks of the zoom label below
        // depend on it.
        fresh->finishReload();
        EXPECT_EQ(fresh->zoomSelection(), c.loaded);
        // The selection -1 hides the zoom label. The others show it with their own height, -2
        // included.
        EXPECT_EQ(fresh->zoomLabel()->isHidden(), c.loaded == -1);
        if (c.loaded != -1)
            EXPECT_EQ(fresh->zoomLabel()->maximumHeight(),
                      fresh->waveform->zoomWindow().zoomWindowHeight(c.loaded));
        delete fresh;
    }
}

// A save runs on a worker while the window goes on: the zoom chosen before
// the save reads the window's state is the one saved.
TEST_F(LaWindowFiles, ZoomChangedWhileASaveRunsOnAWorker) {
    LaSubWindow* w = preparedWindow(false);
    ASSERT_TRUE(w);
    w->onUpdateZoomWindow(2);
    QByteArray body;
    // Set as the worker's last step. The result and the body are read after the join, when the
    // worker can no longer write them.
    std::atomic<bool> done{false};
    bool ok = false;
    std::thread saver([&] {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ok = w->saveBody(s, 0, true, -1, -1, nullptr);
        done = true;
    });
    // The worker has been given the window but this thread has not handled an event since, so the
    // saved selection has to be 3 and not the 2 set before the worker started.
    w->onUpdateZoomWindow(3); // before this thread looks at its events again
    // Waits with this thread's events running, since the save reads the window's state here. A
    // join at this point would stop the events it needs.
    EXPECT_TRUE(sxatest::waitFor([&] { return done.load(); }));
    saver.join();
    ASSERT_TRUE(ok) << w->bodyError().toStdString();
    auto* fresh = new LaSubWindow(main.get());
    vQDataStream s(&body, QIODevice::ReadOnly);
    EXPECT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
    fresh->finishReload();
    EXPECT_EQ(fresh->zoomSelection(), 3);
    delete fresh;
}

// A file loaded on a worker tells the capture's settings to the tool bar on
// the window's thread, while the load waits for it.
TEST_F(LaWindowFiles, CaptureInfoOfALoadOnAWorkerReachesTheWindowsThread) {
    LaSubWindow* w = preparedWindow(false);
    ASSERT_TRUE(w);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    auto* fresh = new LaSubWindow(main.get());
    std::atomic<bool> done{false};
    // Plain integers are enough, because the slot and the checks are meant to run on the same
    // thread; a call from another thread is counted as an error.
    int told = 0, toldElsewhere = 0;
    // The window is the connection's context, so a signal from the worker is delivered on the
    // window's thread. A call counts as wrong when it comes on another thread, after the load has
    // returned, or without capture settings. The middle case would catch a signal that is queued
    // without the load waiting for it.
    QObject::connect(fresh->capture(), &LaCapture::sig_UpdateCaptureInfo, fresh, [&](LPTRIG trig) {
        ++told;
        if (QThread::currentThread() != fresh->thread() || done || !trig)
            ++toldElsewhere;
    });
    bool ok = false;
    std::thread loader([&] {
        vQDataStream s(&body, QIODevice::ReadOnly);
        ok = fresh->loadBody(s, 0);
        done = true;
    });
    // Events have to keep running while the load waits for this thread; joining first would leave
    // each thread waiting for the other.
    EXPECT_TRUE(sxatest::waitFor([&] { return done.load(); }));
    loader.join();
    EXPECT_TRUE(ok) << fresh->bodyError().toStdString();
    EXPECT_GT(told, 0);
    EXPECT_EQ(toldElsewhere, 0);
    fresh->finishReload();
    delete fresh;
}

TEST_F(LaWindowFiles, FailedAndCancelledSavesReportFailureAndKeepThePreviousFile) {
    LaSubWindow* w = preparedWindow(false);
    ASSERT_TRUE(w);
    // A plain file stands where the path below needs a folder, so the save cannot create its file.
    QFile plain(dir + "plain.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(main->saveWholeWindow(w, dir + "plain.txt/x.SXW"));
    EXPECT_FALSE(main->lastSaveError.isEmpty());
    EXPECT_FALSE(QFile::exists(dir + "plain.txt/x.SXW"));

    const QString path = dir + "kept.SXW";
    ASSERT_TRUE(main->saveWholeWindow(w, path));
    const QByteArray good = readAll(path);
    // Changed after the good save, so a cancelled save that still wrote the window's state would
    // leave other bytes in the file.
    w->waveform->session().cursorInfo.i64Pos[2] = 5;
    w->fileAbort = true; // the wait dialog's Cancel
    EXPECT_FALSE(main->saveWholeWindow(w, path));
    EXPECT_FALSE(main->lastSaveError.isEmpty());
    EXPECT_EQ(readAll(path), good);
    w->fileAbort = false;
}

// The save-as types 3, 4 and 7..10 and the dialog's estimates reach the
// exports with the capture's rate, trigger and value width.
TEST_F(LaWindowFiles, NumericExportsAndEstimatesOfTheWindow) {
    LaSubWindow* w = preparedWindow(true);
    ASSERT_TRUE(w);
    const cSampleStore* store = w->waveform->sampleStore();
    ASSERT_TRUE(store && store->sampleCount() > 1);
    const qint64 records = qint64(store->sampleCount());
    // A record is 8 bytes of time and bits / 8 of value: 10 bytes at 16 bits and 24 at 128. All
    // records are written here, the last one too, unlike in the plain binary export.
    for (int bits : {16, 32, 64, 128}) {
        const QString path = dir + QStringLiteral("tr%1.bin").arg(bits);
        ASSERT_TRUE(w->exportTransitionBinary(path, 0, 0, 0, bits)) << bits;
        const QByteArray b = readAll(path);
        ASSERT_EQ(b.size(), records * (8 + bits / 8)) << bits;
        const unsigned long long t0 = *store->timestamps->constAt(0);
        // The times are unsigned, so a first sample before the trigger wraps round in the
        // subtraction; the cast to signed turns that into the negative offset that is stored. For
        // example, 0 - 10000 is read as -10000.
        EXPECT_EQ(qFromLittleEndian<qint64>(b.constData()), qint64(t0 - w->waveform->triggerPosition()));
    }
    // At the sample rate the whole capture is tens of GB: a range of about a
    // hundred records between cursors A and B.
    const quint64 n = qMin<quint64>(100, store->sampleCount() - 1);
    w->waveform->session().cursorInfo.i64Pos[0] = qint64(*store->timestamps->constAt(0));
    w->waveform->session().cursorInfo.i64Pos[1] = qint64(*store->timestamps->constAt(n));
    const qint64 estimate = w->estimateBinarySize('A', 'B');
    ASSERT_TRUE(w->exportBinary(dir + "ab.bin", 'A', 'B', 0));
    const qint64 size = readAll(dir + "ab.bin").size();
    EXPECT_GT(size, 0);
    // The export rounds each record's length down to whole periods, so its size can differ a
    // little from the estimate; one percent and two bytes are allowed.
    EXPECT_NEAR(double(size), double(estimate), double(estimate) / 100 + 2);
    // 13 characters a record is the length without labels, so a window with labels has to come out
    // above it.
    EXPECT_GT(w->estimateTransitionTextSize(0, 0), 13 * records);
    EXPECT_GT(w->estimateSampleTextSize(0, 0), 0);
    ASSERT_TRUE(w->exportMatlab(dir + "ab.m", 'A', 'B', 0));
    EXPECT_TRUE(readAll(dir + "ab.m").endsWith("];\r\n"));
    EXPECT_GT(w->estimateMatlabSize('A', 'B'), 0);
}

TEST_F(LaWindowFiles, CraftedBodiesAreRefusedAndKnownVariantsRead) {
    LaSubWindow* w = preparedWindow(false);
    ASSERT_TRUE(w);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr)) << w->bodyError().toStdString();
    }
    // The tail: report kind, tag 258, size 96, the byte array, end tag.
    ASSERT_EQ(qFromBigEndian<qint32>(body.constData() + body.size() - 4), 65536);
    ASSERT_EQ(qFromBigEndian<qint32>(body.constData() + body.size() - 112), 258);
    ASSERT_EQ(qFromBigEndian<qint64>(body.constData()), 20181225);
    const QByteArray layout = body.mid(body.size() - 100, 96);
    // Inside the layout record numbers are stored low byte first, while the stream around it
    // stores them high byte first.
    EXPECT_EQ(qFromLittleEndian<qint32>(layout.constData() + 64), 0x20240219);
    EXPECT_EQ(qFromLittleEndian<qint32>(layout.constData() + 20), 2) << "the splitter's two panes";
    // Everything before this position is kept by the crafted bodies, so their new endings follow
    // an intact body.
    const int tail = body.size() - 116;
    // The measurement settings come right before the tail; their size is needed to cut a body in
    // front of them.
    const int itemsSize = sxatest::readFixture("la_files/items_default.bin").size();

    const auto be32 = [](qint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian<qint32>(v, b.data());
        return b;
    };
    const auto withTail = [&](const QByteArray& t) { return body.left(tail) + t; };
    // The first 96 bytes are the real layout and the other 24 are filler, which must be dropped
    // when the block is read.
    QByteArray longLayout(120, '\x05');
    std::memcpy(longLayout.data(), layout.constData(), 96);
    QByteArray manyBlocks = be32(0);
    for (int i = 0; i < 300; ++i)
        manyBlocks += be32(300) + be32(0) + be32(0);
    const struct Case {
        const char* name;
        QByteArray bytes;
        // Whether the body must load, and below it whether a layout record must have been taken
        // from it. A body may load without one, as when the tag is unknown or the data ends early.
        bool ok;
        bool layout;
    } cases[] = {
        {"as saved", body, true, true},
        {"unknown tag skipped", withTail(be32(0) + be32(300) + be32(3) + be32(3) + "abc" + be32(65536)), true,
         false},
        {"layout block longer than 96", withTail(be32(0) + be32(258) + be32(120) + be32(120) + longLayout),
         true, true},
        {"ends after the report kind", withTail(be32(0)), true, false},
        {"date version 20150917",
         [&] {
             QByteArray b = body;
             // The date version is the first 8 bytes of the body. This one is a day older than
             // 20150918, which another test reads.
             qToBigEndian<qint64>(20150917, b.data());
             return b;
         }(),
         false, false},
        {"LAW label count 251",
         [&] {
             QByteArray b = body;
             // The first 16 bytes are the date version and the zoom selection, 8 each; the label
             // count is 41 bytes further on.
             qToBigEndian<qint32>(251, b.data() + 16 + 41);
             return b;
         }(),
         false, false},
        {"report kind 9", withTail(be32(9) + be32(65536)), false, false},
        {"extension size 1 MiB + 1", withTail(be32(0) + be32(258) + be32((1 << 20) + 1) + be32(0)), false,
         false},
        {"extension size -1", withTail(be32(0) + be32(258) + be32(-1) + be32(0)), false, false},
        {"byte array past the data", withTail(be32(0) + be32(258) + be32(96) + be32(0x7ffffff0) + "xy"),
         false, false},
        {"301 extension blocks", withTail(manyBlocks), false, false},
        {"cut in the capture settings", body.left(tail - itemsSize - 20), false, false},
        {"cut in the measurement settings", body.left(tail - 20), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fresh = new LaSubWindow(main.get());
        // The stream needs an array it may write to, and the case's bytes are const.
        QByteArray copy = c.bytes;
        vQDataStream s(&copy, QIODevice::ReadOnly);
        // Data that ends too early may show just in the stream's state, so a load counts as good
        // when both agree.
        const bool ok = fresh->loadBody(s, 0) && !s.hasError();
        EXPECT_EQ(ok, c.ok) << fresh->bodyError().toStdString();
        if (!c.ok) {
            // A refused body has to leave a reason behind, either the window's message or the
            // stream's error.
            EXPECT_FALSE(fresh->bodyError().isEmpty() && !s.hasError());
        } else {
            // The record kept is 96 bytes whatever the length of the block, so the 120-byte block
            // also has to give 96 here.
            EXPECT_EQ(fresh->pendingLayoutRecord().size(), c.layout ? 96 : 0);
            if (c.layout) {
                EXPECT_EQ(fresh->pendingLayoutRecord(), layout);
            }
        }
        delete fresh;
    }

    // Through the main window: the file is refused and the open window stays.
    const QString path = dir + "crafted.SXW";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        vQDataStream s(&f);
        // The file gets a proper header, so the opening goes past it and fails in the body.
        ASSERT_TRUE(writeCaptureFileHeader(main.get(), s, w, 0, false));
        QByteArray b = body;
        // A count of 1,048,576 channels in the first label; it has to be refused without touching
        // the windows that are open.
        qToBigEndian<qint32>(1 << 20, b.data() + 16 + 102 + 4); // first label's channel count, big
        s.writeRawData(b.constData(), b.size());
    }
    // Runs after the file is closed, because the size can be filled in once all bytes are written.
    ASSERT_TRUE(patchCaptureFileSize(main.get(), path));
    const int count = main->subWindowCount();
    const int rows = w->waveform->labelTable().count();
    boxes.clear();
    main->onOpenFile(path);
    // The count shows that the window made for the file is gone again, and the checks below that
    // the user sees one message and the open window keeps its rows and its unsaved changes.
    EXPECT_EQ(main->subWindowCount(), count);
    EXPECT_EQ(boxes, QStringList{"Unable to open the file due to data corruption."});
    EXPECT_EQ(w->waveform->labelTable().count(), rows);
    EXPECT_TRUE(w->isModified());
}

// Hand-made bodies of four date-versions, each with the measurement settings
// its version holds, read to their last byte; what a window writes of them.
TEST_F(LaWindowFiles, MeasurementSettingsFollowTheBodyDateVersion) {
    // A new window writes every item's defaults, right before its report kind.
    const QByteArray defaults = sxatest::readFixture("la_files/items_default.bin");
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    // Cuts out the measurement settings, which end where the 116 bytes of the tail begin. It works
    // for both kinds of save, since a save of the settings alone ends with the same tail.
    const auto itemsOf = [](const QByteArray& b, int size) { return b.mid(b.size() - 116 - size, size); };
    EXPECT_EQ(itemsOf(body, defaults.size()).toHex().toStdString(), defaults.toHex().toStdString());
    QByteArray settings;
    {
        vQDataStream s(&settings, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveSettingsOnly(s));
    }
    EXPECT_EQ(itemsOf(settings, defaults.size()), defaults);

    // The text is split because a hex escape takes in every hex digit that follows it, and C is
    // one.
    const QString degrees = QString::fromUtf8("\xc2\xb0"
                                              "C");
    const struct Case {
        const char* file;
        qint32 tag;  // measurement report's, 0 for none
        int columns; // customised report's
        int widths;
        int reportKind;
    } cases[] = {
        {"la_files/body_20160418.bin", 0, 0, 0, 0},
        {"la_files/body_20180408.bin", LaMeasReportBlock::kTagOld, 0, 0, 0},
        {"la_files/body_20180715.bin", LaMeasReportBlock::kTag, 2, 0, 0},
        {"la_files/body_20181225.bin", LaMeasReportBlock::kTag, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray bytes = sxatest::readFixture(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        auto* fresh = new LaSubWindow(main.get());
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
        EXPECT_TRUE(s.atEnd()) << "every item of the version read, none beyond";
        const LaBodyItems& items = fresh->bodyItems();
        EXPECT_EQ(items.cursorMeas.view, 2);
        EXPECT_EQ(items.cursorMeas.pairs[0][1], 5);
        EXPECT_EQ(items.cursorMeas.pairs[1][1], 0);
        EXPECT_EQ(items.cursorMeas.pairs[2][1], 25);
        const LaMeasReportBlock& m = items.measReport;
        // A version without a measurement report leaves the current tag in place, as a new window
        // has it.
        EXPECT_EQ(m.tag, c.tag ? c.tag : LaMeasReportBlock::kTag);
        // A row takes 136 bytes and starts with its type, so this offset is the start of row 1.
        EXPECT_EQ(qFromLittleEndian<qint32>(m.rows.constData() + 136), c.tag ? 13 : 0) << "row 1's type";
        EXPECT_EQ(m.rows.at(128), '\0') << "no result is current";
        if (c.tag == LaMeasReportBlock::kTag) {
            // The current form stores its number of rows, 2 in these files. The old form and the
            // defaults have 200.
            EXPECT_EQ(m.rowCount, 2);
            // The second description is not plain ASCII, so this also shows that the text is read
            // as UTF-8.
            EXPECT_EQ(m.descriptions.mid(0, 2), (QStringList{"rise", degrees}));
        } else {
            EXPECT_EQ(m.rowCount, 200);
        }
        EXPECT_EQ(items.customReport.columns.size(), c.columns);
        if (c.columns)
            EXPECT_EQ(items.customReport.columns[1].left(5), QByteArray("Bus_A"));
        EXPECT_EQ(items.customReport.savedWidths.size(), c.widths);
        EXPECT_EQ(fresh->reportKind(), c.reportKind);
        EXPECT_EQ(fresh->pendingLayoutRecord().size(), c.reportKind ? 96 : 0);
        delete fresh;
    }

    // The settings read go back into the next save.
    const QByteArray after = sxatest::readFixture("la_files/items_after_20181225.bin");
    QByteArray bytes = sxatest::readFixture("la_files/body_20181225.bin");
    auto* fresh = new LaSubWindow(main.get());
    {
        vQDataStream s(&bytes, QIODevice::ReadOnly);
        ASSERT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
    }
    QByteArray again;
    {
        vQDataStream s(&again, QIODevice::WriteOnly);
        ASSERT_TRUE(fresh->saveBody(s, 0, true, -1, -1, nullptr)) << fresh->bodyError().toStdString();
    }
    EXPECT_EQ(itemsOf(again, after.size()).toHex().toStdString(), after.toHex().toStdString());
    delete fresh;

    // A body that ends after the cursor measurement, as a converted capture's
    // does, leaves the reports' settings at their defaults.
    QByteArray converted = bytes.left(sxatest::readFixture("la_files/body_20160418.bin").size());
    fresh = new LaSubWindow(main.get());
    {
        vQDataStream s(&converted, QIODevice::ReadOnly);
        ASSERT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
    }
    EXPECT_EQ(fresh->bodyItems().cursorMeas.view, 2);
    EXPECT_EQ(fresh->bodyItems().measReport.rowCount, 200);
    // The default is 200 rows of 136 bytes, all zero, the same as if no report had been read.
    EXPECT_EQ(fresh->bodyItems().measReport.rows, QByteArray(200 * 136, '\0'));
    EXPECT_TRUE(fresh->bodyItems().customReport.columns.isEmpty());
    delete fresh;
}

TEST_F(LaWindowFiles, LayoutRecordGoesBackUnchangedUntilApplied) {
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    // A record of other splitter sizes, read from a file.
    QByteArray rec = body.mid(body.size() - 100, 96);
    qToLittleEndian<qint32>(2, rec.data() + 20);
    qToLittleEndian<qint32>(111, rec.data() + 24);
    qToLittleEndian<qint32>(222, rec.data() + 28);
    body.replace(body.size() - 100, 96, rec);
    // Opened through the main window, so that its splitter has a real width to divide when the
    // layout is applied.
    auto* fresh = addWindow();
    {
        vQDataStream s(&body, QIODevice::ReadOnly);
        ASSERT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
    }
    ASSERT_EQ(fresh->pendingLayoutRecord(), rec);
    QByteArray again;
    {
        vQDataStream s(&again, QIODevice::WriteOnly);
        ASSERT_TRUE(fresh->saveBody(s, 0, true, -1, -1, nullptr));
    }
    // Until it is applied, the stored record is saved and not the window's own sizes, so opening
    // and saving a file does not lose its layout.
    EXPECT_EQ(again.right(100).left(96), rec);
    // Applying uses the record up; the next check makes sure that it is no longer pending.
    fresh->applyPendingLayout();
    EXPECT_TRUE(fresh->pendingLayoutRecord().isEmpty());
    const QList<int> sizes = fresh->splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The splitter keeps the proportion, rounded to its own pixels.
    EXPECT_NEAR(sizes[0] * 2.0 / sizes[1], 1.0, 0.02) << sizes[0] << " " << sizes[1];
}

TEST_F(LaWindowFiles, LayoutRecordMovesTheMainWindowOnlyWithinAScreen) {
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const struct {
        const char* name;
        // Stored as left, top, right and bottom. QRect counts the right and bottom edges as part
        // of the rectangle, so a width of 700 from 10 ends at 709; a right edge left of the left
        // one makes it empty.
        QRect stored;
        bool applied;
    } cases[] = {
        {"inside the screen", QRect(screen.topLeft() + QPoint(10, 20), QSize(700, 500)), true},
        {"larger than any screen", QRect(0, 0, 100000, 100000), false},
        {"reaching past the edge", QRect(screen.right() - 100, 0, 700, 500), false},
        {"empty", QRect(QPoint(50, 50), QPoint(10, 10)), false},
    };
    for (const auto& c : cases) {
        main->showNormal();
        // Each case starts from the same position, which none of the stored rectangles has, so a
        // move and a refusal can be told apart.
        main->setGeometry(screen.left() + 5, screen.top() + 5, 680, 420);
        const QRect before = main->geometry();
        QByteArray rec = body.mid(body.size() - 100, 96);
        qToLittleEndian<qint32>(c.stored.left(), rec.data());
        qToLittleEndian<qint32>(c.stored.top(), rec.data() + 4);
        qToLittleEndian<qint32>(c.stored.right(), rec.data() + 8);
        qToLittleEndian<qint32>(c.stored.bottom(), rec.data() + 12);
        qToLittleEndian<qint32>(1, rec.data() + 16); // tool bar shown, not maximized
        QByteArray file = body;
        file.replace(file.size() - 100, 96, rec);
        vQDataStream s(&file, QIODevice::ReadOnly);
        // The load succeeds even when the rectangle cannot be used; it is judged when the layout
        // is applied.
        ASSERT_TRUE(w->loadBody(s, 0)) << c.name;
        w->applyPendingLayout();
        EXPECT_EQ(main->geometry(), c.applied ? c.stored : before) << c.name;
    }
}

TEST_F(LaWindowFiles, SavingTwiceWritesTheSameBodyAndTheTitleFollowsTheName) {
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    QByteArray a, b;
    {
        vQDataStream s(&a, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    {
        vQDataStream s(&b, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    // Equal bytes show that a save puts nothing into the body that changes from one save to the
    // next, and leaves the window's state as it was.
    EXPECT_EQ(a, b);
    // Just the part after the last backslash is shown in the title.
    w->setFileName("C:\\data\\run1.SXW", w->pageIndex);
    w->modified = true;
    // The mark for changes is an asterisk, with a space in its place when there are none, so the
    // title keeps its length.
    EXPECT_EQ(w->titleText(), "Logic Analyzer-run1.SXW*");
    w->modified = false;
    EXPECT_EQ(w->titleText(), "Logic Analyzer-run1.SXW ");
}

} // namespace

namespace {

TEST_F(LaWindowFiles, OldDateVersionsReadTheirZoomSelection) {
    LaSubWindow* w = preparedWindow(false);
    ASSERT_TRUE(w);
    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 0, true, -1, -1, nullptr));
    }
    // Builds the start of a body: the date version in 8 bytes and then the zoom field in the width
    // given, or nothing.
    const auto head = [](qint64 version, const QByteArray& zoom) {
        QByteArray b(8, '\0');
        qToBigEndian<qint64>(version, b.data());
        return b + zoom;
    };
    QByteArray z32(4, '\0'), z64(8, '\0');
    // Selections the tool bar offers (others read as the default, 4).
    qToBigEndian<qint32>(3, z32.data());
    qToBigEndian<qint64>(-2, z64.data());
    const struct Case {
        const char* name;
        QByteArray bytes;
        qint64 zoom;
    } cases[] = {
        {"20150918 has none", head(20150918, {}) + body.mid(16), 4},
        {"20150922 has none", head(20150922, {}) + body.mid(16), 4},
        {"20150923 has 32 bits", head(20150923, z32) + body.mid(16), 3},
        {"20181225 has 64 bits", head(20181225, z64) + body.mid(16), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fresh = new LaSubWindow(main.get());
        QByteArray copy = c.bytes;
        vQDataStream s(&copy, QIODevice::ReadOnly);
        EXPECT_TRUE(fresh->loadBody(s, 0)) << fresh->bodyError().toStdString();
        EXPECT_EQ(fresh->zoomSelection(), c.zoom);
        // The labels follow later in the body, so their number is right when the zoom field was
        // read with the right width.
        EXPECT_EQ(fresh->waveform->labelTable().count(), w->waveform->labelTable().count());
        delete fresh;
    }
}

TEST_F(LaWindowFiles, SwapFileBodyCarriesTheSamplesAlone) {
    LaSubWindow* w = addWindow();
    ASSERT_TRUE(w);
    cSampleStore* store = w->waveform->sampleStore();
    store->timestamps->clear();
    store->values->clear();
    store->recordWidth = 4;
    store->channelBits = 32;
    std::vector<unsigned long long> times(300000);
    std::vector<unsigned char> values(times.size() * 4);
    for (size_t i = 0; i < times.size(); ++i) {
        // Times and values follow from the index, so a single record can be checked. The last one,
        // 299999 or 0x493DF, has time 2099996, low byte 0xDF and top byte 4.
        times[i] = i * 7 + 3;
        values[4 * i] = quint8(i);
        values[4 * i + 3] = quint8(i >> 16);
    }
    store->timestamps->appendMany(times.data(), int(times.size()));
    store->values->appendMany(values.data(), int(values.size()));
    // Called once all records are appended, before the save reads the store.
    store->finishAndMap();

    QByteArray body;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(w->saveBody(s, 1, true, -1, -1, nullptr)) << w->bodyError().toStdString();
    }
    EXPECT_EQ(store->sampleCount(), 0u) << "the release flag drops the samples";
    auto* fresh = new LaSubWindow(main.get());
    {
        vQDataStream s(&body, QIODevice::ReadOnly);
        // The load is given the same mode as the save, 1; the body holds the samples and not the
        // window's labels and cursors.
        ASSERT_TRUE(fresh->loadBody(s, 1)) << fresh->bodyError().toStdString();
    }
    const cSampleStore* back = fresh->waveform->sampleStore();
    ASSERT_EQ(back->sampleCount(), times.size());
    EXPECT_EQ(back->recordWidth, 4);
    // The last record is the one to check: it is right when nothing before it was lost or added.
    EXPECT_EQ(*back->timestamps->constAt(299999), times[299999]);
    quint8 rec[4];
    back->valueAt(299999, rec);
    EXPECT_EQ(rec[0], quint8(299999));
    EXPECT_EQ(rec[3], quint8(299999 >> 16));
    delete fresh;
}

} // namespace

// A file of another analyzer family opens as an LA window with the file's
// labels, cursors, decoder and device values; a damaged one is refused and
// the open windows stay as they were.
TEST_F(LaWindowFiles, FileOfAnotherFamilyOpensThroughTheFamilyLoader) {
    // Copies a file into the test's folder under the last part of its name, so opening works on
    // the copy. An older copy is removed first because QFile::copy does not overwrite a file.
    const auto copyFixture = [this](const char* name) {
        const QString path = dir + QString::fromLatin1(name).section('/', -1);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(sxatest::fixturePath(QStringLiteral("la_files/foreign/") + name), path));
        return path;
    };
    LaSubWindow* open = addWindow();
    ASSERT_TRUE(open);
    const int count = main->subWindowCount();
    const int rows = open->waveform->labelTable().count();

    // The damaged file is tried first, with a window open: the number of windows and that window's
    // labels have to stay the same and one message is shown.
    boxes.clear();
    main->onOpenFile(copyFixture("bad/labels_261.SXW"));
    EXPECT_EQ(main->subWindowCount(), count);
    EXPECT_EQ(boxes, QStringList{"Unable to open the file due to data corruption."});
    EXPECT_EQ(open->waveform->labelTable().count(), rows);

    boxes.clear();
    main->onOpenFile(copyFixture("layout2_v10.SXW"));
    ASSERT_EQ(main->subWindowCount(), count + 1) << boxes.join('|').toStdString();
    // The new window is the last in the list, so its index is the count from before the opening.
    auto* w = qobject_cast<LaSubWindow*>(main->subWindowAt(count));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->foreignFile);
    const LaLabelTable& t = w->waveform->labelTable();
    ASSERT_EQ(t.count(), 3);
    EXPECT_STREQ(t.row(0).szLabelName, "CLK");
    EXPECT_STREQ(t.row(1).szLabelName, "DATA");
    ASSERT_EQ(t.row(1).iChCount, 3);
    EXPECT_EQ(t.row(1).piChList[0], 2);
    EXPECT_EQ(t.row(2).iLabelType, LABEL_PROTOCOL);
    // Just the protocol row gets a decoder; the first row holds a plain channel and has none.
    EXPECT_FALSE(t.decoder(0));
    ASSERT_TRUE(t.decoder(2));
    // The last of the 32 words is checked, so a decoder block that is read too short shows up.
    EXPECT_EQ(t.decoder(2)->decodeSetting().settingWords[31], 131);
    ASSERT_TRUE(w->waveform->rowWidget(1));
    EXPECT_EQ(w->waveform->rowWidget(1)->m_strLabel, "DATA");
    // Cursor 7 is shown and cursor 2 is not, so the flags are taken for each cursor by itself.
    EXPECT_EQ(w->waveform->session().cursorInfo.fShown[7], 1);
    EXPECT_EQ(w->waveform->session().cursorInfo.fShown[2], 0);
    EXPECT_EQ(w->waveform->session().cursorInfo.i64Pos[7], 8000);
    EXPECT_EQ(w->deviceCount, 3);
    EXPECT_EQ(w->fileDeviceSerial[2], "D3");
    EXPECT_EQ(w->fileModelCode, 210);
    EXPECT_EQ(w->protocolCode, 0x1000);
    EXPECT_EQ(w->fileUsbConnection, 2);
    EXPECT_EQ(w->fileSoftwareVersion, 8);
    EXPECT_EQ(w->zoomSelection(), 3);
    // The window that was open before still has its own labels after the second file has been
    // loaded.
    EXPECT_EQ(open->waveform->labelTable().count(), rows);
}
