// Payload extraction and port files: the encoder fills the payload slots of
// its data ports and lists the samples, positions and payload codes a
// receiver must find; the port files are read here by a reader of the test's
// own and checked byte for byte against a hand-made fixture.
#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWirePort.h"
#include "tests/plugins/soundwire/SoundWireBus.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace swtest;

// The settings of the manual port (bank, device and port of the selected port).
struct ManualPort {
    int bank, device, dataPort;
    // hStart and hStop are both included, so 1 and 3 mean three columns. The interval is counted
    // in bit slots of the frame, the word length in bits.
    int hStart, hStop, interval, wordLength;
    uint32_t channels; // bit i: channel i
    int flow, pack, offset1, offset2;
    int rate;
};

// Packs the port into the setting words. The selection word is overwritten as a whole, which also
// leaves display and playback off; options and the PDM rate word keep their other bits. For the
// first payload case the timing word becomes 0x60110 and the layout word 0x18030000.
void setManualPort(DecodeDataSetting& ctx, const ManualPort& m) {
    uint32_t* w = reinterpret_cast<uint32_t*>(ctx.settingWords);
    w[soundwire::kOptions] |= soundwire::kPayload;
    w[soundwire::kAudioSampleRate] = uint32_t(m.rate);
    w[soundwire::kPdmRateAndPort] = (w[soundwire::kPdmRateAndPort] & ~0xF0000u) | uint32_t(m.dataPort) << 16;
    // The device starts at bit 8 and the bank is bit 19.
    w[soundwire::kAudioSelection] = uint32_t(m.device) << 8 | uint32_t(m.bank) << 19;
    w[soundwire::kPortTiming] = uint32_t(m.flow) | uint32_t(m.pack) << 2 | uint32_t(m.hStop) << 4 |
                                uint32_t(m.hStart) << 8 | uint32_t(m.interval) << 12;
    // The two offsets share the low half, one byte each, with the channel mask and the word length
    // above them.
    w[soundwire::kPortLayout] =
        uint32_t(m.offset1) | uint32_t(m.offset2) << 8 | m.channels << 16 | uint32_t(m.wordLength) << 24;
}

// The top byte tells the kind of a detail code. Payload codes use 0x1F, 0x20 to 0x3F and 0xA1 to
// 0xA3, so a frame code such as 0xD0 is kept out and the two streams can be compared separately.
bool isPayloadCode(uint32_t c) {
    const uint32_t kind = c >> 24;
    return kind == 0x1F || (kind >= 0x20 && kind <= 0x3F) || (kind >= 0xA1 && kind <= 0xA3);
}

// A port file read by the test: its text lines, and the data pairs.
struct FileLines {
    QStringList lines;
    std::vector<int64_t> positions, values;
};
// A file that cannot be opened gives empty lists, which then fail the comparison at the caller.
FileLines readFileLines(const std::string& path) {
    FileLines out;
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    out.lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // The index is -1 when the data section is absent, and the loop's test for data >= 0 then
    // reads nothing.
    const int data = out.lines.indexOf(QStringLiteral("[SOUNDWIRE.DATA]"));
    for (int i = data + 1; data >= 0 && i < out.lines.size() && out.lines[i] != QLatin1String("[ENDDATA]");
         ++i) {
        const QStringList pair = out.lines[i].split(',');
        // value() gives an empty string for an absent field, which converts to 0 instead of
        // indexing past the list.
        out.positions.push_back(pair.value(0).toLongLong());
        out.values.push_back(pair.value(1).toLongLong());
    }
    return out;
}

// The working directory the host sends, in a folder of the test's own.
struct WorkFolder {
    QTemporaryDir dir;
    std::string path;
    // The subfolder can be named, so that a path with special characters in it can be tested.
    explicit WorkFolder(const char* sub = "work") {
        path = dir.filePath(QString::fromUtf8(sub)).toStdString() + "/";
        // The temporary directory holds no subfolder yet, so it is created before its path is
        // announced.
        QDir().mkpath(QString::fromStdString(path));
        vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, path.c_str());
    }
    ~WorkFolder() { vqplugin::resetMsgStore(); }
    // Sorted by name, so results can be compared with fixed text or by index.
    QStringList files(const char* sub, const char* filter) const {
        return QDir(QString::fromStdString(path + sub))
            .entryList({QString::fromUtf8(filter)}, QDir::Files, QDir::Name);
    }
    // The names of the port files, one string.
    std::string portFiles(const char* sub, const char* ext) const {
        return files(sub, (std::string("Soundwire_*.") + ext).c_str()).join(' ').toStdString();
    }
};

