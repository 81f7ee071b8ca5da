// Capture files of the other analyzer families read into the loader's record:
// hand-made files of every header version branch, date-version branch and
// settings layout (tests/fixtures/la_files/foreign/make_foreign.py), and
// damaged copies of them, each a load error with a reason.
#include "engine/capturefiles/WaveFileLoader.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names are relative to the foreign fixtures folder and may hold a subfolder, as "bad/magic.SXW"
// does in the damaged-file test.
QString fx(const QString& name) {
    return sxatest::fixturePath(QStringLiteral("la_files/foreign/") + name);
}

// Row r starts at byte r * kMeasRowSize of one flat buffer. Past the end mid() gives a short or
// empty array, so a missing row fails the comparison instead of reading outside the buffer.
QByteArray row(const WaveFileLoader& w, int r) {
    return w.measRows.mid(r * WaveFileLoader::kMeasRowSize, WaveFileLoader::kMeasRowSize);
}

// Rebuilds the bytes expected of fixture row r: byte j is (r * 7 + j) mod 256, so row 0 starts 0,
// 1, 2 and row 1 starts 7, 8, 9. The offset of 7 makes swapped rows or a wrong starting byte
// visible.
QByteArray pattern(int r, int size) {
    QByteArray b(size, '\0');
    for (int j = 0; j < size; ++j)
        b[j] = char((r * 7 + j) & 0xFF);
    return b;
}

TEST(WaveFileLoader, ConstructorDefaults) {
    WaveFileLoader w;
    // The same value is left after loading nozoom_v7 below, whose header has no content code.
    EXPECT_EQ(w.deviceType, 255);
    EXPECT_EQ(w.selectedReportLabel, -1);
    // These two defaults must survive a load when the block version lacks the fields; layout2_v111
    // below checks exactly that.
    EXPECT_EQ(w.capture.rate, 200000000.0);
    EXPECT_EQ(w.capture.textWord, 1);
    // Cursors 0 to 4 start shown, and cursor i starts at i * 500000000. The product needs 64 bits:
    // cursor 5 is already at 2500000000, above the largest 32-bit int.
    for (int i = 0; i < kCursorCount; ++i) {
        EXPECT_EQ(w.cursor.fShown[i], i <= 4 ? 1 : 0) << i;
        EXPECT_EQ(w.cursor.i64Pos[i], qint64(i) * 500000000) << i;
    }
}

