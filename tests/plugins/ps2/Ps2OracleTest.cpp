// Random PS/2 traffic written as a VCD by the python3 encoder: the Other-mode
// items agree with an independent python3 reading of the same file on every
// frame's direction, byte, parity, stop and acknowledge bit and positions.
#include "Ps2Kit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <sstream>

using namespace ps2test;

namespace {

std::string ps2RunScript(const QStringList& args, bool* ok) {
    QProcess p;
    // The script's path comes first, so `args` begins with the command, "encode" or "decode".
    p.start(QStringLiteral("python3"), QStringList{QStringLiteral(PS2_TRAFFIC_SCRIPT)} + args);
    *ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // On failure the caller gets the error output in place of the result, ready to be shown by its
    // assertion.
    return (*ok ? p.readAllStandardOutput() : p.readAllStandardError()).toStdString();
}

// One frame as the items give it, in the python reading's words.
std::vector<std::string> ps2FramesOf(const std::vector<Item>& items) {
    // A line is built up over a frame's items and written when the idle item closes it. Device
    // byte 0x1C sent at 220 gives "frame D 220 28 300 1 1 - 1060": direction, start, byte in
    // decimal, first data bit, parity verdict, stop, acknowledge, end.
    std::vector<std::string> frames;
    bool open = false;
    char dir = 'D';
    int64_t start = 0, data0 = 0;
    uint32_t byte = 0, parityOk = 0, stop = 0;
    std::string ack = "-";
    for (const Item& i : items) {
        // The top twelve bits tell the kind and the low twenty hold the value: 0xD00000ED splits
        // into 0xD00 and 0xED.
        const uint32_t kind = i.code >> 20;
        const uint32_t value = i.code & 0xFFFFFu;
        if (kind == 0xB00) {
            open = true;
            start = i.pos;
            // Device frames have no acknowledge item, so without this reset they would show the
            // one of the host frame before.
            ack = "-";
        } else if (kind == 0xC00 || kind == 0xD00) {
            dir = kind == 0xC00 ? 'H' : 'D';
            byte = value;
            data0 = i.pos;
        } else if (kind == 0x800 || kind == 0x700) {
            // This is whether the parity was right, not the bit itself: 0x80000000 gives 1
            // although the bit sent was 0.
            parityOk = kind == 0x800;
        } else if (kind == 0xA00 || kind == 0xA10) {
            stop = kind == 0xA00;
        } else if (kind == 0x600 || kind == 0x500) {
            ack = kind == 0x600 ? "0" : "1";
        } else if (kind == 0xF00 && open) {
            std::ostringstream s;
            s << "frame " << dir << " " << start << " " << byte << " " << data0 << " " << parityOk << " "
              << stop << " " << ack << " " << i.pos;
            frames.push_back(s.str());
            // The decode's closing idle item comes after the last frame's own; with `open` false
            // it adds no second line.
            open = false;
        }
    }
    return frames;
}

} // namespace

TEST_F(Ps2PluginTest, OtherModeAgreesWithAnIndependentReading) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const QString vcd = dir.filePath(QStringLiteral("ps2_%1.vcd").arg(seed));
        bool ok = false;
        const std::string why = ps2RunScript({"encode", vcd, QString::number(seed), "300"}, &ok);
        ASSERT_TRUE(ok) << why;
        const std::string reading = ps2RunScript({"decode", vcd}, &ok);
        ASSERT_TRUE(ok) << reading;
        std::vector<std::string> expected;
        std::istringstream lines(reading);
        for (std::string l; std::getline(lines, l);)
            expected.push_back(l);
        // Checked before the comparison, because an empty reading would otherwise agree with a
        // decode that found nothing.
        ASSERT_EQ(expected.size(), 300u);

        ASSERT_TRUE(loadVcd(vcd.toStdString()));
        setOptions(0x140000u);
        const std::vector<Item> items = decode();
        EXPECT_EQ(ps2FramesOf(items), expected);
    }
}