// Builds the expected file name, for example Soundwire_Bank1_Device2_DP3_0.tmp. The counter tells
// files of the same port apart.
std::string portName(int bank, int device, int port, int counter, const char* ext = "tmp") {
    char t[96];
    snprintf(t, sizeof t, "Soundwire_Bank%d_Device%d_DP%d_%d.%s", bank, device, port, counter, ext);
    return t;
}

// A scene together with the settings of its first port. Rows, columns and the manual port repeat
// what the scene says, because the decoder learns them from its settings and not from the scene.
struct PayloadCase {
    const char* name;
    std::string scene;
    int rows, cols;
    ManualPort manual;
    // Scene ports: their file (bank, device, data port) at counter 0.
    std::vector<std::array<int, 3>> files;
    int endBank;        // the current bank after the decode
    int endActivePorts; // records still active at the end
};

// Wraps the fields of one port as a JSON object for the scene text.
std::string port(const char* fields) {
    return std::string("{") + fields + "}";
}

} // namespace

TEST(SoundWirePayload, SamplesPositionsAndCodesOfTheEncodersPorts) {
    // Register writes that describe bank 1's port 3 of device 2: channels 0
    // and 1, an interval of 96 slots, column 1, 16 bits.
    const std::string bank1Port = "{\"op\":\"write\",\"dev\":2,\"addr\":816,\"data\":3,\"ack\":1},"
                                  "{\"op\":\"write\",\"dev\":2,\"addr\":818,\"data\":95,\"ack\":1},"
                                  "{\"op\":\"write\",\"dev\":2,\"addr\":819,\"data\":0,\"ack\":1},"
                                  "{\"op\":\"write\",\"dev\":2,\"addr\":822,\"data\":17,\"ack\":1},"
                                  "{\"op\":\"write\",\"dev\":2,\"addr\":771,\"data\":15,\"ack\":1},";
    // Plain frames that follow the control frames, giving the ports room to carry samples.
    const std::string six = "{},{},{},{},{},{}";
    // Frames count from 0. In the broadcast case two plain frames and five register writes fill 0
    // to 6, and the bank switch is frame 7; hence the first port ends and the second begins at 8.
    // In the unicast case the switch is frame 3 and the port ends at 4. There the current bank
    // becomes 1, but the one active record is still bank 0's. A 96-row frame with 2 columns has
    // 192 slots, the interval used in that case.
    const PayloadCase cases[] = {
        {"24-bit samples, two channels",
         "{\"frames\":[{},{}," + six + "],\"ports\":[" +
             port("\"dev\":1,\"dp\":2,\"hstart\":1,\"hstop\":1,\"interval\":96,\"wl\":24,\"channels\":[0,1],"
                  "\"rate\":48000") +
             "]}",
         48,
         2,
         {0, 1, 2, 1, 1, 96, 24, 0x03, 0, 0, 0, 0, 48000},
         {{{0, 1, 2}}},
         0,
         1},
        {"Tx-controlled port with a block offset",
         "{\"frames\":[{},{}," + six + "],\"ports\":[" +
             port("\"dp\":4,\"hstart\":1,\"hstop\":1,\"interval\":96,\"wl\":16,\"channels\":[1,3],\"flow\":1,"
                  "\"off1\":3,\"rate\":44100") +
             "]}",
         48,
         2,
         {0, 0, 4, 1, 1, 96, 16, 0x0A, 1, 0, 3, 0, 44100},
         {{{0, 0, 4}}},
         0,
         1},
        {"block per channel, two intervals a frame, columns 1-3",
         "{\"rows\":64,\"cols\":4,\"frames\":[{},{}," + six + "],\"ports\":[" +
             port("\"dev\":5,\"dp\":6,\"hstart\":1,\"hstop\":3,\"interval\":128,\"wl\":8,\"channels\":[0,2],"
                  "\"pack\":1,\"off1\":2,\"off2\":1,\"flow\":3,\"rate\":16000") +
             "]}",
         64,
         4,
         {0, 5, 6, 1, 3, 128, 8, 0x05, 3, 1, 2, 1, 16000},
         {{{0, 5, 6}}},
         0,
         1},
        {"96-row frame: rows 48-95 count but carry nothing",
         "{\"rows\":96,\"frames\":[{},{}," + six + "],\"ports\":[" +
             port("\"dp\":1,\"hstart\":1,\"hstop\":1,\"interval\":192,\"wl\":16,\"channels\":[0,1,2],"
                  "\"rate\":8000") +
             "]}",
         96,
         2,
         {0, 0, 1, 1, 1, 192, 16, 0x07, 0, 0, 0, 0, 8000},
         {{{0, 0, 1}}},
         0,
         1},
        {"broadcast frame control: port files written, bank 1 ports take over",
         "{\"frames\":[{},{}," + bank1Port +
             "{\"op\":\"write\",\"dev\":15,\"addr\":112,\"data\":0,\"ack\":1}," + six + "],\"ports\":[" +
             port("\"dp\":1,\"hstart\":1,\"hstop\":1,\"interval\":96,\"wl\":16,\"channels\":[0],\"rate\":"
                  "48000,"
                  "\"until\":8") +
             "," +
             port("\"bank\":1,\"dev\":2,\"dp\":3,\"hstart\":1,\"hstop\":1,\"interval\":96,\"wl\":16,"
                  "\"channels\":[0,1],"
                  "\"rate\":96000,\"from\":8") +
             "]}",
         48,
         2,
         {0, 0, 1, 1, 1, 96, 16, 0x01, 0, 0, 0, 0, 48000},
         {{{0, 0, 1}}, {{1, 2, 3}}},
         1,
         1},
        {"unicast frame control: the same records, no longer fed",
         "{\"frames\":[{},{},{},{\"op\":\"write\",\"dev\":2,\"addr\":112,\"data\":0,\"ack\":1}," + six +
             "],\"ports\":[" +
             port("\"dp\":1,\"hstart\":1,\"hstop\":1,\"interval\":96,\"wl\":16,\"channels\":[0],\"rate\":"
                  "48000,"
                  "\"until\":4") +
             "]}",
         48,
         2,
         {0, 0, 1, 1, 1, 96, 16, 0x01, 0, 0, 0, 0, 48000},
         {{{0, 0, 1}}},
         1,
         1},
        {"sync lost mid-interval: the interval starts over after the new search",
         "{\"frames\":[{},{},{},{\"sync\":161},{},{},{},{},{}],\"ports\":[" +
             port("\"dp\":1,\"hstart\":1,\"hstop\":1,\"interval\":144,\"wl\":16,\"channels\":[0,1],\"rate\":"
                  "48000") +
             "]}",
         48,
         2,
         {0, 0, 1, 1, 1, 144, 16, 0x03, 0, 0, 0, 0, 48000},
         {{{0, 0, 1}}},
         0,
         1},
    };
    for (const PayloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SwExpected want;
        ASSERT_TRUE(encodeScene(c.scene, &want));
        // A scene without payload would let the comparison loops pass with nothing compared.
        ASSERT_FALSE(want.payload.empty());
        // Must exist before the decode, which writes its port files below the working directory.
        WorkFolder work;
        SwBus bus;
        bus.shape(c.rows, c.cols);
        // Follows the shape and only adds the payload flag to the options.
        setManualPort(bus.ctx, c.manual);
        ASSERT_TRUE(bus.decoder.decodeRange(&bus.ctx));

        // The frame's own detail codes are untouched by the payload's.
        std::vector<SwItem> payload;
        std::vector<uint32_t> others;
        // Splits the one detail list into payload and frame codes, keeping the order within each.
        for (int64_t i = 0; i < bus.decoder.detailCodes.count(); ++i) {
            const uint32_t code = bus.decoder.detailCodes.at(i);
            if (isPayloadCode(code))
                payload.push_back({hex8(code), bus.decoder.detailPositions.at(i)});
            else
                others.push_back(code);
        }
        // Equal counts come first: a payload code taken for a frame code, or a lost one, shows
        // here before any index is used.
        ASSERT_EQ(others.size(), want.detail.size());
        for (size_t i = 0; i < others.size(); ++i)
            if (want.detail[i].code != "D0??") {
                EXPECT_EQ(hex8(others[i]), want.detail[i].code) << "detail " << i;
            }
        ASSERT_EQ(payload.size(), want.payload.size());
        for (size_t i = 0; i < payload.size(); ++i) {
            EXPECT_EQ(payload[i].code, want.payload[i].code) << "payload " << i;
            EXPECT_EQ(payload[i].position, want.payload[i].position) << "payload " << i;
        }

        // One port file a scene port, pairing positions and samples as far as both go.
        ASSERT_EQ(bus.decoder.writtenPortFiles.size(), c.files.size());
        for (size_t p = 0; p < c.files.size(); ++p) {
            const auto& f = c.files[p];
            // The folder is fresh in each case, so each port gets counter 0.
            const std::string name = work.path + "Temp/" + portName(f[0], f[1], f[2], 0);
            EXPECT_EQ(bus.decoder.writtenPortFiles[p], name);
            const FileLines got = readFileLines(name);
            const std::vector<int64_t>& values = want.values[int(p)];
            const std::vector<int64_t>& positions = want.positions[int(p)];
            // The lists can differ in length, for example when a sample's last bits or its
            // position lie beyond the end. A file line needs both, so only the common part is
            // expected.
            const size_t n = std::min(values.size(), positions.size());
            ASSERT_GT(n, 0u);
            EXPECT_EQ(got.values, std::vector<int64_t>(values.begin(), values.begin() + long(n)));
            EXPECT_EQ(got.positions, std::vector<int64_t>(positions.begin(), positions.begin() + long(n)));
        }
        EXPECT_EQ(bus.decoder.bank(), c.endBank);
        ASSERT_EQ(int(bus.decoder.activePorts.size()), c.endActivePorts);
        // The record still active at the end belongs to the last scene port. Its values are
        // compared in full, including any that had no position to be paired with.
        const SoundWirePort& last = bus.decoder.activePorts.back();
        const std::vector<int64_t>& values = want.values[int(c.files.size() - 1)];
        EXPECT_EQ(std::vector<int64_t>(last.sampleValues.begin(), last.sampleValues.end()), values);
        // Two files occur only in the broadcast case, where the second port was described by
        // register writes and not by the settings.
        if (c.files.size() == 2) {
            // Copied from bank 1: SampleCtrl1 + 256 x SampleCtrl2 + 1 slots, a
            // measured 104,166 Hz snapped to the standard 96 kHz.
            EXPECT_EQ(last.sampleInterval, 96);
            EXPECT_EQ(last.sampleRate, 96000);
            EXPECT_EQ(last.wordLength, 16);
            EXPECT_EQ(last.channelList, (std::vector<int32_t>{0, 1}));
        }
    }
}

