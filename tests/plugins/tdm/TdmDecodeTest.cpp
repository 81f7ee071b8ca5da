// The TDM decoder over traffic that tests/plugins/tdm/tdm_encoder.py writes
// from the frame formats (with the slot values and positions a receiver has
// to find), against that script's own receiver of two formats, and over
// small hand-made captures checked item by item.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/RateSnap.h"
#include "plugins/tdm/VkTDM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One header with the data words stored after it in decoder.codes; position is the one recorded
// beside the header. The words stay empty for an item that carries none, so check the kind or
// count before reading words[0].
struct TdmItem {
    uint32_t header;
    std::vector<uint32_t> words;
    int64_t position;
};

// The decoder's arrays cut into items: a sample or partial tail has its
// count of data words, a marker one word 0, the range markers and the
// unfinished-frame item none.
std::vector<TdmItem> tdmItems(VkTDM& d) {
    std::vector<TdmItem> items;
    const int64_t n = d.codes.count();
    // The two arrays run in parallel, one position for each code word, so a single index walks
    // both.
    EXPECT_EQ(n, d.positions.count());
    for (int64_t i = 0; i < n;) {
        TdmItem it{d.codes.at(i), {}, d.positions.at(i)};
        int words = 0;
        // The header alone decides how many words to take. In a capture of two 8-bit channels
        // 0x00010108 has kind 0 and count 1, so the 0x3C after it belongs to it; 0xF0000008 has
        // kind 15 and takes its 0 word, while the range marker 0xF0000000 takes none.
        if (tdm::headerKind(it.header) == 0)
            words = tdm::headerCount(it.header);
        else if (tdm::headerKind(it.header) == 15 && it.header != tdm::kRangeMarker)
            words = 1;
        // Stepping past the header first makes the loop advance even when an item has no words.
        ++i;
        // The bound on i stops a count that would run past the arrays; such an item ends up with
        // fewer words than its header announces.
        for (int k = 0; k < words && i < n; ++k, ++i) {
            EXPECT_EQ(d.positions.at(i), it.position) << "item words share their position";
            it.words.push_back(d.codes.at(i));
        }
        items.push_back(it);
    }
    return items;
}

// True for one whole slot of a complete frame. A count of 1 is not enough, as the tail of a frame
// missing one slot has it too; the incomplete flag also rules out whole slots inside a short
// frame.
bool isSample(const TdmItem& it) {
    return tdm::headerKind(it.header) == 0 && tdm::headerCount(it.header) == 1 &&
           !(it.header & tdm::kIncomplete);
}

// Replaces the fake host's capture with the script's lines, each a position and the line levels,
// or "tail" and the capture's length. A failed open ends only this function, so the caller carries
// on with the capture it had before.
void loadChanges(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    while (!f.atEnd()) {
        const QList<QByteArray> w = f.readLine().trimmed().split(' ');
        if (w.size() != 2)
            continue;
        if (w[0] == "tail")
            c.tail = w[1].toLongLong();
        else
            c.changes.push_back({w[0].toLongLong(), w[1].toULongLong()});
    }
}

// Runs the encoder script and waits for it. The two paths change meaning with the verb: "encode"
// writes both, the changes and the truth, while "receive" reads the changes from the first and
// writes what it found to the second.
bool runTdmScript(const char* verb, const std::string& scene, const QString& in, const QString& out) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(TDM_ENCODER_SCRIPT), QString::fromLatin1(verb),
                                        QString::fromStdString(scene), in, out});
    // A script that fails to start or overruns the minute makes the wait false, so the exit code
    // is read only from a finished process.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << verb << ": " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// What a receiver has to find: slot samples, partial tails and the truth's span.
struct TdmTruth {
    // One expected item of kind 0, either a whole slot or the tail that closes a short frame.
    struct Slot {
        bool tail;
        int channel;
        uint32_t value; // the sample; the bits gathered for a tail
        // The slots the tail stands for, the partly filled one included, which is the count in its
        // header; 0 for a whole sample.
        int missing;
        int64_t position;
        bool shortFrame;
    };
    std::vector<Slot> entries;
    // The inclusive span of positions the truth speaks for; what the decoder reads outside it is
    // not judged.
    int64_t first = 0, last = 0;
};