TEST(WaveFileLoader, Layout1FileWithEverySection) {
    WaveFileLoader w;
    // An assertion rather than an expectation: after a failed load the checks below would only
    // bury the loader's own reason under mismatches.
    ASSERT_TRUE(w.loadFile(fx("layout1_v12.SXW"))) << qPrintable(w.errorString());
    // Header 12.
    EXPECT_EQ(w.headerVersion, 12u);
    EXPECT_EQ(w.deviceType, 0);
    EXPECT_EQ(w.modeCode, 0x110041A);
    EXPECT_EQ(w.headerValueA, 1);
    EXPECT_EQ(w.modelCode, 301);
    EXPECT_EQ(w.headerValueB, 7);
    EXPECT_EQ(w.deviceCount, 2);
    EXPECT_EQ(w.deviceStrings[0], "SN-A");
    EXPECT_EQ(w.deviceStrings[1], "SN-B");
    // Framing and the LAW block.
    EXPECT_EQ(w.dateVersion, 20181225);
    EXPECT_EQ(w.zoomSelection, 3);
    EXPECT_EQ(w.reportViewSelection, 2);
    EXPECT_EQ(w.lawVersion, 107);
    EXPECT_EQ(w.displayStart, 1000);
    EXPECT_EQ(w.endTime, 9000);
    EXPECT_EQ(w.visibleSpan, 4000);
    EXPECT_EQ(w.zoomLevel, 20);
    EXPECT_EQ(w.secondViewIndex, 3);
    // Both rectangles are given by two corner points. QRect counts the bottom right corner as
    // inside, so this one is 121 wide, not 120, and the constructor taking a width and height
    // would give a different rectangle.
    EXPECT_EQ(w.labelRect, QRect(QPoint(0, 0), QPoint(120, 300)));
    EXPECT_EQ(w.waveRect, QRect(QPoint(120, 0), QPoint(900, 300)));
    EXPECT_EQ(w.triggerPosition, 5000);
    EXPECT_EQ(w.scopeTimeOffset, -7);
    EXPECT_TRUE(w.triggerValid);
    EXPECT_EQ(w.scrollOffset, 12);
    EXPECT_EQ(w.selectedReportLabel, 2);
    // The stored count and the list's real size are separate values. Both are asserted because the
    // following lines index the list, which would be undefined on a shorter one.
    ASSERT_EQ(w.labelCount, 3);
    ASSERT_EQ(w.labels.size(), 3u);
    EXPECT_STREQ(w.labels[1].szLabelName, "DATA");
    ASSERT_EQ(w.labels[1].iChCount, 3);
    EXPECT_EQ(w.labels[1].piChList[2], 4);
    EXPECT_EQ(w.labels[2].iLabelType, 2);
    EXPECT_EQ(w.rawLabels[2].iHeight, 50);
    // Cursor 7 shown and cursor 2 hidden is the reverse of the constructor's defaults, so both
    // values must have come from the file.
    EXPECT_EQ(w.cursor.fShown[7], 1);
    EXPECT_EQ(w.cursor.fShown[2], 0);
    EXPECT_EQ(w.cursor.i64Pos[7], 8000);
    // An absent slot in front of a present one: the reader has to step over slot 0 without
    // shifting slot 2.
    EXPECT_FALSE(w.decoders[0].present);
    ASSERT_TRUE(w.decoders[2].present);
    EXPECT_EQ(w.decoders[2].flags, 3);
    EXPECT_EQ(w.decoders[2].sampleRate, 50000000);
    EXPECT_EQ(w.decoders[2].words[31], 131);
    EXPECT_EQ(w.decoders[2].roles[1], 1);
    EXPECT_EQ(w.decoders[2].roles[2], -1);
    EXPECT_EQ(w.decoders[2].roleCountOverride, 2);
    EXPECT_EQ(w.decoders[2].displayFlags, 5);
    // Layout 1, block version 111: no trigger-type renumbering.
    const ForeignCaptureSettings& c = w.capture;
    EXPECT_EQ(c.blockVersion, 111);
    EXPECT_EQ(c.laMode, 2);
    EXPECT_EQ(c.thresholds[0], 1600);
    EXPECT_EQ(c.memorySize, 1 << 20);
    EXPECT_EQ(c.clockMode, 1);
    EXPECT_EQ(c.trig.triggerType, 4);
    // Two different rates, so that a swap shows. This block version stores the captured rate by
    // itself; below 108 the block's rate is taken for it, as layout1_v103 shows.
    EXPECT_EQ(c.sampleRate, 100000000);
    EXPECT_EQ(c.capturedRate, 50000000);
    EXPECT_EQ(c.glitch[23], 23);
    EXPECT_EQ(c.store->at(1).triggerType, 1);
    EXPECT_EQ(c.values[2], 13);
    EXPECT_TRUE(c.option);
    EXPECT_EQ(c.optionWord, 14);
    // Twelve cursor pairs stored: ten kept, an index past Z read as 0, and
    // the sections after them still aligned.
    EXPECT_EQ(w.cursorMeas.storedPairs, 10);
    EXPECT_EQ(w.cursorMeas.pairs[1][1], 0);
    EXPECT_EQ(w.cursorMeas.pairs[9][0], 9);
    EXPECT_EQ(w.cursorMeas.pairs[9][1], 10);
    // The tag decides the row format. This one and 0x220629 come with 136-byte rows, 0x160419 with
    // 88-byte rows that are converted, and the unknown 0x999 with no rows at all.
    EXPECT_EQ(w.measTag, 0x230620);
    EXPECT_EQ(w.measRowCount, 2);
    // Comparing the second row also proves the row stride, since a wrong row size would start it
    // at the wrong byte.
    EXPECT_EQ(row(w, 1), pattern(1, 136));
    ASSERT_EQ(w.customReport.columns.size(), 2);
    EXPECT_EQ(w.customReport.columns[1], QByteArray(96, '\2'));
    // Widths are stored from date version 20181225 on, which is this file's own, so the file sits
    // right on the boundary. The 20180715 file in the next test has none.
    EXPECT_EQ(w.customReport.savedWidths, (QList<qint32>{60, 61, 62}));
}

