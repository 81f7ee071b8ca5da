// The main window's file commands on the simulated instrument: a save and open
// round trip of empty LA and PA windows, the files an open must refuse without
// harming the open windows, a failed save that leaves the previous file, save
// as, auto save, the recent-file lists, the system environment and the last
// environment.
#include "engine/foundation/DeviceRuntime.h"
#include "engine/foundation/SafeSaveFile.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/vQDataStream.h"
#include "widgets/capturefiles/SaveAsSettingDlg.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TempFileBuffer.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/LaLabelTable.h"
#include "engine/la/capture/LaCapture.h"
#include "windows/la/LaSubWindow.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "windows/pa/PASubWindow.h"
#include "engine/capturefiles/CaptureFileFormat.h"
#include "engine/capturefiles/CaptureFileHeader.h"
#include "engine/core/SoftwareVersion.h"
#include "engine/core/DeviceManager.h"
#include "engine/core/MemManager.h"
#include "app/SXAMainWindow.h"
#include "engine/core/SaveAsOption.h"
#include "engine/core/SysEnv.h"
#include "app/ReportToVelqorDlg.h"
#include "app/sxaStartMenu.h"
#include "tests/common/SaveCutKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/app/MainWindowTestKit.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QtEndian>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QUrl>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <string>

namespace {

class FileCommands : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        main->fileDialogHook = [this](bool save, const QString& title, const QString&,
                                      const QString& filter) {
            dialogs << QString("%1|%2|%3").arg(save).arg(title, filter);
            return nextFileName;
        };
        dir = tmp.path() + "/files/";
        QDir().mkpath(dir);
    }
    QString copyFixture(const char* name, const QString& as) {
        const QString path = dir + as;
        QFile::remove(path);
        QFile::copy(sxatest::fixturePath(QString("capturefile/") + name), path);
        return path;
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList recent() {
        QStringList l;
        loadRecentFilesFromSystemEnv(&l);
        return l;
    }

    QString dir, nextFileName;
    QStringList dialogs;
};

TEST_F(FileCommands, EmptyLaAndPaWindowsSaveAndOpenAgain) {
    main->show();
    main->onAddLA_triggered();
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    const struct {
        int index;
        const char* name;
        int kind;
    } cases[] = {{0, "la.SXW", 1}, {1, "pa.SXW", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMdiSubWindow* sub = main->mdiArea->subWindowList().at(c.index);
        VirtualSubWindow* w = main->subWindowAt(c.index);
        w->setModified(true);
        nextFileName = dir + c.name;
        // Untitled: the name comes from the dialog.
        EXPECT_TRUE(main->onSave_triggered(sub));
        EXPECT_TRUE(main->lastSaveSucceeded);
        EXPECT_EQ(w->fileName(), nextFileName);
        EXPECT_FALSE(w->isModified());
        EXPECT_FALSE(w->untitled);
        EXPECT_EQ(probeCaptureFile(nextFileName), c.kind);
        const QByteArray bytes = bytesOf(nextFileName);
        QByteArray size(8, '\0');
        qToLittleEndian<quint64>(quint64(bytes.size()), size.data());
        EXPECT_EQ(bytes.mid(8, 8), size);
        EXPECT_EQ(recent().first(), nextFileName);
    }
    EXPECT_EQ(dialogs.first(), "1|Save file|Strandix files (*.SXW)");

    // A saved, unchanged window saves nothing and asks nothing.
    dialogs.clear();
    EXPECT_TRUE(main->onSave_triggered(main->mdiArea->subWindowList().at(0)));
    EXPECT_TRUE(dialogs.isEmpty());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = main->subWindowCount();
        main->onOpenFile(dir + c.name);
        ASSERT_EQ(main->subWindowCount(), before + 1);
        VirtualSubWindow* w = main->subWindowAt(before);
        EXPECT_EQ(c.kind == 1, qobject_cast<LaSubWindow*>(w) != nullptr);
        EXPECT_EQ(w->fileKind, c.kind);
        EXPECT_EQ(w->fileName(), dir + c.name);
        EXPECT_FALSE(w->isModified());
        EXPECT_EQ(w->pageIndex, before + 2) << "counts both windows prepared for the load";
        EXPECT_EQ(w->fileSoftwareVersion, 0x00010839);
        EXPECT_EQ(main->mdiArea->activeSubWindow()->widget(), w);
        EXPECT_FALSE(main->fileBusy);
        EXPECT_EQ(main->fileProgress, 10000);
    }
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
}