TdmTruth readTruth(const QString& path) {
    TdmTruth t;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) {
        const QList<QByteArray> w = f.readLine().trimmed().split(' ');
        // Splitting an empty line still gives one empty field, so w[0] exists and the line matches
        // no tag.
        if (w[0] == "S" && w.size() == 5)
            t.entries.push_back({false, w[1].toInt(), w[2].toUInt(), 0, w[3].toLongLong(), w[4] == "1"});
        else if (w[0] == "T" && w.size() == 6)
            t.entries.push_back({true, w[1].toInt(), w[3].toUInt(), w[2].toInt(), w[4].toLongLong(), true});
        else if (w[0] == "W" && w.size() == 3) {
            t.first = w[1].toLongLong();
            t.last = w[2].toLongLong();
        }
    }
    return t;
}

// A decode context over the fake host's capture (SCK 0, WS 1, DATA 2) with
// the settings of a scene.
struct TdmBus {
    DecodeDataSetting ctx;
    // initContext gets this word's address, so it has to live as long as ctx.
    int32_t abortWord = 0;
    VkTDM decoder;
    // Turns the scene's JSON into setting words. The same text goes to the script, so the defaults
    // used here for absent keys have to match what the script encodes.
    explicit TdmBus(const std::string& scene = "{}") {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 3;
        ctx.roleChannels[0] = 0;
        ctx.roleChannels[1] = 1;
        ctx.roleChannels[2] = 2;
        ctx.settingsFlags = tdm::kSettingsValid;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(scene)).object();
        const int s = o.value("S").toInt(16), n = o.value("n").toInt(2);
        // The slot width sits in the low byte, then the mode, the channel count less one and the
        // data offset. Mode 1 with S 16, n 2 and d 3 gives 0x10 | 0x100 | 0x1000 | 0x30000000 =
        // 0x30001110.
        ctx.settingWords[tdm::kFrameWord] =
            int32_t(uint32_t(s) | uint32_t(o.value("mode").toInt()) << 8 | uint32_t(n - 1) << 12 |
                    uint32_t(o.value("d").toInt()) << 28);
        // The audio width takes the top byte and falls back to the slot width: S 24 with A 16
        // gives 0x10000000, S 24 alone 0x18000000.
        ctx.settingWords[tdm::kAudioWord] = int32_t(uint32_t(o.value("A").toInt(s)) << 24);
        uint32_t option = 0;
        if (o.value("rising").toBool(true))
            option |= tdm::kLatchRising;
        if (o.value("start_high").toBool(true))
            option |= tdm::kStartPulseHigh;
        if (o.value("lsb").toBool())
            option |= tdm::kLsbFirst;
        if (o.value("full_scale").toBool())
            option |= tdm::kMeetFullScale;
        ctx.settingWords[tdm::kOptionWord] = int32_t(option);
    }
    // Takes the capture's end at the time of the call, so the capture must be loaded before run()
    // but not before construction. The result is 1 when the analysis went through.
    int run() {
        ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        ctx.captureEnd = fakehost::capture().tail;
        return decoder.runAnalysis(&ctx, 48000);
    }
};

// Encodes a scene into the fake host's capture; its truth in *truth.
bool encodeTdm(const std::string& scene, TdmTruth* truth, QTemporaryDir& dir) {
    // The file name matters beyond this function: the receiver test opens changes.txt in the same
    // directory.
    const QString changes = dir.filePath(QStringLiteral("changes.txt")),
                  list = dir.filePath(QStringLiteral("truth.txt"));
    if (!runTdmScript("encode", scene, changes, list))
        return false;
    loadChanges(changes);
    *truth = readTruth(list);
    return true;
}

// Cuts the closing brace and appends one more key: {"S":16} with 3 becomes {"S":16,"tail":3}. The
// scene must end in its brace and hold at least one key, or the added comma breaks the JSON.
std::string withTail(const std::string& scene, int tail) {
    return scene.substr(0, scene.size() - 1) + ",\"tail\":" + std::to_string(tail) + "}";
}

struct TdmCase {
    const char* name;
    // Feeds both the script and TdmBus, so the traffic and the decoder's settings cannot drift
    // apart.
    std::string scene;
    int openAtEnd;       // truth frames still open when the capture ends right after them
    int markersPerFrame; // skip, extra-bits and sync markers a frame gives; -1 not counted
};

