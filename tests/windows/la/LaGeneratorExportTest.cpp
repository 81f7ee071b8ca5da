// The LA window's generator export: nothing starts without a rate or
// samples; the wizard's choices reach the writer on its worker, the file gets
// its extension, the progress codes reach the window and the end is
// summarised; a failed or stopped write is never shown as finished.
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "subwindow/LaToolBar.h"
#include "widgets/capturefiles/KTVExpWizard.h"
#include "widgets/foundation/HintMsgWidget.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaFileConvertThread.h"
#include "windows/la/LaSubWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>

#include <memory>

namespace {

QString g_fileName;
int g_wizardRuns = 0;
int g_model = -1; // the model box index chosen, -1: the default

bool acceptWith(KTVExpWizard& w) {
    ++g_wizardRuns;
    if (g_model >= 0)
        w.findChild<QComboBox*>("cbModel")->setCurrentIndex(g_model);
    w.findChild<QComboBox*>("cbFileDir")->setEditText(g_fileName);
    return true;
}

// n samples 10 ns apart, alternating all channels low and high.
latk::Samples toggling(quint64 n) {
    latk::Samples s;
    s.reserve(n);
    for (quint64 i = 0; i < n; ++i)
        s.emplace_back(i * 10000, (i & 1) ? 0xFFFF : 0x0000);
    return s;
}

class LaGeneratorExport : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        g_wizardRuns = 0;
        g_model = -1;
        LaSubWindow::s_generatorWizardHook = &acceptWith;
        boxAnswer = [this](QMessageBox& box) {
            titles << box.windowTitle();
            return int(QMessageBox::Ok);
        };
        newWindow();
    }
    void TearDown() override {
        w.reset();
        LaSubWindow::s_generatorWizardHook = saved;
        EnvFixture::TearDown();
    }
    void newWindow() {
        boxes.clear();
        titles.clear();
        w = std::make_unique<LaSubWindow>(nullptr);
    }
    // Until the worker's end has reached the window.
    bool waitForEnd() {
        return sxatest::waitFor([this] { return w->lastConvertResult() != -1 && w->toolBar->isEnabled(); });
    }
    bool runExport() {
        w->on_SaveRHclicked();
        return waitForEnd();
    }
    QByteArray fileBytes(const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool (*saved)(KTVExpWizard&) = LaSubWindow::s_generatorWizardHook;
    QWidget host; // stands in for the main window the hints are shown over
    std::unique_ptr<LaSubWindow> w;
    QTemporaryDir dir;
    QStringList titles;
};

TEST_F(LaGeneratorExport, NoRateOrNoSamplesGiveAHintAndNoWizard) {
    const struct {
        qint64 rate;
        quint64 samples;
        const char* hint;
    } rows[] = {{0, 4, "Sample Rate can't be Zero!"}, {200000000, 0, "Waveform is empty!"}};
    host.setAccessibleName("SXAMainWindow");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hint);
        newWindow();
        w->setParent(&host);
        w->capture()->setSampleRate(r.rate);
        latk::storeSamples(*w->waveform, toggling(r.samples));
        w->on_SaveRHclicked();
        EXPECT_EQ(g_wizardRuns, 0);
        EXPECT_EQ(w->lastConvertResult(), -1);
        EXPECT_TRUE(boxes.isEmpty());
        QStringList shown; // the window keeps an empty hint of its own
        for (HintMsgWidget* h : host.findChildren<HintMsgWidget*>())
            if (!h->findChild<QLabel*>()->text().isEmpty())
                shown << h->findChild<QLabel*>()->text();
        EXPECT_EQ(shown.join('|').toStdString(), r.hint);
        w.reset();
        qDeleteAll(host.findChildren<HintMsgWidget*>());
    }
}