TEST_F(FileCommands, RefusedFilesLeaveTheOpenWindowsAlone) {
    main->show();
    main->onAddLA_triggered();
    VirtualSubWindow* existing = main->subWindowAt(0);
    existing->setModified(true);
    const QString existingName = existing->fileName();

    const QString notValidated = "The file is not validated.";
    const struct {
        const char* fixture; // null: no such file
        const char* as;
        const char* box;
        int code;
    } cases[] = {
        {"truncated.SXW", "t.SXW", "The file is not validated.", 2},
        {"bad_v13.SXW", "future.SXW", "The file is not validated.", 2},
        {"bad_kind7.SXW", "kind.SXW", "The file is not validated.", 2},
        {"random.SXW", "random.SXW", "The file is not validated.", 2},
        {"empty.SXW", "zero.SXW", "The file is not validated.", 2},
        {"bad_size_larger.SXW", "size.SXW", "The file is not validated.", 2},
        {"v07_noext.bin", "old.bin", "The file is not validated.", 2},
        {nullptr, "gone.SXW", "Unable to open file!", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.as);
        const QString path = c.fixture ? copyFixture(c.fixture, c.as) : dir + c.as;
        const QStringList before = recent();
        boxes.clear();
        main->onOpenFile(path);
        EXPECT_EQ(boxes, QStringList{c.box});
        EXPECT_EQ(main->loadError, c.code);
        EXPECT_EQ(main->subWindowCount(), 1);
        EXPECT_EQ(main->subWindowAt(0), existing);
        EXPECT_EQ(existing->fileName(), existingName);
        EXPECT_TRUE(existing->isModified());
        EXPECT_TRUE(existing->holdsDevices);
        EXPECT_EQ(recent(), before);
        EXPECT_FALSE(main->fileBusy);
    }
    Q_UNUSED(notValidated);

    // A file that goes away between the command and the load.
    const QString vanishing = copyFixture("v12.SXW", "vanish.SXW");
    auto c = QObject::connect(
        main.get(), &SXAMainWindow::sig_OnFileProcStart, main.get(),
        [&](bool, QString name) { QFile::remove(name); }, Qt::DirectConnection);
    boxes.clear();
    main->onOpenFile(vanishing);
    QObject::disconnect(c);
    EXPECT_EQ(boxes, QStringList{"Unable to open file!"});
    EXPECT_EQ(main->subWindowCount(), 1);

    // The error of a failed open is not shown again by a later good one.
    boxes.clear();
    main->onOpenFile(copyFixture("v12.SXW", "good.SXW"));
    EXPECT_EQ(main->subWindowCount(), 2);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

TEST_F(FileCommands, OpensEveryFormatVersionAndRefusesACorruptOldBody) {
    main->show();
    // The LA bodies (even versions) first, then the PA ones: the colour
    // scheme of the whole main window then changes once, not at every file.
    for (int v : {0, 2, 4, 6, 8, 10, 12, 1, 3, 5, 7, 9, 11}) {
        SCOPED_TRACE(v);
        const QString name = QString("v%1.SXW").arg(v, 2, 10, QLatin1Char('0'));
        const int before = main->subWindowCount();
        main->onOpenFile(copyFixture(name.toLatin1().constData(), name));
        ASSERT_EQ(main->subWindowCount(), before + 1);
        EXPECT_EQ(main->fileVersion, v);
        EXPECT_EQ(main->subWindowAt(before)->fileKind, v % 2 == 0 ? 1 : 2);
        EXPECT_EQ(main->subWindowAt(before)->fileDeviceSerial[0], QString("SN-%1").arg(v));
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();

    // Versions 3 and 4 keep the body as one deflated byte array: a damaged one
    // is a corrupt body, not a crash.
    QByteArray bytes = bytesOf(copyFixture("v04.SXW", "broken.SXW"));
    bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x5a);
    QFile f(dir + "broken.SXW");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const int before = main->subWindowCount();
    main->onOpenFile(dir + "broken.SXW");
    EXPECT_EQ(main->subWindowCount(), before);
    EXPECT_EQ(boxes, QStringList{"Unable to open the file due to data corruption."});
    EXPECT_EQ(main->loadError, 6);
}

TEST_F(FileCommands, OpeningWhileAFileJobRunsDoesNothing) {
    main->fileBusy = true;
    main->onOpenFile(copyFixture("v12.SXW", "busy.SXW"));
    EXPECT_EQ(main->subWindowCount(), 0);
    main->fileBusy = false;
}

// An LA window whose body save writes a little and then fails.
class FailingLaWindow : public LaSubWindow {
public:
    using LaSubWindow::LaSubWindow;
    bool saveBody(vQDataStream& s, int, bool, qint64, qint64, void*) override {
        s.writeByteArray(QByteArray(1000, 'z'));
        return false;
    }
};

TEST_F(FileCommands, AFailedSaveIsToldAndLeavesThePreviousFile) {
    auto* w = new FailingLaWindow(main.get());
    QMdiSubWindow* sub = main->addToArea(w);
    const QString path = dir + "keep.SXW";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("previous contents");
    f.close();
    w->setFileName(path, 1);
    w->setModified(true);

    EXPECT_FALSE(main->onSave_triggered(sub)) << "a failed save keeps the window open on close";
    EXPECT_EQ(bytesOf(path), "previous contents");
    EXPECT_TRUE(w->isModified());
    EXPECT_EQ(titles, QStringList{"File Save Error!"});
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"keep.SXW"}) << "no temporary file left";

    // A folder that does not exist: told, nothing written.
    titles.clear();
    auto* la = new LaSubWindow(main.get());
    QMdiSubWindow* sub2 = main->addToArea(la);
    la->setFileName(dir + "no/such/x.SXW", 2);
    la->setModified(true);
    EXPECT_FALSE(main->onSave_triggered(sub2));
    EXPECT_EQ(titles, QStringList{"File Save Error!"});
}

