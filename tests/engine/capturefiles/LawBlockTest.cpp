// The LAW block and the sample block of the waveform view against the
// hand-made fixtures of tests/fixtures/la_files (see the README there): the
// written bytes, what a read restores, every bound a file can break, a
// stopped and a failing write.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/la/capture/SWFilter.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/capturefiles/LawConvert.h"
#include "engine/capturefiles/LawFile.h"
#include "engine/capturefiles/LaBodyItems.h"
#include "engine/la/capture/LaCapture.h"
#include "engine/triggerblock/TriggerBlock.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/foundation/EnvFixture.h"
#include "tests/common/ViewKit.h"
#include "widgets/waveform/WaveformScopeRows.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Record i sits at i * 1000000, so the expected results of the range cases can be worked out by
// hand: 1500000 falls between records 1 and 2.
const quint64 kTimes[] = {0, 1000000, 2000000, 3000000};
// Bits are set in both bytes of the records, so swapped or lost bytes would show. They are copied
// as raw memory and read back low byte first, which matches on a little-endian host.
const quint16 kValues[] = {0x0001, 0x0003, 0x0102, 0x8000};

// EXPECT is used because the ASSERT macros need a void function. A missing or empty file is
// reported under its name, and the caller goes on with an empty array.
QByteArray fixture(const char* name) {
    const QByteArray b = sxatest::readFixture(QStringLiteral("la_files/") + name);
    EXPECT_FALSE(b.isEmpty()) << name;
    return b;
}

// Replaces the whole content of the view's store. The width w is in bytes per record, so values
// must hold times.size() * w bytes; nothing here checks that.
void setSamples(WaveformArea& v, const std::vector<quint64>& times, const std::vector<quint8>& values,
                int w) {
    cSampleStore* s = v.sampleStore();
    s->timestamps->clear();
    s->values->clear();
    s->recordWidth = quint16(w);
    s->channelBits = quint16(8 * w);
    s->timestamps->appendMany(reinterpret_cast<const unsigned long long*>(times.data()), int(times.size()));
    s->values->appendMany(values.data(), int(values.size()));
    // An empty store is marked with all ones as its last timestamp, because 0 is a valid time and
    // is in fact the first one of the fixture.
    s->lastTimestamp = times.empty() ? ~quint64(0) : times.back();
    // Closes the filling of the store; it comes after both columns and the last timestamp are in
    // place.
    s->finishAndMap();
}

// The four 16-bit values become eight bytes, handed over as records two bytes wide.
void setFixtureSamples(WaveformArea& v) {
    std::vector<quint8> bytes(sizeof kValues);
    std::memcpy(bytes.data(), kValues, sizeof kValues);
    setSamples(v, std::vector<quint64>(std::begin(kTimes), std::end(kTimes)), bytes, 2);
}

// Builds one label row from its parts and appends it as the last row. The flags are written into
// the table afterwards, since they have to replace whatever the append put there.
void addRow(WaveformArea& v, int kind, std::vector<qint32> chans, int colour, int height, int plugin, int fmt,
            quint32 flags, const char* decoder, const char* name) {
    CHINFO r;
    zeroChInfo(r);
    r.iLabelType = kind;
    setChannels(r, chans.data(), int(chans.size()));
    r.iColorIdx = colour;
    r.iHeight = height;
    r.iDecoderIdx = plugin;
    r.iValueDisplayType = fmt;
    setDecoderNames(r, QString::fromLatin1(decoder), QString());
    setLabelName(r, QString::fromUtf8(name));
    ASSERT_TRUE(v.addPendingRow(r, QRect(0, 0, 100, height)));
    // The local row gives up its channel list here, while the tests go on reading the row in the
    // table, so the two must not share that list.
    freeChInfo(r);
    // Appending may add marks of its own; the fixture holds these.
    v.labelTable().row(v.labelTable().count() - 1).dwFlags = flags;
}

// Deletes from the front until nothing is left. The loop relies on the deletion lowering the row
// count, otherwise it would not end.
void clearRows(WaveformArea& v) {
    while (v.labelTable().count() > 0)
        v.labelOperations().onDelLabel(0, true);
}

// Gives an existing row a decoder whose settings can be recognised after a round trip: flags 0x12,
// a rate of 100000000, two roles and display flags 3. The row must have been added first. The
// handler is returned so that a test can change its settings before saving.
LaDecodeHandler* attachDecoder(WaveformArea& v, int row) {
    qint32 words[32], roles[256];
    // Word i holds i + 1, so a list read one place off shows at once: word 31 must come back as
    // 32.
    for (int i = 0; i < 32; ++i)
        words[i] = i + 1;
    // Roles 0 and 1 use the channels of the same number; the other 254 entries hold -1, meaning no
    // channel.
    for (int i = 0; i < 256; ++i)
        roles[i] = i < 2 ? i : -1;
    auto* h = new LaDecodeHandler(&v);
    h->initFromForeignSettings(0x12, 100000000, words, roles, 2, 3);
    v.labelTable().setDecoder(row, h);
    return h;
}

