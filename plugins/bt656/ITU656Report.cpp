// The BT.656 decode report: one row per eight active-video words, the line's
// SAV at the head of its first row and its EAV at the end of its last, and
// the raw-data files of "Save RAW Data".
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/bt656/VkITU656.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <sys/time.h>
#include <unistd.h>

namespace bt656 {

// The allocation doesn't throw: without memory for the buffer, saving is switched off and the
// report still gets built.
RawDataFiles::RawDataFiles(bool on) : m_on(on) {
    if (m_on) {
        m_bytes = new (std::nothrow) uint8_t[kRawFileLimit];
        m_on = m_bytes != nullptr;
    }
}

RawDataFiles::~RawDataFiles() {
    flush();
    delete[] m_bytes;
}

// Writes the buffered bytes to a new file of their own. With saving off or nothing buffered it
// returns before a file is created.
void RawDataFiles::flush() {
    if (!m_on || m_count == 0)
        return;
    char folder[260];
    vqplugin::tempDirectory(folder, sizeof folder);
    const size_t folderLength = strlen(folder);
    // "/tmp" gets a slash appended and "/tmp/" doesn't; an empty folder gets none either, as a
    // slash would turn the name into a path at the root.
    const char* separator = folderLength && folder[folderLength - 1] != '/' ? "/" : "";
    struct timeval now;
    gettimeofday(&now, nullptr);
    struct tm t;
    localtime_r(&now.tv_sec, &t);
    std::string path;
    int fd = -1;
    // The counter goes on past a name that exists: nothing is ever overwritten.
    for (int tries = 0; tries < 1000 && fd < 0; ++tries, ++m_files) {
        path = vqplugin::formatText("%s%sITU656_%04d%02d%02d_%02d%02d%02d_%03d(%d).bin", folder, separator,
                                    t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                                    int(now.tv_usec / 1000), m_files);
        // O_EXCL makes an existing name fail with EEXIST, which moves on to the next number; any
        // other error ends the search. The loop also steps m_files after a success, so the next
        // flush starts with a fresh number.
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    bool written = fd >= 0;
    for (int done = 0; written && done < m_count;) {
        const ssize_t n = write(fd, m_bytes + done, size_t(m_count - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take fewer bytes than asked, so the loop resumes at done; zero or an error
        // ends it as a failure.
        written = n > 0;
        done += written ? int(n) : 0;
    }
    // Closing can still report a failed write, so its result counts too.
    if (fd >= 0 && close(fd) != 0)
        written = false;
    // Emptied on success and failure alike, so the destructor's flush can't write the same bytes
    // twice.
    m_count = 0;
    if (written)
        return;
    if (fd >= 0)
        unlink(path.c_str()); // no half file left behind
    // Told once; the report goes on without its raw data.
    m_on = false;
    vqplugin::showDecodeMessage("ITU-R BT.656 (CCIR656)",
                                vqplugin::formatText("open failure: %s", path.c_str()).c_str());
}

namespace {

// Each value's report text, made once a report.
struct Bt656ValueTexts {
    const DecodeDataSetting* context;
    int width;
    char texts[1024][18];
    bool made[1024] = {};
    const char* operator()(uint32_t code) {
        // The mask drops the item's flag bits: at width 10 it is 0x3FF, which keeps the index
        // within the 1024 entries. A greater width would run past them.
        const uint32_t v = code & ((1u << width) - 1);
        if (!made[v]) {
            vqplugin::formatValueAsciiCsv(context->displayFlags, v, context->displayRadix, width, texts[v],
                                          sizeof texts[v]);
            made[v] = true;
        }
        return texts[v];
    }
};

} // namespace

} // namespace bt656

void VkITU656::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & 0x200)
        return;
    // A row holds eight words; the section grows where a capture has more rows.
    writeSection(context, items / 8 + 2);
}

void VkITU656::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    static const char* const columns[bt656::kRoleCount] = {"SAV", "CB", "Y", "CR",  "y",          "CB",
                                                           "Y",   "CR", "y", "EAV", "Information"};
    for (int c = 0; c < bt656::kRoleCount; ++c)
        w->setColumnName(c, columns[c]);
    const uint32_t colours = uint32_t(context->settingWords[bt656::kWordColour]);
    for (int p = 0; p < 6; ++p) {
        // Four bits per colour, lowest first: a word ending in 0x21 gives pair 0 index 1 and pair
        // 1 index 2.
        const int index = int((colours >> (4 * p)) & 0xF);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(6, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    w->writeHeader();
    // Both CB columns share pair 4, both CR columns pair 3 and the four luma columns pair 5. Pair
    // 6 is fixed rather than taken from the settings.
    static const int pairs[bt656::kRoleCount] = {0, 4, 5, 3, 5, 4, 5, 3, 5, 1, 6};
    for (int c = 0; c < bt656::kRoleCount; ++c)
        w->setColumnColour(c, 6);
    for (int c = 0; c < bt656::kRoleCount; ++c)
        w->setColumnColour(c, pairs[c]);

    std::unique_ptr<bt656::Bt656ValueTexts> values(new bt656::Bt656ValueTexts);
    values->context = context;
    values->width = width;
    bt656::RawDataFiles raw((uint32_t(context->settingWords[bt656::kWordOptions]) & bt656::kOptionSaveRaw) !=
                            0);
    const int rawShift = width - 8; // the 8-bit word of a 10-bit one is its top byte
    const int64_t n = codes.count();
    const int32_t step = vqplugin::reportProgressStep(int32_t(n > INT32_MAX ? INT32_MAX : n));
    // Counts the words already in the row, 0 to 7. A word goes to cell column + 1, because cell 0
    // belongs to the SAV.
    int column = 0;
    bool rowFull = false, timed = false;
    char text[64];
    // The mapped views where the decode published them.
    const uint32_t* codeView = codes.view();
    const int64_t* positionView = positions.view();
    auto positionAt = [&](int64_t k) { return positionView ? positionView[k] : positions.at(k); };
    for (int64_t k = 0; k < n; ++k) {
        if ((k & 255) == 0) {
            // Stopping early only leaves the loop, so the raw bytes gathered so far are still
            // flushed below.
            if (!reportContinues(context, k, n))
                break;
            setProgressWord(context, int32_t(750 + k / step));
        }
        const uint32_t code = codeView ? codeView[k] : codes.at(k);
        if (code & bt656::kUnknown)
            continue;
        if (code & (bt656::kCb | bt656::kY | bt656::kCr)) {
            // A full row is held back until the next Cb, so that an EAV can still join it. With 16
            // words in a line, the ninth writes row one, words 9 to 16 fill row two, and the EAV
            // completes that one.
            if ((code & bt656::kCb) && rowFull && column == 0) {
                w->writeRow();
                w->setTime(positionAt(k));
                rowFull = false;
            }
            // Gives the first row a time when the capture begins with words before any SAV.
            if (!timed) {
                w->setTime(positionAt(k));
                timed = true;
            }
            w->setCell(column + 1, (*values)(code));
            // At width 10 the shift is 2, so 0x3AC is stored as 0xEB; at width 8 the word is
            // stored unchanged.
            raw.add(uint32_t(code & bt656::kWordMask) >> rawShift);
            if (column + 1 == 8) {
                rowFull = true;
                column = 0;
            } else {
                ++column;
            }
        } else if (code & bt656::kPreamble) {
            w->setCell(column + 1, (*values)(code));
            // Unlike video words, a row filled by a preamble word is written at once.
            if (column + 1 == 8) {
                w->writeRow();
                column = 0;
            }
        } else if (code & bt656::kEav) {
            bt656::referenceText(context, code, text, sizeof text);
            w->setCell(9, text);
            // Ends the row however many words it holds, including a full one held back above.
            w->writeRow();
            column = 0;
            rowFull = false;
        } else if (code & bt656::kSav) {
            w->setTime(positionAt(k));
            timed = true;
            bt656::referenceText(context, code, text, sizeof text);
            w->setCell(0, text);
            rowFull = false;
        }
    }
    raw.flush();
}