TEST(SoundWirePayload, SnapsMeasuredRatesToTheStandardList) {
    // The nearest standard rate wins, and an exact middle goes down: 46050 lies halfway between
    // 44100 and 48000 and becomes 44100, while 46051 goes up. Values below 8000 or above 384000,
    // such as 7999 and 384001, are returned unchanged.
    const struct {
        int64_t measured, snapped;
    } cases[] = {
        {47999, 48000},   {46050, 44100},   {46051, 48000},   {8000, 8000},     {7999, 7999},
        {384000, 384000}, {384001, 384001}, {104166, 96000},  {0, 0},           {11025, 11025},
        {9512, 8000},     {9513, 11025},    {368400, 352800}, {368401, 384000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(soundwire::snapSampleRate(c.measured), c.snapped) << c.measured;
}

TEST(SoundWirePayload, RegisterWritesBuildBankRecords) {
    // Hand-fed writes: device address, register address, data.
    SwExpected want;
    // Address 1058 is 0x422: port 4, bank 0. The interval is 7 + 256 x 1 + 1 = 264. PortCtrl at
    // 0x402 carries the flow mode in its low two bits, so 6 gives 2. HCtrl at 0x436 belongs to
    // bank 1, and 52 is 0x34, first column 3 and last column 4.
    const std::string scene =
        "{\"frames\":[{},{},"
        "{\"op\":\"write\",\"dev\":3,\"addr\":1058,\"data\":7,\"ack\":1},"  // DP4 SampleCtrl1 (bank 0)
        "{\"op\":\"write\",\"dev\":3,\"addr\":1059,\"data\":1,\"ack\":1},"  // SampleCtrl2: interval 264
        "{\"op\":\"write\",\"dev\":3,\"addr\":1063,\"data\":1,\"ack\":1},"  // BlockCtrl3: block per channel
        "{\"op\":\"write\",\"dev\":3,\"addr\":1060,\"data\":5,\"ack\":1},"  // OffsetCtrl1
        "{\"op\":\"write\",\"dev\":3,\"addr\":1061,\"data\":9,\"ack\":1},"  // OffsetCtrl2
        "{\"op\":\"write\",\"dev\":3,\"addr\":1026,\"data\":6,\"ack\":1},"  // PortCtrl: flow mode 2
        "{\"op\":\"write\",\"dev\":3,\"addr\":1078,\"data\":52,\"ack\":1}," // HCtrl bank 1: hStart 3, hStop 4
        "{\"op\":\"write\",\"dev\":3,\"addr\":3938,\"data\":9,\"ack\":1},"  // page 15: no record made
        "{\"op\":\"write\",\"dev\":15,\"addr\":1058,\"data\":9,\"ack\":1}," // broadcast: no record made
        "{\"op\":\"write\",\"dev\":15,\"addr\":771,\"data\":23,\"ack\":1}," // broadcast BlockCtrl1
        "{\"op\":\"write\",\"dev\":4,\"addr\":1058,\"data\":1,\"ack\":0},"  // not acknowledged
        "{}]}";
    ASSERT_TRUE(encodeScene(scene, &want));
    SwBus bus;
    // Only payload decoding is switched on; the records have to come from the bus and not from a
    // manual port.
    bus.ctx.settingWords[soundwire::kOptions] |= int32_t(soundwire::kPayload);
    ASSERT_TRUE(bus.decoder.decodeRange(&bus.ctx));
    // One record in each bank, both for port 4 of device 3. The writes to page 15, to the
    // broadcast address and without an acknowledge must not have added any.
    ASSERT_EQ(bus.decoder.bankPorts[0].size(), 1u);
    ASSERT_EQ(bus.decoder.bankPorts[1].size(), 1u);
    const SoundWirePort& p = bus.decoder.bankPorts[0][0];
    EXPECT_EQ(p.device, 3);
    EXPECT_EQ(p.dataPort, 4);
    EXPECT_EQ(p.sampleInterval, 264);
    EXPECT_EQ(p.blockPackingMode, 1);
    // The first offset register shows in entry 0 and the second in entry 7.
    EXPECT_EQ(p.blockOffset[0], 5);
    EXPECT_EQ(p.blockOffset[7], 9);
    EXPECT_EQ(p.portFlowMode, 2);
    const SoundWirePort& q = bus.decoder.bankPorts[1][0];
    EXPECT_EQ(q.hStart, 3);
    EXPECT_EQ(q.hStop, 4);
    // No write set an interval in bank 1, so this is the value a new record starts with.
    EXPECT_EQ(q.sampleInterval, 96);
    // The broadcast BlockCtrl1 data 23 means 23 + 1 bits. It is kept in a table by device and
    // port, and reaches port 3 of all twelve devices without making a record.
    for (int d = 0; d < 12; ++d)
        EXPECT_EQ(bus.decoder.wordLengthTable[d][3], 24) << d;
}

namespace {

// A record that passes checkPortRecord. The tests below change single fields of it, and its values
// also have to match the stored fixture file, so a change here needs a change there.
SoundWirePort fixturePort() {
    SoundWirePort p;
    p.bank = 1;
    p.device = 2;
    p.dataPort = 3;
    p.sampleRate = 48000;
    p.wordLength = 24;
    // The flags alone do not change the channel list; the rebuild that follows turns them into 0
    // and 5.
    p.channelEnabled[0] = p.channelEnabled[5] = 1;
    p.rebuildChannelList();
    p.sampleInterval = 96;
    p.offset1 = 1;
    p.offset2 = 2;
    p.hStart = 1;
    p.hStop = 1;
    p.portFlowMode = 1;
    // Holds a negative value and 8388607, the largest signed 24-bit sample.
    p.sampleValues = {1, -2, 8388607};
    // Two samples share position 100, as those of two channels can, and 12345678901 does not fit
    // in 32 bits. The fourth position has no sample to go with it.
    p.samplePositions = {100, 100, 12345678901LL, 99}; // one more than the values
    return p;
}

// A decoder bound to a context, as a decode leaves it, and its settings.
struct BoundDecoder {
    SwBus bus;
    // Runs a decode over an empty range, so the decoder takes its settings and context without
    // producing items. It clears the shared capture, so a scene encoded earlier is lost. Build the
    // WorkFolder first, as the tests below do.
    explicit BoundDecoder(uint32_t frameShapeBits = 0) {
        // Carries the flags for text or WAV output, which share the word with the frame shapes.
        bus.ctx.settingWords[soundwire::kFrameShapes] |= int32_t(frameShapeBits);
        bus.ctx.settingWords[soundwire::kOptions] |= int32_t(soundwire::kPayload);
        // Settings taken, nothing to decode: the range is empty.
        fakehost::capture().changes.clear();
        // With the changes, the tail and the range end all at zero, there is no frame to search
        // for.
        fakehost::capture().tail = 0;
        bus.ctx.PositionTable[0] = 0;
        bus.ctx.captureEnd = 0;
        bus.ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return int32_t(0); };
        // The result is not checked, because only the binding to the context matters here.
        bus.decoder.decodeRange(&bus.ctx);
    }
};

} // namespace

TEST(SoundWirePortFiles, WritesTheFixtureByteForByte) {
    WorkFolder work;
    BoundDecoder b;
    ASSERT_TRUE(b.bus.decoder.writePortFile(fixturePort()));
    const std::string name = work.path + "Temp/" + portName(1, 2, 3, 0);
    ASSERT_EQ(b.bus.decoder.writtenPortFiles, std::vector<std::string>{name});
    // Both files are opened without the text flag, so line ends are compared as they are stored.
    QFile got(QString::fromStdString(name)), fixture(QStringLiteral(SOUNDWIRE_FIXTURES "/port_file.tmp"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), fixture.readAll());
}

TEST(SoundWirePortFiles, CountersTextFilesAndDeletion) {
    {
        SCOPED_TRACE("a leftover file keeps its name; the new one takes counter 1");
        WorkFolder work;
        QDir().mkpath(QString::fromStdString(work.path + "Temp"));
        // A file with the name that counter 0 would give, made before the decoder starts.
        QFile left(QString::fromStdString(work.path + "Temp/" + portName(1, 2, 3, 0)));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("old");
        left.close();
        BoundDecoder b;
        ASSERT_TRUE(b.bus.decoder.writePortFile(fixturePort()));
        // Writing the same record again takes the next counter and does not replace the file
        // before it.
        ASSERT_TRUE(b.bus.decoder.writePortFile(fixturePort()));
        EXPECT_EQ(work.portFiles("Temp", "tmp"),
                  portName(1, 2, 3, 0) + " " + portName(1, 2, 3, 1) + " " + portName(1, 2, 3, 2));
        // The old content shows that the existing file was neither truncated nor appended to.
        ASSERT_TRUE(left.open(QIODevice::ReadOnly));
        EXPECT_EQ(left.readAll(), QByteArray("old"));
        left.close();
        // Deletion goes by the list of written files and not by a name pattern, so the leftover
        // with a matching name survives.
        b.bus.decoder.deletePortFiles();
        EXPECT_EQ(work.portFiles("Temp", "tmp"), portName(1, 2, 3, 0));
        EXPECT_TRUE(b.bus.decoder.writtenPortFiles.empty());
    }
    {
        SCOPED_TRACE("Save as Txt file: in the working directory, kept by the deletion");
        WorkFolder work;
        // With the text flag the file goes into the working directory itself, with another
        // extension, and not into Temp.
        BoundDecoder b(soundwire::kSaveTxt);
        ASSERT_TRUE(b.bus.decoder.writePortFile(fixturePort()));
        EXPECT_EQ(b.bus.decoder.writtenPortFiles,
                  std::vector<std::string>{work.path + portName(1, 2, 3, 0, "txt")});
        b.bus.decoder.deletePortFiles();
        EXPECT_EQ(work.portFiles("", "txt"), portName(1, 2, 3, 0, "txt"));
    }
    {
        SCOPED_TRACE("a folder that takes no file: false, the name stays listed");
        WorkFolder work;
        BoundDecoder b;
        // Clears whatever stands under the name Temp: remove() takes a file and
        // removeRecursively() a folder. An ordinary file then takes the name, so no file can be
        // created below it.
        QFile::remove(QString::fromStdString(work.path + "Temp"));
        QDir(QString::fromStdString(work.path + "Temp")).removeRecursively();
        QFile blocker(QString::fromStdString(work.path + "Temp"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        EXPECT_FALSE(b.bus.decoder.writePortFile(fixturePort()));
        // The name is listed even though the write failed, so the list alone does not prove that a
        // file exists.
        EXPECT_EQ(b.bus.decoder.writtenPortFiles.size(), 1u);
    }
}

TEST(SoundWirePortFiles, ReadsTheSelectedPortBackAndRefusesBadRecords) {
    WorkFolder work;
    BoundDecoder b;
    VkSoundWire& d = b.bus.decoder;
    // Opened without the text flag, so CRLF and LF reach the reader exactly as given.
    const auto put = [&](const char* name, const QByteArray& text) {
        const std::string path = work.path + name;
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    };
    // Two files (CRLF, then LF with a junk line first and an unknown key); a
    // third is missing and ends the reading.
    d.selectedPortFiles = {
        put("a.tmp", "[SOUNDWIREDATA]\r\n[AUDIOINFO.SAMPLERATE]\r\n48000\r\n[AUDIOINFO.BITCOUNT]\r\n16\r\n"
                     "[SOUNDWIREINFO.ENABLECH]\r\n0,1,\r\n[SOUNDWIREINFO.SAMPLEINTERVAL]\r\n96\r\n"
                     "[SOUNDWIRE.DATA]\r\n10,1\r\n10,-2\r\n[ENDDATA]"),
        put("b.tmp", "junk\n[SOUNDWIREDATA], x\n[OTHER]\n5\n[AUDIOINFO.BITCOUNT]\n24\n[SOUNDWIREINFO.DP]\n3\n"
                     "[SOUNDWIREINFO.AUDIOFORMAT]\nPDM\n[SOUNDWIRE.DATA]\n20,7\n\n30,8\n"),
        work.path + "missing.tmp",
        put("c.tmp", "[SOUNDWIREDATA]\n[SOUNDWIRE.DATA]\n40,9\n"),
    };
    SoundWirePort p;
    // All files are read into the one record: samples are appended, and a header value in a later
    // file replaces the earlier one. So the word length ends as 24 from the second file, while the
    // rate of 48000 from the first stays.
    d.readPortFiles(p);
    EXPECT_EQ(p.sampleRate, 48000);
    EXPECT_EQ(p.wordLength, 24);
    EXPECT_EQ(p.dataPort, 3);
    // The text PDM is format 1. No file names a PDM rate, so it stays 0.
    EXPECT_EQ(p.audioFormat, 1);
    EXPECT_EQ(p.pdmRate, 0);
    EXPECT_EQ(p.channelList, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(p.sampleValues, (std::vector<int32_t>{1, -2, 7}));
    // Position 30 is absent because the empty line ends the data of the second file. Position 40
    // is absent because the file that could not be opened ended the reading before the last one.
    EXPECT_EQ(p.samplePositions, (std::vector<int64_t>{10, 10, 20}));
    // Only some keys are kept, each with its value; the junk, the unknown key, the port number and
    // the audio format are left out. A section line is cut at its comma, and the data section is
    // followed by the first position, 10 or 20.
    EXPECT_EQ(d.portHeaderLines,
              (std::vector<std::string>{"[SOUNDWIREDATA]", "[AUDIOINFO.SAMPLERATE]", "48000",
                                        "[AUDIOINFO.BITCOUNT]", "16", "[SOUNDWIREINFO.ENABLECH]", "0,1,",
                                        "[SOUNDWIREINFO.SAMPLEINTERVAL]", "96", "[SOUNDWIRE.DATA]", "10",
                                        "[SOUNDWIREDATA]", "[AUDIOINFO.BITCOUNT]", "24", "[SOUNDWIRE.DATA]",
                                        "20"}));

    // What a record must hold to be written; a read-back record is checked alike.
    SoundWirePort good = fixturePort();
    EXPECT_TRUE(VkSoundWire::checkPortRecord(good));
    // Lambdas without captures convert to plain function pointers, so the table can hold them.
    // Several numbers lie just past the accepted range: 33 bits is refused here and 32 is accepted
    // further down.
    const struct {
        const char* name;
        void (*spoil)(SoundWirePort&);
    } bad[] = {
        {"no samples", [](SoundWirePort& r) { r.sampleValues.clear(); }},
        {"no positions", [](SoundWirePort& r) { r.samplePositions.clear(); }},
        {"channel 8", [](SoundWirePort& r) { r.channelList.push_back(8); }},
        {"channel -1", [](SoundWirePort& r) { r.channelList = {-1}; }},
        {"a channel twice",
         [](SoundWirePort& r) {
             r.channelList = {0, 0};
         }},
        {"no channels", [](SoundWirePort& r) { r.channelList.clear(); }},
        {"33 bits", [](SoundWirePort& r) { r.wordLength = 33; }},
        {"0 bits", [](SoundWirePort& r) { r.wordLength = 0; }},
        {"no rate", [](SoundWirePort& r) { r.sampleRate = 0; }},
        {"interval 0", [](SoundWirePort& r) { r.sampleInterval = 0; }},
        {"device 12", [](SoundWirePort& r) { r.device = 12; }},
        {"port 15", [](SoundWirePort& r) { r.dataPort = 15; }},
        {"bank 2", [](SoundWirePort& r) { r.bank = 2; }},
        {"format 2", [](SoundWirePort& r) { r.audioFormat = 2; }},
        {"offset2 256", [](SoundWirePort& r) { r.offset2 = 256; }},
        {"hStop 16", [](SoundWirePort& r) { r.hStop = 16; }},
        {"packing 2", [](SoundWirePort& r) { r.blockPackingMode = 2; }},
        {"flow 4", [](SoundWirePort& r) { r.portFlowMode = 4; }},
    };
    for (const auto& c : bad) {
        // A fresh copy for each entry, so the changes do not add up.
        SoundWirePort r = good;
        c.spoil(r);
        EXPECT_FALSE(VkSoundWire::checkPortRecord(r)) << c.name;
    }
    // The longest accepted word length, checked on a copy so that the good record stays as it is.
    EXPECT_TRUE([&] {
        SoundWirePort r = good;
        r.wordLength = 32;
        return VkSoundWire::checkPortRecord(r);
    }());
}

TEST(SoundWirePortFiles, WavGroupsSplitWhereTheHeaderChanges) {
    // A working directory with "_" in its name: the ports still come from the file names.
    WorkFolder work("my_work_2");
    BoundDecoder b(soundwire::kSaveWav);
    VkSoundWire& d = b.bus.decoder;
    SoundWirePort p = fixturePort();
    p.wordLength = 16;
    // Dropping channel 5 leaves one channel. The list has to be rebuilt after the flag, or it
    // would still name both.
    p.channelEnabled[5] = 0;
    p.rebuildChannelList();
    p.sampleValues = {1, 2, 3};
    p.samplePositions = {10, 20, 30};
    // Both variants are copied once the shared fields are final, and each differs from p in a
    // single field.
    SoundWirePort other = p;
    other.dataPort = 1;
    SoundWirePort longer = p;
    // A different interval changes the header, which keeps this file out of the stream of the
    // other two for port 3.
    longer.sampleInterval = 100;
    // Written in this order: port 3 twice alike, port 1, then port 3 with a new interval.
    ASSERT_TRUE(d.writePortFile(p));
    ASSERT_TRUE(d.writePortFile(p));
    ASSERT_TRUE(d.writePortFile(other));
    ASSERT_TRUE(d.writePortFile(longer));
    // Called after the port files, since the groups are formed from the files already written.
    d.writeWavGroups();
    EXPECT_TRUE(d.wavFailures.empty());
    const QStringList wavs = work.files("", "*.WAV");
    ASSERT_EQ(wavs.size(), 3) << wavs.join(' ').toStdString();
    // Ordered by port: DP1 first; DP3's two equal files make one stream of
    // six 16-bit samples, its changed interval a second file.
    const auto size = [&](int i) { return QFileInfo(QString::fromStdString(work.path) + wavs[i]).size(); };
    // Only the leading part of the names is compared; what follows the port number is left open.
    EXPECT_TRUE(wavs[0].startsWith(QLatin1String("Soundwire_Bank1_Device2_DP1_")));
    EXPECT_TRUE(wavs[1].startsWith(QLatin1String("Soundwire_Bank1_Device2_DP3_")));
    EXPECT_TRUE(wavs[2].startsWith(QLatin1String("Soundwire_Bank1_Device2_DP3_")));
    // A header of 68 bytes, then three samples of two bytes each.
    EXPECT_EQ(size(0), 68 + 6);
    // The two port 3 files are checked by their sum, so it does not matter which sorts first: six
    // samples make 68 + 12 bytes and three make 68 + 6.
    EXPECT_EQ(size(1) + size(2), 68 + 12 + 68 + 6);
}
