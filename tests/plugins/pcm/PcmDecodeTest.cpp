// The PCM decoder over traffic that tests/plugins/pcm/pcm_encoder.py writes
// from the three frame-sync modes (with the items a receiver has to find),
// and against that script's own "PCM Mode A" receiver on random traffic.
#include "engine/plugins/PluginInterface.h"
#include "plugins/pcm/VkPCM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One item as a receiver sees it.
struct PcmSeen {
    bool blank;
    // Counted from 0 within the frame.
    int slot;
    // Stays 0 for a blank, so that the comparison holds for both kinds.
    uint32_t value;
    // Sample number in the capture.
    int64_t position;
    // The frame was cut inside this word, which was then padded to its full width.
    bool partial;
    bool operator==(const PcmSeen& o) const {
        return blank == o.blank && slot == o.slot && value == o.value && position == o.position &&
               partial == o.partial;
    }
};

// GoogleTest prints items through this when two lists differ, instead of dumping their bytes.
std::ostream& operator<<(std::ostream& os, const PcmSeen& s) {
    return os << (s.blank ? "blank" : "word") << " slot " << s.slot << " value " << s.value << " at "
              << s.position << (s.partial ? " partial" : "");
}

// The script takes two paths after the scene. "encode" writes both of them, the line changes and
// the expected items; "receive" reads the changes from the first and writes its items to the
// second.
bool runPcmScript(const char* verb, const std::string& scene, const QString& in, const QString& out) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(PCM_ENCODER_SCRIPT), QString::fromLatin1(verb),
                                        QString::fromStdString(scene), in, out});
    // A python3 that cannot be started ends here as well, because waitForFinished then returns
    // false.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << verb << ": " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// Replaces the shared capture, so it has to run before a PcmBus is built and run. It returns void
// because ASSERT_TRUE needs a function without a result.
void loadChanges(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    // All lines are low from sample 0 until the first change in the file.
    c.changes.push_back({0, 0});
    while (!f.atEnd()) {
        const QList<QByteArray> w = f.readLine().trimmed().split(' ');
        if (w.size() != 2)
            continue;
        // A "tail" line carries the capture's end. Any other pair is a sample number and the
        // levels of all lines as one decimal number, bit 0 for SCK, bit 1 for CS and bit 2 for
        // DATA.
        if (w[0] == "tail")
            c.tail = w[1].toLongLong();
        else
            c.changes.push_back({w[0].toLongLong(), w[1].toULongLong()});
    }
}

std::vector<PcmSeen> readSeen(const QString& path) {
    std::vector<PcmSeen> out;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    while (!f.atEnd()) {
        const QList<QByteArray> w = f.readLine().trimmed().split(' ');
        // "D" lines hold slot, value, position and the partial mark, "B" lines slot and position
        // only. An empty line still splits into one empty word, so w[0] exists.
        if (w[0] == "D" && w.size() == 5)
            out.push_back({false, w[1].toInt(), w[2].toUInt(), w[3].toLongLong(), w[4] == "1"});
        else if (w[0] == "B" && w.size() == 3)
            out.push_back({true, w[1].toInt(), 0, w[2].toLongLong(), false});
    }
    return out;
}

// A decode of the fake host's capture (SCK 0, CS 1, DATA 2) with a scene's settings.
struct PcmBus {
    DecodeDataSetting ctx;
    // The context works with the address of this word, so it has to live as long as ctx does.
    int32_t abortWord = 0;
    VkPCM decoder;
    explicit PcmBus(const std::string& scene) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 3;
        ctx.roleChannels[1] = 1;
        ctx.roleChannels[2] = 2;
        ctx.settingsFlags = pcm::kSettingsValid;
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(scene)).object();
        const int n = o.value("n").toInt();
        // Width from bit 0, mode from bit 8, slots less one from bit 12: w 16, mode 1 and n 2 give
        // 0x1110. An n of 0 stands for no slot limit and must not reach the subtraction.
        ctx.settingWords[pcm::kFormatWord] =
            int32_t(uint32_t(o.value("w").toInt()) | uint32_t(o.value("mode").toInt()) << 8 |
                    uint32_t(n ? n - 1 : pcm::kUnlimitField) << 12);
        uint32_t option = 0;
        // A scene without "rising" latches on the rising edge, whereas "low" and "lsb" are off
        // unless the scene sets them.
        if (o.value("rising").toBool(true))
            option |= pcm::kLatchRising;
        if (o.value("low").toBool())
            option |= pcm::kStartPulseLow;
        if (o.value("lsb").toBool())
            option |= pcm::kLsbFirst;
        ctx.settingWords[pcm::kOptionWord] = int32_t(option);
    }
    // The items between the range markers.
    std::vector<PcmSeen> run() {
        ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        ctx.captureEnd = fakehost::capture().tail;
        std::vector<PcmSeen> out;
        EXPECT_TRUE(decoder.runAnalysis(&ctx));
        const int64_t n = decoder.codes.count();
        EXPECT_GE(n, 2);
        // EXPECT_GE does not stop the function, so this return keeps at(n - 1) below from being
        // called with -1 on an empty decode.
        if (n < 2)
            return out;
        EXPECT_EQ(decoder.codes.at(0), pcm::kRangeMarker);
        EXPECT_EQ(decoder.codes.at(n - 1), pcm::kRangeMarker);
        EXPECT_EQ(decoder.positions.at(n - 1), fakehost::capture().tail);
        // The slot sits in another part of the header when there is no slot limit, so headerSlot
        // has to be told.
        const bool unlimited = decoder.unlimitedSlots();
        // Between the markers items come as pairs, header then value. With n = 6 the pairs start
        // at 1 and 3, and the closing marker at 5 is left out.
        for (int64_t i = 1; i + 1 < n; i += 2) {
            const uint32_t h = decoder.codes.at(i);
            // One value follows each header, which is what makes the step of two above right.
            EXPECT_EQ(pcm::headerCount(h), 1);
            EXPECT_EQ(decoder.positions.at(i + 1), decoder.positions.at(i));
            out.push_back({pcm::headerKind(h) == int(pcm::kKindBlank), pcm::headerSlot(h, unlimited),
                           decoder.codes.at(i + 1), decoder.positions.at(i), pcm::headerPartial(h)});
        }
        return out;
    }
};

} // namespace