// The view the fixtures were written for.
void fillFixtureView(WaveformArea& v, bool samples = true) {
    // Rows left from earlier have to go first, because the decoder below is attached to row 2 by
    // number and the fixtures hold exactly these three rows in this order.
    clearRows(v);
    addRow(v, LABEL_CHANNEL, {0}, 3, 30, -1, 0, 0, "", "CH-00");
    addRow(v, LABEL_BUS, {2, 3, 4}, 7, 40, -1, 1, 0x40, "", "Bus_A");
    addRow(v, LABEL_PROTOCOL, {0, 1}, 9, 50, 5, 0, 0, "I2C", "BUS_I2C");
    attachDecoder(v, 2);
    v.mapping().i64ViewLeft = 1000;
    v.mapping().i64DataEnd = 3000000;
    v.mapping().i64ViewSpan = 2000000000;
    v.mapping().iTimeDivIdx = 25;
    LawViewExtras::of(&v)->secondViewIndex = 7;
    v.mapping().rcLabel = QRect(QPoint(0, 0), QPoint(99, 149));
    v.mapping().rcWave = QRect(QPoint(100, 20), QPoint(899, 379));
    v.session().i64TrigPos = 1500000;
    v.scopeRows().i64DsoStackDelay = -250;
    v.session().fTrigValid = true;
    v.mapping().iVScrollOffset = 5;
    std::memset(&v.session().cursorInfo, 0, sizeof v.session().cursorInfo);
    // Marks the first two cursors and number 19 as shown. Reading checks that 19 is set and that 2
    // is still clear, so a shifted flag array is noticed.
    for (int i : {0, 1, 19})
        v.session().cursorInfo.fShown[i] = 1;
    // All cursors get a position, shown or not; number 25 has to come back as 25000000 although it
    // is hidden.
    for (int i = 0; i < kCursorCount; ++i)
        v.session().cursorInfo.i64Pos[i] = qint64(i) * 1000000;
    if (samples)
        setFixtureSamples(v);
    // The note has 42 as a little-endian number in its first four bytes, text from byte 8 on and
    // zeros elsewhere. Its five payload bytes are kept apart from the fixed-size record.
    LawComment c;
    c.record = QByteArray(LawComment::kRecordSize, '\0');
    qToLittleEndian<qint32>(42, c.record.data());
    std::memcpy(c.record.data() + 8, "note", 4);
    c.payload = "hello";
    LawViewExtras::of(&v)->comments = {c};
}

// Saves into memory and returns the bytes. The inner scope ends the stream before they are handed
// out. A failed save is reported here, but whatever was written is still returned, so a comparison
// by the caller fails as well.
QByteArray saved(WaveformArea& v, const LawSaveOptions& o = LawSaveOptions{}) {
    QByteArray out;
    QString error;
    {
        vQDataStream s(&out, QIODevice::WriteOnly);
        EXPECT_TRUE(lawSave(&v, &s, o, &error)) << error.toStdString();
    }
    return out;
}

// Reads a block from memory and passes on the result of lawLoad, so that the caller can expect
// success or refusal. The stream needs an array it may change, hence the copy, and a stop flag
// that stays false stands in when the caller gives none.
bool loaded(WaveformArea& v, const QByteArray& bytes, QString* error, bool* stop = nullptr) {
    QByteArray copy = bytes;
    vQDataStream s(&copy, QIODevice::ReadOnly);
    bool localStop = false;
    return lawLoad(&v, &s, nullptr, stop ? stop : &localStop, error);
}

std::vector<quint64> storeTimes(const WaveformArea& v) {
    std::vector<quint64> t;
    for (quint64 i = 0; i < v.sampleStore()->sampleCount(); ++i)
        t.push_back(*v.sampleStore()->timestamps->constAt(i));
    return t;
}

// Joins the first two bytes of a record, low byte first: 0x02 followed by 0x01 gives 0x0102. The
// buffer of 32 bytes leaves room for records wider than two.
std::vector<quint16> storeValues16(const WaveformArea& v) {
    std::vector<quint16> out;
    quint8 rec[32];
    for (quint64 i = 0; i < v.sampleStore()->sampleCount(); ++i) {
        v.sampleStore()->valueAt(i, rec);
        out.push_back(quint16(rec[0] | rec[1] << 8));
    }
    return out;
}

// A device that takes `room` bytes and then refuses, as a full disk does.
class FullDevice : public QIODevice {
public:
    // The device opens itself, because a stream can't write to a device that is still closed.
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // A write is taken whole or refused whole, and a refusal leaves the room as it was. With 20
    // bytes of room, two writes of 8 pass and the third fails, yet a write of 4 would then still
    // fit. A writer therefore has to remember the first failure instead of looking at the last
    // write alone.
    qint64 writeData(const char*, qint64 n) override {
        if (n > m_room)
            return -1;
        m_room -= n;
        return n;
    }

private:
    qint64 m_room;
};

class LawBlock : public EnvFixture {
protected:
    void SetUp() override {
        // The environment is set up before the view is built, and TearDown takes them down in the
        // opposite order, so the view lives entirely inside it.
        EnvFixture::SetUp();
        view = makeView();
    }
    void TearDown() override {
        view.reset();
        EnvFixture::TearDown();
    }
    // Makes a view without rows. It is static and separate from SetUp because many tests save from
    // the member view and read into a second, fresh one.
    static std::unique_ptr<WaveformArea> makeView() {
        auto v = std::make_unique<sxatest::SessionView>(false, 16, 1, nullptr);
        v->resize(900, 400);
        clearRows(*v);
        return v;
    }
    std::unique_ptr<WaveformArea> view;
};

// ---- written bytes ----

TEST_F(LawBlock, WritesTheFixtureBytesInEveryForm) {
    fillFixtureView(*view);
    EXPECT_EQ(saved(*view), fixture("law_v107.bin"));
    LawSaveOptions settingsOnly;
    // The second save comes from the same unchanged view, so the two fixtures differ by the option
    // alone.
    settingsOnly.settingsOnly = true;
    EXPECT_EQ(saved(*view, settingsOnly), fixture("law_v107_settings.bin"));

    QByteArray block;
    {
        vQDataStream s(&block, QIODevice::WriteOnly);
        int progress = 0;
        ASSERT_TRUE(lawSaveSampleData(view.get(), &s, false, &progress, false));
        // The counter started at 0: 1500 for each of two stages and 1000 at the end make 4000. The
        // full save adds another 1000 ahead of these.
        EXPECT_EQ(progress, 1500 + 1500 + 1000);
    }
    EXPECT_EQ(block, fixture("samples.bin"));

    // A scope row carries its scale and position.
    clearRows(*view);
    addRow(*view, LABEL_EXT_SCOPE, {4096}, 11, 60, -1, 6, 0, "", "DSO-1");
    // The scale and the position have no parameter in addRow, so they are set on the row in the
    // table. The samples, the note and the view values set earlier are not reset here and belong
    // to the scope fixture too.
    view->labelTable().row(0).i64VoltDiv = 500000;
    view->labelTable().row(0).iVoltOffset = -15;
    EXPECT_EQ(saved(*view), fixture("law_v107_scope.bin"));
}