// Every kind of save, cut short four ways: a write fails as on a full disk
// (injected into the one file every save writes through), the folder is
// removed while the save runs, or the target is a folder or a pipe. Each is
// told and none is success; where the folder still exists the earlier file
// (or the pipe) is whole and no temporary file is left.
TEST_F(FileCommands, SavesCutShortAreToldAndKeepTheEarlierFile) {
    main->onAddLA_triggered();
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    auto* la = qobject_cast<LaSubWindow*>(main->subWindowAt(0));
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(1));
    ASSERT_TRUE(la && pa);
    QMdiSubWindow* laSub = main->mdiArea->subWindowList().at(0);
    QMdiSubWindow* paSub = main->mdiArea->subWindowList().at(1);
    // Samples for the LA exports.
    cSampleStore& store = *la->waveform->sampleStore();
    store.recordWidth = 2;
    for (quint64 i = 0; i < 64; ++i) {
        const unsigned long long t = i * 10000;
        const unsigned char v[2] = {(unsigned char)i, 0};
        store.timestamps->append(&t);
        store.values->appendMany(v, 2);
    }
    store.lastTimestamp = 63 * 10000;
    store.finishAndMap();

    // Each save returns whether it succeeded and what it told: a box title or
    // its error text.
    using Save = std::function<bool(const QString& path, QString* told)>;
    auto saveAs = [this](VirtualSubWindow* w, QMdiSubWindow* sub, int type, int options) {
        return Save([=](const QString& path, QString* told) {
            SAVE_AS_OPTION o;
            o.fileName = path;
            o.fileType = type;
            o.options = options;
            titles.clear();
            main->startSaveAsJob(w, sub, o);
            *told = titles.join(',');
            return main->lastSaveSucceeded;
        });
    };
    auto save = [this](VirtualSubWindow* w, QMdiSubWindow* sub) {
        return Save([=](const QString& path, QString* told) {
            w->setFileName(path, w->pageIndex);
            w->untitled = false;
            w->setModified(true);
            titles.clear();
            const bool ok = main->onSave_triggered(sub);
            *told = titles.join(',');
            return ok;
        });
    };
    const struct Kind {
        const char* name;
        Save run;
    } kinds[] = {
        {"LA capture file (save)", save(la, laSub)},
        {"PA capture file (save)", save(pa, paSub)},
        {"PA capture file (save as)", saveAs(pa, paSub, 0, 0)},
        {"LA settings file (save as)", saveAs(la, laSub, 0, SAVE_AS_OPTION::SettingsOnly)},
        {"LA transition text export", saveAs(la, laSub, 1, SAVE_AS_OPTION::IncludeHeader)},
        {"LA VCD export", saveAs(la, laSub, 6, 0)},
        {"PA statistics",
         [pa](const QString& path, QString* told) {
             QList<PTC_STAT> list;
             PTC_STAT item;
             item.setCaption("Address: 50, a caption longer than the first bytes");
             item.count = 3;
             list << item;
             return PACaptureSession::saveStatistics(path, &list, told);
         }},
    };
    // Whole: the same save uncut replaces the file, so each cut below is
    // one of a save that works.
    using namespace savecut;
    for (const Kind& k : kinds) {
        for (const Mode mode : {Whole, DiskFull, FolderRemoved, TargetIsFolder, TargetIsPipe}) {
            SCOPED_TRACE(std::string(k.name) + " / mode " + std::to_string(int(mode)));
            const QString folder = dir + "cut/";
            const QString path = folder + "out.file";
            ASSERT_NO_FATAL_FAILURE(prepare(folder, path, mode));
            cutAfter(folder, path, mode, 16);
            QString told;
            const bool ok = k.run(path, &told);
            SafeSaveFile::setWriteFailHook(nullptr);
            if (mode == Whole) {
                EXPECT_TRUE(ok) << told.toStdString();
                EXPECT_GT(bytesOf(path).size(), 16);
                EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"out.file"});
                continue;
            }
            EXPECT_FALSE(ok);
            EXPECT_FALSE(told.isEmpty());
            if (mode == DiskFull) {
                EXPECT_EQ(bytesOf(path), "earlier");
                EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"out.file"})
                    << "no temporary file left";
            } else if (mode == TargetIsFolder) {
                EXPECT_TRUE(QFileInfo(path + "/inner").isDir());
            } else if (mode == TargetIsPipe) {
                EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile()) << "the pipe stays";
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::System), QStringList{"out.file"});
            }
        }
    }
    la->setModified(false);
    pa->setModified(false);
}

TEST_F(FileCommands, SaveAsDispatchesByTypeAndRenamesOnlyWholeSaves) {
    main->show();
    main->onAddPA_triggered();
    VirtualSubWindow* pa = main->subWindowAt(0);
    // The PA window has no records: the range boxes stay empty (0..0).
    struct Step {
        bool settingsOnly;
        const char* file;
        bool renamed;
    };
    const Step steps[] = {{false, "whole", true}, {true, "set.SXW", true}};
    for (const Step& s : steps) {
        main->saveAsDialogHook = [&](SaveAsSettingDlg& d) {
            EXPECT_TRUE(d.isPaMode);
            d.findChild<QComboBox*>("cbFileDir")->setEditText(dir + s.file);
            d.findChild<QCheckBox*>("ckSaveSettingOnly")->setChecked(s.settingsOnly);
            d.on_bnOK_clicked();
            return d.result() == QDialog::Accepted;
        };
        main->onSaveAs_triggered();
        const QString saved = dir + s.file + (QString(s.file).endsWith(".SXW") ? "" : ".SXW");
        EXPECT_TRUE(main->lastSaveSucceeded) << s.file;
        EXPECT_EQ(probeCaptureFile(saved), 2) << s.file;
        EXPECT_EQ(pa->fileName() == saved, s.renamed) << s.file;
        EXPECT_EQ(recent().first(), saved);
    }
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();

    // An LA window: the report export of type 5 fails after the capture file
    // was written ("Data is empty"); a following good save-as shows nothing.
    main->onAddLA_triggered();
    VirtualSubWindow* la = main->subWindowAt(1);
    SAVE_AS_OPTION o;
    o.fileName = dir + "report.SXW";
    o.fileType = 5;
    main->startSaveAsJob(la, main->mdiArea->subWindowList().at(1), o);
    EXPECT_FALSE(main->lastSaveSucceeded);
    EXPECT_TRUE(main->cancelShownBySaveAs) << "an export can be cancelled";
    EXPECT_EQ(titles, QStringList{"File Save Error!"});
    EXPECT_EQ(boxes.last(), "Data is empty");
    titles.clear();
    o.fileType = 0;
    main->startSaveAsJob(la, main->mdiArea->subWindowList().at(1), o);
    EXPECT_TRUE(main->lastSaveSucceeded);
    EXPECT_FALSE(main->cancelShownBySaveAs);
    EXPECT_TRUE(titles.isEmpty());
    // Any other type fails the job.
    o.fileType = 11;
    main->startSaveAsJob(la, main->mdiArea->subWindowList().at(1), o);
    EXPECT_FALSE(main->lastSaveSucceeded);
}

