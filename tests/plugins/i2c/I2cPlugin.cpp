/*
 * Simulates I2C traffic, runs the plug-in's exports on it and turns their output into values a
 * test can compare. The bus builder keeps a time cursor and the two line levels, and records a
 * change whenever a level moves. install() copies those changes into the fake host's shared
 * capture, which decode() describes to the plug-in through m_ctx. The report arrives as text
 * pieces in another shared list, which header() and rows() read. A test therefore loads the
 * plug-in first, installs a capture, decodes, and only then reads the report.
 */
#include "I2cPlugin.h"

#include <cstdio>
#include <cstring>

I2cBus::I2cBus(int64_t half, int64_t idle) : m_h(half) {
    // Level value 3 is both lines high, matching the initial m_scl and m_sda. The first condition
    // can then start at `idle`, 20 by default.
    m_changes.push_back({0, 3});
    m_t = idle;
}

void I2cBus::set(int scl, int sda) {
    // Repeated levels are dropped, so callers may pass the current state freely.
    if (scl == m_scl && sda == m_sda)
        return;
    if (scl != m_scl && scl) {
        lastRise = m_t;
        rises.push_back(m_t);
    }
    m_scl = scl;
    m_sda = sda;
    const uint64_t levels = uint64_t(scl) | (uint64_t(sda) << 1);
    // Two changes at one position become one entry. After bit(1), stretchLow() lowers SDA at the
    // very sample where SCL fell, and the capture shows both lines falling together.
    if (!m_changes.empty() && m_changes.back().position == m_t)
        m_changes.back().levels = levels;
    else
        m_changes.push_back({m_t, levels});
}

I2cBus& I2cBus::start() {
    if (!m_scl) {
        // Repeated START: release SDA, raise SCL first.
        m_t += 2;
        set(0, 1);
        // The two samples already spent are taken off, so SCL stays low for one half period in
        // all. The half period must exceed 2 for SDA to settle before SCL rises.
        m_t += m_h - 2;
        set(1, 1);
        m_t += m_h;
    } else if (!m_sda) {
        // SCL is high with SDA low, so SDA has to rise before it can fall again. That rise is a
        // STOP condition on the wire, but lastStop is not updated for it.
        m_t += 2;
        set(1, 1);
        m_t += m_h;
    }
    set(1, 0);
    // The START position is the sample where SDA falls. On a new default bus that is 20, and SCL
    // falls at 30.
    lastStart = m_t;
    m_t += m_h;
    set(0, 0);
    return *this;
}

I2cBus& I2cBus::stop() {
    // SCL must be low on entry, because lowering SDA while SCL is high would be a START. Called at
    // 30, this lowers SDA at 32, raises SCL at 40 and raises SDA at 50, which becomes lastStop.
    m_t += 2;
    set(m_scl, 0);
    m_t += m_h - 2;
    set(1, 0);
    m_t += m_h;
    set(1, 1);
    lastStop = m_t;
    m_t += m_h;
    return *this;
}

I2cBus& I2cBus::bit(int b) {
    // SDA moves two samples after the SCL fall and holds through the high phase, since a change
    // there would read as START or STOP. From 30, SDA is set at 32 and SCL is high from 40 to 50.
    m_t += 2;
    set(0, b ? 1 : 0);
    m_t += m_h - 2;
    set(1, m_sda);
    m_t += m_h;
    set(0, m_sda);
    return *this;
}

I2cBus& I2cBus::byte(uint8_t v, int ack) {
    // Most significant bit first, then a ninth clock carrying `ack` as the line level: 0 is ACK, 1
    // is NACK.
    for (int i = 7; i >= 0; --i)
        bit((v >> i) & 1);
    return bit(ack);
}

I2cBus& I2cBus::wait(int64_t samples) {
    m_t += samples;
    return *this;
}

I2cBus& I2cBus::sclHigh() {
    m_t += 2;
    set(1, m_sda);
    m_t += m_h;
    return *this;
}

I2cBus& I2cBus::sclLow() {
    set(0, m_sda);
    m_t += m_h;
    return *this;
}

I2cBus& I2cBus::sda(int level) {
    set(m_scl, level);
    ++m_t;
    return *this;
}

I2cBus& I2cBus::glitch(int line, int64_t width) {
    m_t += 2;
    const int scl = m_scl, sda = m_sda;
    // set() counts an SCL rise at the start of a pulse on a low line and at the end of one on a
    // high line, so the list is saved beforehand.
    const std::vector<int64_t> keep = rises;
    set(line == 0 ? !scl : scl, line == 1 ? !sda : sda);
    m_t += width;
    set(scl, sda);
    rises = keep; // a glitch is no clock
    lastRise = rises.empty() ? -1 : rises.back();
    m_t += m_h;
    return *this;
}

I2cBus& I2cBus::stretchLow(int64_t samples) {
    // SCL is low here; it stays low for `samples` before the next rise.
    set(0, 0);
    // After bit() or start() the cursor stands on the SCL fall, so the low phase lasts exactly
    // `samples`.
    m_t += samples;
    set(1, 0);
    m_t += m_h;
    set(0, 0);
    return *this;
}

void I2cBus::install(int64_t tailExtra) const {
    fakehost::capture().changes = m_changes;
    fakehost::capture().tail = m_t + tailExtra;
}