TEST(PcmDecode, FindsTheEncodersItemsInEveryMode) {
    // PcmBus reads mode, w, n, rising, low and lsb from the same string as the script, so both
    // sides share one set of settings. It ignores the other keys, which only shape the traffic.
    const char* const scenes[] = {
        R"({"mode":0,"w":16,"n":2,"frames":5})",
        R"({"mode":0,"w":8,"n":3,"frames":5,"spans":[24,30,27],"rising":false,"low":true})",
        R"({"mode":0,"w":8,"n":4,"frames":5,"spans":[32,13,16,40,9]})",
        R"({"mode":0,"w":8,"n":0,"frames":4,"spans":[24,13,40,16]})",
        R"({"mode":0,"w":32,"n":2,"frames":3,"lsb":true})",
        R"({"mode":0,"w":1,"n":8,"frames":4,"spans":[8,9,2]})",
        R"({"mode":1,"w":16,"n":2,"frames":5})",
        R"({"mode":1,"w":12,"n":2,"frames":4,"spans":[30,24,26],"sync":12,"low":true,"rising":false})",
        R"({"mode":1,"w":8,"n":3,"frames":5,"spans":[20,16,24,11,24]})",
        R"({"mode":1,"w":8,"n":0,"frames":4,"spans":[20,16,29,24],"lsb":true})",
        R"({"mode":2,"w":16,"n":2,"frames":5})",
        R"({"mode":2,"w":8,"n":8,"frames":3,"spans":[64,70],"low":true})",
        R"({"mode":2,"w":8,"n":0,"frames":4,"spans":[20,16,29,24],"rising":false})",
        R"({"mode":2,"w":24,"n":1,"frames":4,"spans":[24,30],"lsb":true,"low":true,"rising":false})",
    };
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        QTemporaryDir dir;
        const QString changes = dir.filePath(QStringLiteral("changes.txt")),
                      truth = dir.filePath(QStringLiteral("truth.txt"));
        ASSERT_TRUE(runPcmScript("encode", scene, changes, truth));
        loadChanges(changes);
        const std::vector<PcmSeen> want = readSeen(truth);
        // Without this an empty truth file would match a decoder that found nothing.
        ASSERT_FALSE(want.empty());
        PcmBus bus(scene);
        EXPECT_EQ(bus.run(), want);
    }
}

// The script's own Mode A receiver, written from the mode's definition, reads
// random traffic (frames cut short, gaps, syncs on a last bit) as the decoder does.
TEST(PcmDecode, AgreesWithAnIndependentModeAReceiver) {
    const char* const scenes[] = {
        R"({"mode":0,"w":16,"n":2,"frames":60,"spans":[20,40],"jitter":true,"seed":3})",
        R"({"mode":0,"w":8,"n":8,"frames":40,"spans":[2,80],"jitter":true,"seed":4,"lsb":true})",
        R"({"mode":0,"w":24,"n":2,"frames":40,"spans":[40,60],"jitter":true,"seed":5,"low":true,"rising":false})",
        R"({"mode":0,"w":5,"n":3,"frames":80,"spans":[2,20],"jitter":true,"seed":6,"half":3})",
        R"({"mode":0,"w":8,"n":0,"frames":50,"spans":[2,40],"jitter":true,"seed":7})",
    };
    for (const char* scene : scenes) {
        SCOPED_TRACE(scene);
        QTemporaryDir dir;
        const QString changes = dir.filePath(QStringLiteral("changes.txt")),
                      truth = dir.filePath(QStringLiteral("truth.txt")),
                      got = dir.filePath(QStringLiteral("received.txt"));
        ASSERT_TRUE(runPcmScript("encode", scene, changes, truth));
        // This pass reads the line changes alone; the list of items the encoder wrote is not
        // handed to it.
        ASSERT_TRUE(runPcmScript("receive", scene, changes, got));
        loadChanges(changes);
        const std::vector<PcmSeen> received = readSeen(got);
        // Makes sure the random traffic gave enough items for the agreement to mean something.
        ASSERT_GT(received.size(), 40u);
        PcmBus bus(scene);
        EXPECT_EQ(bus.run(), received);
        // Closes the triangle: the encoder's own list has to match too, so a mistake shared by the
        // receiver and the decoder would still show.
        EXPECT_EQ(readSeen(truth), received);
    }
}