// An LA window whose exports would be large: the save-as dialog shows the
// window's cursors, asks it for the estimate of the chosen type with the
// cursor codes, and the save gets the codes and the option bits.
TEST_F(FileCommands, SaveAsOfAnLaWindowOffersItsCursorsAndEstimates) {
    struct BigLa : LaSubWindow {
        using LaSubWindow::LaSubWindow;
        QStringList asked;
        qint64 estimateMatlabSize(int s, int e) override {
            asked << QString("matlab %1 %2").arg(s).arg(e);
            return qint64(3) << 30;
        }
        qint64 estimateTransitionTextSize(int s, int e) override {
            asked << QString("trans %1 %2").arg(s).arg(e);
            return 1;
        }
    };
    main->show();
    auto* la = new BigLa(main.get());
    main->addToArea(la);
    std::memset(la->waveform->session().cursorInfo.fShown, 0,
                sizeof la->waveform->session().cursorInfo.fShown);
    la->waveform->session().cursorInfo.fShown[2] = 1; // C
    la->waveform->session().cursorInfo.fShown[4] = 1; // E
    SAVE_AS_OPTION seen;
    main->saveAsDialogHook = [&](SaveAsSettingDlg& d) {
        EXPECT_FALSE(d.isPaMode);
        auto* start = d.findChild<QComboBox*>("cbRangeStart");
        EXPECT_EQ(start->count(), 3);
        EXPECT_EQ(start->itemText(2), "Cursor E");
        start->setCurrentIndex(2);
        d.findChild<QComboBox*>("cbRangeEnd")->setCurrentIndex(1);
        d.findChild<QComboBox*>("cbFileType")->setCurrentIndex(3);
        EXPECT_EQ(d.estimateText(), "3GB");
        d.findChild<QComboBox*>("cbFileType")->setCurrentIndex(1);
        EXPECT_EQ(d.estimateText(), "");
        d.findChild<QCheckBox*>("ckIncludeHeader")->setChecked(false);
        d.findChild<QComboBox*>("cbFileDir")->setEditText(dir + "cursors");
        d.on_bnOK_clicked();
        seen.fileName = d.filePath;
        seen.rangeStart = d.rangeStart;
        seen.rangeEnd = d.rangeEnd;
        seen.options = d.optionBits();
        return d.result() == QDialog::Accepted;
    };
    main->onSaveAs_triggered();
    EXPECT_EQ(la->asked.filter("matlab").value(0), "matlab 69 67");
    EXPECT_EQ(la->asked.last(), "trans 69 67");
    EXPECT_EQ(seen.fileName, dir + "cursors.txt");
    EXPECT_EQ(seen.rangeStart, 'E');
    EXPECT_EQ(seen.rangeEnd, 'C');
    EXPECT_EQ(seen.options, SAVE_AS_OPTION::IncludeTimestamp);
}

