/*
 * Keeps a settings blob that lives inside the owning object: it stamps the common header, takes
 * blobs from outside, keeps the sample rate usable and writes the small records asked of a module.
 * The size field must already hold the full current size before setParam() or copyBlob() can work,
 * so the header is stamped first. Defaults pass through setSampleRate(), which rounds, while a
 * rate from an outside blob is only limited. The trigger command holder and the channel mask
 * cursor also keep state between calls.
 */
#include "engine/pa/framework/cProtocolParam.h"

#include "engine/triggerblock/TriggerCommand.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// The smallest blob that still carries its size and protocol code.
constexpr int kMinParamBlob = 8;

qint32 readI32(const uchar* p, int at) {
    return qFromLittleEndian<qint32>(p + at);
}
quint16 readU16(const uchar* p, int at) {
    return qFromLittleEndian<quint16>(p + at);
}

// setParam() later finds the start of a blob's protocol fields from the tag at 64 and the length
// at 66 written here.
void stampHeader(PAParamHeader* h, int size) {
    h->size = size;
    h->headerTag = kPAParamHeaderTag;
    h->formatMark = kPAParamFormatMark;
    h->headerLength = kPAParamHeaderSize;
}
} // namespace

void ParamBuffer::init(int id) {
    release();
    triggerId = id;
}

void ParamBuffer::release() {
    delete[] command;
    command = nullptr;
    size = 0;
}

int ParamBuffer::buildCommand(void* dst, int dstCapacity, const quint8* channels, const void* settings,
                              const void* conditions, int count) {
    // Frees the previous command before the builder overwrites its pointer. When dst is null or
    // too small the result is 0, yet command and size still hold the new command.
    release();
    size = buildProtocolTriggerCommand(&command, triggerId, channels, settings, conditions, count);
    if (size <= 0 || !dst || dstCapacity < size)
        return 0;
    std::memcpy(dst, command, size_t(size));
    return size;
}

// Only the address is stored: the blob is a member of the subclass and is not constructed yet, so
// nothing may be read through it here.
cProtocolParam::cProtocolParam(void* blob) : m_blob(static_cast<PAParamHeader*>(blob)) {}

cProtocolParam::~cProtocolParam() {
    // The holder's own destructor frees the command. The blob is the subclass's member and must
    // not be touched here.
    delete m_paramBuffer;
}

bool cProtocolParam::attachGraph(VqGraphicContainer*) {
    return false;
}

void cProtocolParam::initBlobHeader(void* blob, int size, bool zero) {
    if (!blob || size < kPAParamHeaderSize)
        return;
    auto* h = static_cast<PAParamHeader*>(blob);
    // Without zero, only the four stamped fields change.
    if (zero) {
        const qint32 code = h->protocolCode;
        std::memset(blob, 0, size_t(size));
        h->protocolCode = code;
    }
    stampHeader(h, size);
}

bool cProtocolParam::writePortSelection(char* out, bool port) {
    if (!out)
        return false;
    out[0] = port ? 1 : 0;
    out[1] = 0;
    return true;
}

// The rate fills bytes 16 to 23, hence the minimum of 24. blob must not be null, and its first
// four bytes are read in any case.
quint64 cProtocolParam::storedSampleRate(const void* blob) {
    const auto* src = static_cast<const uchar*>(blob);
    return qFromLittleEndian<qint32>(src) >= 24 ? qFromLittleEndian<quint64>(src + 16) : 0;
}

// The words must end before byte 129, which gives room for 32 of them (1 + 32 * 4 = 129), and the
// roles before 388, room for 128. Two roles land at 132 and 134, with 2 as the count.
void cProtocolParam::writeLADescriptor(quint8* d, std::initializer_list<quint32> words, quint16 flags,
                                       std::initializer_list<quint16> roles) {
    std::memset(d, 0, kPALADescriptorSize);
    d[0] = 1;
    int at = 1;
    for (quint32 w : words) {
        qToLittleEndian<quint32>(w, d + at);
        at += 4;
    }
    d[129] = 1;
    qToLittleEndian<quint16>(flags, d + 130);
    at = 132;
    for (quint16 r : roles) {
        qToLittleEndian<quint16>(r, d + at);
        at += 2;
    }
    qToLittleEndian<quint16>(quint16(roles.size()), d + 388);
}