TEST(WaveFileLoader, Layout2FileOfHeader10) {
    WaveFileLoader w;
    ASSERT_TRUE(w.loadFile(fx("layout2_v10.SXW"))) << qPrintable(w.errorString());
    EXPECT_EQ(w.deviceType, 1);
    EXPECT_EQ(w.modelCode, 210);
    EXPECT_EQ(w.headerValueB, 8);
    EXPECT_EQ(w.deviceCount, 3);
    EXPECT_EQ(w.deviceStrings[2], "D3");
    EXPECT_EQ(w.selectedReportLabel, -1) << "block 106 stores none";
    EXPECT_EQ(w.reportViewSelection, 0) << "date 20180715 ends before it";
    const ForeignCaptureSettings& c = w.capture;
    EXPECT_EQ(c.layoutValues[0], 21);
    EXPECT_EQ(c.layoutValues[2], 23);
    EXPECT_EQ(c.thresholdCount, 3);
    EXPECT_EQ(c.thresholds[2], 1002);
    EXPECT_EQ(c.memorySize, 1 << 22);
    EXPECT_EQ(c.capturedRate, 25000000);
    // The program's length is stored in the file. Four bytes are kept here, while the damaged copy
    // that announces 1073741824 bytes has to be refused.
    EXPECT_EQ(c.triggerProgram, QByteArray(4, '\xAA'));
    // A rate of 0 becomes 200 MHz in the block too; a position of 0 becomes 1.
    EXPECT_EQ(c.sampleRate, 200000000);
    EXPECT_EQ(c.trig.sampleRate, 200000000u);
    EXPECT_EQ(c.trig.triggerPosition, 1u);
    EXPECT_EQ(c.trig.triggerType, 2);
    EXPECT_TRUE(c.flag);
    EXPECT_EQ(c.block36[35], 35);
    // The values alternate so that three flags all read from one stored value would fail.
    EXPECT_TRUE(c.options[0]);
    EXPECT_FALSE(c.options[1]);
    EXPECT_TRUE(c.options[2]);
    EXPECT_EQ(c.values[2], 33);
    EXPECT_TRUE(c.block136Flag);
    // Exact comparison is fine for this double: 1.5e8 is a whole number that it holds without
    // rounding, and so is the 2.5 of layout 3 exact in binary.
    EXPECT_EQ(c.rate, 1.5e8);
    EXPECT_EQ(c.rateWord, 41);
    EXPECT_EQ(c.optionWord, 42);
    EXPECT_EQ(c.text, "family");
    EXPECT_EQ(c.textWord, 43);
    EXPECT_EQ(w.cursorMeas.storedPairs, 2);
    EXPECT_EQ(w.measTag, 0x220629);
    EXPECT_EQ(row(w, 0), pattern(0, 136));
    EXPECT_EQ(w.customReport.columns.size(), 2);
    EXPECT_TRUE(w.customReport.savedWidths.isEmpty()) << "no widths before 20181225";
}