// A PA window's view converted into an LA capture file in the temporary
// folder and opened as a new LA window: its rows and samples arrive as they
// were, or with the channels past the protocol's data bits moved up when the
// capture used the protocol's own port.
TEST_F(FileCommands, ConvertingAPaWindowOpensItsViewAsAnLaWindow) {
    const std::pair<const char*, const char*> names[] = {
        {"C:\\data\\run.1.SXW", "run.1(LA).SXW"},
        {"/d/run.1.SXW", "run.1(LA).SXW"},
        {"plain", "plain(LA).SXW"},
        // A dot in a folder is no extension; either separator ends a folder.
        {"C:\\data.d\\run", "run(LA).SXW"},
        {"/d.1/run", "run(LA).SXW"},
        {"C:/a.b\\c.SXW", "c(LA).SXW"},
        {"C:\\a.b/c", "c(LA).SXW"}};
    for (const auto& n : names)
        EXPECT_EQ(SXAMainWindow::convertedLaFileName(n.first), n.second) << n.first;

    main->show();
    main->onAddPA_triggered();
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(pa && pa->includedWaveform());
    WaveformArea* view = pa->includedWaveform();
    auto addRow = [view](int kind, std::vector<qint32> chans, const char* name) {
        CHINFO r;
        zeroChInfo(r);
        r.iLabelType = kind;
        r.iHeight = 30;
        setChannels(r, chans.data(), int(chans.size()));
        setLabelName(r, QString::fromLatin1(name));
        EXPECT_TRUE(view->addPendingRow(r, QRect(0, 0, 100, 30)));
        freeChInfo(r);
    };
    while (view->labelTable().count() > 0)
        view->labelOperations().onDelLabel(0, true);
    addRow(LABEL_CHANNEL, {13}, "CH-13");
    addRow(LABEL_BUS, {0, 11, 12, 13}, "Bus");
    const unsigned long long times[] = {0, 1000, 2000};
    auto fillSamples = [&] {
        cSampleStore* store = view->sampleStore();
        store->timestamps->clear();
        store->values->clear();
        store->recordWidth = 2;
        store->channelBits = 16;
        const quint8 values[] = {0xFF, 0x3F, 0x00, 0x20, 0x01, 0x10}; // 0x3FFF, 0x2000, 0x1001
        store->timestamps->appendMany(times, 3);
        store->values->appendMany(values, 6);
        store->lastTimestamp = 2000;
        store->finishAndMap();
    };

    // Nothing without a file name, nothing when the oscilloscope question is
    // not answered with OK.
    pa->setFileName(QString(), 0);
    main->onCvtToLA_triggered(pa, view, false);
    EXPECT_EQ(main->subWindowCount(), 1);
    EXPECT_TRUE(titles.isEmpty());
    pa->setFileName(dir + "run.1.SXW", 0);
    main->onCvtToLA_triggered(pa, view, true);
    EXPECT_EQ(main->subWindowCount(), 1);
    EXPECT_EQ(titles, QStringList{"File Convertion"});
    titles.clear();
    // A body that cannot be written (no view): reported, nothing opened.
    boxes.clear();
    main->onCvtToLA_triggered(pa, nullptr, false);
    EXPECT_EQ(boxes, QStringList{"Data Save Error"});
    EXPECT_EQ(main->subWindowCount(), 1);
    EXPECT_FALSE(QFile::exists(getTempFolder() + "run.1(LA).SXW"));
    titles.clear();

    // The protocol's own port: byte 8 of its settings blob.
    auto* blob = static_cast<quint8*>(pa->protocolSettings()->paramBlob(pa->protocolCode));
    ASSERT_TRUE(blob && pa->protocolSettings()->paramSize(pa->protocolCode) > 8);
    struct Case {
        bool port;
        const char* file;
        std::vector<qint32> row0, row1;
        std::vector<quint16> values;
    } cases[] = {
        {true, "mapped", {15}, {0, 11, 14, 15}, {0xCFFF, 0x8000, 0x4001}},
        // I2C, d = 12, u = 2: channels 12 and 13 to 14 and 15.
        {false, "run.1", {13}, {0, 11, 12, 13}, {0x3FFF, 0x2000, 0x1001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // The window in front converts; the view is filled again because the
        // window that opened last took the devices and the PA view's samples.
        main->mdiArea->setActiveSubWindow(pa->mdiFrame());
        fillSamples();
        blob[8] = c.port ? 1 : 0;
        pa->setFileName(dir + c.file + ".SXW", 0);
        const QString target = getTempFolder() + c.file + "(LA).SXW";
        const int before = main->subWindowCount();
        main->onCvtToLA_triggered(pa, view, false);
        EXPECT_TRUE(titles.isEmpty()) << boxes.join(',').toStdString();
        ASSERT_EQ(main->subWindowCount(), before + 1);
        auto* la = qobject_cast<LaSubWindow*>(main->subWindowAt(before));
        ASSERT_TRUE(la && la->waveform);
        EXPECT_EQ(la->fileName(), target);
        EXPECT_EQ(probeCaptureFile(target), 1);
        LaLabelTable& rows = la->waveform->labelTable();
        ASSERT_EQ(rows.count(), 2);
        auto chans = [&](int i) {
            const CHINFO& r = rows.row(i);
            return std::vector<qint32>(r.piChList, r.piChList + r.iChCount);
        };
        EXPECT_EQ(chans(0), c.row0);
        EXPECT_EQ(chans(1), c.row1);
        const cSampleStore* got = la->waveform->sampleStore();
        ASSERT_EQ(got->sampleCount(), 3u);
        for (quint64 i = 0; i < 3; ++i) {
            EXPECT_EQ(*got->timestamps->constAt(i), times[i]);
            EXPECT_EQ(quint16(*got->values->constAt(2 * i) | *got->values->constAt(2 * i + 1) << 8),
                      c.values[size_t(i)]);
        }
        EXPECT_EQ(pa->protocolCode, 100) << "the mapped values assume I2C";
    }
}

// A page that gave its samples up for another page in front (to its swap
// file) has them back when it is in front again: a conversion then writes
// the page's waveform, not an empty one.
TEST_F(FileCommands, ConvertingAfterAWindowSwitchWritesThePagesSamples) {
    main->show();
    main->onAddPA_triggered();
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(pa && pa->includedWaveform());
    WaveformArea* view = pa->includedWaveform();
    const unsigned long long times[] = {0, 1000, 2000, 5000};
    const quint8 values[] = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00};
    cSampleStore* store = view->sampleStore();
    store->timestamps->clear();
    store->values->clear();
    store->recordWidth = 2;
    store->channelBits = 16;
    store->timestamps->appendMany(times, 4);
    store->values->appendMany(values, 8);
    store->lastTimestamp = 5000;
    store->finishAndMap();
    pa->setFileName(dir + "switched.SXW", 0); // a named page with data of its own

    // Another page in front, then this one again (the switch a tab makes),
    // twice.
    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    EXPECT_EQ(view->sampleStore()->sampleCount(), 0u); // in the swap file
    for (int round = 0; round < 2; ++round) {
        main->applyActiveSubWindow(main->subWindowAt(1)->mdiFrame());
        main->applyActiveSubWindow(pa->mdiFrame());
    }
    ASSERT_TRUE(pa->holdsDevices);
    ASSERT_EQ(view->sampleStore()->sampleCount(), 4u);

    main->onCvtToLA_triggered(pa, view, false);
    ASSERT_EQ(main->subWindowCount(), 3) << boxes.join(',').toStdString();
    auto* la = qobject_cast<LaSubWindow*>(main->subWindowAt(2));
    ASSERT_TRUE(la && la->waveform);
    const cSampleStore* got = la->waveform->sampleStore();
    ASSERT_EQ(got->sampleCount(), 4u);
    for (quint64 i = 0; i < 4; ++i) {
        EXPECT_EQ(*got->timestamps->constAt(i), times[i]) << i;
        EXPECT_EQ(*got->values->constAt(2 * i), values[2 * i]) << i;
    }
}

// The converted file replaces an older, longer one whole: its size field is
// its length and nothing of the old file remains behind the new body.
TEST_F(FileCommands, ConversionReplacesALongerFileWhole) {
    main->show();
    main->onAddPA_triggered();
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(pa && pa->includedWaveform());
    pa->setFileName(dir + "old.SXW", 0);
    const QString target = getTempFolder() + "old(LA).SXW";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4 << 20, '\xAA'));
    }
    main->onCvtToLA_triggered(pa, pa->includedWaveform(), false);
    ASSERT_EQ(main->subWindowCount(), 2) << boxes.join(',').toStdString();
    const QByteArray bytes = bytesOf(target);
    ASSERT_GE(bytes.size(), 16);
    EXPECT_LT(bytes.size(), 4 << 20);
    EXPECT_EQ(bytes.left(8).toHex(), "0000000c16118b03") << "version 12, compressed; the magic";
    EXPECT_EQ(qFromLittleEndian<quint64>(bytes.constData() + 8), quint64(bytes.size()));
    EXPECT_FALSE(bytes.contains(QByteArray(64, '\xAA')));
    QBuffer buf(const_cast<QByteArray*>(&bytes));
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    vQDataStream s(&buf);
    CaptureFileHeader h;
    ASSERT_EQ(readCaptureHeader(s, bytes.size(), target, false, &h), CaptureHeaderStatus::Ok);
    EXPECT_EQ(h.kind, 1);
    EXPECT_TRUE(h.compressed);
    EXPECT_EQ(h.protocolCode, pa->protocolCode);
    EXPECT_EQ(h.softwareVersion, qint32(softwareVersionNumber()));
    EXPECT_EQ(main->subWindowAt(1)->fileName(), target);
}