// Every slot of the truth inside its span, in order, and no other sample there.
void expectTruth(const char* name, const std::vector<TdmItem>& items, const TdmTruth& t, size_t count,
                 int width, int markersPerFrame, int frames) {
    // k is the next truth entry to match. Only the first count entries are expected, which lets a
    // caller leave out frames that are still open at the end.
    size_t k = 0;
    int markers = 0;
    for (const TdmItem& it : items) {
        if (it.position < t.first || it.position > t.last)
            continue;
        // Markers have no truth entry, so they are counted and never move k.
        if (tdm::headerKind(it.header) == 15) {
            ++markers;
            continue;
        }
        ASSERT_EQ(tdm::headerKind(it.header), 0) << name << " at " << it.position;
        // Fatal, because the next line would otherwise index past the expected entries.
        ASSERT_LT(k, count) << name << ": a sample past the truth at " << it.position;
        const TdmTruth::Slot& want = t.entries[k++];
        // The header carries the slot width even when the audio is narrower: 24 for S 24 with A
        // 16.
        EXPECT_EQ(int(tdm::headerWidth(it.header)), width) << name;
        EXPECT_EQ(tdm::headerChannel(it.header), want.channel) << name << " at " << it.position;
        EXPECT_EQ(it.position, want.position) << name << " slot " << k - 1;
        // The flag marks the whole short frame, so its complete slots carry it as well as its
        // tail.
        EXPECT_EQ(bool(it.header & tdm::kIncomplete), want.shortFrame) << name << " at " << it.position;
        if (want.tail) {
            // The count must hold before the words are read. A 23-bit frame of four 16-bit slots
            // fills channel 0 and leaves 7 bits, so its tail counts 3 slots: the first word has
            // the 7 bits, the other two are 0.
            ASSERT_EQ(tdm::headerCount(it.header), want.missing) << name << " at " << it.position;
            EXPECT_EQ(it.words[0], want.value) << name << " tail at " << it.position;
            for (size_t w = 1; w < it.words.size(); ++w)
                EXPECT_EQ(it.words[w], 0u) << name;
        } else {
            ASSERT_EQ(tdm::headerCount(it.header), 1) << name << " at " << it.position;
            EXPECT_EQ(it.words[0], want.value) << name << " at " << it.position;
        }
    }
    // Extra samples have already failed inside the loop; this catches the ones that never came.
    EXPECT_EQ(k, count) << name << ": samples missing";
    // A negative number skips the check. Otherwise the markers add up over the frames: 4 a frame
    // over 4 frames must give 16.
    if (markersPerFrame >= 0)
        EXPECT_EQ(markers, markersPerFrame * frames) << name << ": markers";
}

} // namespace

