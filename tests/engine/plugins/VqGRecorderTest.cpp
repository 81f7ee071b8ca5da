// The plug-in side of the drawing recorder: what each call leaves in the
// host's record, byte for byte, and the limits it keeps.
#include "engine/plugins/VqG_Recorder.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>
#include <vector>

namespace {

// Checks the recording calls against a recorder the fixture fills in by hand, as a host would hand
// it over. The calls append objects to the shared table and raise rec.count; the tests then read
// those objects, and the recorder itself, at fixed byte offsets. Those offsets and the
// little-endian values hold for a 64-bit build. TearDown walks the table up to rec.count, so a
// test that changes the count must put it back.
class VqGRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&rec, 0, sizeof rec);
        rec.objects = table.data();
        rec.textColour = 0xFFFFFF;
        // -1 marks that no line has been recorded. Left at zero from the memset, a first line from
        // (0, 0) to (0, 0) would pass for a repeat and be dropped.
        for (int& v : rec.lastLine)
            v = -1;
        std::memset(rec.glyphWidths, 8, sizeof rec.glyphWidths);
    }
    void TearDown() override {
        // Each object is destroyed through its own ops table, and slots past the count are null
        // and must not be touched.
        for (int i = 0; i < rec.count; ++i)
            rec.objects[i]->ops->destroy(rec.objects[i], 1);
    }
    QByteArray bytes(const void* p, int off, int n) const {
        return QByteArray(static_cast<const char*>(p) + off, n);
    }
    std::vector<VqG_Object*> table = std::vector<VqG_Object*>(VQG_MAX_OBJECTS);
    VqG_Recorder rec;
};