// The converted LA body: the date version and "no zoom selection" ahead of
// the converted LAW block, the protocol's capture settings and the default
// cursor measurement behind it; nothing without a view.
TEST_F(LawBlock, ConvertedLaBodyFramesTheConvertedBlock) {
    fillFixtureView(*view);
    TRIG trigger;
    initTriggerBlock(&trigger);
    QByteArray law, tail, body;
    {
        // The LAW block and the settings behind it are written separately with the same arguments.
        // Joined, they are what the body must contain after its first 16 bytes.
        vQDataStream s(&law, QIODevice::WriteOnly);
        ASSERT_TRUE(lawSaveConverted(view.get(), &s, 100, true));
    }
    {
        vQDataStream s(&tail, QIODevice::WriteOnly);
        LaCapture::writeConvertedSettings(s, 100, 50000000, 1650, trigger);
        LaCursorMeasBlock().write(s);
    }
    // Starting from -1 shows that this writer sets the counter to 10000, whereas lawSave adds to
    // the value it finds.
    int progress = -1;
    {
        vQDataStream s(&body, QIODevice::WriteOnly);
        ASSERT_TRUE(writeConvertedLaBody(s, view.get(), 100, true, 50000000, 1650, trigger, &progress));
    }
    EXPECT_EQ(progress, 10000);
    // The first eight bytes are one big-endian number, 0x0133f0e9 or 20181225; the next eight are
    // all ones, which is -1.
    EXPECT_EQ(body.left(16).toHex(), "000000000133f0e9ffffffffffffffff") << "20181225, then -1";
    EXPECT_EQ(body.mid(16), law + tail);

    QByteArray none;
    vQDataStream s(&none, QIODevice::WriteOnly);
    // The refusal must come before the 16 leading bytes are written, so the output stays empty.
    EXPECT_FALSE(writeConvertedLaBody(s, nullptr, 100, true, 50000000, 1650, trigger, &progress));
    EXPECT_TRUE(none.isEmpty());
}

// A protocol analyzer's view written for an LA capture file: without mapping
// it is the plain version-106 block less the notes; with mapping the
// channels past the data bits, the values and the decoder roles move.
TEST_F(LawBlock, ConvertSaveMovesChannelsPastTheDataBits) {
    fillFixtureView(*view);
    LawViewExtras::of(view.get())->comments.clear();
    LawSaveOptions v106;
    v106.version = 106;
    // Captures the view by reference, so a later call converts the rows and samples the view holds
    // at that moment, not those from the time of this definition.
    auto converted = [&](quint32 code, bool mapping) {
        QByteArray out;
        {
            vQDataStream s(&out, QIODevice::WriteOnly);
            EXPECT_TRUE(lawSaveConverted(view.get(), &s, code, mapping));
        }
        return out;
    };
    {
        const QByteArray plain = saved(*view, v106);
        EXPECT_EQ(converted(104, false), plain);
        EXPECT_EQ(converted(999, true), plain) << "an unlisted protocol moves nothing";
    }

    clearRows(*view);
    // The channels lie on both sides of the two limits tested, 11 and 12: channels 0 and 10 must
    // stay put in all cases, while 11 and 12 move or stay depending on the code.
    addRow(*view, LABEL_CHANNEL, {11}, 3, 30, -1, 0, 0, "", "CH-11");
    addRow(*view, LABEL_BUS, {0, 10, 11, 12}, 7, 40, -1, 1, 0, "", "Bus");
    addRow(*view, LABEL_PROTOCOL, {0, 11}, 9, 50, 5, 0, 0, "I2C", "BUS_I2C");
    LaDecodeHandler* h = attachDecoder(*view, 2);
    // The decoder's role gets the same channel as the row's list, so the test sees whether both
    // are moved together.
    h->decodeSetting().roleChannels[1] = 11;
    // Low byte first, these are 0x0FFF, 0x0800 and 0x1001. With d = 11 the first loses bit 11 and
    // gains bit 15, giving 0x87FF. In the third, bit 12 would go to bit 16, outside the two-byte
    // record, so 0x0001 remains. With d = 12 that same bit goes to bit 14, giving 0x4001.
    setSamples(*view, {0, 1000, 2000}, {0xFF, 0x0F, 0x00, 0x08, 0x01, 0x10}, 2);
    struct Case {
        quint32 code;
        bool mapping;
        std::vector<qint32> ch11, bus, roles;
        std::vector<quint16> values;
    } cases[] = {
        {104, false, {11}, {0, 10, 11, 12}, {0, 11}, {0x0FFF, 0x0800, 0x1001}},
        // d = 11, u = 1: channel 11 to 15, 12 to 16; bit 11 to bit 15.
        {104, true, {15}, {0, 10, 15, 16}, {0, 15}, {0x87FF, 0x8000, 0x0001}},
        // d = 12, u = 2: 12 to 14, 13 to 15.
        {100, true, {11}, {0, 10, 11, 14}, {0, 11}, {0x0FFF, 0x0800, 0x4001}},
    };
    for (const Case& c : cases) {
        // A fresh view for each case keeps the channels and values of one conversion from showing
        // up in the next.
        auto target = makeView();
        QString error;
        ASSERT_TRUE(loaded(*target, converted(c.code, c.mapping), &error)) << error.toStdString();
        ASSERT_EQ(target->labelTable().count(), 3);
        auto chans = [&](int row) {
            const CHINFO& r = target->labelTable().row(row);
            return std::vector<qint32>(r.piChList, r.piChList + r.iChCount);
        };
        EXPECT_EQ(chans(0), c.ch11) << c.code << c.mapping;
        EXPECT_EQ(chans(1), c.bus) << c.code << c.mapping;
        ASSERT_TRUE(target->labelTable().decoder(2));
        const qint32* roles = target->labelTable().decoder(2)->decodeSetting().roleChannels;
        // Two roles are in use, so the comparison covers just these and leaves out the unused -1
        // entries.
        EXPECT_EQ(std::vector<qint32>(roles, roles + 2), c.roles) << c.code << c.mapping;
        EXPECT_EQ(storeTimes(*target), (std::vector<quint64>{0, 1000, 2000}));
        EXPECT_EQ(storeValues16(*target), c.values) << c.code << c.mapping;
    }
    // The code table.
    const int bits[][3] = {{100, 12, 2}, {112, 12, 2}, {102, 4, 2}, {104, 11, 1}, {126, 16, 2}, {7, 16, 0}};
    // Channels from d upward move by 16 - d - u: code 104 gives 16 - 11 - 1 = 4, code 100 gives 16
    // - 12 - 2 = 2. The unlisted code 7 gives 16 and 0, a move of 0.
    for (const auto& b : bits) {
        int d = 0, u = 0;
        lawConvertBits(quint32(b[0]), true, &d, &u);
        EXPECT_EQ(d, b[1]) << b[0];
        EXPECT_EQ(u, b[2]) << b[0];
    }
    // Here 16 - 16 - 2 is negative, so a channel past the data bits goes down instead of up: 17
    // becomes 15.
    EXPECT_EQ(lawConvertChannel(17, 16, 2), 15) << "code 126 moves by -2";
}