TEST(WaveFileLoader, Layout3FileOfHeader9WithMode2000) {
    WaveFileLoader w;
    ASSERT_TRUE(w.loadFile(fx("layout3_v9.SXW"))) << qPrintable(w.errorString());
    EXPECT_EQ(w.deviceType, 4);
    EXPECT_EQ(w.modeCode, 2000);
    EXPECT_EQ(w.headerValueA, 3);
    EXPECT_EQ(w.modelCode, 400);
    EXPECT_EQ(w.headerValueB, 0) << "header 9 with mode 2000 has no value B";
    EXPECT_EQ(w.deviceCount, 1);
    EXPECT_EQ(w.lawVersion, 105);
    const ForeignCaptureSettings& c = w.capture;
    EXPECT_EQ(c.laMode, 4);
    // The count at the end overwrites the first thresholds.
    EXPECT_EQ(c.thresholds[0], 1200);
    EXPECT_EQ(c.thresholds[1], 1300);
    EXPECT_EQ(c.thresholds[3], 1100);
    EXPECT_EQ(c.capturedRate, 12500000);
    EXPECT_EQ(c.memorySize, 1 << 24);
    EXPECT_EQ(c.rate, 2.5);
    EXPECT_EQ(c.trig.triggerType, 1);
    EXPECT_EQ(c.sampleRate, 400000000);
    EXPECT_EQ(c.values[1], 8);
    EXPECT_EQ(c.innerValues[1], 11);
    // The oldest measurement rows, moved into the 136-byte form.
    EXPECT_EQ(w.measTag, 0x160419);
    ASSERT_EQ(w.measRowCount, 2);
    for (int r = 0; r < 2; ++r) {
        // The conversion expected for a row: bytes 0 to 19 stay, bytes 28 to 87 move down by 8 to
        // 20 to 79, and bytes 20 to 27 are dropped. The rest is zero except byte 128. In row 1,
        // byte 20 becomes old byte 28, which is 7 + 28 = 35.
        const QByteArray old = pattern(r, 88);
        QByteArray want(136, '\0');
        for (int j = 0; j < 20; ++j)
            want[j] = old[j];
        // The last 16-byte group would run 4 bytes past the 88-byte row (into
        // the next one): only the row's own 12 bytes of it are taken.
        for (int j = 20; j < 80; ++j)
            want[j] = old[j + 8];
        // Old byte 84 lands twice: at 76 through the shift above and here at 128. In row 1 both
        // hold 7 + 84 = 91.
        want[128] = old[84];
        EXPECT_EQ(row(w, r), want) << "row " << r;
    }
}

// Older block versions of each layout: the fields they lack keep their
// defaults, the trigger types are renumbered, and the sections after the
// block still read whole (two measurement rows).
TEST(WaveFileLoader, OlderBlockVersionsOfEachLayout) {
    {
        // A new loader for each file, so that no field left by an earlier load can pass for one
        // that was read or defaulted.
        WaveFileLoader w;
        ASSERT_TRUE(w.loadFile(fx("layout1_v103.SXW"))) << qPrintable(w.errorString());
        EXPECT_EQ(w.deviceType, 10);
        // The two renumberings add up: the stored 4 is above 3 and moves to 5, then the count from
        // 1 moves it to 6.
        EXPECT_EQ(w.capture.trig.triggerType, 6) << "4, above 3 at 103 and counted from 1 to 108";
        EXPECT_EQ(w.capture.capturedRate, 100000000) << "the block's rate below 108";
        EXPECT_EQ(w.capture.glitch[5], 5);
        EXPECT_EQ(w.capture.values[0], 0);
        EXPECT_FALSE(w.capture.option);
        EXPECT_EQ(w.cursorMeas.storedPairs, 1);
        EXPECT_EQ(w.measRowCount, 2);
    }
    {
        WaveFileLoader w;
        ASSERT_TRUE(w.loadFile(fx("layout2_v111.SXW"))) << qPrintable(w.errorString());
        EXPECT_EQ(w.deviceType, 3);
        const ForeignCaptureSettings& c = w.capture;
        EXPECT_EQ(c.trig.triggerType, 3) << "2 is not above 3; counted from 1 to 118";
        EXPECT_EQ(c.layoutValues[0], 21);
        // A layout value that the block does not store reads -1, whereas a missing entry of values
        // below reads 0.
        EXPECT_EQ(c.layoutValues[1], -1);
        // The order of two steps in the loader shows here: the captured rate is copied first and
        // stays 0, then the block's own rate is replaced. The other way round, both would be
        // 200000000.
        EXPECT_EQ(c.capturedRate, 0) << "taken before a rate of 0 becomes 200 MHz";
        EXPECT_EQ(c.sampleRate, 200000000);
        EXPECT_TRUE(c.triggerProgram.isEmpty());
        EXPECT_EQ(c.values[0], 31);
        EXPECT_EQ(c.values[1], 0);
        EXPECT_TRUE(c.block136Flag);
        EXPECT_EQ(c.rate, 200000000.0);
        EXPECT_FALSE(c.option);
        EXPECT_TRUE(c.text.isEmpty());
        EXPECT_EQ(c.textWord, 1);
        EXPECT_EQ(w.measRowCount, 2);
    }
    WaveFileLoader w;
    ASSERT_TRUE(w.loadFile(fx("layout3_v101.SXW"))) << qPrintable(w.errorString());
    const ForeignCaptureSettings& c = w.capture;
    EXPECT_EQ(c.thresholds[1], 900);
    EXPECT_EQ(c.thresholds[2], 1600);
    EXPECT_EQ(c.thresholds[3], 1600);
    EXPECT_EQ(c.capturedRate, 12500000);
    EXPECT_EQ(c.memorySize, 1 << 24);
    EXPECT_EQ(c.trig.triggerType, 5);
    EXPECT_EQ(c.sampleRate, 400000000);
    EXPECT_EQ(c.layoutValues[0], 9);
    EXPECT_EQ(w.measRowCount, 2);
}