// One file of each kind from the window, the wizard answered by the hook:
// the pattern generator's vectors, the digital generators' vector text and
// waveform file, the latter with a signal record per channel of the view's
// label rows (decode rows are read the same way, through the view's decoder
// channels and role names).
TEST_F(LaGeneratorExport, EachKindIsWrittenAndSummarised) {
    const struct {
        int model;
        const char* file;
        QByteArray start;
    } rows[] = {{-1, "out.KTV", "INPUTS KT_Function DATA;\nASSIGN DATA 15..0\n"},
                {5, "out.RHV", "INPUTS RH_CMD:-2,RH_PARA:-1"},
                {6, "out.RHW", QByteArray("Velqor Instruments Co RH-Editor\0", 32)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        newWindow();
        latk::storeSamples(*w->waveform, {{0, 0x0001}, {30000, 0x00A5}, {45000, 0xFFFF}, {60000, 0x0000}});
        ASSERT_TRUE(w->waveform->labelTable().clear().isEmpty()); // no decoder hosts to free
        CHINFO ch;
        zeroChInfo(ch);
        initChannelLabel(ch, 3, 20);
        ASSERT_TRUE(w->waveform->labelTable().append(ch));
        freeChInfo(ch);
        initBusLabel(ch, 0, 2, 20);
        ASSERT_TRUE(w->waveform->labelTable().append(ch));
        freeChInfo(ch);
        g_model = r.model;
        g_fileName = dir.filePath("out");
        ASSERT_TRUE(runExport());
        EXPECT_EQ(w->lastConvertResult(), int(LaFileConvertThread::Written));
        EXPECT_EQ(w->lastPhase(), 24);
        EXPECT_EQ(w->progressBar()->format(), QString("File Save Finished!!"));
        EXPECT_FALSE(w->cancelButton()->isVisibleTo(w.get()));
        EXPECT_FALSE(w->reportButtonsBusy());
        ASSERT_EQ(titles, QStringList{"Convert Finished"});
        EXPECT_EQ(boxes[0].toStdString(), "File Convert Finished\n\n"
                            "Source Waveform Infomation:\n"
                            "    Timestamp Range: 0ps to 60ns\n"
                            "        (4 Points)\n\n"
                            "Converted Waveform Infomation:\n"
                            "    Timestamp Range: 0ps to 60ns\n"
                            "        (0 to 3 Points)\n\n"
                            "Covertion ratio: 75%\n");
        const QByteArray bytes = fileBytes(r.file);
        EXPECT_TRUE(bytes.startsWith(r.start));
        if (r.model == -1) {
            // The wizard's defaults at 200 MHz: 16 channels, repeat on.
            EXPECT_TRUE(bytes.contains("FREQUENCY 200MHz;\nPATTERN\n8FFh 1h\n"));
            EXPECT_TRUE(bytes.endsWith("813h 0h\n200h 0h\n100h 0h\n000h 0h\n000h 0h\n;"));
        }
        if (r.model != 6)
            continue;
        // Channel 3's row, then a bus of channels 0 and 1.
        const quint32 n = qFromLittleEndian<quint32>(bytes.constData() + 52) / 100;
        ASSERT_EQ(n, 3u);
        auto record = [&](int i) { return bytes.constData() + 904 + 100 * i; };
        EXPECT_EQ(qFromLittleEndian<quint32>(record(0)), 3u);
        EXPECT_EQ(QByteArray(record(0) + 12), QByteArray("CH-03"));
        EXPECT_EQ(qFromLittleEndian<quint32>(record(1)), 0u);
        EXPECT_EQ(qFromLittleEndian<quint32>(record(1) + 84), 2u);
        EXPECT_EQ(qFromLittleEndian<quint32>(record(2)), 1u);
        EXPECT_EQ(qFromLittleEndian<quint32>(record(2) + 84), 9999u);
        const QByteArray row = labelName(w->waveform->labelTable().row(1)).toUtf8();
        EXPECT_TRUE(QByteArray(record(1) + 12).startsWith(row + "_")) << record(1) + 12;
    }
}

// The summary of a crafted result: the lines, and the share converted in at
// most three significant digits; nothing without samples.
TEST_F(LaGeneratorExport, SummaryLinesAndRatio) {
    latk::storeSamples(*w->waveform, toggling(1000000));
    w->onUpdateConvertInfo(1000000, 6000000, 100000, 600000);
    ASSERT_EQ(titles, QStringList{"Convert Finished"});
    EXPECT_EQ(boxes[0].toStdString(), "File Convert Finished\n\n"
                        "Source Waveform Infomation:\n"
                        "    Timestamp Range: 0ps to 9.99999ms\n"
                        "        (1000000 Points)\n\n"
                        "Converted Waveform Infomation:\n"
                        "    Timestamp Range: 1us to 6us\n"
                        "        (100000 to 600000 Points)\n\n"
                        "Covertion ratio: 50%\n");

    const struct {
        quint64 n, startIndex, endIndex;
        const char* ratio;
    } rows[] = {{3, 0, 2, "66.7%"}, {7, 1, 2, "14.3%"}, {3, 2, 2, "0%"}};
    for (const auto& r : rows) {
        boxes.clear();
        latk::storeSamples(*w->waveform, toggling(r.n));
        w->onUpdateConvertInfo(0, 0, r.startIndex, r.endIndex);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].endsWith(QString("Covertion ratio: ") + r.ratio + "\n")) << qPrintable(boxes[0]);
    }

    boxes.clear();
    latk::storeSamples(*w->waveform, {});
    w->onUpdateConvertInfo(0, 0, 0, 1);
    EXPECT_TRUE(boxes.isEmpty());
}

