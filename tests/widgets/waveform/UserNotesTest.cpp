// The note record's file bytes, the ten note slots (limit, colours, moves,
// numbering), the note a drag gives, and damaged records from files.
#include "engine/waveform/UserNotes.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<COMMENT_INFO> dragNote(const cNoteList& l, int kind = NOTE_TEXT) {
    return l.makeNote(kind, {500, 40}, {600, 80}, 0, 1000000, 1000, 100, 0, nullptr);
}

QStringList titles(const cNoteList& l) {
    QStringList t;
    for (int i = 0; i < l.count(); ++i)
        t << l.at(i)->title();
    return t;
}

TEST(UserNotes, SlotsColoursAndTitlesFollowCreationAndRemoval) {
    struct Step {
        const char* what;
        int removeSlot; // -1: add a note
        QStringList titles;
        QList<int> colours;
    };
    const Step steps[] = {
        {"add", -1, {"Note 1"}, {0}},
        {"add", -1, {"Note 1", "Note 2"}, {0, 1}},
        {"add", -1, {"Note 1", "Note 2", "Note 3"}, {0, 1, 2}},
        // The last note moves into the hole; its menu entry moves with it.
        {"remove first", 0, {"Note 3", "Note 2"}, {2, 1}},
        // Numbered and coloured by the count at creation.
        {"add", -1, {"Note 3", "Note 2", "Note 3"}, {2, 1, 2}},
        {"remove last", 2, {"Note 3", "Note 2"}, {2, 1}},
    };
    cNoteList l;
    for (const Step& s : steps) {
        if (s.removeSlot < 0)
            ASSERT_GE(l.add(dragNote(l)), 0) << s.what;
        else
            ASSERT_TRUE(l.remove(s.removeSlot)) << s.what;
        EXPECT_EQ(titles(l), s.titles) << s.what;
        QList<int> c;
        for (int i = 0; i < l.count(); ++i)
            c << l.at(i)->iColorIdx;
        EXPECT_EQ(c, s.colours) << s.what;
    }
    EXPECT_FALSE(l.remove(5));
    EXPECT_FALSE(l.remove(-1));
    EXPECT_EQ(l.count(), 2);
}

TEST(UserNotes, TenNotesAtMostAndPaletteWraps) {
    cNoteList l;
    for (int i = 0; i < kMaxNotes; ++i)
        ASSERT_EQ(l.add(dragNote(l, i % 2)), i);
    EXPECT_FALSE(l.canAdd());
    EXPECT_EQ(dragNote(l), nullptr);
    EXPECT_EQ(l.add(std::make_unique<COMMENT_INFO>()), -1);
    EXPECT_EQ(l.at(9)->title(), "Picture 10");
    EXPECT_EQ(l.at(9)->iColorIdx, 9);
    EXPECT_EQ(noteColor(2), 0xed1c24u);
    EXPECT_EQ(noteColor(15), 0xc8bfe7u);
    EXPECT_EQ(noteColor(16), noteColor(0));
    EXPECT_EQ(noteColor(-1), noteColor(15));
}

TEST(UserNotes, DragInEitherDirectionGivesTheSameNote) {
    cNoteList l;
    QRect a, b;
    // 1000 px show 1 us from 2 us; the area 50 px from the left edge.
    auto ltr = l.makeNote(NOTE_TEXT, {150, 40}, {350, 90}, 2000000, 1000000, 1000, 100, 30, &a);
    auto rtl = l.makeNote(NOTE_TEXT, {350, 90}, {150, 40}, 2000000, 1000000, 1000, 100, 30, &b);
    EXPECT_EQ(noteRecordBytes(*ltr), noteRecordBytes(*rtl));
    EXPECT_EQ(a, b);
    EXPECT_EQ(ltr->i64StartTS, 2050000u);
    EXPECT_EQ(ltr->i64EndTS, 2250000u);
    EXPECT_EQ(ltr->iAreaTop, 70);
    EXPECT_EQ(ltr->iAreaHeight, 50);
    // 375 px left of the area and 100 below: partly off the view.
    EXPECT_EQ(a, QRect(-225, 190, 250, 200));
    EXPECT_EQ(ltr->i64AnchorTS, 1675000u);
    EXPECT_EQ(ltr->data, QByteArray(1024, '\0'));
    // An anchor left of time 0 stays at 0; a zero-width area is no division.
    auto early = l.makeNote(NOTE_PICTURE, {110, 0}, {120, 5}, 0, 1000000, 1000, 100, 0, nullptr);
    EXPECT_EQ(early->i64AnchorTS, 0u);
    EXPECT_TRUE(early->data.isEmpty());
    EXPECT_EQ(cNoteList::timeAtPixel(50, 7, 100, 0, 0), 7u);
}

