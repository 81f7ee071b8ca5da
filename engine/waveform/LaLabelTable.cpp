/*
 * Keeps the rows of a label list in three parallel arrays of fixed capacity: the records, a group
 * of backup records for each row, and the decoder attached to it. The same row index applies to
 * all three, so removing or reordering rows moves them together. Records own their channel arrays
 * and are moved as plain bytes, which passes the ownership along; decoders are only pointed to and
 * are handed back to the caller on removal. Names are made unique and the mapped-port flag is
 * derived again when a row is added. The remaining functions collect channel sets from the rows or
 * convert scope settings.
 */
#include "engine/waveform/LaLabelTable.h"

#include "engine/foundation/TextFields.h"

#include <cstring>

namespace {

// Shared by all tables. While it is null, protocol rows with a decoder report no channels.
LaLabelTable::RoleChannelsFn g_roleChannels = nullptr;

bool isDecimalDigits(const QString& s) {
    // An empty string is no number, so a name that ends in "()" keeps its brackets.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c.category() != QChar::Number_DecimalDigit)
            return false;
    return true;
}

} // namespace

// The arrays get their full size here and never grow, which is why append refuses a row when the
// table is full. The zero fill leaves unused rows without array pointers or decoders.
LaLabelTable::LaLabelTable() {
    m_records = new CHINFO[kMaxLabels];
    m_backups = new CHINFO[kMaxLabels * BACKUP_SLOTS];
    m_decoders = new LaDecodeHandler*[kMaxLabels];
    std::memset(m_records, 0, sizeof(CHINFO) * kMaxLabels);
    std::memset(m_backups, 0, sizeof(CHINFO) * kMaxLabels * BACKUP_SLOTS);
    std::memset(m_decoders, 0, sizeof(LaDecodeHandler*) * kMaxLabels);
}

LaLabelTable::~LaLabelTable() {
    // The decoders that clear returns are dropped here; a caller that still needs them has to call
    // clear itself first.
    clear();
    delete[] m_records;
    delete[] m_backups;
    delete[] m_decoders;
}

LaDecodeHandler* LaLabelTable::decoder(int i) const {
    return isValidRow(i) ? m_decoders[i] : nullptr;
}

// Replaces the pointer without returning or deleting the old one, so a caller that needs it must
// fetch it first.
void LaLabelTable::setDecoder(int i, LaDecodeHandler* host) {
    if (isValidRow(i))
        m_decoders[i] = host;
}

bool LaLabelTable::append(const CHINFO& src) {
    if (isFull())
        return false;
    const int i = m_iLabelCount;
    copyChInfo(m_records[i], src);
    m_decoders[i] = nullptr;
    // Counted before the renaming, which does nothing for a row that isValidRow rejects.
    ++m_iLabelCount;
    makeLabelNameUnique(i, 0);
    CHINFO& r = m_records[i];
    // The flag follows from the first channel and this table's mapping, whatever the source record
    // carried.
    if (r.iLabelType == LABEL_CHANNEL) {
        if (r.iChCount > 0 && r.piChList && isMappedChannel(r.piChList[0]))
            r.dwFlags |= CHF_MAPPED_PORT;
        else
            r.dwFlags &= ~CHF_MAPPED_PORT;
    }
    return true;
}

// Frees the row with its backups and closes the gap. The decoder is not deleted but returned, and
// the table keeps no pointer to it.
LaDecodeHandler* LaLabelTable::removeAt(int i) {
    if (!isValidRow(i))
        return nullptr;
    LaDecodeHandler* host = m_decoders[i];
    freeChInfo(m_records[i]);
    for (int s = 0; s < BACKUP_SLOTS; ++s)
        freeChInfo(m_backups[i * BACKUP_SLOTS + s]);
    const int below = m_iLabelCount - i - 1;
    // Records are plain bytes apart from the arrays they own, which move along.
    std::memmove(m_records + i, m_records + i + 1, sizeof(CHINFO) * size_t(below));
    std::memmove(m_backups + i * BACKUP_SLOTS, m_backups + (i + 1) * BACKUP_SLOTS,
                 sizeof(CHINFO) * BACKUP_SLOTS * size_t(below));
    std::memmove(m_decoders + i, m_decoders + i + 1, sizeof(LaDecodeHandler*) * size_t(below));
    --m_iLabelCount;
    // After the move the old last row is a byte copy of the one above, with the same array
    // pointers. It is zeroed rather than freed, as freeing would take the arrays from the row that
    // moved. With 5 rows and i = 1, three rows move up and row 4 is cleared.
    zeroChInfo(m_records[m_iLabelCount]);
    std::memset(m_backups + m_iLabelCount * BACKUP_SLOTS, 0, sizeof(CHINFO) * BACKUP_SLOTS);
    m_decoders[m_iLabelCount] = nullptr;
    // An emptied table ends with current row -1.
    if (m_iCurrentRow >= m_iLabelCount)
        m_iCurrentRow = m_iLabelCount - 1;
    return host;
}