TEST_F(VqGRecorder, ObjectsCarryTheirKindsAndFieldsAtTheAgreedBytes) {
    ASSERT_EQ(VqG_RecordPen(&rec, 4, 2, 0x00332211), 1);
    ASSERT_EQ(VqG_RecordMoveTo(&rec, 0x01020304, -1), 1);
    const VqG_PointXY pts[] = {{1, 2}, {3, 4}};
    ASSERT_EQ(VqG_RecordPolyline(&rec, pts, 2), 1);
    ASSERT_EQ(VqG_RecordTextOut(&rec, 7, 8, "Hello", 5), 1);
    ASSERT_EQ(VqG_RecordTextColor(&rec, 0x00ABCDEF), 1);
    const int32_t counts[] = {1, 1};
    ASSERT_EQ(VqG_RecordPolyPolyline(&rec, pts, counts, 2), 1);
    ASSERT_EQ(rec.count, 6);
    // The object count sits at byte 8 of the recorder. In the objects below, byte 8 holds the
    // kind.
    EXPECT_EQ(bytes(&rec, 8, 4), QByteArray("\x06\x00\x00\x00", 4));

    const void* select = rec.objects[0];
    EXPECT_EQ(bytes(select, 8, 4), QByteArray("\x0B\x00\x00\x00", 4));
    // Byte 16 of the selection holds the pointer to the attached pen, which is an object of its
    // own with its own kind.
    const void* pen = *reinterpret_cast<void* const*>(static_cast<const char*>(select) + 16);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(bytes(pen, 8, 4), QByteArray("\x0A\x00\x00\x00", 4));
    // Style 4 and width 2 as 32-bit integers, then the colour as separate bytes: 0x00332211
    // becomes red 0x11, green 0x22, blue 0x33.
    EXPECT_EQ(bytes(pen, 24, 11), QByteArray("\x04\x00\x00\x00\x02\x00\x00\x00\x11\x22\x33", 11));

    EXPECT_EQ(bytes(rec.objects[1], 8, 4), QByteArray("\x0D\x00\x00\x00", 4));
    EXPECT_EQ(bytes(rec.objects[1], 24, 8), QByteArray("\x04\x03\x02\x01\xFF\xFF\xFF\xFF", 8));

    const char* poly = reinterpret_cast<const char*>(rec.objects[2]);
    EXPECT_EQ(bytes(poly, 8, 4), QByteArray("\x0F\x00\x00\x00", 4));
    EXPECT_EQ(bytes(poly, 32, 4), QByteArray("\x02\x00\x00\x00", 4));
    const void* copied = *reinterpret_cast<void* const*>(poly + 24);
    EXPECT_NE(copied, static_cast<const void*>(pts)); // its own copy
    EXPECT_EQ(bytes(copied, 0, 16), QByteArray("\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\0\0\0", 16));

    const char* text = reinterpret_cast<const char*>(rec.objects[3]);
    EXPECT_EQ(bytes(text, 8, 4), QByteArray("\x10\x00\x00\x00", 4));
    EXPECT_EQ(bytes(text, 24, 6), QByteArray("Hello\0", 6));
    // The text field starts at byte 24 and takes 1024 bytes whatever the text's length, so x, y
    // and length follow at 24 + 1024 = 1048.
    EXPECT_EQ(bytes(text, 1048, 12), QByteArray("\x07\0\0\0\x08\0\0\0\x05\0\0\0", 12));

    EXPECT_EQ(bytes(rec.objects[4], 8, 4), QByteArray("\x12\x00\x00\x00", 4));
    EXPECT_EQ(bytes(rec.objects[4], 24, 4), QByteArray("\xEF\xCD\xAB\x00", 4));

    const char* pp = reinterpret_cast<const char*>(rec.objects[5]);
    EXPECT_EQ(bytes(pp, 8, 4), QByteArray("\x13\x00\x00\x00", 4));
    EXPECT_EQ(bytes(pp, 40, 4), QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(bytes(*reinterpret_cast<void* const*>(pp + 32), 0, 8), QByteArray("\x01\0\0\0\x01\0\0\0", 8));
}

TEST_F(VqGRecorder, ALineEqualToTheLastOneIsNotRecordedAgain) {
    EXPECT_EQ(VqG_RecordLine(&rec, 1, 2, 3, 4), 1);
    // A repeat returns 1 like a recorded line, so the return value alone does not say whether the
    // count grew.
    EXPECT_EQ(VqG_RecordLine(&rec, 1, 2, 3, 4), 1);
    EXPECT_EQ(rec.count, 1);
    // The recorder's copy of the last line's four coordinates, which the next line is compared
    // with.
    EXPECT_EQ(bytes(&rec, 28, 16), QByteArray("\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\0\0\0", 16));
    EXPECT_EQ(bytes(rec.objects[0], 8, 4), QByteArray("\x11\x00\x00\x00", 4));
    EXPECT_EQ(bytes(rec.objects[0], 24, 16), QByteArray("\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\0\0\0", 16));
    EXPECT_EQ(VqG_RecordLine(&rec, 1, 2, 3, 5), 1);
    EXPECT_EQ(rec.count, 2);
}

TEST_F(VqGRecorder, LimitsAndBadArguments) {
    // A long text is cut before the last whole UTF-8 character that fits.
    std::string longText(VQG_TEXT_BYTES - 2, 'a');
    // 1022 letters and two 2-byte characters. The first é would need bytes 1023 and 1024, so it is
    // dropped whole and the length stays 1022.
    longText += "\xC3\xA9\xC3\xA9"; // é straddles the 1023-byte limit
    ASSERT_EQ(VqG_RecordTextOut(&rec, 0, 0, longText.data(), int32_t(longText.size())), 1);
    const auto* t = reinterpret_cast<const VqG_TextOut*>(rec.objects[0]);
    EXPECT_EQ(t->length, VQG_TEXT_BYTES - 2);
    EXPECT_EQ(t->text[VQG_TEXT_BYTES - 2], '\0');

    EXPECT_EQ(VqG_RecordPolyline(&rec, nullptr, 3), 0);
    EXPECT_EQ(VqG_RecordPolyline(&rec, nullptr, -1), 0);
    // One valid count followed by a negative one: the entire call is refused, and the first line
    // is not recorded on its own.
    const int32_t badCounts[] = {2, -1};
    const VqG_PointXY pts[] = {{0, 0}, {1, 1}};
    EXPECT_EQ(VqG_RecordPolyPolyline(&rec, pts, badCounts, 2), 0);
    EXPECT_EQ(VqG_RecordMoveTo(nullptr, 0, 0), 0);
    EXPECT_EQ(rec.count, 1);

    rec.count = int32_t(VQG_MAX_OBJECTS); // full: nothing more goes in
    EXPECT_EQ(VqG_RecordMoveTo(&rec, 0, 0), 0);
    // These coordinates differ from the last line, so the 0 comes from the full table; a repeat
    // would have returned 1.
    EXPECT_EQ(VqG_RecordLine(&rec, 9, 9, 9, 9), 0);
    // Back to the one real object. Otherwise TearDown would call through the null slots after it.
    rec.count = 1;
}

TEST_F(VqGRecorder, TextWidthAddsTheMeasuredGlyphs) {
    rec.glyphWidths['A'] = 7;
    rec.glyphWidths['i'] = 3;
    rec.glyphWidths[0xC3] = 9;
    EXPECT_EQ(VqG_TextWidth(&rec, "AiA", 3), 17);
    // The width is looked up by the lead byte, 0xC3, and the continuation byte adds nothing.
    // Summing bytes would give 9 + 8 = 17.
    EXPECT_EQ(VqG_TextWidth(&rec, "\xC3\xA9", 2), 9); // one glyph per character
    EXPECT_EQ(VqG_TextWidth(nullptr, "A", 1), 0);
}

} // namespace