// Each case is encoded and decoded twice, first with filler frames behind the truth so that every
// slot is due, then with the capture cut right after it to see what the decoder holds back.
TEST(TdmDecode, FindsTheEncodersSlotsInEveryMode) {
    // Markers go uncounted (-1) where a data offset is set or the frame length varies. An offset
    // leaves one more frame open at the end in the slot width, left align and I2S cases, but none
    // in right align.
    const TdmCase cases[] = {
        {"slot width", R"({"mode":0,"S":16,"n":2,"frames":4})", 1, 0},
        {"slot width, long frames", R"({"mode":0,"S":16,"n":2,"frames":4,"frame_bits":36})", 1, 1},
        {"slot width, 8 channels of 32 bits", R"({"mode":0,"S":32,"n":8,"frames":3})", 1, 0},
        {"slot width, offset 1", R"({"mode":0,"S":16,"n":2,"d":1,"frames":4})", 2, -1},
        {"slot width, offset 5, 4 channels", R"({"mode":0,"S":8,"n":4,"d":5,"frames":4})", 2, -1},
        {"slot width, falling latch, start low",
         R"({"mode":0,"S":16,"n":3,"rising":false,"start_high":false,"frames":3})", 1, 0},
        {"left align", R"({"mode":1,"S":16,"n":2,"frames":4})", 0, 0},
        {"left align, slots wider than the audio", R"({"mode":1,"S":24,"A":16,"n":2,"frames":4})", 0, 0},
        {"left align, 48- and 32-bit frames",
         R"({"mode":1,"S":24,"A":16,"n":2,"frames":4,"frame_bits":[48,32]})", 0, -1},
        {"left align, short frames", R"({"mode":1,"S":16,"n":4,"frames":3,"frame_bits":[64,40,23]})", 0, -1},
        {"left align, offset 3", R"({"mode":1,"S":16,"n":2,"d":3,"frames":4})", 1, -1},
        {"left align, LSB first", R"({"mode":1,"S":16,"A":12,"n":2,"lsb":true,"frames":3})", 0, 0},
        {"right align, 64-bit frames of 2 x 24", R"({"mode":2,"S":24,"n":2,"frames":4,"frame_bits":64})", 0,
         1},
        {"right align, exact frames, offset 2", R"({"mode":2,"S":16,"n":2,"d":2,"frames":4})", 0, -1},
        {"right align, short frames", R"({"mode":2,"S":16,"n":2,"frames":3,"frame_bits":[32,20,32]})", 0, -1},
        {"right align, start low", R"({"mode":2,"S":16,"n":2,"start_high":false,"frames":3,"frame_bits":40})",
         0, 1},
        {"middle align", R"({"mode":3,"S":16,"n":2,"frames":4})", 0, 1},
        {"middle align, long frames, LSB first",
         R"({"mode":3,"S":8,"n":3,"lsb":true,"frames":4,"frame_bits":30})", 0, 2},
        {"middle align, short frames", R"({"mode":3,"S":16,"n":2,"frames":3,"frame_bits":[32,8,17]})", 0, -1},
        {"I2S standard", R"({"mode":4,"S":16,"n":2,"frames":4,"frame_bits":20})", 1, 4},
        {"I2S standard, 24 of 32 bits", R"({"mode":4,"S":32,"A":24,"n":2,"frames":3,"frame_bits":33})", 1, 2},
        {"I2S standard, 3 channels", R"({"mode":4,"S":16,"n":3,"frames":3,"frame_bits":33})", 1, 3},
        {"I2S left", R"({"mode":5,"S":16,"n":2,"frames":4})", 1, 0},
        {"I2S left, 3 channels", R"({"mode":5,"S":16,"n":3,"frames":4,"frame_bits":32})", 1, 1},
        {"I2S left, 5 channels, offset 1", R"({"mode":5,"S":8,"n":5,"d":1,"frames":4,"frame_bits":24})", 2,
         -1},
        {"I2S left, LSB first, start low",
         R"({"mode":5,"S":16,"A":10,"n":2,"lsb":true,"start_high":false,"frames":3})", 1, 0},
        {"I2S right", R"({"mode":6,"S":16,"n":2,"frames":4,"frame_bits":20})", 1, 2},
        {"I2S right, 3 channels, offset 2", R"({"mode":6,"S":16,"n":3,"d":2,"frames":4,"frame_bits":34})", 2,
         -1},
    };
    for (const TdmCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // Filler frames after the truth close its frames in every mode.
        TdmTruth t;
        ASSERT_TRUE(encodeTdm(withTail(c.scene, 3), &t, dir));
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(c.scene)).object();
        const int frames = o.value("frames").toInt(), width = o.value("S").toInt();
        const int mode = o.value("mode").toInt(), d = o.value("d").toInt();
        TdmBus bus(c.scene);
        ASSERT_EQ(bus.run(), 1);
        const std::vector<TdmItem> items = tdmItems(bus.decoder);
        // Two items at least, so that front() and back() below are different ones.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items.front().header, tdm::kRangeMarker);
        EXPECT_EQ(items.front().position, 0);
        EXPECT_EQ(items.back().header, tdm::kRangeMarker);
        EXPECT_EQ(items.back().position, fakehost::capture().tail);
        expectTruth(c.name, items, t, t.entries.size(), width, c.markersPerFrame, frames);

        // The capture ends right after the truth: the frames still open stay
        // out, and an unfinished frame says where its bits began.
        TdmTruth e;
        // This overwrites the fake host's capture and the files in dir, so everything that depends
        // on the first capture has to be checked before this point.
        ASSERT_TRUE(encodeTdm(withTail(c.scene, 0), &e, dir));
        TdmBus end(c.scene);
        ASSERT_EQ(end.run(), 1);
        const std::vector<TdmItem> endItems = tdmItems(end.decoder);
        // The last frames of these cases are whole: n slots each.
        const size_t open = size_t(c.openAtEnd) * size_t(o.value("n").toInt());
        // Guards the unsigned subtraction below from wrapping. With 4 channels and 2 open frames,
        // 8 of the 16 slots in 4 frames are left out.
        ASSERT_LE(open, e.entries.size());
        // Stretching the span to the last sample before the end makes a sample given out for an
        // open frame count as an error.
        e.last = fakehost::capture().tail - 1;
        std::vector<TdmItem> kept;
        // expectTruth rejects an unfinished-frame item, so it is taken out here with the markers
        // and looked for separately below.
        for (const TdmItem& it : endItems)
            if (tdm::headerKind(it.header) != 15 && tdm::headerKind(it.header) != 1)
                kept.push_back(it);
        expectTruth(c.name, kept, e, e.entries.size() - open, width, -1, frames);
        bool unfinished = false;
        for (const TdmItem& it : endItems)
            unfinished |= tdm::headerKind(it.header) == 1;
        // Only right align, and left align with an offset, report an unfinished frame; in the
        // other modes such an item is a failure.
        EXPECT_EQ(unfinished, mode == 2 || (mode == 1 && d > 0));
    }
}

