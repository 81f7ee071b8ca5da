/*
 * Runs a Python script that encodes SWP traffic, parses its text output into named cases and feeds
 * them to the plug-in through the fake host. A test picks a case with useCase, which puts its
 * level changes into the host's shared capture, and then decodes with decodeAll or reportOf. Both
 * work on the fixture's context, so settings changed there last into the next decode of the same
 * test. The script runs once per process and its cases are shared by the tests.
 */
#include "SwpTestKit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace swptest {

// Copies the case into the host's one capture, where it stays until something else replaces it, so
// the cached case itself is not touched by a decode.
void SwpCase::install() const {
    auto& c = fakehost::capture();
    c.changes = changes;
    c.tail = tail;
}

namespace {

std::map<std::string, SwpCase> runSwpEncoder(std::string* why) {
    std::map<std::string, SwpCase> cases;
    // The directory and the script's output in it are removed on return, so the file has to be
    // parsed before that.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("swp_cases.txt"));
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(SWP_TRAFFIC_SCRIPT), out});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = "python3 could not run the SWP encoder: " + p.readAllStandardError().toStdString();
        return cases;
    }
    std::ifstream in(out.toStdString());
    std::string line;
    // Points into the map; std::map does not move its elements when others are added, so the
    // pointer stays good while a case is being filled.
    SwpCase* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "case") {
            // Skips the five characters of "case " and takes the rest of the line as the name,
            // spaces included.
            current = &cases[line.substr(5)];
        } else if (!current) {
            // Lines ahead of the first case belong to none and are passed over.
            continue;
        } else if (tag == "c") {
            int64_t pos;
            uint64_t levels;
            words >> pos >> levels;
            current->changes.push_back({pos, levels});
        } else if (tag == "x") {
            int64_t pos;
            uint64_t code;
            words >> pos >> code;
            current->items.push_back({pos, uint32_t(code)});
        } else if (tag == "tail") {
            words >> current->tail;
        }
    }
    if (cases.empty())
        *why = "the SWP encoder wrote no cases";
    return cases;
}

} // namespace

const std::map<std::string, SwpCase>& generatedCases(std::string* why) {
    // Kept beside the cases, since a failed run is not repeated and later callers need its reason
    // too. It is declared first because the initialiser of cases writes to it.
    static std::string reason;
    static const std::map<std::string, SwpCase> cases = runSwpEncoder(&reason);
    *why = reason;
    return cases;
}

} // namespace swptest

std::ostream& operator<<(std::ostream& os, const swptest::SwpItem& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

void SwpPluginTest::SetUp() {
    loadPlugin("VqSWP64.so", "SwpTestReport");
    ASSERT_FALSE(HasFatalFailure());
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(initProc && decodeProc && reportProc);
    m_ctx.sampleRate = swptest::kRate;
    m_ctx.channelCount = 16;
}

// On failure the capture keeps its former content, so a caller has to check for a fatal failure
// before decoding.
void SwpPluginTest::useCase(const char* name) {
    std::string why;
    const auto& cases = swptest::generatedCases(&why);
    ASSERT_FALSE(cases.empty()) << why;
    const auto it = cases.find(name);
    ASSERT_NE(it, cases.end()) << name;
    it->second.install();
}

void SwpPluginTest::useS2(bool on) {
    m_ctx.roleCount = on ? 2 : 1;
    m_ctx.roleChannels[1] = on ? 1 : 0;
}

std::vector<swptest::SwpItem> SwpPluginTest::decodeAll(int32_t* count) {
    fakehost::reportPieces().clear();
    // Counts the level changes, not the samples; the length in samples is the tail, handed over
    // below.
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (count)
        *count = n;
    std::vector<swptest::SwpItem> items;
    // A count of zero or less, or a missing result array, gives an empty list, while the caller's
    // count still gets the raw return value.
    if (n > 0 && m_ctx.resultPositions && m_ctx.resultCodes)
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}

std::vector<std::string> SwpPluginTest::reportOf(bool mac) {
    // Switches just the pass and keeps the range selectors in the same word.
    if (mac)
        m_ctx.settingWords[0] |= 0x100;
    else
        m_ctx.settingWords[0] &= ~0x100;
    decodeAll();
    std::vector<std::string> out;
    for (const fakehost::ReportRow& r : fakehost::takeReportRows()) {
        std::string pairs, cells;
        // One digit per column, which holds for pair numbers up to 9.
        for (int p : r.pairs)
            pairs += char('0' + p);
        for (size_t i = 0; i < r.cells.size(); ++i)
            cells += (i ? "|" : "") + r.cells[i];
        out.push_back(pairs + " " + cells);
    }
    return out;
}

std::string SwpPluginTest::itemText(uint32_t code, int32_t* result) {
    char buf[128];
    // Preloaded so that a code for which dataConv writes no text reads back as "unchanged".
    strcpy(buf, "unchanged");
    const int32_t r = dataConv(&m_ctx, code, buf, int32_t(sizeof buf));
    if (result)
        *result = r;
    return buf;
}
