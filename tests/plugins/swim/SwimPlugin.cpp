/*
 * Gives the SWIM tests their captures and runs the loaded plug-in over them. A capture comes
 * either from the python3 encoder, whose text file is parsed into named cases, or from SwimLine,
 * which lays edges one after another at a running sample position. Either one's install() puts its
 * changes and tail into the fake host's shared capture, replacing what was there. decodeAll()
 * takes its counts and end position from that capture, so install() has to come first; reportOf()
 * sets the detail bit and goes through decodeAll().
 */
#include "SwimPlugin.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace swimtest {

void SwimCase::install() const {
    auto& c = fakehost::capture();
    c.changes = changes;
    c.tail = tail;
}

namespace {

// Each line of the encoder's file starts with a tag: "case" opens a case, and "c", "x", "r" and
// "tail" add a change, an expected item, a report row or the end position to the case last opened.
// A failed run gives an empty map and the reason in `why`.
std::map<std::string, SwimCase> runSwimEncoder(std::string* why) {
    std::map<std::string, SwimCase> cases;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("swim_cases.txt"));
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(SWIM_TRAFFIC_SCRIPT), out});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *why = "python3 could not run the SWIM encoder: " + p.readAllStandardError().toStdString();
        return cases;
    }
    std::ifstream in(out.toStdString());
    std::string line;
    SwimCase* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "case") {
            // Cutting at 5 drops "case " and keeps the rest as the name. The pointer stays good
            // while later cases are added, because std::map doesn't move its elements.
            current = &cases[line.substr(5)];
        } else if (!current) {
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
        } else if (tag == "r") {
            // Taken from the raw line, not the word stream, so blanks inside cells survive. The
            // line needs the blank after its tag.
            current->rows.push_back(line.substr(2));
        } else if (tag == "tail") {
            words >> current->tail;
        }
    }
    if (cases.empty())
        *why = "the SWIM encoder wrote no cases";
    return cases;
}

} // namespace

const std::map<std::string, SwimCase>& generatedCases(std::string* why) {
    // Declared before `cases`, whose initialiser writes to it. Both are static, so the encoder
    // runs once per process and later callers get the same cases and reason.
    static std::string reason;
    static const std::map<std::string, SwimCase> cases = runSwimEncoder(&reason);
    *why = reason;
    return cases;
}

SwimLine::SwimLine() {
    // Level word 3 is SWIM and reset both high from sample 0; the first edge can then come 250
    // samples later.
    m_changes.push_back({0, 3});
    m_t = 5 * kUs;
}

// Records a change only when the level differs, so high() after a bit just lengthens its high
// phase. Time is moved on by the callers.
void SwimLine::level(int v) {
    if (v == m_level)
        return;
    m_level = v;
    m_changes.push_back({m_t, uint64_t(m_level | m_reset << 1)});
}

// A bit lasts 137 samples: a 1 is 12 low and 125 high, a 0 is 125 low and 12 high. The line is
// left high, so the next bit starts with a falling edge of its own.
int64_t SwimLine::bit(int b) {
    level(0);
    const int64_t at = m_t;
    m_t += b ? 12 : 125;
    level(1);
    m_t += b ? 125 : 12;
    return at;
}

std::vector<int64_t> SwimLine::bits(std::initializer_list<int> values) {
    std::vector<int64_t> at;
    for (int b : values)
        at.push_back(bit(b));
    return at;
}

void SwimLine::high(int64_t samples) {
    level(1);
    m_t += samples;
}

void SwimLine::low(int64_t samples) {
    level(0);
    m_t += samples;
}

void SwimLine::resetLine(int v) {
    m_reset = v;
    m_changes.push_back({m_t, uint64_t(m_level | m_reset << 1)});
    // One sample on, so that a SWIM edge right after this has a later position than the reset
    // change.
    m_t += 1;
}

void SwimLine::install(int64_t extra) const {
    auto& c = fakehost::capture();
    c.changes = m_changes;
    c.tail = m_t + extra;
}

} // namespace swimtest

std::ostream& operator<<(std::ostream& os, const swimtest::SwimItem& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

void SwimPluginTest::SetUp() {
    loadPlugin("VqSWIM64.so", "SwimTestReport");
    // An ASSERT failing in loadPlugin() returns only from that function; this check stops the
    // set-up before symbols are looked up.
    ASSERT_FALSE(HasFatalFailure());
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(quickSet && displayName && initProc && decodeProc && reportProc);
    m_ctx.sampleRate = swimtest::kRate;
    m_ctx.channelCount = 16;
}

std::vector<swimtest::SwimItem> SwimPluginTest::decodeAll(int32_t* count) {
    fakehost::reportPieces().clear();
    // The number of changes, not the length in samples; the length goes into the two fields below.
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (count)
        *count = n;
    std::vector<swimtest::SwimItem> items;
    if (n > 0 && m_ctx.resultPositions && m_ctx.resultCodes)
        for (int32_t i = 0; i < n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}

std::vector<fakehost::ReportRow> SwimPluginTest::reportOf(bool detail) {
    // Bit 1 of this word is Detail Report; the display format in bit 0 is left as it was.
    if (detail)
        m_ctx.settingWords[2] |= 2;
    else
        m_ctx.settingWords[2] &= ~2;
    decodeAll();
    return fakehost::takeReportRows();
}

std::string SwimPluginTest::itemText(uint32_t code, int32_t* result) {
    char buf[128];
    // Prefilled so that a conversion which writes nothing can be told from one which writes an
    // empty text.
    strcpy(buf, "unchanged");
    const int32_t r = dataConv(&m_ctx, code, buf, int32_t(sizeof buf));
    if (result)
        *result = r;
    return buf;
}
