/*
 * Packs 32-bit sample words into an in-memory WAV image and saves such images under time-based
 * names. The build step checks its arguments, writes the header through the shared writer, picks a
 * packer by container size and sets the data size last. That size in the header is what later
 * tells the file writer how many bytes to save. The clock and the set of names already used are
 * shared by the whole process and guarded by one mutex.
 */
#include "engine/plugins/WavImage.h"

#include "engine/foundation/ReportFile.h"
#include "engine/plugins/Gen2Util.h"
#include "engine/plugins/PluginUtil.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <sys/time.h>

namespace vqplugin {

namespace {

// Windows' path limit, which the names keep to.
constexpr size_t kWavPathMax = 259;

// Whole milliseconds, the rest cut off: 2 s and 345678 µs give 2345.
int64_t systemClock() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

std::mutex g_wavFilesLock;
WavClock g_wavClock = nullptr;
// Built on first use. Callers must hold g_wavFilesLock while they touch the set.
std::set<std::string>& writtenWavNames() {
    static std::set<std::string> names;
    return names;
}

// Brings one sample into its container: sign extension first, then the shift. All zeros leaves the
// value unchanged. For 12 bits, sign is 0x800 and extension 0xFFFFF000, so 0x800 becomes
// 0xFFFFF800.
struct Fit {
    uint32_t sign = 0, extension = 0;
    int shift = 0;
    uint32_t operator()(uint32_t v) const { return ((v & sign) ? v | extension : v) << shift; }
};

void pack1(uint8_t* out, const uint32_t* in, size_t count, Fit fit) {
    for (size_t i = 0; i < count; ++i)
        out[i] = uint8_t(fit(in[i]));
}

void pack2(uint8_t* out, const uint32_t* in, size_t count, Fit fit) {
    for (size_t i = 0; i < count; ++i) {
        const uint16_t v = uint16_t(fit(in[i]));
        memcpy(out + 2 * i, &v, 2); // least significant byte first
    }
}

// Each sample is stored as a whole word whose top byte the next one
// overwrites; the last one alone stores just its three bytes.
void pack3(uint8_t* out, const uint32_t* in, size_t count, Fit fit) {
    for (size_t i = 0; i + 1 < count; ++i) {
        const uint32_t v = fit(in[i]);
        memcpy(out + 3 * i, &v, 4);
    }
    // Needs at least one sample, as count - 1 would wrap at 0; build() refuses an empty input. A
    // four-byte store here would run one byte past the data.
    const uint32_t last = fit(in[count - 1]);
    memcpy(out + 3 * (count - 1), &last, 3);
}

void pack4(uint8_t* out, const uint32_t* in, size_t count, Fit fit) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t v = fit(in[i]);
        memcpy(out + 4 * i, &v, 4);
    }
}

} // namespace

void wavSetDataSize(WavHeader* image, int32_t bytes) {
    setWavDataSize(reinterpret_cast<uint8_t*>(image), bytes);
}

int64_t wavFileSize(const WavHeader* image) {
    return wavTotalSize(reinterpret_cast<const uint8_t*>(image));
}

int wavContainerBytes(int width) {
    // Rounds up to whole bytes: 8 bits give 7 / 8 + 1 = 1, 9 bits give 8 / 8 + 1 = 2.
    return width < 1 || width > 32 ? 0 : (width - 1) / 8 + 1;
}

uint32_t wavFitSample(uint32_t value, int width, WavFit fit) {
    // Widths that fill their container need no change. Leaving early at 32 also keeps the shift
    // below from reaching the full word size, which is undefined.
    if (width < 1 || width >= 32 || width % 8 == 0 || fit == WavFit::AsIs)
        return value;
    // A 12-bit 0xABC moves up by 4 to 0xABC0.
    if (fit == WavFit::LeftJustify)
        return value << (8 - width % 8);
    return (value >> (width - 1)) & 1u ? value | ~((uint32_t(1) << width) - 1) : value;
}

