// The LA window's generator export: nothing starts without samples; the
// wizard's choices reach the writer on its worker, the file gets its
// extension and the end is shown with the ranges; a failed write is shown as
// a failure.
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/capturefiles/KTVExpWizard.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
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

class LaGeneratorExport : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        g_wizardRuns = 0;
        g_model = -1;
        LaSubWindow::s_generatorWizardHook = &acceptWith;
        w = std::make_unique<LaSubWindow>(nullptr);
    }
    void TearDown() override {
        w.reset();
        LaSubWindow::s_generatorWizardHook = saved;
        EnvFixture::TearDown();
    }
    bool runExport() {
        w->on_SaveRHclicked();
        return sxatest::waitFor([this] { return w->lastConvertResult() != -1 && !boxes.isEmpty(); });
    }
    bool (*saved)(KTVExpWizard&) = LaSubWindow::s_generatorWizardHook;
    std::unique_ptr<LaSubWindow> w;
    QTemporaryDir dir;
};

TEST_F(LaGeneratorExport, NoSamplesNoWizard) {
    w->on_SaveRHclicked();
    EXPECT_EQ(g_wizardRuns, 0);
    EXPECT_EQ(w->lastConvertResult(), -1);
}

TEST_F(LaGeneratorExport, WritesTheFileAndShowsTheRanges) {
    latk::storeSamples(*w->waveform, {{0, 0x0001}, {30000, 0x00A5}, {45000, 0xFFFF}, {60000, 0x0000}});
    g_fileName = dir.filePath("out");
    ASSERT_TRUE(runExport());
    EXPECT_EQ(g_wizardRuns, 1);
    EXPECT_EQ(w->lastConvertResult(), 1);
    QFile f(dir.filePath("out.KTV"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The wizard's defaults at 200 MHz: 16 channels, repeat on.
    EXPECT_TRUE(text.startsWith("INPUTS KT_Function DATA;\nASSIGN DATA 15..0\n")) << text.constData();
    EXPECT_TRUE(text.contains("FREQUENCY 200MHz;\nPATTERN\n8FFh 1h\n"));
    EXPECT_TRUE(text.contains("000h 1h\n000h 1h\n000h 1h\n000h 1h\n000h 1h\n000h 1h\n000h A5h\n"));
    EXPECT_TRUE(text.endsWith("813h 0h\n200h 0h\n100h 0h\n000h 0h\n000h 0h\n;"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], "Source: 0ps to 60ns (samples 0 to 3)\nConverted: 0ps to 60ns (samples 0 to 3)");
}

// The digital generators' models write their files, the waveform file with
// a signal record per channel of the view's label rows (decode rows are
// read the same way, through the view's decoder channels and role names).
TEST_F(LaGeneratorExport, DigitalModelsWriteTheirFiles) {
    const struct {
        int model;
        const char* file;
        QByteArray start;
    } rows[] = {{5, "out.RHV", "INPUTS RH_CMD:-2,RH_PARA:-1"},
                {6, "out.RHW", QByteArray("Velqor Instruments Co RH-Editor\0", 32)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        boxes.clear();
        w = std::make_unique<LaSubWindow>(nullptr);
        latk::storeSamples(*w->waveform, {{0, 0x0001}, {30000, 0x00A5}, {60000, 0x0000}});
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
        EXPECT_EQ(w->lastConvertResult(), 1);
        QFile f(dir.filePath(r.file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(r.start));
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

TEST_F(LaGeneratorExport, AFailedWriteIsShownAsAFailure) {
    latk::storeSamples(*w->waveform, {{0, 1}, {10000, 2}});
    g_fileName = dir.filePath("missing/out.KTV");
    ASSERT_TRUE(runExport());
    EXPECT_EQ(w->lastConvertResult(), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_FALSE(boxes[0].isEmpty());
    EXPECT_FALSE(QFile::exists(g_fileName));
}

} // namespace
