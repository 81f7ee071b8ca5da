// The SPDM layer of the MCTP decoder: the sizes learnt from earlier
// messages and the places of the rows that depend on them, the header and
// field effects, the repeated structures (version entries, digests by slot,
// AlgStructs) and the guard against a packet of another message interleaved
// into a multi-packet SPDM message.
#include "plugins/mctp/MctpSpdm.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include <algorithm>

using namespace mctp;

namespace {

constexpr int32_t kSelectorSpdmHeader = 5;

// Bits 8 and up are ignored, and a byte with no bit set gives 0, which learnSpdmField() takes as
// "keep the size learnt so far". For example 0x18 stops at bit 3 and gives 384, although bit 4 is
// set too.
int32_t signatureFromAsymByte(uint32_t bits) {
    // The first set bit decides.
    for (int b = 0; b < 8; ++b) {
        if (!(bits >> b & 1))
            continue;
        static const int32_t kSizes[8] = {256, 256, 384, 384, 64, 512, 512, 96};
        return kSizes[b];
    }
    return 0;
}

// Only bits 0 to 5 carry a size here, and the lowest set one wins: 0x02 gives 48. 0x00 and 0xC0
// both give 0, so the caller keeps its earlier hash size.
int32_t hashFromSelByte(uint32_t bits) {
    static const int32_t kSizes[6] = {32, 48, 64, 32, 48, 64};
    for (int b = 0; b < 6; ++b)
        if (bits >> b & 1)
            return kSizes[b];
    return 0;
}

// NEGOTIATE_ALGORITHMS: the signature size of an asymmetric algorithm bit
// (fields 7 to 16), the hash size of a hash bit (fields 20 to 25).
int32_t negotiatedSignature(uint32_t n) {
    // A 0 means the field says nothing about the signature. Field 15 and the hash fields end
    // there, which lets learnSpdmField() fall through to its hash rule for fields from 20 on.
    switch (n) {
    case 7:
        return 96;
    case 8:
    case 9:
        return 512;
    case 10:
        return 64;
    case 11:
    case 12:
        return 384;
    case 13:
    case 14:
        return 256;
    case 16:
        return 132;
    default:
        return 0;
    }
}

// Compares just the sizes that spdmSizeRows() places rows by. The version, signatureRequested and
// the two vendor lengths are left out: learnSpdmField() and spdmEffects() place the rows that
// follow from those directly. A new size used in spdmSizeRows() has to be added here, or its
// change goes unnoticed.
bool sizesDiffer(const SpdmSizes& a, const SpdmSizes& b) {
    return a.hashSize != b.hashSize || a.extAsymCount != b.extAsymCount || a.extHashCount != b.extHashCount ||
           a.signatureSize != b.signatureSize || a.opaqueLength != b.opaqueLength ||
           a.recordLength != b.recordLength || a.summaryHash != b.summaryHash;
}

} // namespace

int32_t cVqMCTPAnalysis::spdmRowIndex(uint32_t key) const {
    // Pairing the key with INT32_MIN makes the search land on the first pair of that key, whatever
    // its row index. m_spdmKeys must therefore be sorted.
    const auto it = std::lower_bound(m_spdmKeys.begin(), m_spdmKeys.end(), std::make_pair(key, INT32_MIN));
    return it != m_spdmKeys.end() && it->first == key ? it->second : -1;
}

const MctpFieldRow* cVqMCTPAnalysis::decodeRow(uint32_t key) const {
    const int32_t i = spdmRowIndex(key);
    if (i >= 0)
        return &m_rows[size_t(i)];
    // Keys outside the sorted index are found by a plain scan. The pointer leads into m_rows, so
    // it holds only while that vector is not resized.
    for (const MctpFieldRow& r : m_rows)
        if (r.key == key)
            return &r;
    return nullptr;
}

// Moves one row in the table but leaves the lookup index stale. spdmEffects() and spdmMessageEnd()
// call indexRows() once after all moves, and another caller has to do the same when m_rowsMoved is
// set. An unknown key is ignored.
void cVqMCTPAnalysis::placeSpdmRow(uint32_t key, int64_t offset, int64_t length, bool present) {
    const int32_t i = spdmRowIndex(key);
    if (i < 0)
        return;
    MctpFieldRow& r = m_rows[size_t(i)];
    // A place only a length from the wire can reach is out of the table's
    // range: the row is absent, never matched by a wrapped offset. A long
    // field at a place in range takes the bytes there are.
    const bool reachable = present && offset >= 0 && offset < kAbsentOffset;
    const int32_t o = reachable ? int32_t(offset) : kAbsentOffset;
    if (r.offset != o) {
        r.offset = o;
        m_rowsMoved = true;
    }
    // An absent row keeps its old length. A present one is clamped to 0 to kAbsentOffset before
    // narrowing, so a large 64-bit length cannot wrap in the cast.
    if (reachable)
        r.length = int32_t(std::max<int64_t>(0, std::min<int64_t>(length, kAbsentOffset)));
}

