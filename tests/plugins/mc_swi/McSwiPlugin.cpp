/*
 * Gets SWI traffic from a Python script and runs the loaded plug-in over it. The script writes a
 * text file, which is parsed once per process into named cases that all tests share. A test
 * installs a case into the fake host's capture, and decodeAll then copies that capture's size and
 * tail into the context, runs the analysis and collects the items. The install must therefore come
 * before the decode.
 */
#include "McSwiPlugin.h"
#include "tests/common/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

namespace switest {

// Replaces the capture's changes and tail. Levels stay as they are and `cursor` is not installed;
// a test that needs it sets it in the context itself.
void SwiCase::install(int64_t scale) const {
    auto& c = fakehost::capture();
    c.changes.clear();
    for (const auto& ch : changes)
        c.changes.push_back({ch.position * scale, ch.levels});
    c.tail = tail * scale;
}

namespace {

// Each line starts with a tag: "case" opens a case, "c" adds a change (position, level), "b" a
// sent byte (start, end, value, set), and "cursor" and "tail" give one position each. Other tags
// are ignored.
std::map<std::string, SwiCase> runSwiGenerator(std::string* why) {
    std::map<std::string, SwiCase> cases;
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("swi_cases.txt"));
    // The system's interpreter, where the Debian crcmod package lives.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        QProcess p;
        p.start(QLatin1String(python), {QStringLiteral(SWI_TRAFFIC_SCRIPT), out});
        // An interpreter that is not there also ends up here, as waitForFinished returns false for
        // a process that did not start, and the next one is tried.
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            break;
        *why = "python3 with crcmod (Debian package python3-crcmod) is needed: " +
               p.readAllStandardError().toStdString();
    }
    // If no file was written, the stream fails to open, the loop below does not run and the map
    // stays empty.
    std::ifstream in(out.toStdString());
    std::string line;
    SwiCase* current = nullptr;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "case") {
            // Names contain blanks, so the rest of the line after "case " is taken; reading a word
            // would cut "command right CRC" to "command".
            std::string name = line.substr(5);
            // The pointer stays good while more cases are added, because a std::map does not move
            // its elements.
            current = &cases[name];
        } else if (!current) {
            continue;
        } else if (tag == "c") {
            int64_t p;
            int level;
            words >> p >> level;
            current->changes.push_back({p, uint64_t(level)});
        } else if (tag == "b") {
            int64_t s, e;
            // The value is read as an int: extracting into a uint8_t would take a single
            // character, not a number.
            int v, set;
            words >> s >> e >> v >> set;
            current->bytes.push_back({s, e, uint8_t(v), set});
        } else if (tag == "cursor") {
            words >> current->cursor;
        } else if (tag == "tail") {
            words >> current->tail;
        }
    }
    // Drops the message of a first interpreter that failed before the second one worked.
    if (!cases.empty())
        why->clear();
    return cases;
}

} // namespace

const std::map<std::string, SwiCase>& generatedCases(std::string* why) {
    static std::string reason;
    static const std::map<std::string, SwiCase> cases = runSwiGenerator(&reason);
    *why = reason;
    return cases;
}

} // namespace switest

std::ostream& operator<<(std::ostream& os, const SwiItem& i) {
    char code[16];
    snprintf(code, sizeof code, "%08X", i.code);
    return os << "{" << i.pos << ", " << code << "}";
}

void McSwiPluginTest::SetUp() {
    loadPlugin("VqMC_SWI64.so", "SwiTestReport");
    // A fatal failure inside loadPlugin leaves just that function, so it is checked here before
    // m_lib is used.
    ASSERT_FALSE(HasFatalFailure());
    initProc = m_lib.fn<PFN_InitProc>("InitProc");
    decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(quickSet && displayName && initProc && decodeProc && reportProc);
    m_ctx.sampleRate = switest::kRate;
}

std::vector<SwiItem> McSwiPluginTest::decodeAll(int32_t* count) {
    fakehost::reportPieces().clear();
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (count)
        *count = n;
    std::vector<SwiItem> items;
    // The count leaves out the closing idle, which is stored right after the counted items; hence
    // the loop runs to n inclusive.
    if (n > 0 && m_ctx.resultPositions && m_ctx.resultCodes)
        for (int32_t i = 0; i <= n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}