TEST(WaveFileLoader, OlderHeadersAndBodies) {
    {
        // No family's settings block: the cursor pairs follow the LAW block.
        WaveFileLoader w;
        ASSERT_TRUE(w.loadFile(fx("nosettings_v8.SXW"))) << qPrintable(w.errorString());
        EXPECT_EQ(w.deviceType, 255);
        EXPECT_EQ(w.zoomSelection, 4) << "date 20150923: an int32 selection";
        EXPECT_EQ(w.lawVersion, 100);
        EXPECT_FALSE(w.triggerValid);
        EXPECT_EQ(w.cursorMeas.storedPairs, 3);
        EXPECT_EQ(w.cursorMeas.pairs[2][1], 3);
        EXPECT_EQ(w.measTag, 0);
    }
    {
        WaveFileLoader w;
        ASSERT_TRUE(w.loadFile(fx("nozoom_v7.SXW"))) << qPrintable(w.errorString());
        EXPECT_EQ(w.deviceType, 255) << "no content code below header 8";
        EXPECT_EQ(w.headerValueA, 5);
        EXPECT_EQ(w.zoomSelection, 0) << "dates 20150918 to 20150922 store none";
        EXPECT_TRUE(w.settingsOnly);
        EXPECT_EQ(w.labelRect, QRect()) << "a settings-only block's rectangles are dropped";
        // A settings-only block still brings its labels, although its rectangles are dropped.
        EXPECT_EQ(w.labels.size(), 3u);
        EXPECT_EQ(w.cursorMeas.storedPairs, 0);
    }
    {
        // A measurement tag of no kind ends the section after the tag.
        WaveFileLoader w;
        ASSERT_TRUE(w.loadFile(fx("meas_other_tag.SXW"))) << qPrintable(w.errorString());
        EXPECT_EQ(w.measTag, 0x999);
        EXPECT_EQ(w.measRowCount, 0);
        // These sections stand behind the unknown tag. They come out right only if the loader goes
        // on directly after the tag, without taking bytes for rows.
        EXPECT_EQ(w.customReport.columns.size(), 2);
        EXPECT_EQ(w.reportViewSelection, 2);
    }
    {
        // More thresholds than the record holds: the first 16 kept, the rest
        // read over so that the block's other fields stay aligned.
        WaveFileLoader w;
        ASSERT_TRUE(w.loadFile(fx("layout2_thresholds18.SXW"))) << qPrintable(w.errorString());
        // The count is cut along with the array, so a loop up to thresholdCount stays inside the
        // 16 entries. Index 15 holds the last threshold kept, and the two after it are skipped.
        EXPECT_EQ(w.capture.thresholdCount, 16);
        EXPECT_EQ(w.capture.thresholds[15], 1015);
        EXPECT_EQ(w.capture.memorySize, 1 << 22);
        EXPECT_EQ(w.capture.text, "family");
    }
    WaveFileLoader w;
    // The counterpart is stored_size.SXW in the next test, where a recorded size that disagrees
    // with the file is refused.
    EXPECT_TRUE(w.loadFile(fx("size_zero.SXW"))) << "a stored size of 0 is not compared";
}

