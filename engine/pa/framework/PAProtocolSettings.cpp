#include "engine/pa/framework/PAProtocolSettings.h"

#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <QByteArray>
#include <QVector>
#include <QtEndian>
#include <cstring>

namespace {
constexpr int kDeviceValueAt = 52;
constexpr int kLaModeAt = 28;
constexpr int kFilterScratch = 2048;

struct Renamed {
    int from;
    int to;
};
const Renamed kRenamedCodes[] = {{105, 340}, {106, 330}, {107, 310}, {109, 320}, {0, 0}};

qint32 blobSizeField(const void* blob) {
    return qFromLittleEndian<qint32>(blob);
}

char* newCopy(const void* blob, int size, int allocate) {
    char* p = new char[size_t(allocate)]();
    if (blob)
        std::memcpy(p, blob, size_t(size));
    return p;
}

bool readRaw(vQDataStream& s, char* out, int n) {
    int got = 0;
    while (got < n) {
        const int r = s.readRawData(out + got, n - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got == n && !s.hasError();
}

// A blob of size bytes (0 = none) whose size field it must hold.
bool readBlob(vQDataStream& s, int size, QByteArray* out, QString* why) {
    if (size < 0 || size > kPAMaxParamBlobSize) {
        *why = QStringLiteral("protocol settings block: a blob of %1 bytes is out of range").arg(size);
        return false;
    }
    out->resize(size);
    if (size && !readRaw(s, out->data(), size)) {
        *why = QStringLiteral("protocol settings block: the data ends inside a blob");
        return false;
    }
    if (size && (size < 4 || blobSizeField(out->constData()) > size || blobSizeField(out->constData()) < 0)) {
        *why = QStringLiteral("protocol settings block: a blob declares more bytes than it holds");
        return false;
    }
    return true;
}

struct LoadedEntry {
    QByteArray param;
    QByteArray filter[2];
};
} // namespace

int paRenamedProtocolCode(int code) {
    for (int i = 0; kRenamedCodes[i].from; ++i)
        if (kRenamedCodes[i].from == code)
            return kRenamedCodes[i].to;
    return code;
}

PAProtocolSettings::PAProtocolSettings(PAProtocolInstance* instance, int count) : m_instance(instance) {
    setCount(count);
}

PAProtocolSettings::PAProtocolSettings(PAProtocolInstance* instance, const PAProtocolSettings& other)
    : m_instance(instance) {
    assign(other);
}

PAProtocolSettings::~PAProtocolSettings() {
    for (int i = 0; i < kMaxEntries; ++i)
        clearEntry(i);
}

void PAProtocolSettings::clearEntry(int i) {
    delete[] static_cast<char*>(m_paramBlob[i]);
    m_paramBlob[i] = nullptr;
    m_paramSize[i] = 0;
    for (int w = 0; w < 2; ++w) {
        delete[] static_cast<char*>(m_filterBlob[w][i]);
        m_filterBlob[w][i] = nullptr;
        m_filterSize[w][i] = 0;
    }
    clearStatLists(i);
    m_codes[i] = 0;
    m_names[i].clear();
}

void PAProtocolSettings::clearStatLists(int i) {
    if (i < 0 || i >= kMaxEntries)
        return;
    for (int w = 0; w < 2; ++w) {
        freeStatItemList(m_statList[w][i]);
        delete m_statList[w][i];
        m_statList[w][i] = nullptr;
    }
}

void PAProtocolSettings::assign(const PAProtocolSettings& other) {
    if (&other == this)
        return;
    for (int i = 0; i < kMaxEntries; ++i)
        clearEntry(i);
    m_count = other.m_count;
    m_instance = other.m_instance;
    m_deviceValue = other.m_deviceValue;
    for (int i = 0; i < kMaxEntries; ++i) {
        m_codes[i] = other.m_codes[i];
        m_names[i] = other.m_names[i];
        if (other.m_paramSize[i] > 0) {
            storeParam(i, other.m_paramBlob[i], other.m_paramSize[i]);
            if (m_paramSize[i] >= kDeviceValueAt + 4)
                qToLittleEndian<qint32>(m_deviceValue, static_cast<char*>(m_paramBlob[i]) + kDeviceValueAt);
        }
        for (int w = 0; w < 2; ++w) {
            if (other.m_filterSize[w][i] > 0)
                storeFilter(i, other.m_filterBlob[w][i], other.m_filterSize[w][i], w);
            if (other.m_statList[w][i]) {
                m_statList[w][i] = new QList<PTC_STAT>;
                copyStatItemList(m_statList[w][i], other.m_statList[w][i]);
            }
        }
    }
}

void PAProtocolSettings::setCount(int count) {
    m_count = qBound(0, count, kMaxEntries);
}

int PAProtocolSettings::indexOf(int code) const {
    for (int i = 0; i < m_count; ++i)
        if (m_codes[i] == code)
            return i;
    return -1;
}

int PAProtocolSettings::code(int i) const {
    return i >= 0 && i < kMaxEntries ? m_codes[i] : 0;
}

void PAProtocolSettings::setCode(int i, int code) {
    if (i >= 0 && i < kMaxEntries)
        m_codes[i] = code;
}

QString PAProtocolSettings::protocolName(int i) const {
    return i >= 0 && i < kMaxEntries ? m_names[i] : QString();
}

void PAProtocolSettings::setProtocolName(int i, const QString& name) {
    if (i >= 0 && i < kMaxEntries)
        m_names[i] = name;
}

void* PAProtocolSettings::paramBlob(int code) const {
    const int i = indexOf(code);
    return i < 0 ? nullptr : m_paramBlob[i];
}

int PAProtocolSettings::paramSize(int code) const {
    const int i = indexOf(code);
    return i < 0 ? 0 : m_paramSize[i];
}

bool PAProtocolSettings::hasParamBlob(int code) const {
    return paramSize(code) != 0;
}

void* PAProtocolSettings::filterBlob(int code, int which) const {
    const int i = indexOf(code);
    return i < 0 || which < 0 || which > 1 ? nullptr : m_filterBlob[which][i];
}

int PAProtocolSettings::filterSize(int code, int which) const {
    const int i = indexOf(code);
    return i < 0 || which < 0 || which > 1 ? 0 : m_filterSize[which][i];
}

int PAProtocolSettings::copyFilterBlob(int code, void* out, int which) const {
    const void* blob = filterBlob(code, which);
    const int size = filterSize(code, which);
    if (!blob || !out || size <= 0)
        return 0;
    std::memcpy(out, blob, size_t(size));
    return size;
}

bool PAProtocolSettings::storedLAMode(int code) const {
    const int i = indexOf(code);
    if (i < 0 || !m_paramBlob[i] || m_paramSize[i] <= kLaModeAt)
        return false;
    return static_cast<const char*>(m_paramBlob[i])[kLaModeAt] != 0;
}

void PAProtocolSettings::storeParam(int i, const void* blob, int size) {
    if (m_paramSize[i] != size || !m_paramBlob[i]) {
        delete[] static_cast<char*>(m_paramBlob[i]);
        m_paramBlob[i] = newCopy(blob, size, size);
    } else {
        std::memcpy(m_paramBlob[i], blob, size_t(size));
    }
    m_paramSize[i] = size;
}

void PAProtocolSettings::storeFilter(int i, const void* blob, int size, int which) {
    if (m_filterSize[which][i] != size || !m_filterBlob[which][i]) {
        delete[] static_cast<char*>(m_filterBlob[which][i]);
        m_filterBlob[which][i] = newCopy(blob, size, size);
    } else {
        std::memcpy(m_filterBlob[which][i], blob, size_t(size));
    }
    m_filterSize[which][i] = size;
}

bool PAProtocolSettings::setParamBlob(int code, void* blob, int size) {
    const int i = indexOf(code);
    if (!blob || size <= 0 || size > kPAMaxParamBlobSize || i < 0)
        return false;
    // Whoever reads the copy trusts its size field.
    if (size >= 4 && blobSizeField(blob) > size)
        return false;
    if (size >= kDeviceValueAt + 4)
        qToLittleEndian<qint32>(m_deviceValue, static_cast<char*>(blob) + kDeviceValueAt);
    storeParam(i, blob, size);
    return true;
}

bool PAProtocolSettings::setFilterBlob(int code, const void* blob, int size, int which) {
    const int i = indexOf(code);
    if (!blob || size <= 0 || size > kPAMaxParamBlobSize || i < 0 || which < 0 || which > 1)
        return false;
    if (size >= 4 && blobSizeField(blob) > size)
        return false;
    storeFilter(i, blob, size, which);
    return true;
}

QList<PTC_STAT>* PAProtocolSettings::statList(int code, int which) const {
    const int i = indexOf(code);
    return i < 0 || which < 0 || which > 1 ? nullptr : m_statList[which][i];
}

void PAProtocolSettings::setStatList(int code, const QList<PTC_STAT>* list, int which) {
    const int i = indexOf(code);
    if (i < 0 || which < 0 || which > 1 || !list)
        return;
    if (!m_statList[which][i])
        m_statList[which][i] = new QList<PTC_STAT>;
    freeStatItemList(m_statList[which][i]);
    copyStatItemList(m_statList[which][i], list);
}

void PAProtocolSettings::statListInto(int code, QList<PTC_STAT>* list, int which) const {
    const QList<PTC_STAT>* stored = statList(code, which);
    if (!list || !stored)
        return;
    freeStatItemList(list);
    copyStatItemList(list, stored);
}

void PAProtocolSettings::ensureEntry(int code) {
    const int i = indexOf(code);
    if (i < 0 || !m_instance)
        return;
    if (!m_paramBlob[i]) {
        QVector<char> scratch(kPAMaxParamBlobSize);
        const int n = m_instance->getParamBlob(scratch.data(), kPAMaxParamBlobSize);
        if (n > 0) {
            m_paramBlob[i] = newCopy(nullptr, 0, n);
            m_paramSize[i] = n;
            if (n >= kDeviceValueAt + 4)
                qToLittleEndian<qint32>(m_deviceValue, static_cast<char*>(m_paramBlob[i]) + kDeviceValueAt);
        }
    }
    for (int w = 0; w < 2; ++w) {
        if (!m_filterBlob[w][i]) {
            QVector<char> scratch(kFilterScratch);
            const int m = m_instance->getFilterBlob(scratch.data(), kFilterScratch, w);
            if (m > 0 && m <= kFilterScratch) {
                m_filterBlob[w][i] = newCopy(nullptr, 0, 2 * m);
                m_filterSize[w][i] = m;
            }
        }
        if (!m_statList[w][i]) {
            m_statList[w][i] = new QList<PTC_STAT>;
            copyStatItemList(m_statList[w][i], m_instance->statList(w));
        }
    }
}

bool PAProtocolSettings::save(vQDataStream& s) const {
    s.writeInt32(m_count);
    for (int i = 0; i < m_count; ++i) {
        s.writeInt32(m_paramSize[i]);
        if (m_paramSize[i] > 0)
            s.writeRawData(static_cast<const char*>(m_paramBlob[i]), m_paramSize[i]);
        s.writeInt32(-1);
        for (int w = 0; w < 2; ++w) {
            s.writeInt32(m_filterSize[w][i]);
            if (m_filterSize[w][i] > 0)
                s.writeRawData(static_cast<const char*>(m_filterBlob[w][i]), m_filterSize[w][i]);
        }
    }
    return !s.hasError();
}

bool PAProtocolSettings::load(vQDataStream& s, QString* error) {
    QString why;
    auto fail = [&](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    qint32 n = 0;
    s.readInt32(n);
    if (s.hasError())
        return fail(s.errorString());
    if (n < 0 || n > kMaxEntries)
        return fail(QStringLiteral("protocol settings block: %1 entries is out of range").arg(n));
    QList<LoadedEntry> loaded;
    for (int e = 0; e < n; ++e) {
        LoadedEntry entry;
        qint32 size = 0;
        s.readInt32(size);
        if (s.hasError() || !readBlob(s, size, &entry.param, &why))
            return fail(s.hasError() ? s.errorString() : why);
        qint32 next = 0;
        s.readInt32(next);
        // Older blocks have no marker and only the main report's filter.
        const bool marked = next == -1;
        const int reports = marked ? 2 : 1;
        for (int w = 0; w < reports; ++w) {
            if (marked || w > 0)
                s.readInt32(next);
            if (s.hasError() || !readBlob(s, next, &entry.filter[w], &why))
                return fail(s.hasError() ? s.errorString() : why);
        }
        loaded.append(entry);
    }
    for (const LoadedEntry& entry : loaded) {
        // An entry without settings, or one too short to name its protocol, is skipped.
        if (entry.param.size() < 8)
            continue;
        const int code = paRenamedProtocolCode(qFromLittleEndian<qint32>(entry.param.constData() + 4));
        int slot = -1;
        for (int i = 0; code != 0 && i < kMaxEntries && slot < 0; ++i)
            if (m_codes[i] == code)
                slot = i;
        if (slot < 0)
            continue;
        storeParam(slot, entry.param.constData(), entry.param.size());
        for (int w = 0; w < 2; ++w)
            if (!entry.filter[w].isEmpty())
                storeFilter(slot, entry.filter[w].constData(), entry.filter[w].size(), w);
    }
    return true;
}