QVector<LaDecodeHandler*> LaLabelTable::clear() {
    QVector<LaDecodeHandler*> hosts;
    // Removing from the end leaves no rows to move; the decoders are returned bottom row first.
    while (m_iLabelCount > 0)
        if (LaDecodeHandler* h = removeAt(m_iLabelCount - 1))
            hosts.append(h);
    m_iCurrentRow = -1;
    return hosts;
}

bool LaLabelTable::hasName(const QString& name, int except) const {
    // Names are compared as stored, so a long name meets its cut twin.
    const QByteArray stored = utf8Prefix(name.toUtf8(), kMaxLabelNameBytes);
    for (int i = 0; i < m_iLabelCount; ++i) {
        if (i == except)
            continue;
        const CHINFO& r = m_records[i];
        // The stored length is compared as well, so a name does not match one that merely begins
        // with it.
        if (qstrnlen(r.szLabelName, kLabelNameSize) == uint(stored.size()) &&
            std::memcmp(r.szLabelName, stored.constData(), size_t(stored.size())) == 0)
            return true;
    }
    return false;
}

// Tries the base name and then "(1)", "(2)" and so on until no other row has it; an iDepth above 0
// starts at that number instead. With "CH" and "CH(1)" taken, a new "CH" becomes "CH(2)".
void LaLabelTable::makeLabelNameUnique(int iRow, int iDepth) {
    if (!isValidRow(iRow))
        return;
    QString base = labelName(m_records[iRow]);
    // An old number is stripped first, so "CH(3)" is numbered afresh from "CH" and does not grow
    // into "CH(3)(1)".
    if (base.endsWith(QLatin1Char(')'))) {
        const int open = base.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && isDecimalDigits(base.mid(open + 1, base.size() - open - 2)))
            base.truncate(open);
    }
    const QByteArray baseUtf8 = base.toUtf8();
    // At most 250 rows: a free number is found within 251 tries.
    for (int depth = qMax(0, iDepth);; ++depth) {
        QByteArray name = baseUtf8;
        if (depth > 0) {
            const QByteArray suffix = "(" + QByteArray::number(depth) + ")";
            name += suffix;
            if (name.size() > kMaxLabelNameBytes)
                name = utf8Prefix(baseUtf8 + suffix, 25) + suffix;
        }
        const QString text = QString::fromUtf8(name);
        if (!hasName(text, iRow) || depth > kMaxLabels + iDepth) {
            setLabelName(m_records[iRow], text);
            return;
        }
    }
}

void LaLabelTable::setRoleChannelsFn(RoleChannelsFn fn) {
    g_roleChannels = fn;
}

// A protocol row with a decoder gets its channels from the callback; other rows, also protocol
// rows without a decoder, use their own list. The pointer is borrowed: for an own list it is stale
// once the row is removed. Without a list the count is 0.
const qint32* LaLabelTable::rowChannels(int i, int* count) const {
    int n = 0;
    const qint32* list = nullptr;
    if (isValidRow(i)) {
        const CHINFO& r = m_records[i];
        if (r.iLabelType == LABEL_PROTOCOL && m_decoders[i]) {
            if (g_roleChannels)
                list = g_roleChannels(m_decoders[i], &n);
            if (!list)
                n = 0;
        } else if (r.piChList) {
            list = r.piChList;
            n = qMax(0, r.iChCount);
        }
    }
    if (count)
        *count = n;
    return list;
}