bool WavImage::build(const uint32_t* samples, size_t count, int width, int channels, uint32_t sampleRate,
                     uint32_t channelMask, WavFit fit) {
    const int b = wavContainerBytes(width);
    // Dividing the limit by b avoids an overflow in count * b. With at most INT32_MAX - 68 data
    // bytes, header and data together still fit an int, which the file writer relies on when it
    // casts the size.
    if (!samples || count == 0 || b == 0 || channels < 1 || channels > 0xFFFF || sampleRate == 0 ||
        count > size_t(INT32_MAX - 68) / size_t(b)) {
        clear();
        return false;
    }
    // A reused block may be larger than the new image. That does not show outside, because size()
    // reads the header and not the capacity.
    const size_t data = count * size_t(b);
    // An image rebuilt in the same object keeps its block when it fits.
    if (!m_block || m_capacity < sizeof(WavHeader) + data) {
        clear();
        m_block.reset(new (std::nothrow) uint8_t[sizeof(WavHeader) + data]);
        if (!m_block)
            return false;
        m_capacity = sizeof(WavHeader) + data;
    }
    const WavFormat format = {channels, int32_t(sampleRate), b, 0};
    uint8_t* out = makeWavHeader(m_block.get(), &format);
    // The shared header writer stands in a mask for 0; this one is as asked.
    reinterpret_cast<WavHeader*>(m_block.get())->channelMask = channelMask;

    // The same rules as wavFitSample, worked out once here so that the packing loops need no case
    // distinction per sample.
    Fit f;
    if (fit == WavFit::LeftJustify && width % 8)
        f.shift = 8 - width % 8;
    else if (fit == WavFit::SignExtend && width % 8) {
        f.sign = uint32_t(1) << (width - 1);
        f.extension = ~((uint32_t(1) << width) - 1);
    }
    switch (b) {
    case 1:
        pack1(out, samples, count, f);
        break;
    case 2:
        pack2(out, samples, count, f);
        break;
    case 3:
        pack3(out, samples, count, f);
        break;
    default:
        // Unfitted 32-bit samples already have the file's layout on a little-endian host, so one
        // copy does.
        if (f.sign || f.shift)
            pack4(out, samples, count, f);
        else
            memcpy(out, samples, data);
        break;
    }
    wavSetDataSize(reinterpret_cast<WavHeader*>(m_block.get()), int32_t(data));
    return true;
}

bool WavImage::buildHeader(int width, int channels, uint32_t sampleRate, uint32_t channelMask) {
    const int b = wavContainerBytes(width);
    clear();
    if (b == 0 || channels < 1 || channels > 0xFFFF || sampleRate == 0)
        return false;
    m_block.reset(new (std::nothrow) uint8_t[sizeof(WavHeader)]);
    if (!m_block)
        return false;
    m_capacity = sizeof(WavHeader);
    const WavFormat format = {channels, int32_t(sampleRate), b, 0};
    makeWavHeader(m_block.get(), &format);
    reinterpret_cast<WavHeader*>(m_block.get())->channelMask = channelMask;
    wavSetDataSize(reinterpret_cast<WavHeader*>(m_block.get()), 0);
    return true;
}

void WavImage::clear() {
    m_block.reset();
    m_capacity = 0;
}

void setWavClock(WavClock clock) {
    std::lock_guard<std::mutex> lock(g_wavFilesLock);
    g_wavClock = clock;
}

int64_t wavClockNow() {
    // The clock runs with the lock held, so a replacement must not call setWavClock or
    // wavClockNow: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(g_wavFilesLock);
    return g_wavClock ? g_wavClock() : systemClock();
}

WavWrite writeWavFile(const WavImage& image, const char* prefix, char* path, int size) {
    // Emptied first, so the caller does not read an old name when there is nothing to write.
    if (path && size > 0)
        path[0] = 0;
    if (image.isEmpty() || image.size() < int64_t(sizeof(WavHeader)))
        return WavWrite::NothingToWrite;
    char folder[4096];
    tempDirectory(folder, sizeof folder);
    const size_t n = strlen(folder);
    // Copies the slash together with the terminating zero; the length test makes sure both fit.
    if (n && folder[n - 1] != '/' && n + 1 < sizeof folder)
        memcpy(folder + n, "/", 2);

    char name[4096];
    {
        // Two streams saved within one millisecond must not overwrite each
        // other: the later one moves on to the next free millisecond.
        std::lock_guard<std::mutex> lock(g_wavFilesLock);
        // Reads the clock directly because the lock is already held; wavClockNow would try to take
        // it again.
        int64_t ms = g_wavClock ? g_wavClock() : systemClock();
        for (;; ++ms) {
            if (!formatWavName(folder, prefix, ms, name, sizeof name))
                return WavWrite::NameTooLong;
            if (!writtenWavNames().count(name))
                break;
        }
        // Reserved before the file is written, so another thread cannot choose the same name
        // meanwhile. The name stays reserved if the write then fails.
        writtenWavNames().insert(name);
    }
    if (path && size > 0)
        copyTextField(path, size_t(size), name);
    if (strlen(name) > kWavPathMax)
        return WavWrite::NameTooLong;
    try {
        ReportFile file(QString::fromUtf8(name));
        // fromRawData does not copy the samples, so the image must stay unchanged until the write
        // is done. An exception is reported like a file that cannot be created.
        if (!file.open() ||
            !file.write(
                QByteArray::fromRawData(reinterpret_cast<const char*>(image.bytes()), int(image.size()))) ||
            !file.commit())
            return WavWrite::CannotCreate;
    } catch (...) {
        return WavWrite::CannotCreate;
    }
    return WavWrite::Written;
}

} // namespace vqplugin