TEST_F(LawBlock, ProgressAddsAThousandAroundTheSamples) {
    fillFixtureView(*view);
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    LawSaveOptions o;
    // The counter starts above zero, so an overwrite in place of an addition would be seen. The
    // end value is 6000, of which 5000 come from this save.
    int progress = 1000;
    o.progress = &progress;
    ASSERT_TRUE(lawSave(view.get(), &s, o));
    EXPECT_EQ(progress, 1000 + 1000 + 1500 + 1500 + 1000);
}

TEST_F(LawBlock, ARangeStartsAtTheRecordInEffectAndEndsAtTheFirstAfter) {
    fillFixtureView(*view);
    // For "inside", record 2 is the first at or after 1500000, so record 1 is taken as the one in
    // effect and stamped 1500000. Record 3 is the first past the end and is stamped 2500000. All
    // ones in start or end leaves that side open, and with an open end the last record keeps its
    // own time, 3000000.
    struct Case {
        const char* name;
        quint64 start, end;
        std::vector<quint64> times;
        std::vector<quint16> values;
    } cases[] = {
        {"whole", ~quint64(0), ~quint64(0), {0, 1000000, 2000000, 3000000}, {1, 3, 0x102, 0x8000}},
        {"inside", 1500000, 2500000, {1500000, 2000000, 2500000}, {3, 0x102, 0x8000}},
        {"on records", 1000000, 2000000, {1000000, 2000000}, {1, 3, 0x102}},
        {"open end", 1500000, ~quint64(0), {1500000, 2000000, 3000000}, {3, 0x102, 0x8000}},
    };
    // "on records": the record before the first at or after the start is taken.
    cases[2].times = {1000000, 1000000, 2000000};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options start from their defaults, so the range is the one thing that differs from a
        // plain save.
        LawSaveOptions o;
        o.start = c.start;
        o.end = c.end;
        auto target = makeView();
        QString error;
        ASSERT_TRUE(loaded(*target, saved(*view, o), &error)) << error.toStdString();
        EXPECT_EQ(storeTimes(*target), c.times);
        EXPECT_EQ(storeValues16(*target), c.values);
    }
}

// ---- reading ----