quint64 LaLabelTable::channelMask() const {
    quint64 mask = 0;
    for (int i = 0; i < m_iLabelCount; ++i) {
        int n = 0;
        const qint32* ch = rowChannels(i, &n);
        // Channel numbers wrap at 64, so channel 70 sets bit 6, the same bit as channel 6.
        for (int k = 0; k < n; ++k)
            if (ch[k] >= 0)
                mask |= quint64(1) << (ch[k] % 64);
    }
    return mask;
}

// size is in bytes, and channels beyond it are skipped. The result tells whether rows were passed
// in, not whether a bit was set.
bool LaLabelTable::selectedChannelBits(const QVector<int>& rows, quint8* bits, int size) const {
    if (bits && size > 0)
        std::memset(bits, 0, size_t(size));
    for (const int i : rows) {
        if (!isValidRow(i) || !bits)
            continue;
        const int kind = m_records[i].iLabelType;
        if (kind != LABEL_CHANNEL && kind != LABEL_BUS && kind != LABEL_PROTOCOL)
            continue;
        if (kind == LABEL_PROTOCOL && !m_decoders[i])
            continue;
        int n = 0;
        const qint32* ch = rowChannels(i, &n);
        for (int k = 0; k < n; ++k)
            if (ch[k] >= 0 && ch[k] < size * 8)
                bits[ch[k] / 8] |= quint8(1u << (ch[k] % 8));
    }
    return !rows.isEmpty();
}

// Moves the selected rows, in their order, in front of the old row iTarget. In the returned list,
// entry k is the old index of new row k; an empty list means that nothing was moved.
QVector<int> LaLabelTable::moveRows(const QVector<bool>& selected, int iTarget) {
    if (iTarget > kMaxLabels - 1)
        return {};
    const int n = m_iLabelCount;
    auto isSel = [&](int i) { return i < selected.size() && selected.at(i); };
    int above = 0, any = 0;
    for (int i = 0; i < n; ++i)
        if (isSel(i)) {
            ++any;
            if (i < iTarget)
                ++above;
        }
    if (!any)
        return {};
    QVector<int> order;
    order.reserve(n);
    int u = 0;
    // This many unselected rows stay in front. For rows 0 to 4 with 1 and 3 selected and target 4,
    // above is 2 and before is 2, which gives the order 0, 2, 1, 3, 4.
    const int before = iTarget - above;
    for (; u < n && order.size() < before; ++u)
        if (!isSel(u))
            order.append(u);
    for (int i = 0; i < n; ++i)
        if (isSel(i))
            order.append(i);
    for (; u < n; ++u)
        if (!isSel(u))
            order.append(u);

    // Whole records move, channel arrays with them.
    QVector<CHINFO> rec(n), bak(n * BACKUP_SLOTS);
    QVector<LaDecodeHandler*> dec(n);
    // The rows are read from copies, as writing in place would overwrite some before they are
    // moved.
    std::memcpy(rec.data(), m_records, sizeof(CHINFO) * size_t(n));
    std::memcpy(bak.data(), m_backups, sizeof(CHINFO) * BACKUP_SLOTS * size_t(n));
    std::memcpy(dec.data(), m_decoders, sizeof(LaDecodeHandler*) * size_t(n));
    for (int k = 0; k < n; ++k) {
        const int from = order.at(k);
        std::memcpy(&m_records[k], &rec[from], sizeof(CHINFO));
        std::memcpy(&m_backups[k * BACKUP_SLOTS], &bak[from * BACKUP_SLOTS], sizeof(CHINFO) * BACKUP_SLOTS);
        m_decoders[k] = dec[from];
    }
    return order;
}

bool LaLabelTable::isMappedChannel(int ch) const {
    // The range is half open: with begin 8 and 4 names, channels 8 to 11 are mapped. A begin of -1
    // means no mapping.
    return m_iChMapBegin >= 0 && ch >= m_iChMapBegin && ch < m_iChMapBegin + m_mappedPorts.size();
}

void LaLabelTable::setMappedPorts(bool fMapping, const QStringList& names, int iChMapBegin) {
    if (fMapping) {
        m_mappedPorts = names;
        m_iChMapBegin = iChMapBegin;
    } else {
        m_mappedPorts.clear();
        m_iChMapBegin = -1;
    }
    // The new range must be stored before this loop, because isMappedChannel reads it.
    for (int i = 0; i < m_iLabelCount; ++i) {
        CHINFO& r = m_records[i];
        if (r.iLabelType != LABEL_CHANNEL)
            continue;
        if (fMapping && r.iChCount > 0 && r.piChList && isMappedChannel(r.piChList[0]))
            r.dwFlags |= CHF_MAPPED_PORT;
        else
            r.dwFlags &= ~CHF_MAPPED_PORT;
    }
}