// While the worker runs its progress ticks reach the window as code 23 with
// the Cancel button; the window's stop flag then ends the worker, whose file
// holds the part before the stop, and the end reads as stopped.
// A report save started while a stopped export is still ending keeps the
// export's Stop: the flag they share is not cleared under its worker.
TEST_F(LaGeneratorExport, AReportSaveDropsNoStopOfARunningExport) {
    latk::storeSamples(*w->waveform, toggling(1000000));
    g_fileName = dir.filePath("long.ktv");
    w->on_SaveRHclicked();
    ASSERT_TRUE(w->findChild<LaFileConvertThread*>());
    w->cancelButton()->click();
    QStandardItemModel model(3, 2);
    cPASaveCSVDat s;
    s.strFileName = dir.filePath("rep.csv");
    w->startReportSaveThread(&model, s);
    EXPECT_TRUE(w->stopPressed());
    ASSERT_TRUE(sxatest::waitFor([this] {
        return w->lastConvertResult() != -1 && w->lastReportSaveResult() != -1 && w->toolBar->isEnabled();
    }));
    EXPECT_EQ(w->lastConvertResult(), int(LaFileConvertThread::Stopped));
}

TEST_F(LaGeneratorExport, ProgressAndAStopThroughTheWindowsFlag) {
    constexpr quint64 kSamples = 1000000;
    latk::storeSamples(*w->waveform, toggling(kSamples));
    g_fileName = dir.filePath("long.ktv");
    w->on_SaveRHclicked();
    EXPECT_FALSE(w->toolBar->isEnabled());
    EXPECT_TRUE(w->reportButtonsBusy());
    auto* worker = w->findChild<LaFileConvertThread*>();
    ASSERT_TRUE(worker);
    worker->on_UpdateProgress();
    EXPECT_EQ(w->lastPhase(), 23);
    EXPECT_TRUE(w->progressBar()->format().startsWith("File Saving... ")) << qPrintable(w->progressBar()->format());
    EXPECT_TRUE(w->cancelButton()->isVisibleTo(w.get()));
    w->cancelButton()->click();
    EXPECT_TRUE(w->stopPressed());
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(w->lastConvertResult(), int(LaFileConvertThread::Stopped));
    EXPECT_NE(w->lastPhase(), 24);
    EXPECT_EQ(w->progressBar()->format(), QString("File Convert Stopped!!"));
    EXPECT_FALSE(w->cancelButton()->isVisibleTo(w.get()));
    EXPECT_FALSE(w->reportButtonsBusy());
    ASSERT_EQ(titles, QStringList{"Convert Stopped"});
    EXPECT_TRUE(boxes[0].startsWith("File Convert Stopped\n")) << qPrintable(boxes[0]);
    EXPECT_FALSE(boxes[0].contains(" to 999999 Points)")) << qPrintable(boxes[0]);
    EXPECT_TRUE(fileBytes("long.ktv").endsWith(";")); // the closing section is there
}

TEST_F(LaGeneratorExport, AFailedWriteIsShownAsAFailure) {
    latk::storeSamples(*w->waveform, {{0, 1}, {10000, 2}});
    g_fileName = dir.filePath("missing/out.KTV");
    ASSERT_TRUE(runExport());
    EXPECT_EQ(w->lastConvertResult(), int(LaFileConvertThread::Failed));
    EXPECT_NE(w->lastPhase(), 24);
    EXPECT_EQ(w->progressBar()->format(), QString("File Convert Failed!!"));
    EXPECT_FALSE(w->reportButtonsBusy());
    ASSERT_EQ(titles, QStringList{"Error"});
    EXPECT_FALSE(boxes[0].isEmpty());
    EXPECT_FALSE(QFile::exists(g_fileName));
}

} // namespace