void cVqMCTPAnalysis::recomputeSpdmRows(int32_t signatureSize, int32_t hashSize, int32_t extAsymCount,
                                        int32_t extHashCount) {
    // Sizes that cannot be used are replaced before any row is placed: a signature outside 1 to
    // 512 becomes 256, a hash other than 32, 48 or 64 becomes 32, and a negative count becomes 0.
    m_spdm.signatureSize = signatureSize >= 1 && signatureSize <= 512 ? signatureSize : 256;
    m_spdm.hashSize = hashSize == 32 || hashSize == 48 || hashSize == 64 ? hashSize : 32;
    m_spdm.extAsymCount = std::max(extAsymCount, 0);
    m_spdm.extHashCount = std::max(extHashCount, 0);
    spdmSizeRows();
}

void cVqMCTPAnalysis::spdmSizeRows() {
    // The applied copy saves placing some eighty rows again when nothing relevant changed. While
    // m_spdmAppliedValid is false the rows are placed whatever the sizes are.
    if (m_spdmAppliedValid && !sizesDiffer(m_spdm, m_spdmApplied))
        return;
    m_spdmAppliedValid = true;
    m_spdmApplied = m_spdm;
    const int64_t S = m_spdm.signatureSize, H = m_spdm.hashSize, A = m_spdm.extAsymCount,
                  E = m_spdm.extHashCount, O = m_spdm.opaqueLength, R = m_spdm.recordLength;
    // Rows the count fields marked absent stay so: only their lengths and
    // the place behind them follow here.
    auto keepPresence = [this](uint32_t key, int64_t offset, int64_t length) {
        const int32_t i = spdmRowIndex(key);
        if (i >= 0 && m_rows[size_t(i)].offset != kAbsentOffset)
            placeSpdmRow(key, offset, length);
        else if (i >= 0 && length >= 0 && length < kAbsentOffset)
            m_rows[size_t(i)].length = int32_t(length);
    };
    // Each extended algorithm takes 4 bytes, and the hash list follows the asymmetric list. With A
    // = 2 and E = 1 the ALGORITHMS lists lie at 41 (8 bytes) and 49 (4 bytes).
    keepPresence(spdmKey(0x63, 42), 41, 4 * A);
    keepPresence(spdmKey(0x63, 43), 41 + 4 * A, 4 * E);
    keepPresence(spdmKey(0xE3, 45), 37, 4 * A);
    keepPresence(spdmKey(0xE3, 46), 37 + 4 * A, 4 * E);

    // CHALLENGE_AUTH.
    placeSpdmRow(spdmKey(0x03, 3), 9, H);
    for (uint32_t k = 0; k < 32; ++k)
        placeSpdmRow(spdmKey(0x03, 4 + k), 9 + H + k, 0);
    placeSpdmRow(spdmKey(0x03, 36), 41 + H, H, m_spdm.summaryHash != 0);
    // The summary hash is optional, so what follows it starts from a running place. With H = 32
    // and a summary, `at` is 41 + 32 + 32 = 105; without one it is 73. With O = 4 the signature
    // then starts at 111 or 79.
    int64_t at = 41 + H + (m_spdm.summaryHash ? H : 0);
    placeSpdmRow(spdmKey(0x03, 37), at, 0);
    placeSpdmRow(spdmKey(0x03, 38), at + 1, 0);
    placeSpdmRow(spdmKey(0x03, 39), at + 2, O, O != 0);
    placeSpdmRow(spdmKey(0x03, 40), at + 2 + O, S);

    // MEASUREMENTS.
    placeSpdmRow(spdmKey(0x60, 7), 13, R, R != 0);
    for (uint32_t k = 0; k < 32; ++k)
        placeSpdmRow(spdmKey(0x60, 8 + k), 13 + R + k, 0);
    // The 32 single-byte rows end at 44 + R, so with R = 4 the two opaque length bytes are at 49
    // and 50, the opaque data at 51 and, with O = 4, the signature at 55.
    placeSpdmRow(spdmKey(0x60, 40), 45 + R, 0);
    placeSpdmRow(spdmKey(0x60, 41), 46 + R, 0);
    placeSpdmRow(spdmKey(0x60, 42), 47 + R, O, O != 0);
    placeSpdmRow(spdmKey(0x60, 43), 47 + R + O, S);

    // DIGESTS.
    placeSpdmRow(spdmKey(0x01, 3), 9, H);
}