void LaLabelTable::shiftLogicChannels(int delta) {
    auto shift = [delta](CHINFO& r) {
        // Scope ids and the placeholder of protocol rows are not instrument channels.
        if ((r.iLabelType != LABEL_CHANNEL && r.iLabelType != LABEL_BUS) || !r.piChList)
            return;
        for (int k = 0; k < r.iChCount; ++k)
            if (r.piChList[k] < kExtScopeChannelBase)
                r.piChList[k] += delta;
    };
    for (int i = 0; i < m_iLabelCount; ++i) {
        shift(m_records[i]);
        // Backups shift too, so that they keep the same channel numbering as the live records.
        for (int s = 0; s < BACKUP_SLOTS; ++s)
            shift(m_backups[i * BACKUP_SLOTS + s]);
    }
}

qint64 LaLabelTable::voltDivStep(int i) {
    static const qint64 kMantissa[3] = {1, 2, 5};
    if (i < 0 || i >= kVoltDivSteps)
        return 0;
    // The steps run 1, 2, 5 per decade from 1000: i = 7 gives 2 * 1000 with two more zeros,
    // 200000.
    qint64 v = 1000 * kMantissa[i % 3];
    for (int d = 0; d < i / 3; ++d)
        v *= 10;
    return v;
}

// Positive iSteps go to smaller values: from 1000000, index 9, one step leads to index 8, 500000.
// A value that is not a step, or a move past either end, returns false and leaves result alone.
bool LaLabelTable::stepVoltDiv(qint64 current, int iSteps, qint64* result) {
    if (current == 0)
        current = 1000000;
    int idx = -1;
    for (int i = 0; i < kVoltDivSteps; ++i)
        if (voltDivStep(i) == current)
            idx = i;
    if (idx < 0)
        return false;
    const int next = idx - iSteps;
    if (next < 0 || next >= kVoltDivSteps)
        return false;
    if (result)
        *result = voltDivStep(next);
    return true;
}

void LaLabelTable::setAllHeights(int height) {
    for (int i = 0; i < m_iLabelCount; ++i)
        m_records[i].iHeight = height;
}

// The offset counts tenths of a division above the middle of the row. With top 0, h 80 and y 20,
// div is 10 and (80 - 20) / 10 - 4 = 2 divisions, so the result is 20. The limits make it -100 to
// 100.
int LaLabelTable::scopeOffsetAt(int top, int h, int y, int current) {
    const int div = h / 8;
    // A row lower than eight pixels has no whole division to measure with.
    if (div <= 0)
        return current;
    const double divisions = qBound(-10.0, double(top + h - y) / div - 4, 10.0);
    return int(divisions * 10);
}

int LaLabelTable::scopeZeroLineY(int top, int h, int offset) {
    // The reverse of scopeOffsetAt, with the same whole-pixel division: offset 20 in that row
    // gives 80 - (2 + 4) * 10 = 20.
    return int(top + h - (offset / 10.0 + 4) * (h / 8));
}

// The lowest fitting row decides, and a bus counts with its highest channel. The next number
// follows, starting again at 0 after the last: with 16 channels, 6 gives 7 and 15 gives 0, as does
// a table without a fitting row.
int LaLabelTable::nextDefaultChannel(bool fScope, int channelCount) const {
    int ch = -1;
    for (int i = count() - 1; i >= 0; --i) {
        const CHINFO& r = row(i);
        if (r.iChCount <= 0 || !r.piChList)
            continue;
        if (fScope && r.iLabelType == LABEL_STACKED_SCOPE) {
            ch = r.piChList[0] - kStackedScopeChannelBase;
            break;
        }
        if (!fScope && r.iLabelType == LABEL_CHANNEL) {
            ch = r.piChList[0];
            break;
        }
        if (!fScope && r.iLabelType == LABEL_BUS) {
            for (int k = 0; k < r.iChCount; ++k)
                ch = qMax(ch, int(r.piChList[k]));
            break;
        }
    }
    return ch < 0 || ch >= channelCount - 1 ? 0 : ch + 1;
}
