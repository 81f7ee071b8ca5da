// The simulated instrument's PWM scene: its words measure to the duty cycles
// and frequencies its fixture lists, and the same levels written as a VCD
// give the same duty cycles and periods, period for period, in sigrok-cli's
// pwm decoder.
#include "PWMWords.h"

#include "PaPWMWords.h"
#include "tests/common/TestSupport.h"
#include "engine/pa/protocols/pwm/PWMOpsRow.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

using namespace pwmtest;

namespace {

// At 1 MHz one tick is 1 us, which is the timescale vcdOf writes. Changing the rate means changing
// that line with it.
constexpr quint32 kRate = 1000000;

// duty is in percent, the unit sigrok prints too. The decoder's frequency points are in kHz, so
// hertz is divided by 1000 before it is compared.
struct Listed {
    int input;
    double hertz;
    double duty;
};

// Blank lines, # lines and lines without exactly three fields are passed over. A file that cannot
// be opened gives an empty list, which the caller's check for eight entries turns into a fatal
// failure; here a fatal check is not possible because the function returns a value.
std::vector<Listed> listedSignals() {
    std::vector<Listed> out;
    QFile f(sxatest::fixturePath("pa/pwm/sim_signals.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 3)
            out.push_back({parts[0].toInt(), parts[1].toDouble(), parts[2].toDouble()});
    }
    return out;
}

// Six PWMs on the scene's pulse inputs 0, 2, .., 10, or the RS485 pair.
void measureScene(PWMSettingsBlob& s, bool rs485) {
    for (int k = 0; k < kPWMCount; ++k) {
        // With RS485 just the first two PWMs are enabled, TX on PWM #1 and RX on #2. The later
        // ones are given the RX input as well, but stay disabled.
        s.pwmEnable[k] = rs485 ? k < 2 : 1;
        s.pwmBitIndex[k][0] = quint8(rs485 ? (k == 0 ? kPWMRs485TxInput : kPWMRs485RxInput) : 2 * k);
    }
}

// Builds a new instance for each call, so duty and frequency runs over the same words share no
// decoder state. The settings are edited through the reference to the instance's own blob, which
// has to happen before decode.
std::vector<Point> decodeScene(bool freq, bool rs485) {
    PAProtocolInstance instance;
    EXPECT_EQ(1, pwmCreateInstance(&instance, kPWMProtocolCode));
    PWMSettingsBlob& s = static_cast<cPWMParam*>(instance.param)->blob();
    measureScene(s, rs485);
    s.modeFreq = freq;
    return decode(instance, vqsim::pwmSimWords(kRate));
}

// The input each PWM measures, as measureScene sets it.
int inputOf(int pwm, bool rs485) {
    // Has to stay in step with measureScene: the tests use it to find which PWM's points belong to
    // a listed input.
    return rs485 ? (pwm == 0 ? kPWMRs485TxInput : kPWMRs485RxInput) : 2 * pwm;
}

TEST(PWMSimScene, MeasuresTheListedSignals) {
    const std::vector<Listed> listed = listedSignals();
    ASSERT_EQ(8u, listed.size());
    for (bool rs485 : {false, true}) {
        const std::vector<Point> duty = decodeScene(false, rs485);
        const std::vector<Point> freq = decodeScene(true, rs485);
        for (const Listed& l : listed) {
            // Stays -1 for a listed input that the present setup does not measure; the two passes
            // cover the pulse inputs and the RS485 pair in turn.
            int pwm = -1;
            for (int k = 0; k < (rs485 ? 2 : kPWMCount); ++k)
                if (inputOf(k, rs485) == l.input)
                    pwm = k;
            if (pwm < 0)
                continue;
            SCOPED_TRACE(l.input);
            // Most periods lie inside a cycle; those across a quiet spell differ.
            std::map<double, int> dutyVotes, freqVotes;
            // Rounding to three decimals makes values that differ in their last bits share one map
            // key. The listed figures therefore need to fit that grid, which for kHz means whole
            // hertz.
            for (const Point& p : duty)
                if (p.pwm == pwm)
                    ++dutyVotes[std::round(p.value * 1000) / 1000];
            for (const Point& p : freq)
                if (p.pwm == pwm)
                    ++freqVotes[std::round(p.value * 1000) / 1000];
            ASSERT_FALSE(dutyVotes.empty());
            // Needs a map with entries, as the result of max_element is dereferenced. On a tie the
            // smaller value wins, being first in key order.
            auto most = [](const std::map<double, int>& m) {
                return std::max_element(m.begin(), m.end(),
                                        [](auto& a, auto& b) { return a.second < b.second; })
                    ->first;
            };
            EXPECT_DOUBLE_EQ(l.duty, most(dutyVotes));
            EXPECT_DOUBLE_EQ(l.hertz / 1000, most(freqVotes));
        }
    }
}

// The scene's levels as a VCD at 1 us, from the words themselves.
QByteArray vcdOf(const std::vector<quint32>& words) {
    QByteArray out = "$timescale 1 us $end\n$scope module pwm $end\n";
    for (int i = 0; i < 16; ++i)
        out += "$var wire 1 " + QByteArray(1, char('!' + i)) + " d" + QByteArray::number(i) + " $end\n";
    out += "$upscope $end\n$enddefinitions $end\n#0\n";
    // Starts all sixteen signals low at time 0, matching levels = 0 below, so the first word
    // writes just the inputs that are high. Identifiers run from '!' for d0 to '0' for d15.
    for (int i = 0; i < 16; ++i)
        out += "0" + QByteArray(1, char('!' + i)) + "\n";
    quint64 tick = 0;
    quint32 levels = 0;
    for (quint32 w : words) {
        // A time word only moves the clock: its low 29 bits are ticks, and the mask leaves out the
        // lost flag in bit 29.
        if ((w & 0xC0000000u) == 0xC0000000u) {
            tick += w & 0x1FFFFFFFu;
            continue;
        }
        // A level word holds its ticks in bits 16 to 27 and the new levels in the low 16.
        // 0x80050003 means five ticks later with inputs 0 and 1 high.
        tick += (w >> 16) & 0xFFF;
        const quint32 next = w & 0xFFFF;
        out += "#" + QByteArray::number(tick) + "\n";
        for (int i = 0; i < 16; ++i)
            if ((next ^ levels) >> i & 1)
                out += QByteArray(1, (next >> i & 1) ? '1' : '0') + char('!' + i) + "\n";
        levels = next;
    }
    // Ten more ticks give the last levels a length in the file.
    out += "#" + QByteArray::number(tick + 10) + "\n";
    return out;
}

TEST(PWMSimScene, AgreesWithSigrokPeriodForPeriod) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The inner scope closes and flushes the file before sigrok-cli opens it.
        QFile f(dir.filePath("pwm.vcd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(vcdOf(vqsim::pwmSimWords(kRate)));
    }
    const std::vector<Point> duty = decodeScene(false, false);
    const std::vector<Point> freq = decodeScene(true, false);
    // Duty and period come out under the same "pwm-1" label, so the trailing % or unit is what
    // tells the two apart.
    const QRegularExpression dutyText(QStringLiteral("^pwm-1: ([0-9.]+)%$"));
    const QRegularExpression periodText(QStringLiteral("^pwm-1: ([0-9.]+) (ns|μs|ms|s)$"));
    for (int k = 0; k < kPWMCount; ++k) {
        SCOPED_TRACE(k);
        QProcess p;
        // One run per PWM, its data line bound to the channel name dN that vcdOf declared: PWM #3
        // reads d4.
        p.start(sigrok, {"-I", "vcd", "-i", dir.filePath("pwm.vcd"), "-P",
                         QStringLiteral("pwm:data=d%1").arg(2 * k)});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        std::vector<double> theirDuty, theirPeriod;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const auto d = dutyText.match(line);
            if (d.hasMatch()) {
                theirDuty.push_back(d.captured(1).toDouble());
                continue;
            }
            const auto t = periodText.match(line);
            if (t.hasMatch()) {
                const QString u = t.captured(2);
                // Whatever is not ns, s or ms is μs, the last unit the pattern admits.
                const double scale = u == "ns" ? 1e-9 : u == "s" ? 1 : u == "ms" ? 1e-3 : 1e-6;
                theirPeriod.push_back(t.captured(1).toDouble() * scale);
            }
        }
        std::vector<double> ourDuty, ourPeriod;
        for (const Point& pt : duty)
            if (pt.pwm == k)
                ourDuty.push_back(pt.value);
        for (const Point& pt : freq)
            if (pt.pwm == k)
                ourPeriod.push_back(1e-3 / pt.value); // kHz to s
        // Keeps two nearly empty results from passing as agreement. The size checks after it must
        // hold before the loop indexes both sides.
        ASSERT_GT(ourDuty.size(), 50u);
        ASSERT_EQ(ourDuty.size(), theirDuty.size());
        ASSERT_EQ(ourPeriod.size(), theirPeriod.size());
        for (size_t i = 0; i < ourDuty.size(); ++i) {
            ASSERT_NEAR(ourDuty[i], theirDuty[i], 1e-4) << i;
            // sigrok prints periods to three or four digits.
            ASSERT_NEAR(ourPeriod[i], theirPeriod[i], theirPeriod[i] * 2e-3) << i;
        }
    }
}

} // namespace