void cVqMCTPAnalysis::spdmMessageEnd() {
    const SpdmSizes start;
    SpdmSizes& z = m_spdm;
    // Most messages leave these values alone, and then neither the rows nor the index need work.
    // The algorithm sizes and summaryHash are not reset, because later messages are laid out by
    // them.
    if (z.opaqueLength == start.opaqueLength && z.recordLength == start.recordLength &&
        z.signatureRequested == start.signatureRequested && z.version == start.version &&
        z.vendorLen == start.vendorLen && z.vendorLength == start.vendorLength)
        return;
    z.opaqueLength = start.opaqueLength;
    z.recordLength = start.recordLength;
    z.signatureRequested = start.signatureRequested;
    z.version = start.version;
    z.vendorLen = start.vendorLen;
    z.vendorLength = start.vendorLength;
    // The carried sizes are passed back unchanged; the call is there to put the rows behind the
    // opaque data and the measurement record back at their initial places.
    recomputeSpdmRows(z.signatureSize, z.hashSize, z.extAsymCount, z.extHashCount);
    if (m_rowsMoved) {
        indexRows();
        m_rowsMoved = false;
    }
}

void cVqMCTPAnalysis::learnSpdmField(MctpPacketContext* m, uint32_t code, uint32_t n, uint32_t x) {
    // The case label holds the message code in its high byte and the field number in its low byte,
    // so 0x0325 is field 37 (0x25) of message 0x03. Values wider than a byte arrive one row at a
    // time, low byte first: the low byte assigns and the later ones add to it, so the order of the
    // rows matters.
    switch (code << 8 | n) {
    case 0x8302: // CHALLENGE Param2
        m_spdm.summaryHash = x != 0;
        break;
    case 0x0325: // CHALLENGE_AUTH OpaqueLength
    case 0x6028: // MEASUREMENTS OpaqueLength
        m_spdm.opaqueLength = int32_t(x);
        break;
    case 0x0326:
    case 0x6029:
        // For example 0x10 followed by 0x01 gives 0x10 + 0x100 = 272 bytes.
        m_spdm.opaqueLength += int32_t(x) << 8;
        break;
    case 0x6004: // MeasurementRecordLength
        m_spdm.recordLength = int32_t(x);
        break;
    case 0x6005:
        m_spdm.recordLength |= int32_t(x) << 8;
        break;
    case 0x6006:
        m_spdm.recordLength |= int32_t(x) << 16;
        break;
    case 0xE001: // GET_MEASUREMENTS Param1: the nonce only with a signature
        m_spdm.signatureRequested = int32_t(x & 1);
        // Fields 3 to 35 sit at offsets 9 to 41, one byte each. Without the signature bit they are
        // all made absent, so following bytes are not matched to them.
        for (uint32_t k = 3; k <= 35; ++k)
            placeSpdmRow(spdmKey(0xE0, k), k + 6, 0, x & 1);
        break;
    case 0xE329: // ExtAsymCount
    case 0x6326: // ExtAsymSelCount
        m_spdm.extAsymCount = int32_t(x);
        break;
    case 0xE32A: // ExtHashCount: the extended algorithms placed by both counts
    case 0x6327: {
        // The asymmetric count has to be known by now, since both lists are placed from it. In
        // NEGOTIATE_ALGORITHMS counts of 2 and 1 put the lists at 37 (8 bytes) and 45 (4 bytes).
        // An empty list is marked absent, and keepPresence in spdmSizeRows() leaves it so.
        m_spdm.extHashCount = int32_t(x);
        const bool negotiate = code == 0xE3;
        const int64_t at = negotiate ? 37 : 41;
        const int64_t a = 4 * int64_t(m_spdm.extAsymCount), e = 4 * int64_t(m_spdm.extHashCount);
        placeSpdmRow(spdmKey(code, negotiate ? 45 : 42), at, a, a != 0);
        placeSpdmRow(spdmKey(code, negotiate ? 46 : 43), at + a, e, e != 0);
        break;
    }
    case 0x6312: // BaseAsymSel[7:0]
        if (const int32_t s = signatureFromAsymByte(x))
            m_spdm.signatureSize = s;
        break;
    case 0x6313:
        if (x & 1)
            m_spdm.signatureSize = 132;
        break;
    case 0x6316: // BaseHashSel[7:0]
        if (const int32_t h = hashFromSelByte(x))
            m_spdm.hashSize = h;
        break;
    case 0x7F01: // ERROR ResponseNotReady: its extended data
        // Changing the selector makes the bytes that follow match the ResponseNotReady rows
        // instead of the plain ERROR body.
        if (x == 0x42)
            m->selector = kSelectorSpdmNotReady;
        break;
    case 0xFE04: // VENDOR_DEFINED Len
    case 0x7E04:
        // Everything behind the vendor ID shifts with its length. For x = 2 the ID is at 12, the
        // two length bytes are at 14 and 15, and the payload starts at 16.
        m_spdm.vendorLen = int32_t(x);
        placeSpdmRow(spdmKey(code, 5), 12, x, x != 0);
        placeSpdmRow(spdmKey(code, 6), 12 + int64_t(x), 0);
        placeSpdmRow(spdmKey(code, 9), 13 + int64_t(x), 0);
        placeSpdmRow(spdmKey(code, 7), 14 + int64_t(x), m_spdm.vendorLength);
        break;
    case 0xFE06: // ReqLength / RespLength
    case 0x7E06:
        m_spdm.vendorLength = int32_t(x);
        break;
    case 0xFE09:
    case 0x7E09: {
        // The payload row already has its place from the Len field, so only its length is renewed
        // once the high byte completes it.
        m_spdm.vendorLength += int32_t(x) << 8;
        const int32_t i = spdmRowIndex(spdmKey(code, 7));
        if (i >= 0)
            placeSpdmRow(spdmKey(code, 7), m_rows[size_t(i)].offset, m_spdm.vendorLength);
        break;
    }
    default:
        if (code == 0xE3 && n >= 7 && n <= 25) {
            // The algorithm bits: the last set one in row order decides.
            if (x == 1 && negotiatedSignature(n))
                m_spdm.signatureSize = negotiatedSignature(n);
            else if (x == 1 && n >= 20)
                m_spdm.hashSize = n == 20 || n == 23 ? 32 : n == 21 || n == 24 ? 48 : 64;
        }
        break;
    }
}