TEST_F(FileCommands, ConversionStopsAtTheWindowLimit) {
    main->show();
    main->onAddPA_triggered();
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(0));
    ASSERT_TRUE(pa && pa->includedWaveform());
    pa->setFileName(dir + "full.SXW", 0);
    while (main->subWindowCount() < SXAMainWindow::kMaxSubWindows)
        main->onAddLA_triggered();
    titles.clear();
    main->onCvtToLA_triggered(pa, pa->includedWaveform(), true);
    EXPECT_EQ(titles, QStringList{"Add windows"}) << "no scope question after the limit";
    EXPECT_EQ(main->subWindowCount(), SXAMainWindow::kMaxSubWindows);
    EXPECT_FALSE(QFile::exists(getTempFolder() + "full(LA).SXW"));
}

TEST_F(FileCommands, AutoSaveNamesCountUpWithinOneSecond) {
    main->onAddLA_triggered();
    QMdiSubWindow* sub = main->mdiArea->subWindowList().first();
    VirtualSubWindow* w = main->subWindowAt(0);
    EXPECT_EQ(w->autoSaveCounter, 0);
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        w->setModified(true);
        EXPECT_TRUE(main->onAutoSave_triggered(sub));
        names << w->fileName();
    }
    EXPECT_EQ(w->autoSaveCounter, 2);
    EXPECT_NE(names[0], names[1]);
    const QRegularExpression form("^" + QRegularExpression::escape(workDir) + R"(SX_\d{8}_\d{6}_[01]\.SXW$)");
    for (const QString& n : names) {
        EXPECT_TRUE(form.match(n).hasMatch()) << n.toStdString();
        EXPECT_EQ(probeCaptureFile(n), 1);
    }
    EXPECT_TRUE(names[0].endsWith("_0.SXW"));
    // An unchanged window is not written, though the counter still moves on.
    main->onAutoSave_triggered(sub);
    EXPECT_EQ(w->fileName(), names[1]);
}

TEST_F(FileCommands, DropOpensNewFilesAndHintsAtOpenOnes) {
    main->show();
    const QString a = copyFixture("v12.SXW", "a.SXW");
    main->onOpenFile(a);
    ASSERT_EQ(main->subWindowCount(), 1);
    const QString b = copyFixture("v11.SXW", "b.SXW");
    const QString c = copyFixture("v10.SXW", "c.SXW");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a.toUpper().replace(dir.toUpper(), dir)),
                  QUrl::fromLocalFile(c)});
    // A drop reaches the window that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.get(), &drop);
    EXPECT_EQ(boxes, QStringList{});
    EXPECT_EQ(main->subWindowCount(), 3);
    EXPECT_EQ(main->findChildren<QWidget*>("alreadyOpenedHint").size(), 1);
}

TEST_F(FileCommands, RecentFileListKeepsTwentyNewestFirst) {
    for (int i = 1; i <= 21; ++i)
        addToRecentFiles(QString("/f/%1.SXW").arg(i));
    QStringList l = recent();
    ASSERT_EQ(l.size(), 20);
    EXPECT_EQ(l.first(), "/f/21.SXW");
    EXPECT_EQ(l.last(), "/f/2.SXW") << "the oldest went";
    // Reopening one moves it to the front without dropping another.
    addToRecentFiles("/f/10.SXW");
    l = recent();
    EXPECT_EQ(l.size(), 20);
    EXPECT_EQ(l.first(), "/f/10.SXW");
    EXPECT_EQ(l.count("/f/10.SXW"), 1);
    EXPECT_EQ(l.last(), "/f/2.SXW");
    // Letter case counts: a second entry.
    addToRecentFiles("/F/10.SXW");
    l = recent();
    EXPECT_EQ(l.mid(0, 2), (QStringList{"/F/10.SXW", "/f/10.SXW"}));
    // Stored backslashes read back with the program's separator.
    saveRecentFilesToSystemEnv({"C:\\data\\x.SXW"});
    EXPECT_EQ(recent(), QStringList{"C:/data/x.SXW"});
    // The start page's edited list is stored and shown.
    main->onUpdateRecentFileList({"/p/1.SXW", "/p/2.SXW"});
    EXPECT_EQ(main->startPageWidget()->recentFileList(), (QStringList{"/p/1.SXW", "/p/2.SXW"}));

    // Named lists ignore letter case and keep 20 as well.
    for (int i = 1; i <= 22; ++i)
        ASSERT_TRUE(saveRecentFileList("Export", QString("/e/%1.csv").arg(i)));
    ASSERT_TRUE(saveRecentFileList("Export", "/E/5.CSV"));
    ASSERT_TRUE(saveRecentFileList("Other", "/o.txt"));
    loadRecentFileList("Export", &l);
    EXPECT_EQ(l.size(), 20);
    EXPECT_EQ(l.first(), "/E/5.CSV");
    EXPECT_EQ(l.count("/e/5.csv"), 0);
    EXPECT_EQ(l.last(), "/e/3.csv");
    loadRecentFileList("Other", &l);
    EXPECT_EQ(l, QStringList{"/o.txt"});
}