// The buffer's length is not known here: it must hold the name and its terminator.
void cProtocolParam::writeNameSlot(void* list, int index, const char* name) {
    if (!list || !name)
        return;
    if (char* buffer = static_cast<char**>(list)[index])
        std::memcpy(buffer, name, std::strlen(name) + 1);
}

void cProtocolParam::writeNameSlots(void* decoderNames, void* labelNames, int count, const char* decoderName,
                                    const char* const* labels) {
    for (int i = 0; i < count; ++i) {
        writeNameSlot(decoderNames, i, decoderName);
        // labels needs count entries even when labelNames is null, because labels[i] is read
        // before the call.
        writeNameSlot(labelNames, i, labels[i]);
    }
}

bool cProtocolParam::getPortSelection(char* out, int) {
    return writePortSelection(out, m_blob->extPort != 0);
}

bool cProtocolParam::setParam(const void* blob) {
    if (!blob)
        return false;
    const auto* src = static_cast<const uchar*>(blob);
    auto* cur = reinterpret_cast<uchar*>(m_blob);
    const int srcSize = readI32(src, 0);
    const int curSize = m_blob->size;
    // A newer, larger blob is never cut; a size that cannot be is refused.
    if (srcSize < kMinParamBlob || srcSize > curSize || curSize < kPAParamHeaderSize)
        return false;
    // Both paths below overwrite the rate, so it is saved first.
    const quint64 previousRate = m_blob->sampleRate;
    if (srcSize == curSize) {
        std::memcpy(cur, src, size_t(curSize));
    } else {
        // The tag is read only when the blob reaches it, and an old header must
        // lie inside the blob and be no longer than the current one.
        const bool tagged = srcSize >= 68 && readU16(src, 64) == kPAParamHeaderTag;
        // The length field itself ends at byte 68, so a tagged header cannot be shorter. This
        // check comes before the clearing, so a refused blob leaves the settings untouched.
        const int oldHeader = tagged ? readU16(src, 66) : 0;
        if (tagged && (oldHeader < 68 || oldHeader > kPAParamHeaderSize || oldHeader > srcSize))
            return false;
        const qint32 code = m_blob->protocolCode;
        std::memset(cur, 0, size_t(curSize));
        m_blob->protocolCode = code;
        stampHeader(m_blob, curSize);
        // Protocol fields that do not fit in this room are dropped; those the old blob lacks stay
        // zero.
        const int room = curSize - kPAParamHeaderSize;
        if (tagged) {
            std::memcpy(cur, src, size_t(oldHeader));
            // With a 68-byte header in a 100-byte blob, the last 32 bytes move from 68 to 120.
            std::memcpy(cur + kPAParamHeaderSize, src + oldHeader,
                        size_t(std::min(srcSize - oldHeader, room)));
        } else if (srcSize >= 10 && src[9] == kPAParamFormatMark) {
            // This form is copied without moving anything: its fields keep their offsets.
            std::memcpy(cur, src, size_t(srcSize));
        } else {
            // Here 100 bytes split into 64 of header and 36 that move to 120; a blob of 64 bytes
            // or fewer has only header bytes.
            const int head = std::min(srcSize, kPAParamOldestHeaderSize);
            std::memcpy(cur, src, size_t(head));
            if (srcSize > head)
                std::memcpy(cur + kPAParamHeaderSize, src + head, size_t(std::min(srcSize - head, room)));
        }
        // The copied header brought its old size along; without this second stamp blobSize() would
        // report the smaller blob.
        stampHeader(m_blob, curSize);
    }
    // Every rate computation divides by the sample rate: a stored 0 keeps the
    // rate the object had, and a rate above the instrument's is limited.
    if (m_blob->sampleRate == 0)
        m_blob->sampleRate = previousRate;
    if (m_blob->sampleRate > kPAMaxSampleRate)
        m_blob->sampleRate = kPAMaxSampleRate;
    return true;
}