bool cVqMCTPAnalysis::spdmEffects(MctpPacketContext* m, const MctpFieldRow& row, uint32_t value,
                                  uint32_t byte, bool lastByteOfRow) {
    const uint32_t key = row.key;
    const uint32_t low = key & 0xFF;
    // The low byte of a key tells its family: the two header keys, message bodies and AlgStructs.
    // False tells the caller that the row is none of these and that nothing was changed.
    if (low != 0xB3 && low != 0xB5 && low != 0xB8 && low != 0xF8)
        return false;
    const bool header = row.selector == kSelectorSpdmHeader;
    if (!header && (row.selector & 0xFF) != 0x05 && (row.selector & 0xFF) != 0x45)
        return false;

    // A packet of another message inside a multi-packet SPDM message: it
    // learns nothing and moves no row (its own selector and repeated
    // structures still work).
    const bool guarded = m == &m_cur && m_saved.inMessage && (m_saved.selector & 0xFF) == 0x05 &&
                         m_cur.headerComplete &&
                         !(m_saved.sourceEid == m_cur.sourceEid && m_saved.tagOwner == m_cur.tagOwner &&
                           m_saved.messageTag == m_cur.messageTag);
    // Kept both to undo learning for a guarded packet and to see whether the rows must be placed
    // again.
    const SpdmSizes before = m_spdm;
    const uint32_t n = key >> 16;
    const uint32_t code = key >> 8 & 0xFF;
    const uint32_t x = value & 0xFF;
    // Place of the row's last byte in the message, with the shift of a repeated structure
    // included. A length of 0 counts as one byte.
    const int64_t lastOffset = int64_t(row.offset) + m->shift + (row.length > 1 ? row.length - 1 : 0);

    if (header) {
        if (key == kKeySpdmVersion && !guarded) {
            m_spdm.version = int32_t(x);
        } else if (key == kKeySpdmCode) {
            // The message code selects the body rows, also for a guarded packet, so that its own
            // fields are still decoded.
            m->selector = spdmSelector(x);
            // Fields 11 to 18 of these two messages, at offsets 17 to 24, are present only from
            // version 0x12 on. The version row must have been seen before the code row for this to
            // be right.
            if ((x == 0xE1 || x == 0x61) && !guarded)
                for (uint32_t k = 11; k <= 18; ++k)
                    placeSpdmRow(spdmKey(x, k), k + 6, 0, m_spdm.version >= 0x12);
        }
    } else if (low == 0xF8) {
        // An AlgStruct of NEGOTIATE_ALGORITHMS or ALGORITHMS.
        if (n == 2) {
            // The high half of the byte is the size of the fixed part (0 is taken as 2), the low
            // half the number of 4-byte external entries. 0x21 gives fixed 2 and one external: a
            // stride of 4 + 2 + 2 = 8, with the external entry at 4.
            const int32_t fixed = (byte >> 4 & 0xF) ? int32_t(byte >> 4 & 0xF) : 2;
            const int32_t external = int32_t(byte & 0xF);
            m->repStride = 4 * external + 2 + fixed;
            m->extraCount = external;
            placeSpdmRow(spdmAlgKey(code, 4), 2, fixed);
            placeSpdmRow(spdmAlgKey(code, 5), fixed + 2, 4 * external, external != 0);
        } else if ((n == 4 && m->extraCount == 0) || n == 5) {
            // Row 4 closes a structure without external entries, row 5 one that has them. The next
            // structure reuses the same rows moved by the stride; after the last one the selector
            // changes to a value this function does not act on.
            if (lastByteOfRow) {
                if (++m->repIndex < m->repCount)
                    m->shift += m->repStride;
                else
                    m->selector = int32_t(code << 8 | 0xC5);
            }
        }
    } else {
        // Repeated structures: digests by slot, AlgStructs.
        switch (code << 8 | n) {
        case 0x0102:
            m->repIndex = 0;
            // One digest follows for each set bit of the slot mask: 0x05 means two digests, each
            // hashSize bytes long. With an empty mask the digest rows are left at once.
            m->repCount = __builtin_popcount(x);
            m->repStride = m_spdm.hashSize;
            if (m->repCount == 0)
                m->selector = 0x185;
            break;
        case 0x0103:
            if (lastByteOfRow) {
                if (++m->repIndex < m->repCount)
                    m->shift += m->repStride;
                else
                    m->selector = 0x185;
            }
            break;
        case 0xE301:
        case 0x6301:
            m->repIndex = 0;
            m->repCount = int32_t(x);
            break;
        default:
            break;
        }
        if (!guarded)
            learnSpdmField(m, code, n, x);
        // The AlgStructs begin after the extended algorithms, or after the
        // byte at 36 (40 in ALGORITHMS) when there are none.
        if ((code == 0xE3 || code == 0x63) && m->repCount > 0 && m->selector == spdmSelector(code) &&
            lastByteOfRow) {
            const bool negotiate = code == 0xE3;
            const uint32_t extHash = negotiate ? 46 : 43, extAsym = negotiate ? 45 : 42,
                           last = negotiate ? 44 : 41;
            // The row that ends the part before the AlgStructs depends on which lists exist: the
            // hash list if there is one, else the asymmetric list, else the fixed byte. Testing
            // this after learnSpdmField() is needed because the counts may come from this very
            // row.
            const bool begins = (n == extHash && m_spdm.extHashCount != 0) ||
                                (n == extAsym && m_spdm.extHashCount == 0 && m_spdm.extAsymCount != 0) ||
                                (n == last && m_spdm.extHashCount == 0 && m_spdm.extAsymCount == 0);
            if (begins) {
                m->repIndex = 0;
                m->fieldByteIndex = 0;
                m->selector = int32_t(code << 8 | 0x45);
                // AlgStruct rows are relative to the structure's start. With both lists empty in
                // NEGOTIATE_ALGORITHMS the last byte is at 36, so the first structure gets shift
                // 37.
                m->shift = int32_t(std::min<int64_t>(lastOffset + 1, kAbsentOffset));
            }
        }
    }
    if (guarded)
        m_spdm = before;
    else if (sizesDiffer(before, m_spdm))
        recomputeSpdmRows(m_spdm.signatureSize, m_spdm.hashSize, m_spdm.extAsymCount, m_spdm.extHashCount);
    // One index rebuild covers all rows moved above; clearing the flag keeps the next field from
    // repeating it.
    if (m_rowsMoved) {
        indexRows();
        m_rowsMoved = false;
    }
    return true;
}