TEST_F(FileCommands, SystemEnvironmentDefaultsAndRoundTrip) {
    cSysEnv env;
    ASSERT_TRUE(env.load());
    EXPECT_EQ(env.memoryPercent, 50);
    EXPECT_EQ(env.language, -1);
    EXPECT_EQ(env.mdiCount, 0);
    addToRecentFiles("/r/1.SXW");
    env.memoryPercent = 150;
    env.language = 2;
    env.laLogDir = "/logs";
    env.mdiCount = 2;
    env.mdiSerial[1] = "SN2";
    env.mdiProtocolCode[1] = 0x110041A;
    env.mdiFile[1] = "/r/2.SXW";
    env.mdiHoldsDevices[1] = true;
    ASSERT_TRUE(env.save());
    cSysEnv back;
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.memoryPercent, 150);
    EXPECT_EQ(back.language, 2);
    EXPECT_EQ(back.laLogDir, "/logs");
    EXPECT_EQ(back.mdiCount, 2);
    EXPECT_EQ(back.mdiSerial[1], "SN2");
    EXPECT_EQ(back.mdiProtocolCode[1], 0x110041A);
    EXPECT_EQ(back.mdiFile[1], "/r/2.SXW");
    EXPECT_TRUE(back.mdiHoldsDevices[1]);
    EXPECT_FALSE(back.mdiHoldsDevices[0]);
    EXPECT_EQ(recent(), QStringList{"/r/1.SXW"}) << "the recent list survives the rewrite";

    // A planted count above the 32 windows reads only 32 entries.
    const int many = 1000;
    writeSettingInt(systemEnvFilePath(), "MDI Count", &many);
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.mdiCount, 32);

    // The memory budget takes 0..100 and 50 for anything else.
    for (const auto& [stored, used] : {std::pair{150, 50}, {-1, 50}, {0, 0}, {80, 80}}) {
        main->memoryPercent = stored;
        main->OnStartupBuild();
        EXPECT_EQ(main->memoryManager()->memoryPercent(), used) << stored;
    }
}

TEST_F(FileCommands, LastEnvironmentKeepsTheCurrentPageSettings) {
    main->show();
    main->onAddLA_triggered();
    main->onAddPA_triggered();
    main->onAddLA_triggered();
    main->mdiArea->setActiveSubWindow(main->mdiArea->subWindowList().at(1));
    ASSERT_EQ(main->tabBar()->currentIndex(), 1);
    main->mdiCount = 3;
    ASSERT_TRUE(main->saveLastEnvironment());
    const QString env = workDir + "LastEnvironment.vqr";
    int count = -1;
    QString page;
    readSettingInt(env, "ENV_PAGE_COUNT", &count, -1);
    readSettingString(env, "ENV_PAGE_0", &page, QString());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(page, workDir + "Tab0.SXW");
    EXPECT_EQ(probeCaptureFile(page), 2) << "the second window, a PA window";
}

// Only the crash report's retry loads the page that crashed the last run.
TEST_F(FileCommands, StartupBuildAsksAboutThePageThatCrashedTheLastRun) {
    const struct {
        const char* button;
        QStringList pages;
    } cases[] = {{"bnNoAndSkip", {"p0", "p2"}}, {"bnNoAndRetry", {"p0", "p1", "p2"}}};
    const QString env = workDir + "LastEnvironment.vqr";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        if (main->subWindowCount() > 0) { // a fresh start for the next case
            main.reset(new SXAMainWindow(StartupOptions{}));
            main->deviceManager()->quietScan();
        }
        QString path;
        ASSERT_EQ(prepareSettingsFile(&path, env, false), 0);
        const int three = 3, one = 1;
        writeSettingInt(env, "ENV_PAGE_COUNT", &three);
        writeSettingInt(env, "Bad_File", &one);
        const char* fixtures[] = {"v12.SXW", "v11.SXW", "v10.SXW"};
        for (int i = 0; i < 3; ++i)
            writeSettingString(env, QString("ENV_PAGE_%1").arg(i),
                               copyFixture(fixtures[i], QString("p%1.SXW").arg(i)));
        main->pendingStartupFile = dir + "p0.SXW";
        main->resumingLastEnvironment = true;
        QStringList asked;
        ReportToVelqorDlg::setTestHook([&](ReportToVelqorDlg& dlg) {
            asked << dlg.fileName();
            dlg.findChild<QPushButton*>(c.button)->click();
        });
        main->OnStartupBuild();
        ReportToVelqorDlg::setTestHook(nullptr);
        EXPECT_EQ(asked, QStringList{dir + "p1.SXW"});
        EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
        QStringList opened;
        for (int i = 0; i < main->subWindowCount(); ++i)
            opened << QFileInfo(main->subWindowAt(i)->fileName()).completeBaseName();
        EXPECT_EQ(opened, c.pages);
        EXPECT_EQ(main->mdiCount, c.pages.size());
        EXPECT_FALSE(main->resumingLastEnvironment);
        EXPECT_FALSE(main->fileBusy);
        EXPECT_TRUE(main->isStartupDone());
        int bad = 0;
        readSettingInt(env, "Bad_File", &bad, 0);
        EXPECT_EQ(bad, -1);
    }
}