int cProtocolParam::copyBlob(void* out, int len) const {
    if (!out || len <= 0 || m_blob->size <= 0)
        return 0;
    // A copy cut short by len still carries the whole blob's size in its first field.
    const int n = std::min(len, int(m_blob->size));
    std::memcpy(out, m_blob, size_t(n));
    return n;
}

quint64 cProtocolParam::setSampleRate(quint64 rate) {
    static const quint64 kRates[] = {800000000, 400000000, 200000000, 100000000, 50000000, 20000000,
                                     10000000,  5000000,   2000000,   1000000,   500000,   200000,
                                     100000,    50000,     20000,     10000,     0};
    // The limit also keeps i - 1 valid below: at most 200 MHz, the rate cannot match or exceed the
    // first entry.
    rate = std::min(rate, kPAMaxSampleRate);
    m_blob->sampleRate = rate;
    for (int i = 0; kRates[i]; ++i) {
        if (rate == kRates[i])
            return rate;
        // The table descends, so the entry before the first smaller one is the next rate up: 30
        // MHz exceeds 20 MHz and becomes 50 MHz.
        if (rate > kRates[i]) {
            m_blob->sampleRate = kRates[i - 1];
            return kRates[i - 1];
        }
    }
    return 0;
}

quint64 cProtocolParam::samplesPerBit() const {
    const quint64 rate = std::min<quint64>(m_blob->sampleRate, kPAMaxSampleRate);
    if (m_blob->dataRate <= 0 || rate == 0)
        return 0;
    // The limited rate keeps the divisor at 1 or more. 30 MHz gives 6, so 33333333 Hz is used; 100
    // MHz at 115200 bit/s gives 868 samples.
    const quint64 divisor = kPAMaxSampleRate / rate;
    return (kPAMaxSampleRate / divisor) / quint64(m_blob->dataRate);
}

// A channel outside 0-15 still takes a place and is counted, so later masks keep their positions.
// Without a list started, the call does nothing.
void cProtocolParam::appendChannelMask(int channel, quint16* listStart) {
    if (listStart) {
        m_maskCursor = listStart;
        m_maskCount = 0;
    }
    if (!m_maskCursor)
        return;
    *m_maskCursor++ = paChannelBit(channel);
    ++m_maskCount;
}

void cProtocolParam::putChannelPair(quint8* area, int first, int second, bool port) {
    appendChannelMask(port ? 14 : first, reinterpret_cast<quint16*>(area));
    appendChannelMask(port ? 15 : second, nullptr);
    m_maskCursor = nullptr; // the area belongs to the caller
}

void cProtocolParam::applyHeaderDefaults(const PAHeaderDefaults& d) {
    m_blob->laThreshold = d.laThreshold;
    m_blob->channelMask = d.channelMask;
    m_blob->laMode = 1;
    m_blob->extPort = d.extPort;
    m_blob->extThreshold = d.extThreshold;
    setSampleRate(d.sampleRate);
    setDataRate(d.dataRate);
}

quint8* cProtocolParam::newCopy(const quint8* src, int n) {
    auto* out = new quint8[n];
    std::memcpy(out, src, size_t(n));
    return out;
}

// The limits are exclusive: 126720 still gives 5 MHz. 115200 bit/s also gives 5 MHz, about 43
// samples per bit.
int sampleRateForBitRate(quint64 bitRate) {
    if (bitRate > 1013760)
        return 100000000;
    if (bitRate > 506880)
        return 50000000;
    if (bitRate > 253440)
        return 20000000;
    if (bitRate > 126720)
        return 10000000;
    if (bitRate > 84480)
        return 5000000;
    return 1000000;
}