TEST_F(LawBlock, ReadingRestoresEveryFieldAndWritesTheSameBytesAgain) {
    // The reading view holds rows, a decoder and samples of its own first.
    fillFixtureView(*view);
    // Adds a fourth row and one-byte samples that the fixtures don't have. Anything that reading
    // merges instead of replaces would show as a wrong row count, width or sample list.
    addRow(*view, LABEL_CHANNEL, {9}, 1, 20, -1, 0, 0, "", "old");
    setSamples(*view, {5, 6}, {1, 2}, 1);

    // Both files go through the same view in turn, so the older block is read over the result of
    // the newer one and must give the same values.
    struct Case {
        const char* file;
        bool selectedField;
    } cases[] = {{"law_v107.bin", true}, {"law_v105.bin", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        ASSERT_TRUE(loaded(*view, fixture(c.file), &error)) << error.toStdString();
        const LaLabelTable& t = view->labelTable();
        ASSERT_EQ(t.count(), 3);
        EXPECT_EQ(labelName(t.row(0)), "CH-00");
        EXPECT_EQ(labelName(t.row(1)), "Bus_A");
        EXPECT_EQ(labelName(t.row(2)), "BUS_I2C");
        EXPECT_EQ(decoderName(t.row(2)), "I2C");
        EXPECT_EQ(t.row(1).iLabelType, LABEL_BUS);
        EXPECT_EQ(std::vector<qint32>(t.row(1).piChList, t.row(1).piChList + t.row(1).iChCount),
                  (std::vector<qint32>{2, 3, 4}));
        EXPECT_EQ(t.row(1).iColorIdx, 7);
        EXPECT_EQ(t.row(1).iHeight, 40);
        EXPECT_EQ(t.row(1).iValueDisplayType, 1);
        EXPECT_EQ(t.row(1).dwFlags, 0x40u);
        // The plug-in index is looked up by name again.
        EXPECT_EQ(t.row(2).iDecoderIdx, LaCaptureSession::pluginIndexByName("I2C"));
        EXPECT_EQ(view->mapping().i64ViewLeft, 1000u);
        EXPECT_EQ(view->mapping().i64DataEnd, 3000000u);
        EXPECT_EQ(view->mapping().i64ViewSpan, 2000000000u);
        EXPECT_EQ(view->session().i64TrigPos, 1500000u);
        EXPECT_EQ(view->scopeRows().i64DsoStackDelay, -250);
        EXPECT_TRUE(view->session().fTrigValid);
        EXPECT_EQ(view->mapping().iVScrollOffset, 5);
        EXPECT_EQ(view->mapping().rcWave, QRect(QPoint(100, 20), QPoint(899, 379)));
        EXPECT_EQ(LawViewExtras::of(view.get())->secondViewIndex, 7);
        EXPECT_EQ(LawViewExtras::of(view.get())->loadedSelectedReport, -1);
        EXPECT_TRUE(view->session().cursorInfo.fShown[19]);
        EXPECT_FALSE(view->session().cursorInfo.fShown[2]);
        EXPECT_EQ(view->session().cursorInfo.i64Pos[25], 25000000);
        EXPECT_EQ(view->sampleStore()->recordWidth, 2);
        EXPECT_EQ(view->sampleStore()->channelBits, 16);
        EXPECT_EQ(storeTimes(*view), std::vector<quint64>(std::begin(kTimes), std::end(kTimes)));
        EXPECT_EQ(storeValues16(*view), std::vector<quint16>(std::begin(kValues), std::end(kValues)));
        DecodeDataSetting ds;
        // Copies the settings of row 2, the one row with a decoder, into a local structure; the
        // numbers below are those set by attachDecoder.
        view->session().decodeSetting(2, &ds);
        EXPECT_EQ(ds.settingsFlags, 0x12);
        EXPECT_EQ(ds.sampleRate, 100000000);
        EXPECT_EQ(ds.settingWords[31], 32);
        EXPECT_EQ(ds.roleChannels[1], 1);
        EXPECT_EQ(ds.roleChannels[2], -1);
        EXPECT_EQ(ds.roleCount, 2);
        EXPECT_EQ(ds.displayFlags, 3u);
        ASSERT_EQ(LawViewExtras::of(view.get())->comments.size(), 1);
        EXPECT_EQ(LawViewExtras::of(view.get())->comments[0].payload, "hello");
        EXPECT_EQ(qFromLittleEndian<qint32>(LawViewExtras::of(view.get())->comments[0].record.constData()),
                  42);

        // Written again (plug-in index as the fixture holds it), an old block
        // comes out as the current one.
        // The zoom level was lowered to what the four samples allow.
        EXPECT_EQ(view->mapping().iTimeDivIdx, qMin(25, view->mapping().iZoomLimitIdx));
        // Reading changed these two values, the zoom level and the plug-in index, so they are put
        // back to what the fixture holds. Without that the bytes could not be equal.
        view->mapping().iTimeDivIdx = 25;
        view->labelTable().row(2).iDecoderIdx = 5;
        // The loop names the first byte that differs, which a dump of two long arrays would hide.
        // It stops at the shorter length; a difference in length alone is caught by the comparison
        // after it.
        const QByteArray again = saved(*view), want = fixture("law_v107.bin");
        for (int i = 0; i < qMin(again.size(), want.size()); ++i)
            if (again[i] != want[i]) {
                ADD_FAILURE() << "first difference at byte " << i;
                break;
            }
        EXPECT_EQ(again, want);
    }
}

TEST_F(LawBlock, SettingsOnlyBlocksKeepTheSamplesAndOldVersionsTheirDefaults) {
    // These three one-byte samples match no fixture, so finding them after the load proves that a
    // block without samples left the store alone.
    setSamples(*view, {7, 8, 9}, {1, 2, 3}, 1);
    addRow(*view, LABEL_CHANNEL, {9}, 1, 20, -1, 0, 0, "", "old");
    QString error;
    ASSERT_TRUE(loaded(*view, fixture("law_v100_settings.bin"), &error)) << error.toStdString();
    EXPECT_EQ(storeTimes(*view), (std::vector<quint64>{7, 8, 9}));
    ASSERT_EQ(view->labelTable().count(), 3);
    EXPECT_FALSE(view->session().fTrigValid) << "version 100 has no trigger-valid flag";
    EXPECT_EQ(view->mapping().iVScrollOffset, 0);
    EXPECT_TRUE(LawViewExtras::of(view.get())->comments.isEmpty());
    DecodeDataSetting ds;
    view->session().decodeSetting(2, &ds);
    // The decoder's words are already present in version 100, while its display flags are not and
    // come back as 0 instead of 3.
    EXPECT_EQ(ds.settingWords[0], 1);
    EXPECT_EQ(ds.displayFlags, 0u);

    // A newer settings block read over the same view now sets the flag that the old one had left
    // false, and the samples still stay.
    ASSERT_TRUE(loaded(*view, fixture("law_v107_settings.bin"), &error));
    EXPECT_EQ(storeTimes(*view), (std::vector<quint64>{7, 8, 9}));
    EXPECT_TRUE(view->session().fTrigValid);
}

// The magic is not compared; a version outside 100..107 reads the fields
// whose gates it passes.
TEST_F(LawBlock, MagicAndVersionAreNotComparedButGateTheFields) {
    // Offset 0 is the magic and offset 4 the version, both big-endian. Version 108 passes the same
    // gates as 107, so the flag, the note and the samples are all read. Version 99 passes none of
    // the later ones and reads like 100, without flag or note.
    const struct Case {
        const char* name;
        const char* file;
        int offset;
        qint32 value;
        bool trigValid;
        int notes;
        int samples;
    } cases[] = {
        {"another magic", "law_v107.bin", 0, 0x12345678, true, 1, 4},
        {"version 108 as 107", "law_v107.bin", 4, 108, true, 1, 4},
        {"version 99 as 100", "law_v100_settings.bin", 4, 99, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray b = fixture(c.file);
        qToBigEndian<qint32>(c.value, b.data() + c.offset);
        auto target = makeView();
        QString error;
        ASSERT_TRUE(loaded(*target, b, &error)) << error.toStdString();
        ASSERT_EQ(target->labelTable().count(), 3);
        EXPECT_EQ(labelName(target->labelTable().row(2)), "BUS_I2C");
        EXPECT_EQ(target->session().fTrigValid, c.trigValid);
        EXPECT_EQ(LawViewExtras::of(target.get())->comments.size(), c.notes);
        EXPECT_EQ(target->sampleStore()->sampleCount(), quint64(c.samples));
    }
}

TEST_F(LawBlock, AZeroSpanAndANarrowLabelColumnComeBackUsable) {
    QByteArray b = fixture("law_v107.bin");
    qToBigEndian<qint64>(0, b.data() + 25);      // visible span
    // The rectangle is stored as left, top, right and bottom in four bytes each, so the right edge
    // is 8 bytes in.
    qToBigEndian<qint32>(60, b.data() + 45 + 8); // label column right edge: 60 wide
    QString error;
    ASSERT_TRUE(loaded(*view, b, &error)) << error.toStdString();
    // A span of 0 is raised to 1, and below the right edge of the label column goes from 60 to 74
    // while its other edges stay as stored.
    EXPECT_EQ(view->mapping().i64ViewSpan, 1u);
    EXPECT_EQ(view->mapping().rcLabel, QRect(QPoint(0, 0), QPoint(74, 149)));
}

TEST_F(LawBlock, SampleBlockReadsBackAndAnEmptyStreamChangesNothing) {
    QString error;
    QByteArray b = fixture("samples.bin");
    {
        vQDataStream s(&b, QIODevice::ReadOnly);
        ASSERT_TRUE(lawLoadSampleData(view.get(), &s, nullptr, &error)) << error.toStdString();
    }
    EXPECT_EQ(storeTimes(*view), std::vector<quint64>(std::begin(kTimes), std::end(kTimes)));
    EXPECT_EQ(storeValues16(*view), std::vector<quint16>(std::begin(kValues), std::end(kValues)));
    // A stream with no bytes counts as success, and the four samples just read must still be
    // there.
    QByteArray empty;
    vQDataStream s(&empty, QIODevice::ReadOnly);
    ASSERT_TRUE(lawLoadSampleData(view.get(), &s, nullptr, &error));
    EXPECT_EQ(view->sampleStore()->sampleCount(), 4u);
}

TEST_F(LawBlock, ExactlyOneBufferOfTimestampsRoundTrips) {
    // The first size fills the buffer exactly, the second leaves one record for another round. A
    // wrong loop limit would lose or repeat records at one of the two.
    for (const int n : {131072, 131073}) {
        SCOPED_TRACE(n);
        std::vector<quint64> times(static_cast<size_t>(n));
        std::vector<quint8> values(static_cast<size_t>(n) * 2);
        for (int i = 0; i < n; ++i) {
            times[size_t(i)] = quint64(i) * 5000;
            // The value is the low 16 bits of the index. The last record of the first size, index
            // 131071, holds 0xFF 0xFF; that of the second, index 131072, holds 0x00 0x00.
            values[size_t(2 * i)] = quint8(i);
            values[size_t(2 * i + 1)] = quint8(i >> 8);
        }
        setSamples(*view, times, values, 2);
        auto target = makeView();
        QString error;
        ASSERT_TRUE(loaded(*target, saved(*view), &error)) << error.toStdString();
        EXPECT_EQ(storeTimes(*target), times);
        quint8 rec[2];
        target->sampleStore()->valueAt(quint64(n - 1), rec);
        EXPECT_EQ(rec[0], quint8(n - 1));
        EXPECT_EQ(rec[1], quint8((n - 1) >> 8));
    }
}

// ---- refused blocks ----

// Offsets in law_v107.bin (three rows, channel lists of 1 + 3 + 2, four samples).
constexpr int kRecords = 102;
// Three label records of 96 bytes are followed by the six channel numbers of four bytes: 102 + 288
// + 24 = 414.
constexpr int kCursor = kRecords + 3 * 96 + 6 * 4;
// The cursor record takes 240 bytes, which puts the sample count at 654 and the record width at
// 658.
constexpr int kSamples = kCursor + 240;
// Past the count and the width lie 32 bytes of timestamps and 8 bytes of values, then four more
// bytes: the decoder marks begin at 706.
constexpr int kFlags = kSamples + 8 + 4 * 8 + 4 * 2 + 4;
// One mark byte per row, and behind the mark of row 2 its decoder record of 1174 bytes, so the
// note count is at 1883.
constexpr int kNotes = kFlags + 3 + 1174;
// The length of the payload sits 120 bytes into the note's record, at 2007. The record ends 16
// bytes after that point and the payload follows.
constexpr int kNoteLength = kNotes + 4 + 120;

TEST_F(LawBlock, RefusedBlocksLeaveTheViewAsItWas) {
    // Fields written through the stream are big-endian, those inside the raw label and note
    // records little-endian. I8 replaces a single byte, and CUT shortens the block to the given
    // offset and ignores the value.
    enum Kind { BE32, LE32, I8, CUT };
    // Offsets of kRecords + 96 reach into the second row's record, those of kRecords + 12 into the
    // first. The cuts each end inside a section: kFlags - 8 is 698, halfway through the value
    // bytes at 694 to 701, and the last one leaves two of the five payload bytes.
    const struct Case {
        const char* name;
        Kind kind;
        int offset;
        qint64 value;
    } cases[] = {
        {"label count 251", BE32, 41, 251},
        {"label count -1", BE32, 41, -1},
        {"label kind 9", LE32, kRecords + 96, 9},
        {"channel count 257", LE32, kRecords + 96 + 4, 257},
        {"channel count -1", LE32, kRecords + 96 + 4, -1},
        {"row height -5", LE32, kRecords + 12, -5},
        {"sample count -1", BE32, kSamples, -1},
        {"sample count past the data", BE32, kSamples, 0x7fffffff},
        {"record width 0", BE32, kSamples + 4, 0},
        {"record width 64", BE32, kSamples + 4, 64},
        {"decoder mark 2", I8, kFlags + 2, 2},
        {"note count 4097", BE32, kNotes, 4097},
        {"note count -1", BE32, kNotes, -1},
        {"note length 1 MiB + 1", LE32, kNoteLength, (1 << 20) + 1},
        {"note length past the data", LE32, kNoteLength, 6},
        {"cut in the view values", CUT, 30, 0},
        {"cut in the label records", CUT, 200, 0},
        {"cut in the cursor record", CUT, kCursor + 100, 0},
        {"cut in the timestamps", CUT, kSamples + 16, 0},
        {"cut in the values", CUT, kFlags - 8, 0},
        {"cut in a decoder record", CUT, kFlags + 500, 0},
        {"cut in a note record", CUT, kNotes + 10, 0},
        {"cut in a note payload", CUT, kNoteLength + 16 + 2, 0},
    };
    // Ties the offsets above to the real file: 2007 + 16 + 5 = 2028 bytes. If the fixture is made
    // anew with another layout, the test stops here instead of patching the wrong bytes.
    ASSERT_EQ(fixture("law_v107.bin").size(), kNoteLength + 16 + 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray b = fixture("law_v107.bin");
        switch (c.kind) {
        case BE32:
            qToBigEndian<qint32>(qint32(c.value), b.data() + c.offset);
            break;
        case LE32:
            qToLittleEndian<qint32>(qint32(c.value), b.data() + c.offset);
            break;
        case I8:
            b[c.offset] = char(c.value);
            break;
        case CUT:
            b.truncate(c.offset);
            break;
        }
        auto target = makeView();
        // The target gets rows, a cursor position and a left edge that differ from the file's.
        // Even a block that breaks in its very last bytes must leave them untouched, so nothing
        // may be applied before the whole block has been read.
        addRow(*target, LABEL_CHANNEL, {5}, 1, 20, -1, 0, 0, "", "keep-0");
        addRow(*target, LABEL_BUS, {6, 7}, 2, 20, -1, 0, 0, "", "keep-1");
        target->session().cursorInfo.fShown[3] = 1;
        target->session().cursorInfo.i64Pos[3] = 777;
        target->mapping().i64ViewLeft = 4242;
        QString error;
        EXPECT_FALSE(loaded(*target, b, &error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(target->labelTable().count(), 2);
        EXPECT_EQ(labelName(target->labelTable().row(0)), "keep-0");
        EXPECT_EQ(labelName(target->labelTable().row(1)), "keep-1");
        EXPECT_EQ(target->session().cursorInfo.i64Pos[3], 777);
        EXPECT_EQ(target->mapping().i64ViewLeft, 4242u);
    }
}

// A zoom level off the steps is clamped to them (and then lowered to what the
// samples allow, as any level is); a record width that is not a power of two
// is rounded up, each record widened with zero bytes.
TEST_F(LawBlock, OddZoomLevelsAndRecordWidthsAreClampedAndRounded) {
    // The zoom cases keep the width of 2 and the width cases keep zoom level 25, so each varies
    // one field. Levels end at 51, and widths 3 and 5 are stored as 4 and 8.
    const struct Case {
        const char* name;
        qint32 zoom, width;
        int clamped, storeWidth;
    } cases[] = {
        {"zoom level -1", -1, 2, 0, 2},          {"zoom level 52", 52, 2, 51, 2},
        {"zoom level 100000", 100000, 2, 51, 2}, {"record width 3", 25, 3, 25, 4},
        {"record width 5", 25, 5, 25, 8},        {"record width 1", 25, 1, 25, 1},
    };
    const QByteArray base = fixture("law_v107.bin");
    const int values = kSamples + 8 + 4 * 8; // the 4 x 2 value bytes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray b = base;
        // The zoom level is a big-endian number at byte 33, directly behind the eight bytes of the
        // visible span.
        qToBigEndian<qint32>(c.zoom, b.data() + 33);
        // Value byte j of sample i is 0x10 * i + j.
        QByteArray stored;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < c.width; ++j)
                stored += char(0x10 * i + j);
        QByteArray width(4, '\0');
        qToBigEndian<qint32>(c.width, width.data());
        // Puts the block together again: everything up to the count, the new width, the 32
        // timestamp bytes, the new values, and the rest from behind the old 8 value bytes. With
        // width 3 there are 12 value bytes, so all that follows moves by 4.
        b = b.left(kSamples + 4) + width + b.mid(kSamples + 8, 32) + stored + b.mid(values + 8);
        auto target = makeView();
        QString error;
        ASSERT_TRUE(loaded(*target, b, &error)) << error.toStdString();
        const int limit = target->mapping().iZoomLimitIdx;
        // The limit depends on the samples; a limit of 0 counts here as none, and then the clamped
        // level itself is expected.
        EXPECT_EQ(target->mapping().iTimeDivIdx, limit > 0 ? qMin(c.clamped, limit) : c.clamped);
        const cSampleStore& st = *target->sampleStore();
        ASSERT_EQ(int(st.recordWidth), c.storeWidth);
        EXPECT_EQ(int(st.channelBits), 8 * c.storeWidth);
        EXPECT_EQ(storeTimes(*target), std::vector<quint64>(std::begin(kTimes), std::end(kTimes)));
        for (quint64 i = 0; i < 4; ++i) {
            quint8 rec[32];
            st.valueAt(i, rec);
            // For width 3, record 1 must read 0x10, 0x11, 0x12 and then 0x00 as the added byte.
            for (int j = 0; j < c.storeWidth; ++j)
                EXPECT_EQ(rec[j], j < c.width ? quint8(0x10 * i + j) : 0) << i << "," << j;
        }
        // What follows the samples (decoders, notes) was read in place.
        ASSERT_EQ(LawViewExtras::of(target.get())->comments.size(), 1);
        EXPECT_EQ(LawViewExtras::of(target.get())->comments[0].payload, "hello");
    }
}

// ---- failed and stopped writes ----

TEST_F(LawBlock, AStopOrAFullDiskEndsTheWriteWithFailure) {
    // More records than the 131072 of the buffer test. Ten bytes each make 2000000 bytes of
    // samples, so even the largest room below is too small once the header is added.
    const int n = 200000;
    std::vector<quint64> times(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        times[size_t(i)] = quint64(i) * 10;
    setSamples(*view, times, std::vector<quint8>(size_t(n) * 2, 0x5a), 2);

    QByteArray out;
    {
        vQDataStream s(&out, QIODevice::WriteOnly);
        // The flag is already set when the save begins, so the write has to end with an error of
        // its own although the stream takes everything.
        bool stop = true;
        LawSaveOptions o;
        o.forceStop = &stop;
        QString error;
        EXPECT_FALSE(lawSave(view.get(), &s, o, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    struct Room {
        const char* name;
        qint64 bytes;
    } rooms[] = {{"in the view values", 20}, {"in the samples", 5000}, {"at the end", 2000000}};
    for (const Room& r : rooms) {
        SCOPED_TRACE(r.name);
        FullDevice dev(r.bytes);
        vQDataStream s(&dev);
        QString error;
        EXPECT_FALSE(lawSave(view.get(), &s, LawSaveOptions{}, &error));
        EXPECT_FALSE(error.isEmpty());
        QString sampleError;
        // The first device has used up part of its room, so the sample block gets a new one with
        // the full amount.
        FullDevice dev2(r.bytes);
        vQDataStream s2(&dev2);
        EXPECT_FALSE(lawSaveSampleData(view.get(), &s2, false, nullptr, false, 0, &sampleError));
        if (r.bytes < 1000000) {
            // The converted block of the view's slot reports it too.
            FullDevice dev3(r.bytes);
            vQDataStream s3(&dev3);
            EXPECT_FALSE(view->onCvtSaveLAW(&s3, 104, true, nullptr));
        }
    }
}

TEST_F(LawBlock, MissingSoftwareFilterFilesFailTheSave) {
    fillFixtureView(*view);
    LawSaveOptions o;
    // Asks for values from the filter files of window 9999, for which this test creates none. Both
    // writers must report that rather than fall back on the values in the store.
    o.swFilterSize = 4;
    o.swFilterWindow = 9999;
    QByteArray out;
    vQDataStream s(&out, QIODevice::WriteOnly);
    QString error;
    EXPECT_FALSE(lawSave(view.get(), &s, o, &error));
    EXPECT_TRUE(error.contains("SWFilter")) << error.toStdString();
    QString sampleError;
    EXPECT_FALSE(lawSaveSampleData(view.get(), &s, false, nullptr, true, 9999, &sampleError));
    EXPECT_FALSE(sampleError.isEmpty());
}

TEST_F(LawBlock, SoftwareFilterFilesGiveTheValues) {
    fillFixtureView(*view);
    // One value per record, all different from the store's, so the source of each saved value can
    // be told.
    const quint16 backup[] = {0x1111, 0x2222, 0x3333, 0x4444};
    {
        // This file holds bare values without a header. The scope closes it, so its content is on
        // disk before the save reads it.
        QFile f(SWFilterThread::backupFileName(77, 0));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(backup), sizeof backup);
    }
    LawSaveOptions o;
    o.swFilterSize = 4;
    o.swFilterWindow = 77;
    o.start = 1500000; // records 1 to 3
    auto target = makeView();
    QString error;
    ASSERT_TRUE(loaded(*target, saved(*view, o), &error)) << error.toStdString();
    // The file is read by record number: the range begins with record 1, so 0x1111 is left out.
    // The times still come from the view, with the first one set to the start of the range.
    EXPECT_EQ(storeValues16(*target), (std::vector<quint16>{0x2222, 0x3333, 0x4444}));
    EXPECT_EQ(storeTimes(*target), (std::vector<quint64>{1500000, 2000000, 3000000}));

    // The sample block takes the values of the filter's result files.
    const quint16 filtered[] = {0x0a0a, 0x0b0b, 0x0c0c, 0x0d0d};
    {
        QFile f(SWFilterThread::filteredFileName(77, 0));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Unlike the backup file, this one begins with a little-endian count, followed by the
        // timestamps and then the values.
        QByteArray head(4, '\0');
        qToLittleEndian<qint32>(4, head.data());
        f.write(head);
        f.write(reinterpret_cast<const char*>(kTimes), sizeof kTimes);
        f.write(reinterpret_cast<const char*>(filtered), sizeof filtered);
    }
    QByteArray block;
    {
        vQDataStream s(&block, QIODevice::WriteOnly);
        ASSERT_TRUE(lawSaveSampleData(view.get(), &s, false, nullptr, true, 77, &error))
            << error.toStdString();
    }
    QByteArray want = fixture("samples.bin");
    // The values start behind the 8 header bytes and 4 * 8 timestamp bytes. Replacing these eight
    // bytes gives the expected block, so the rest must be the same as without a filter.
    want.replace(8 + 32, 8, QByteArray(reinterpret_cast<const char*>(filtered), 8));
    EXPECT_EQ(block, want);
}

TEST_F(LawBlock, LabelRecordLayout) {
    CHINFO r;
    zeroChInfo(r);
    r.iLabelType = LABEL_PROTOCOL;
    // The count is set without a list behind it, as the record carries the number of channels but
    // not the channels themselves.
    r.iChCount = 2;
    r.iColorIdx = 0x11223344;
    r.i64VoltDiv = 0x0102030405060708;
    setDecoderNames(r, "ABCDEFGHIJKLMNOPQRS", "display");
    setLabelName(r, QString::fromUtf8("Ünïcödé-name-that-is-long-enough-to-cut"));
    LawLabelRecord rec;
    lawRecordFromChInfo(r, &rec);
    // Looks at the record as raw memory, because these bytes go into the file as they are; moving
    // a member or changing its padding changes the format.
    const QByteArray b(reinterpret_cast<const char*>(&rec), sizeof rec);
    // Kind 2, count 2 and the colour 0x11223344, each little-endian in four bytes.
    EXPECT_EQ(b.mid(0, 12).toHex(), "020000000200000044332211");
    // The scale starts at byte 32, after four zero bytes from 28 on, and is stored low byte first.
    EXPECT_EQ(b.mid(28, 12).toHex(), "000000000807060504030201");
    // The 19 letters are cut to 15, so that the 16-byte field still ends with a zero.
    EXPECT_EQ(b.mid(48, 16), QByteArray("ABCDEFGHIJKLMNO\0", 16));
    // The name is cut on a character boundary and keeps its zero.
    EXPECT_EQ(b.at(95), '\0');
    EXPECT_TRUE(QString::fromUtf8(b.mid(64, 31).constData()).startsWith(QString::fromUtf8("Ünïcödé")));
    CHINFO back;
    chInfoFromLawRecord(rec, &back);
    // The name takes 43 bytes in UTF-8 and the field has room for 31 and a zero. The names agree
    // after the round trip because setLabelName had already shortened the one in r.
    EXPECT_EQ(labelName(back), labelName(r));
    EXPECT_EQ(back.iChCount, 0) << "the list comes separately";
    freeChInfo(back);
    freeChInfo(r);
}

} // namespace