// What a window writes as a settings file opens again as a window of its
// kind with its settings: the LA capture settings and rows, the PA protocol
// and its settings. (Spans and pane sizes follow the page's size.)
TEST_F(FileCommands, SettingsOnlyFilesOpenAgainWithTheirSettings) {
    main->show();
    main->onAddLA_triggered();
    main->onAddPA_triggered();
    ASSERT_EQ(main->subWindowCount(), 2);
    auto* la = qobject_cast<LaSubWindow*>(main->subWindowAt(0));
    auto* pa = qobject_cast<PASubWindow*>(main->subWindowAt(1));
    ASSERT_TRUE(la && pa);
    la->capture()->setThreshold(2500, 0);
    // What the user set: the LA capture set-up and rows (the trigger block is
    // the device's, filled again when the page takes the device), the PA
    // protocols of the page.
    const auto settingsOf = [](VirtualSubWindow* w) {
        QByteArray b;
        vQDataStream s(&b, QIODevice::WriteOnly);
        if (auto* l = qobject_cast<LaSubWindow*>(w)) {
            LaCapture* c = l->capture();
            s.writeInt32(c->threshold(0)).writeInt32(c->threshold(1)).writeInt64(c->memorySize());
            s.writeInt32(c->clockMode()).writeInt64(l->sampleRate());
            const LaLabelTable& rows = l->waveform->labelTable();
            for (int k = 0; k < rows.count(); ++k)
                s.writeRawData(rows.row(k).szLabelName, int(sizeof rows.row(k).szLabelName));
        } else if (auto* p = qobject_cast<PASubWindow*>(w)) {
            s.writeInt32(int(p->protocolCode));
            if (PAProtocolSettings* set = p->protocolSettings())
                for (int i = 0; i < set->count(); ++i)
                    s.writeInt32(set->code(i)).writeInt32(set->paramSize(set->code(i)));
        }
        return b;
    };
    const struct {
        VirtualSubWindow* w;
        int index;
        const char* name;
        int kind;
    } cases[] = {{la, 0, "la_settings.SXW", 1}, {pa, 1, "pa_settings.SXW", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SAVE_AS_OPTION o;
        o.fileName = dir + c.name;
        o.fileType = 0;
        o.options = SAVE_AS_OPTION::SettingsOnly;
        main->startSaveAsJob(c.w, main->mdiArea->subWindowList().at(c.index), o);
        ASSERT_TRUE(main->lastSaveSucceeded);
        ASSERT_EQ(probeCaptureFile(o.fileName), c.kind);
        const int before = main->subWindowCount();
        titles.clear();
        main->onOpenFile(o.fileName);
        EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
        ASSERT_EQ(main->subWindowCount(), before + 1);
        VirtualSubWindow* opened = main->subWindowAt(before);
        EXPECT_EQ(opened->metaObject(), c.w->metaObject());
        EXPECT_EQ(opened->fileName(), o.fileName);
        const QByteArray want = settingsOf(c.w);
        EXPECT_GT(want.size(), 8);
        const QByteArray got = settingsOf(opened);
        int at = 0;
        while (at < got.size() && at < want.size() && got[at] == want[at])
            ++at;
        EXPECT_TRUE(at == got.size() && at == want.size())
            << "first difference at " << at << ": " << got.mid(at, 16).toHex().toStdString() << " for "
            << want.mid(at, 16).toHex().toStdString();
        opened->setModified(false);
        c.w->setModified(false);
    }
}

// The last environment written by a normal close, answered No, opens with
// Load Last Setting on the next start; with nothing saved the user is told.
TEST_F(FileCommands, LoadLastSettingReopensThePageOfTheLastClose) {
    main->show();
    titles.clear();
    main->onResumeLast_triggered();
    EXPECT_EQ(titles, QStringList{"Load Last Setting"});
    EXPECT_EQ(main->subWindowCount(), 0);
    EXPECT_FALSE(main->resumingLastEnvironment);

    main->onAddLA_triggered();
    ASSERT_EQ(main->subWindowCount(), 1);
    main->subWindowAt(0)->setModified(true);
    answers << QMessageBox::No;
    EXPECT_TRUE(main->close());
    const QString page = workDir + "Tab0.SXW";
    ASSERT_EQ(probeCaptureFile(page), 1);

    main.reset(new SXAMainWindow(StartupOptions{}));
    main->deviceManager()->quietScan();
    main->show();
    titles.clear();
    main->onResumeLast_triggered();
    EXPECT_TRUE(sxatest::waitFor([this] { return !main->resumingLastEnvironment; }));
    EXPECT_TRUE(titles.isEmpty()) << titles.join(',').toStdString();
    ASSERT_EQ(main->subWindowCount(), 1);
    VirtualSubWindow* w = main->subWindowAt(0);
    EXPECT_NE(qobject_cast<LaSubWindow*>(w), nullptr);
    // The page is the user's new work, not the program's session file: it
    // is untitled, and its save asks for a name instead of writing over it.
    EXPECT_TRUE(w->untitled);
    EXPECT_NE(w->fileName(), page);
    EXPECT_FALSE(main->mdiArea->subWindowList().at(0)->windowTitle().contains("Tab0"));
    EXPECT_FALSE(recent().contains(QDir::toNativeSeparators(page)));
    const QByteArray kept = bytesOf(page);
    w->setModified(true);
    main->fileDialogHook = [this](bool, const QString& title, const QString&, const QString&) {
        dialogs << title;
        return QString(); // the user cancels the name
    };
    answers << QMessageBox::Save;
    EXPECT_FALSE(main->close());
    EXPECT_EQ(dialogs.size(), 1) << dialogs.join(',').toStdString();
    EXPECT_EQ(bytesOf(page), kept);
    w->setModified(false);
}

TEST_F(FileCommands, LoadLastSettingSkipsMissingPages) {
    const QString env = workDir + "LastEnvironment.vqr";
    QString path;
    ASSERT_EQ(prepareSettingsFile(&path, env, false), 0);
    const int two = 2;
    writeSettingInt(env, "ENV_PAGE_COUNT", &two);
    writeSettingString(env, "ENV_PAGE_0", dir + "missing.SXW");
    writeSettingString(env, "ENV_PAGE_1", copyFixture("v12.SXW", "second.SXW"));
    main->show();
    main->onResumeLast_triggered();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(main->subWindowCount(), 1);
    EXPECT_EQ(main->subWindowAt(0)->fileName(), dir + "second.SXW");
    EXPECT_FALSE(main->resumingLastEnvironment);
    EXPECT_TRUE(recent().isEmpty()) << "a resume does not touch the recent list";
}

} // namespace
