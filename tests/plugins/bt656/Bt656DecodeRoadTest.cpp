// The whole road of a BT.656 row: the simulated instrument plays generated
// 8-bit video, an LA capture takes it, the row bound to the plug-in decodes
// it with its default settings and the report holds the lines' rows.
#include "Bt656Bus.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

using sxatest::waitFor;

// Applied twice in a run, first to the capture and then to the decode, so two minutes bound each
// step and not the whole test.
constexpr int kBt656SlowMs = 120000;

// Lines of 16 active words 01..10 each, between EAV and SAV of field 1; the
// scene's time unit makes a word 400 ns long, slow enough for any rate the
// capture proposes.
bool writeBt656Scene(const QString& path) {
    bt656test::Bus bus;
    for (int line = 0; line < 40; ++line) {
        // Bit 4 is set in 9D, which makes it an EAV, and clear in 80, a SAV. The four words
        // between them are blanking and reach no report row.
        bus.add({0xFF, 0, 0, 0x9D, 0x80, 0x10, 0x80, 0x10, 0xFF, 0, 0, 0x80});
        for (uint32_t w = 1; w <= 16; ++w)
            bus.add({w});
    }
    if (!bus.writeVcd(path.toStdString()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = f.readAll();
    f.close();
    // A word takes four time units, so 10 ns units would make it 40 ns long. The match is on the
    // header's exact text; a header worded otherwise would pass through unchanged.
    text.replace("$timescale 10 ns $end", "$timescale 100 ns $end");
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

class Bt656DecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        const QString scene = m_dir.filePath("bt656_scene.vcd");
        ASSERT_TRUE(writeBt656Scene(scene));
        setDecoderPluginLists(DecoderPluginLists());
        // The scene file and this variable have to be in place before the base set-up runs.
        // TearDown goes the other way round, and m_dir deletes the file only when the fixture is
        // destroyed.
        qputenv("VQ_SIM_SCENE", scene.toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
    QTemporaryDir m_dir;
};

// Trimming turns a blank cell into nothing, so in the joined text it shows as two bars side by
// side or as a bar at either end.
QString bt656RowText(QAbstractItemModel* m, int row, int first) {
    QStringList cells;
    for (int c = first; c < m->columnCount(); ++c)
        cells << m->data(m->index(row, c)).toString().trimmed();
    return cells.join('|');
}

} // namespace

TEST_F(Bt656DecodeRoad, SceneDecodesIntoLineRows) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("ITU656");
    ASSERT_GE(idx, 0);
    // Taken before the row is added, the count is the index that the new row gets.
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2, 3, 4, 5, 6, 7, 8}, idx, "BT656", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kBt656SlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    // Both conditions are needed, since "not decoding" can also hold before the decode has begun.
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kBt656SlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    LaDecodeReport* report = v->session().decodeReportModel(row);
    ASSERT_TRUE(report);
    const QStringList cols = report->columnNames();
    const int first = cols.indexOf("SAV");
    ASSERT_GE(first, 0) << qPrintable(cols.join('|'));
    EXPECT_EQ(cols.mid(first).join('|'), "SAV|CB|Y|CR|y|CB|Y|CR|y|EAV|Information");

    const QString head = "80: Field 1, elsewhere.|01|02|03|04|05|06|07|08||";
    const QString tail = "|09|0A|0B|0C|0D|0E|0F|10|9D: Field 1, elsewhere.|";
    int lines = 0;
    // A head in the last row has no successor to compare, so the loop stops one row early.
    for (int r = 0; r + 1 < report->rowCount(); ++r)
        if (bt656RowText(report, r, first) == head) {
            EXPECT_EQ(bt656RowText(report, r + 1, first), tail) << "row " << r;
            ++lines;
        }
    EXPECT_GE(lines, 10) << qPrintable(bt656RowText(report, 0, first) + "\n" +
                                       bt656RowText(report, 1, first));
}