TEST(WaveFileLoader, DamagedFilesAreRefusedWithAReason) {
    // Many of the reasons contain the bad number itself, such as "261 labels". This shows that the
    // file was refused for the damage put into it and not for something else met on the way.
    const struct {
        const char* file;
        const char* reason; // a part of the message
    } cases[] = {
        {"magic.SXW", "magic"},
        {"title.SXW", "title"},
        {"kind.SXW", "not a logic-analyzer file"},
        {"version13.SXW", "later program"},
        {"stored_size.SXW", "recorded size"},
        {"date_too_old.SXW", "too old"},
        {"labels_261.SXW", "261 labels"},
        {"label_channels.SXW", "257 channels"},
        {"samples_negative.SXW", "-1 samples"},
        {"samples_short.SXW", "ends inside the samples"},
        {"sample_width.SXW", "of 33 bytes"},
        {"decoder_mark.SXW", "decoder mark 2"},
        {"note_length.SXW", "2147483647 bytes"},
        {"scope_channels.SXW", "1000 oscilloscope channels"},
        {"scope_samples.SXW", "-5 samples"},
        {"trigger_program.SXW", "trigger program of 1073741824 bytes"},
        {"thresholds.SXW", "-1 thresholds"},
        {"cursor_pairs.SXW", "-1 pairs"},
        {"meas_rows.SXW", "ends inside the measurement settings"},
        {"report_columns.SXW", "70000 columns"},
        {"layout3_inner.SXW", "ends inside the capture settings"},
        {"missing.SXW", "cannot be opened"},
    };
    for (const auto& c : cases) {
        // A fresh loader for each case keeps the message of the case before from satisfying the
        // check.
        WaveFileLoader w;
        EXPECT_FALSE(w.loadFile(fx(QStringLiteral("bad/") + c.file))) << c.file;
        EXPECT_TRUE(w.errorString().contains(QLatin1String(c.reason)))
            << c.file << ": " << qPrintable(w.errorString());
    }
}

// Every section cut short: the file without a stored size is cut at many
// lengths, each a load error.
TEST(WaveFileLoader, TruncatedAnywhereIsRefused) {
    // A stored size would make the size comparison refuse the cuts by itself, and the bounds
    // checks inside the sections would go untested.
    QFile in(fx("layout2_v10.SXW"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.SXW"));
    // Cuts are 11 bytes apart until fewer than 64 bytes remain, then one byte apart. For a file of
    // 1000 bytes that means 0, 11 and so on to 946, then each length up to 999. The whole length
    // is left out because that file loads.
    for (int n = 0; n < whole.size(); n += (n + 64 > whole.size() ? 1 : 11)) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(whole.left(n));
        // Closing writes out QFile's buffer. Without it the loader could see fewer than n bytes
        // and the test would try a different cut.
        out.close();
        WaveFileLoader w;
        EXPECT_FALSE(w.loadFile(path)) << "cut at " << n;
        // The text is not compared, since the reason depends on the section in which the cut
        // falls.
        EXPECT_FALSE(w.errorString().isEmpty()) << "cut at " << n;
    }
}

} // namespace