bool writeCaptureVcd(const std::string& path) {
    FILE* f = fopen(path.c_str(), "w");
    if (!f)
        return false;
    fputs("$timescale 1 ns $end\n$scope module top $end\n$var wire 1 ! scl $end\n"
          "$var wire 1 \" sda $end\n$upscope $end\n$enddefinitions $end\n",
          f);
    for (const fakehost::Change& c : fakehost::capture().changes)
        fprintf(f, "#%lld\n%d!\n%d\"\n", static_cast<long long>(c.position), int(c.levels & 1),
                int((c.levels >> 1) & 1));
    fprintf(f, "#%lld\n", static_cast<long long>(fakehost::capture().tail));
    // Buffered output may fail only when it is flushed, so the result of closing counts as the
    // result of writing.
    return fclose(f) == 0;
}

// ---- the plug-in ----

void I2cPluginTest::loadExports(const char* file) {
    ASSERT_TRUE(m_lib.load(file)) << m_lib.error();
    getPluginInfo = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
    defaultSettings = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
    configDialog = m_lib.fn<PFN_ConfigDialog>("ConfigDialog");
    analysis = m_lib.fn<PFN_Analysis>("Analysis");
    dataConv = m_lib.fn<PFN_DataConv>("DataConv");
    channelName = m_lib.fn<PFN_ChannelName>("ChannelName");
    columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
    quickSet = m_lib.fn<PFN_GetQuickSetInfo>("GetQuickSetInfo");
    displayName = m_lib.fn<PFN_GetDisplayName>("GetDisplayName");
    deleteNotify = m_lib.fn<PFN_DeleteNotify>("DeleteNotify");
    drawIt = m_lib.fn<PFN_DrawIt>("DrawIt");
    setMsgInfo = m_lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
}

void I2cPluginTest::loadPlugin(const char* file, const char* reportName) {
    loadExports(file);
    // An ASSERT leaves only the function it stands in, so a failed load has to be checked for
    // here.
    ASSERT_FALSE(HasFatalFailure());
    // quickSet and displayName are left out because a library may lack them; SetUp() requires them
    // for its own file.
    ASSERT_TRUE(getPluginInfo && defaultSettings && configDialog && analysis && dataConv && channelName &&
                columns && deleteNotify && drawIt && setMsgInfo);

    I2cBus().install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 1000000; // 1 MHz: the 5 ms idle limit is 5000 samples
    defaultSettings(&m_ctx);
    // The plug-in asks for the report callback (PluginInfo flags bit 30).
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, reportName);
    fakehost::reportPieces().clear();
}

void I2cPluginTest::SetUp() {
    loadPlugin("VqI2C64.so", "I2cTestReport");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(quickSet && displayName);
    // DefaultSettings leaves the flags alone, so the bit that marks the settings as written is set
    // here.
    m_ctx.settingsFlags |= 1;
}

void I2cPluginTest::TearDown() {
    if (m_lib.isLoaded())
        m_lib.unload();
}

std::vector<::Item> I2cPluginTest::decode() {
    fakehost::reportPieces().clear();
    // sampleCount is the number of recorded changes, while the length in samples goes into
    // PositionTable[0] and captureEnd.
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    std::vector<::Item> items;
    for (int32_t i = 0; i < n; ++i)
        items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}

std::vector<uint32_t> I2cPluginTest::codes(const std::vector<::Item>& items) const {
    std::vector<uint32_t> out;
    for (const ::Item& i : items)
        out.push_back(i.code);
    return out;
}

std::string I2cPluginTest::text(uint32_t code, int32_t* result) {
    // DataConv appends to the text already in the buffer, so it must start out empty.
    char buf[128] = {};
    const int32_t r = dataConv(&m_ctx, code, buf, sizeof buf);
    if (result)
        *result = r;
    return buf;
}

std::string I2cPluginTest::header() const {
    const auto& p = fakehost::reportPieces();
    return p.empty() ? std::string() : p.front();
}

std::vector<ReportRow> I2cPluginTest::rows() const {
    std::vector<ReportRow> out;
    const auto& pieces = fakehost::reportPieces();
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& s = pieces[i];
        // Skips pieces that are not rows, such as the closing "<end>".
        if (s.rfind("|@", 0) != 0)
            continue;
        ReportRow r;
        // A row such as |@AB|@30,"Start"," " yields colours AB, time 30, and the cells Start and
        // an empty string.
        const size_t second = s.find("|@", 2);
        r.colours = s.substr(2, second - 2);
        size_t p = second + 2;
        const size_t comma = s.find(',', p);
        r.time = std::stoll(s.substr(p, comma - p));
        p = comma;
        while (p < s.size() && s[p] == ',') {
            ++p; // opening quote follows
            std::string cell;
            for (++p; p < s.size() && s[p] != '"'; ++p) {
                // A backslash escapes the next character, so an escaped quote does not end the
                // cell.
                if (s[p] == '\\')
                    ++p;
                cell += s[p];
            }
            ++p;
            // A cell holding a single space counts as empty, so tests can compare blank cells with
            // "".
            r.cells.push_back(cell == " " ? std::string() : cell);
        }
        out.push_back(r);
    }
    return out;
}