TEST(UserNotes, RecordBytesAreTheFileLayout) {
    COMMENT_INFO n;
    n.fPinned = 1;
    n.i64StartTS = 0x0102030405060708ull;
    n.i64EndTS = 0x1112131415161718ull;
    n.iAreaTop = -2;
    n.iAreaHeight = 33;
    n.i64AnchorTS = 5;
    n.iX = 6;
    n.iY = 7;
    n.iWidth = 250;
    n.iHeight = 200;
    n.iType = NOTE_PICTURE;
    n.iColorIdx = 15;
    n.iShow = 0;
    n.setTitle(QStringLiteral("ab"));
    n.setData(QByteArray("PNGDATA"));
    QByteArray want(136, '\0');
    const char head[] = "\x88\x00\x00\x00\x01\x00\x00\x00"
                        "\x08\x07\x06\x05\x04\x03\x02\x01\x18\x17\x16\x15\x14\x13\x12\x11"
                        "\xfe\xff\xff\xff\x21\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00"
                        "\x06\x00\x00\x00\x07\x00\x00\x00\xfa\x00\x00\x00\xc8\x00\x00\x00"
                        "\x01\x00\x00\x00\x0f\x00\x00\x00";
    want.replace(0, 64, QByteArray(head, 64));
    want[72] = 'a';
    want[73] = 'b';
    want[120] = 7;
    EXPECT_EQ(noteRecordBytes(n).toHex(), want.toHex());

    COMMENT_INFO back;
    QString warn;
    ASSERT_TRUE(noteFromBytes(want, n.data, &back, &warn));
    EXPECT_TRUE(warn.isEmpty()) << warn.toStdString();
    EXPECT_EQ(noteRecordBytes(back), want);
    EXPECT_EQ(back.data, n.data);
}

TEST(UserNotes, TitlesAndDescriptionsAreCutOnCharacterBoundaries) {
    COMMENT_INFO n;
    n.setTitle(QString(40, QLatin1Char('x')));
    EXPECT_EQ(n.title(), QString(31, QLatin1Char('x')));
    // 16 two-byte characters need 32 bytes: 15 fit with the NUL.
    n.setTitle(QString(16, QChar(0x00e9)));
    EXPECT_EQ(n.title(), QString(15, QChar(0x00e9)));
    n.setDescription(QString(1100, QChar(0x4e2d))); // three bytes each
    EXPECT_EQ(n.data.size(), 1024);
    EXPECT_EQ(n.description(), QString(341, QChar(0x4e2d)));
}

QByteArray textRecord() {
    COMMENT_INFO n;
    n.iWidth = 250;
    n.iHeight = 200;
    n.setTitle(QStringLiteral("T"));
    n.setDescription(QStringLiteral("hello"));
    return noteRecordBytes(n);
}

QByteArray withInt(QByteArray r, int off, qint32 v) {
    qToLittleEndian<qint32>(v, r.data() + off);
    return r;
}

TEST(UserNotes, DamagedRecordsGiveSafeNotesOrAreRefused) {
    QByteArray noTitleEnd = textRecord();
    noTitleEnd.replace(72, 32, QByteArray(31, 'y') + "\xc3");
    struct Case {
        const char* what;
        QByteArray record;
        QByteArray payload;
        bool kept;
        std::function<void(const COMMENT_INFO&)> check;
    };
    const Case cases[] = {
        {"short record", textRecord().left(100), {}, false, nullptr},
        {"unknown type", withInt(textRecord(), 56, 7), {}, false, nullptr},
        {"colour above palette", withInt(textRecord(), 60, 17), QByteArray(1024, 0), true,
         [](const COMMENT_INFO& n) { EXPECT_EQ(n.iColorIdx, 1); }},
        {"negative colour", withInt(textRecord(), 60, -1), QByteArray(1024, 0), true,
         [](const COMMENT_INFO& n) { EXPECT_EQ(n.iColorIdx, 15); }},
        {"title without its end", noTitleEnd, QByteArray(1024, 0), true,
         [](const COMMENT_INFO& n) { EXPECT_EQ(n.title(), QString(31, QLatin1Char('y'))); }},
        {"description without its end", textRecord(), QByteArray(2000, 'd'), true,
         [](const COMMENT_INFO& n) {
             EXPECT_EQ(n.data.size(), 1024);
             EXPECT_EQ(n.description(), QString(1023, QLatin1Char('d')));
         }},
        {"short description", textRecord(), QByteArray("hi"), true,
         [](const COMMENT_INFO& n) {
             EXPECT_EQ(n.data.size(), 1024);
             EXPECT_EQ(n.description(), "hi");
         }},
        {"huge window", withInt(withInt(textRecord(), 48, 2000000000), 52, -5), QByteArray(1024, 0), true,
         [](const COMMENT_INFO& n) {
             EXPECT_EQ(n.iWidth, 4096);
             EXPECT_EQ(n.iHeight, 40);
         }},
    };
    for (const Case& c : cases) {
        COMMENT_INFO n;
        QString warn;
        EXPECT_EQ(noteFromBytes(c.record, c.payload, &n, &warn), c.kept) << c.what;
        EXPECT_FALSE(warn.isEmpty()) << c.what;
        if (c.kept && c.check)
            c.check(n);
    }
}