// The script's own receiver, written from the two formats, reads random
// traffic as the decoder does.
TEST(TdmDecode, AgreesWithAnIndependentReceiver) {
    // The smallest frame lengths still hold whole slots, 32 bits for 2 x 16 in mode 3 and one bit
    // more than the slot width in mode 4, so isSample drops no slot of the truth.
    const char* const scenes[] = {
        R"({"mode":3,"S":16,"n":2,"frames":40,"frame_bits":[32,40],"jitter":true,"seed":7})",
        R"({"mode":3,"S":24,"A":20,"n":4,"frames":30,"frame_bits":[96,110],"jitter":true,"seed":8})",
        R"({"mode":3,"S":8,"n":1,"lsb":true,"rising":false,"frames":50,"frame_bits":[8,12],"jitter":true,"seed":9})",
        R"({"mode":4,"S":16,"n":2,"frames":40,"frame_bits":[17,32],"jitter":true,"seed":10})",
        R"({"mode":4,"S":32,"A":24,"n":2,"start_high":false,"frames":40,"frame_bits":[33,40],"jitter":true,"seed":11})",
        R"({"mode":4,"S":24,"n":2,"rising":false,"frames":40,"frame_bits":[25,32],"jitter":true,"seed":12})",
    };
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        QTemporaryDir dir;
        TdmTruth t;
        ASSERT_TRUE(encodeTdm(withTail(scene, 2), &t, dir));
        const QString got = dir.filePath(QStringLiteral("received.txt"));
        // Has to follow encodeTdm, which writes the changes read here. The receiver gets the scene
        // without the tail key, the traffic itself coming from the file.
        ASSERT_TRUE(runTdmScript("receive", scene, dir.filePath(QStringLiteral("changes.txt")), got));
        TdmBus bus(scene);
        ASSERT_EQ(bus.run(), 1);
        std::vector<TdmItem> samples;
        for (const TdmItem& it : tdmItems(bus.decoder))
            if (isSample(it) && it.position >= t.first && it.position <= t.last)
                samples.push_back(it);
        QFile f(got);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        size_t k = 0, received = 0;
        while (!f.atEnd()) {
            const QList<QByteArray> w = f.readLine().trimmed().split(' ');
            // A received line is channel, value and position. It passes the same span test as the
            // decoder's samples, so filler frames leave both lists alike.
            if (w.size() != 3 || w[2].toLongLong() < t.first || w[2].toLongLong() > t.last)
                continue;
            ++received;
            // Stops before samples[k] when the receiver found more slots than the decoder.
            ASSERT_LT(k, samples.size());
            EXPECT_EQ(tdm::headerChannel(samples[k].header), w[0].toInt());
            EXPECT_EQ(samples[k].words[0], w[1].toUInt()) << "at " << samples[k].position;
            EXPECT_EQ(samples[k].position, w[2].toLongLong());
            ++k;
        }
        // Catches decoder samples beyond the receiver's last one, which the loop never reaches.
        EXPECT_EQ(received, samples.size());
        // Agreement alone could hide a slot both receivers missed, so the number is also held
        // against the encoder's truth.
        EXPECT_EQ(received, t.entries.size());
    }
}