TEST(UserNotes, ListFromRecordsKeepsTenAndSkipsBadOnes) {
    cNoteList src;
    for (int i = 0; i < kMaxNotes; ++i)
        src.add(dragNote(src, i % 2));
    src.at(0)->setDescription(QStringLiteral("first"));
    src.at(1)->setData(QByteArray("\x89PNG", 4));
    auto recs = src.toRecords();
    recs.insert(2, {withInt(textRecord(), 56, 3), QByteArray()});
    recs.append(recs.first());
    recs.append(recs.first());

    cNoteList l;
    QStringList warnings;
    l.fromRecords(recs, &warnings);
    EXPECT_EQ(l.count(), kMaxNotes);
    EXPECT_EQ(warnings.size(), 2) << warnings.join('|').toStdString();
    EXPECT_EQ(l.at(0)->description(), "first");
    EXPECT_EQ(l.at(1)->data, QByteArray("\x89PNG", 4));
    EXPECT_EQ(l.at(1)->iDataSize, 4);
    EXPECT_EQ(l.at(2)->title(), "Note 3");
    EXPECT_EQ(l.at(9)->title(), "Picture 10");
}

TEST(UserNotes, NotesReadAreWrittenBackAsReadUntilChanged) {
    // A mended text note (title cut inside a character, short description),
    // a note of unknown type, and a picture note.
    QByteArray mended = withInt(textRecord(), 0, 42);
    mended.replace(72, 32, QByteArray(31, 'y') + "\xc3");
    const QByteArray unknown = withInt(textRecord(), 56, 9);
    const QByteArray picture = withInt(textRecord(), 56, NOTE_PICTURE);
    const QVector<QPair<QByteArray, QByteArray>> read = {
        {mended, "hello"}, {unknown, "x"}, {picture, QByteArray("\x89PNG", 4)}};
    cNoteList l;
    QStringList warnings;
    l.fromRecords(read, &warnings);
    ASSERT_EQ(l.count(), 2);
    EXPECT_FALSE(l.changedSinceRead());
    // The unknown note follows the notes, as read.
    const QVector<QPair<QByteArray, QByteArray>> asRead = {read[0], read[2], read[1]};
    EXPECT_EQ(l.toRecords(), asRead);

    // What the windows settle on when they take their notes in counts as read.
    l.at(1)->iX += 3;
    EXPECT_TRUE(l.changedSinceRead());
    l.takeCurrentAsRead();
    EXPECT_FALSE(l.changedSinceRead());
    EXPECT_EQ(l.toRecords(), asRead);

    // An edited note is written as it now is; the others stay as read.
    l.at(0)->iColorIdx = 5;
    EXPECT_TRUE(l.changedSinceRead());
    auto out = l.toRecords();
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0].first, noteRecordBytes(*l.at(0)));
    EXPECT_EQ(out[0].second.size(), kNoteTextSize);
    EXPECT_EQ(out[1], read[2]);
    l.at(0)->iColorIdx = 0; // back as it was read (mended)
    EXPECT_EQ(l.toRecords(), asRead);

    // Removing or adding a note is a change whatever the rest.
    l.remove(0);
    EXPECT_TRUE(l.changedSinceRead());
    EXPECT_EQ(l.toRecords(), (QVector<QPair<QByteArray, QByteArray>>{read[2], read[1]}));
    l.fromRecords(read, &warnings);
    l.add(dragNote(l));
    EXPECT_TRUE(l.changedSinceRead());
    // Removing all notes takes the unreadable ones too.
    l.clear();
    EXPECT_TRUE(l.toRecords().isEmpty());
}

} // namespace
