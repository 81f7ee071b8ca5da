/*
 * Turns the bus items of the base class walk into MCTP field items, each written as four codes and
 * four positions. analysis() resets the state and runs decode(), and onLineChange() drains the
 * walk's items as they arrive through busEvent() and busValue(). Data bytes pass dataByte() and
 * decodeByte() to matchFields(), which looks up table rows by selector and offset; applyEffects()
 * then moves the selector on for the bytes that follow. m_cur holds the packet being read and
 * m_saved the message that a later packet may continue, and endOfPacket() updates the second from
 * the first. The last byte of a transfer takes another path, because it is compared with the
 * running PEC.
 */
#include "plugins/mctp/cVqMCTPAnalysis.h"

#include "engine/protocols/smbus/SMBusPec.h"
#include "engine/plugins/DecodeParams.h"
#include "plugins/mctp/MctpAddressList.h"
#include "plugins/mctp/MctpMessageTypes.h"
#include "plugins/mctp/MctpSettingsView.h"

#include <algorithm>
#include <cstring>

using namespace i3c;
using namespace mctp;

namespace mctp {

uint8_t pecStep(uint8_t pec, uint8_t byte) {
    return smbusPecStep(pec, byte);
}

} // namespace mctp

namespace {

// Repeated structures of the control messages: the count field, the element's
// last field, its stride and the selector after the last element.
struct Repeat {
    uint32_t countKey, lastKey;
    int32_t stride;
    int32_t endSelector;
    uint32_t sizeKey; // the field whose value sets the stride and the address length; 0: none
    // Added to the value of the size field to give the stride: in the 0x10A65 entry an address
    // size of 6 gives 6 + 6 = 12 bytes from one element to the next.
    int32_t sizeExtra;
};
const Repeat kRepeats[] = {{0x465, 0x40465, 4, 0x800481, 0, 0},
                           {0x565, 0x10565, 1, 0x800581, 0, 0},
                           {0x1465, 0x21465, 2, 0x801481, 0, 0},
                           {0x964, 0x40964, 4, 0x800980, 0, 0},
                           {0x10A65, 0xA0A65, 6, 0x800A81, 0x90A65, 6},
                           {0x11065, 0x61065, 4, 0x801081, 0x51065, 4},
                           // PLDM: Get State Sensor Readings response, Set State Effecter States request.
                           {0x2177, 0x42177, 4, 0x802183, 0, 0},
                           {0x23976, 0x43976, 2, 0x803982, 0, 0},
                           // SPDM VERSION: its version entries.
                           {spdmKey(0x04, 4), spdmKey(0x04, 6), 2, 0x485, 0, 0}};

// The GetPDR response fields that steer its record bytes.
constexpr uint32_t kPdrTransferFlag = fieldKey(kPldmResponseFamily, 0x51, 8);
constexpr uint32_t kPdrCountLow = fieldKey(kPldmResponseFamily, 0x51, 9);
constexpr uint32_t kPdrCountHigh = fieldKey(kPldmResponseFamily, 0x51, 10);
constexpr uint32_t kPdrRecordData = fieldKey(kPldmResponseFamily, 0x51, 11);

// Keys the end of a message may relabel as its integrity check, and the
// framing keys such a walk passes over.
bool isNvmeDataKey(uint32_t k) {
    switch (k) {
    case 0xBF:
    case 0x80BF:
    case 0x2BF:
    case 0x4BF:
    case 0x85BF:
    case 0x6BF:
    case 0x81BF:
    case 0x82BF:
    case 0x84BF:
    case 0x86BF:
    case 0x87BF:
    case 0x2D9:
    case 0x2DA:
    case 0x2DB:
    case 0x102BB:
    case 0x2DC:
    case 0x82DD:
    case 0x82DE:
    case 0x82DF:
    case 0x182BB:
    case 0x184BB:
    case 0x4E0:
    case 0x4E1:
    case 0x4E2:
        return true;
    default:
        return false;
    }
}
bool isPassedFramingKey(uint32_t k) {
    // The last four data bytes of a message can be split over two packets. Transport header items
    // then lie between them, and a walk backwards has to step over these instead of stopping.
    return k == 1 || (k >= 0x40 && k <= 0x49) || k == 0x4D || k == 0x4E || k == 0x58 || k == 0x59 ||
           k == 0x5A;
}

constexpr uint32_t kKeyMic = 0x5C3;

} // namespace

cVqMCTPAnalysis::cVqMCTPAnalysis() {
    memset(&m_cur, 0, sizeof m_cur);
    memset(&m_saved, 0, sizeof m_saved);
    memset(m_messageRecord, 0, sizeof m_messageRecord);
    for (uint32_t& t : m_deviceTypes)
        t = kTypeNotMctp;
    m_rows = mctpFieldTable();
    // The SPDM rows come last in the table; each key has one row.
    m_spdmFirstRow = m_rows.size();
    // If the table holds no such row, m_spdmFirstRow stays at the table size and the SPDM part is
    // empty.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == kKeySpdmVersion && m_rows[i].selector == 5) {
            m_spdmFirstRow = i;
            break;
        }
    // Each pair holds a key and the row's index in the whole table, not its index within the SPDM
    // part. Sorting puts the pairs in key order.
    for (size_t i = m_spdmFirstRow; i < m_rows.size(); ++i)
        m_spdmKeys.emplace_back(m_rows[i].key, int32_t(i));
    std::sort(m_spdmKeys.begin(), m_spdmKeys.end());
    // The table's places are those of the initial sizes.
    m_spdmApplied = m_spdm;
    m_spdmAppliedValid = true;
    indexRows();
}

cVqMCTPAnalysis::~cVqMCTPAnalysis() = default;

// Rebuilds the lookup from selector to rows. m_selectors and m_rowsBySelector run in parallel, one
// row list per distinct selector. A list entry has the row's offset in its upper 32 bits and its
// table index in the lower 32, so sorting orders by offset first and by table place second. It has
// to run again after a change to the offsets, selectors or order of m_rows; row lengths are not
// part of the index.
void cVqMCTPAnalysis::indexRows() {
    // The cached answer points into m_rowsBySelector, which is emptied next, so it has to be
    // forgotten before the rebuild.
    m_lastSelector = INT32_MIN;
    m_lastRows = nullptr;
    m_selectors.clear();
    m_rowsBySelector.clear();
    std::vector<std::pair<int32_t, uint32_t>> bySel;
    for (size_t i = 0; i < m_rows.size(); ++i)
        bySel.push_back({m_rows[i].selector, uint32_t(i)});
    std::stable_sort(bySel.begin(), bySel.end(),
                     [](const std::pair<int32_t, uint32_t>& a, const std::pair<int32_t, uint32_t>& b) {
                         return a.first < b.first;
                     });
    for (const auto& p : bySel) {
        if (m_selectors.empty() || int32_t(m_selectors.back()) != p.first) {
            m_selectors.push_back(uint32_t(p.first));
            m_rowsBySelector.emplace_back();
        }
        // A row without an offset still creates the entry of its selector. Such a selector can
        // therefore have an empty list, which rowsOf() reports as present and not as null.
        if (m_rows[p.second].offset != kAbsentOffset)
            m_rowsBySelector.back().push_back(offsetKey(m_rows[p.second].offset, p.second));
    }
    for (std::vector<uint64_t>& rows : m_rowsBySelector)
        std::sort(rows.begin(), rows.end());
}

// Returns null for a selector without rows, and that answer is cached as well. The pointer holds
// until the next indexRows().
const std::vector<uint64_t>* cVqMCTPAnalysis::rowsOf(int32_t selector) const {
    // A byte looks up its selector once per matched row, mostly the same one.
    if (selector == m_lastSelector)
        return m_lastRows;
    m_lastSelector = selector;
    m_lastRows = findRows(selector);
    return m_lastRows;
}

const std::vector<uint64_t>* cVqMCTPAnalysis::findRows(int32_t selector) const {
    // The selectors are stored unsigned but were sorted as signed numbers. The search has to
    // compare them the same way, or it would miss entries with the top bit set.
    auto it = std::lower_bound(m_selectors.begin(), m_selectors.end(), uint32_t(selector),
                               [](uint32_t a, uint32_t b) { return int32_t(a) < int32_t(b); });
    if (it == m_selectors.end() || int32_t(*it) != selector)
        return nullptr;
    return &m_rowsBySelector[size_t(it - m_selectors.begin())];
}

// Gives the same answer as a lower_bound over the list: the first entry not below `want`, or one
// past the end. The remembered slot may come from another selector's list. It is only a guess,
// which fits() checks against the list's length and both neighbours, so a wrong one costs a search
// and not a wrong row.
const uint64_t* cVqMCTPAnalysis::nextRow(const std::vector<uint64_t>& rows, uint64_t want) {
    // A packet's bytes mostly meet the rows in order: the slot after the last
    // answer, or that answer again, before a search.
    const uint64_t* base = rows.data();
    const size_t n = rows.size();
    const auto fits = [base, n, want](size_t h) {
        return h <= n && (h == 0 || base[h - 1] < want) && (h == n || base[h] >= want);
    };
    // With entries A, B, C, a last slot of 0 and B wanted, slot 1 is tried: A lies below B and the
    // entry at 1 does not, so no search is needed.
    size_t h = m_lastRowSlot + 1;
    if (!fits(h)) {
        h = m_lastRowSlot;
        if (!fits(h))
            h = size_t(std::lower_bound(base, base + n, want) - base);
    }
    m_lastRowSlot = h;
    return base + h;
}

// Fills the table from the first source that loads: the settings, then the address file, then the
// built-in defaults. Sources are not merged. An address to which the chosen source gives no type
// below 8 stays kTypeNotMctp, and its data bytes are shown raw.
void cVqMCTPAnalysis::buildDeviceTypeTable(vqplugin::DecodeParams* params) {
    for (uint32_t& t : m_deviceTypes)
        t = kTypeNotMctp;
    m_oem.readOemFile();
    AddressList list;
    if (params && loadDeviceTypesFromSettings(params, &list)) {
        // The address indexes a table of 128 entries, so larger values have to be skipped here.
        for (const AddressTypeEntry& e : list)
            if (e.address < 0x80 && e.type < 8)
                m_deviceTypes[e.address] = e.type;
        return;
    }
    if (readAddressFile(addressFilePath(), &list)) {
        const AddressTypeIndex index(list);
        for (uint32_t a = 0; a < 0x80; ++a)
            if (index.typeOf(a) < 8)
                m_deviceTypes[a] = index.typeOf(a);
        return;
    }
    for (const AddressTypeEntry& e : defaultDeviceTypes())
        if (e.type < 8)
            m_deviceTypes[e.address] = e.type;
}

// Runs one complete decode and returns the number of codes, which is four per item and is capped
// at INT32_MAX. On failure it returns 0 with both pointers null. The pointers are views of this
// object's own arrays, so they are not to be used after the next analysis() or clearDataArrays().
int32_t cVqMCTPAnalysis::analysis(vqplugin::DecodeParams* params, int64_t** positions, uint32_t** codes) {
    m_codes.reset();
    m_positions.reset();
    m_mctpCodes.reset();
    m_mctpPositions.reset();
    m_sclEdgePos.clear();
    m_sclEdgeLevel.clear();
    buildDeviceTypeTable(params);
    memset(m_messageRecord, 0, sizeof m_messageRecord);
    memset(&m_cur, 0, sizeof m_cur);
    memset(&m_saved, 0, sizeof m_saved);
    // The memset above cleared the framing too, so the configured one has to be put back into both
    // contexts.
    m_cur.framing = m_saved.framing = m_framing;
    m_cur.selector = m_saved.selector = kSelectorTransport;
    // -1 stands for no byte count seen. Zero cannot serve for that, as it is a count that a packet
    // can carry.
    m_cur.byteCountField = m_saved.byteCountField = -1;
    m_held = false;
    m_cccMarker = false;
    // Lengths a packet set in the last decode start from the table again;
    // the SPDM rows keep what earlier decodes learnt, and the start-up sizes
    // of the settings apply.
    m_rows = mctpFieldTable();
    // Learnt rows are copied back only if their number fits the SPDM part of the fresh table.
    // Otherwise, as when nothing has been kept yet, the table's own rows stand.
    if (m_spdmRows.size() == m_rows.size() - m_spdmFirstRow)
        std::copy(m_spdmRows.begin(), m_spdmRows.end(), m_rows.begin() + std::ptrdiff_t(m_spdmFirstRow));
    if (params)
        setSpdmStartupSizes(params->settingWords[kWordSpdmSig], params->settingWords[kWordSpdmHash],
                            params->settingWords[kWordSpdmAsym], params->settingWords[kWordSpdmExtHash]);
    // The index records row offsets, so it is built only after the learnt rows and the start-up
    // sizes are in place.
    indexRows();
    m_rowsMoved = false;
    decode(params);
    // Taken after the decode, so that the next analysis() can start from the SPDM rows as this one
    // left them.
    m_spdmRows.assign(m_rows.begin() + std::ptrdiff_t(m_spdmFirstRow), m_rows.end());
    m_mctpPositions.finish();
    m_mctpCodes.finish();
    // Codes and positions are useful only as a pair, so a failure of one array gives up both.
    if (m_mctpPositions.failed() || m_mctpCodes.failed() || !m_mctpPositions.view() || !m_mctpCodes.view()) {
        *positions = nullptr;
        *codes = nullptr;
        return 0;
    }
    *positions = m_mctpPositions.view();
    *codes = m_mctpCodes.view();
    return int32_t(std::min<int64_t>(m_mctpPositions.count(), INT32_MAX));
}

void cVqMCTPAnalysis::clearDataArrays() {
    m_codes.release();
    m_positions.release();
    m_mctpCodes.release();
    m_mctpPositions.release();
    m_sclEdgePos.clear();
    m_sclEdgeLevel.clear();
}

// --- bus events ------------------------------------------------------------------

template <typename Code, typename Pos> void cVqMCTPAnalysis::readBusItems(int64_t n, Code codeAt, Pos positionAt) {
    // A type code starts an item and is reported to busEvent() at once; the value codes after it
    // go to busValue() under the same type. A data byte 0x5A is thus a kData event, which
    // busEvent() ignores, followed by a value 0x5A. Starting from kIdle drops values that no type
    // code precedes, and codes with the error role are passed over.
    uint32_t type = kIdle;
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t c = codeAt(i);
        const uint32_t role = roleOf(c);
        if (role == kRoleType) {
            type = payloadOf(c);
            m_lastBusType = type;
            busEvent(type, positionAt(i));
        } else if ((role & kRoleValue) && !(role & kRoleError) && type != kIdle) {
            busValue(type, payloadOf(c), positionAt(i));
        }
    }
}

void cVqMCTPAnalysis::onLineChange(uint8_t*) {
    const int64_t n = m_codes.count();
    if (n == 0)
        return;
    m_cccMarker = false;
    // The items just appended lie before the arrays' next slots: read there
    // directly, as at() checks its index and the array's kind on every call.
    const uint32_t* codes = m_codes.room(0);
    const int64_t* positions = codes ? m_positions.room(0) : nullptr;
    // The pointers stand at the next free slot, so items are read at negative indexes: with n = 8,
    // item code 0 is codes[-8]. Without both pointers, or with arrays of different length, the
    // checked access below is used.
    if (positions && m_positions.count() == n)
        readBusItems(n, [codes, n](int64_t i) { return codes[i - n]; },
                     [positions, n](int64_t i) { return positions[i - n]; });
    else
        readBusItems(n, [this](int64_t i) { return m_codes.at(i); },
                     [this](int64_t i) { return m_positions.at(i); });
    // Only MCTP items reach the host: the bus items are dropped once read.
    m_codes.dropAll();
    m_positions.dropAll();
}

void cVqMCTPAnalysis::busEvent(uint32_t type, int64_t position) {
    MctpPacketContext& c = m_cur;
    switch (type) {
    case kStart:
        dropEdgesBefore(position);
        // A START drops a packet that was still open, without an end item. inMessage is not
        // cleared here: a continuation packet relies on the value left by the packet before it,
        // and without it row 0x46 would turn the packet raw.
        c.byteCount = 0;
        c.state = 0;
        c.selector = kSelectorTransport;
        c.pec = 0;
        c.payloadBytes = c.repCount = c.repIndex = c.repStride = c.extraCount = 0;
        c.byteCountField = -1;
        c.continuationMatch = 0;
        c.headerComplete = 0;
        c.shift = c.fieldByteIndex = 0;
        m_held = false;
        break;
    case kRestart:
        // Only a packet with data bytes has anything to end. After START, an address and a
        // Repeated START the count is still 0, and no end item is written.
        if (c.byteCount != 0) {
            endPacket(type, position);
            c.target = 0;
            c.byteCount = 0;
            c.state = 0;
            c.selector = kSelectorTransport;
            c.payloadBytes = c.repCount = c.repIndex = c.repStride = c.extraCount = 0;
            c.byteCountField = -1;
            c.continuationMatch = 0;
            c.headerComplete = 0;
        }
        // The PEC starts anew with the address that follows the Repeated START, even when no
        // packet was ended here.
        c.pec = 0;
        m_held = false;
        dropEdgesBefore(position);
        break;
    case kStop:
        if (c.byteCount != 0) {
            endPacket(type, position);
            c.target = 0;
            c.byteCount = 0;
        }
        m_cccMarker = false;
        m_held = false;
        break;
    case kHdrExit:
        if (deviceType(uint32_t(c.target)) != kTypeNotMctp) {
            // Leaving HDR mode can find an SDR byte still held. It is the last of its part, so it
            // is treated as the PEC before the end item is written.
            if (m_held && c.state == 0)
                decodeByte(&m_saved, &c, kLast, m_heldPosition, m_heldByte, c.byteCount - 1);
            m_held = false;
            decodeByte(&m_saved, &c, kEnd, position, type, c.byteCount);
        }
        break;
    default:
        break;
    }
}

void cVqMCTPAnalysis::busValue(uint32_t type, uint32_t value, int64_t position) {
    MctpPacketContext& c = m_cur;
    switch (type) {
    case kAddrI2c:
    case kAddrI3c: {
        // The value is address << 1 | RnW: 0x3B gives target 0x1D and rnw 1. The PEC below takes
        // in the whole byte, direction bit included.
        c.target = int32_t((value >> 1) & 0x7F);
        c.rnw = int32_t(value & 1);
        c.pec = pecStep(uint8_t(c.pec), uint8_t(value & 0xFF));
        // For a device that is not MCTP the item keeps the bus item's type as its key.
        const bool other = deviceType(uint32_t(c.target)) == kTypeNotMctp;
        emitMctpItem(position, other ? type : kKeyTargetAddress, 0, value & 0xFF, c.byteCount);
        break;
    }
    case kHotJoin:
        c.target = int32_t((value >> 1) & 0x7F);
        break;
    case kCcc:
        m_cccMarker = true;
        break;
    case kData:
        dataByte(value & 0xFF, position);
        break;
    case 25: // HDR-DDR word
        if (deviceType(uint32_t(c.target)) != kTypeNotMctp) {
            // The word holds two bytes, high one first: 0x1234 is decoded as 0x12 and then 0x34.
            // HDR bytes are decoded at once and do not pass through the held byte.
            c.state = 1;
            decodeByte(&m_saved, &c, kHdrDdr, position, (value >> 8) & 0xFF, c.byteCount);
            decodeWordLowByte(&m_saved, &c, kHdrDdr, position, value & 0xFF, c.byteCount + 1);
            c.byteCount += 2;
        }
        break;
    case 33:
    case 34: // HDR ternary words
        if (deviceType(uint32_t(c.target)) != kTypeNotMctp) {
            // The word has 18 bits: bits 17:10 are the first byte, bits 9:2 the second, and bits
            // 1:0 are not passed on.
            c.state = 2;
            decodeByte(&m_saved, &c, kHdrTernary, position, (value >> 10) & 0xFF, c.byteCount);
            decodeWordLowByte(&m_saved, &c, kHdrTernary, position, (value >> 2) & 0xFF, c.byteCount + 1);
            c.byteCount += 2;
        }
        break;
    default:
        break;
    }
}

void cVqMCTPAnalysis::dataByte(uint32_t byte, int64_t position) {
    MctpPacketContext& c = m_cur;
    if (m_cccMarker)
        return;
    if (deviceType(uint32_t(c.target)) == kTypeNotMctp) {
        ++c.byteCount;
        c.state = 3;
        decodeByte(&m_saved, &c, kOtherTarget, position, byte, c.byteCount - 1);
        return;
    }
    // Held one step, so that the last byte of a transfer is its PEC.
    const int32_t h = (c.framing == 1) ? 0 : 3;
    if (c.byteCount != 0 && m_held) {
        const int kind = c.state;
        decodeByte(&m_saved, &c, kind, m_heldPosition, m_heldByte, c.byteCount - 1);
        // Counts the bytes behind the transport header. The held byte is counted only when another
        // byte follows it, so the PEC stays out: in framing 1, 4 header bytes, 6 payload bytes and
        // a PEC give 6. endOfPacket() adds this to the message offset, so a wrong count would
        // shift the fields of the next packet.
        if ((c.state == 0 || c.state == 1) && c.byteCount - 1 - h >= 4)
            ++c.payloadBytes;
    }
    m_held = true;
    m_heldByte = byte;
    m_heldPosition = position;
    ++c.byteCount;
    // State 3 lasts to the end of the packet: once bytes are shown raw, the field position is lost
    // and matching cannot resume.
    if (c.state != 3)
        c.state = 0;
}

void cVqMCTPAnalysis::endPacket(uint32_t busType, int64_t position) {
    MctpPacketContext& c = m_cur;
    // Bytes of HDR words are never held, so only the SDR and raw states have a last byte to deal
    // with.
    if (m_held && (c.state == 0 || c.state == 3)) {
        // A single byte 0xAE read from an MCTP target in framing 1 gets an item of its own and no
        // PEC check.
        const bool ibi = c.byteCount == 1 && m_heldByte == 0xAE && c.rnw == 1 && c.framing == 1 &&
                         deviceType(uint32_t(c.target)) != kTypeNotMctp;
        if (ibi)
            decodeByte(&m_saved, &c, kIbi, m_heldPosition, m_heldByte, c.byteCount - 1);
        else if (c.byteCount > (c.framing == 1 ? 4 : 5))
            decodeByte(&m_saved, &c, kLast, m_heldPosition, m_heldByte, c.byteCount - 1);
    }
    m_held = false;
    // For kEnd the byte argument carries the type of the bus event that closed the packet, not
    // data.
    decodeByte(&m_saved, &c, kEnd, position, busType, c.byteCount);
}

// Removes the edges earlier than `position` and keeps one that lies exactly on it. The level list
// may be shorter, so its cut is limited to its own size.
void cVqMCTPAnalysis::dropEdgesBefore(int64_t position) {
    // Bytes locate their bits among the SCL edges of their own transfer only:
    // the edges before it go, so the list stays one transfer long instead of
    // growing with the capture.
    std::vector<int64_t>& e = m_sclEdgePos;
    const size_t k = size_t(std::lower_bound(e.begin(), e.end(), position) - e.begin());
    if (k == 0)
        return;
    e.erase(e.begin(), e.begin() + std::ptrdiff_t(k));
    const size_t kl = std::min(k, m_sclEdgeLevel.size());
    m_sclEdgeLevel.erase(m_sclEdgeLevel.begin(), m_sclEdgeLevel.begin() + std::ptrdiff_t(kl));
    // Both contexts hold an index into the shortened list and have to move with it: with 40 edges
    // removed, index 55 becomes 15 and index 30 becomes 0.
    for (MctpPacketContext* c : {&m_cur, &m_saved})
        c->bitListIndex = c->bitListIndex > int64_t(k) ? c->bitListIndex - int64_t(k) : 0;
}

// --- bytes -----------------------------------------------------------------------------

void cVqMCTPAnalysis::emitMctpItem(int64_t position, uint32_t key, uint32_t extra, uint32_t value,
                                   int32_t index) {
    // An item without a position is left out entirely, so the two arrays stay equally long.
    if (position < 0)
        return;
    // Type, error, index and value come in this fixed order. Code that relabels items later steps
    // back four codes at a time and finds the value three codes after the type, so the layout must
    // not change.
    const uint32_t c[4] = {code(kRoleType, key), code(kRoleError, extra), code(kRoleIndex, uint32_t(index)),
                           code(kRoleValue, value)};
    m_mctpCodes.append(c, 4);
    m_mctpPositions.appendCopies(position, 4);
}

// Affects the packet only. When the bytes belong to a continued message, m_saved keeps its
// selector and offset.
void cVqMCTPAnalysis::rawMode(MctpPacketContext* cur) {
    cur->state = 3;
    cur->selector = kSelectorRaw;
}

// Moves bitListIndex to the SCL edge at the byte's position, from which matchFields() finds the
// bits. If no edge lies exactly there, the index keeps its old value. Returns the number of edges
// in the list.
int64_t cVqMCTPAnalysis::locateByte(MctpPacketContext* cur, int64_t position) {
    const int64_t n = int64_t(m_sclEdgePos.size());
    int64_t i = cur->bitListIndex;
    if (i < 0)
        i = 0;
    if (i >= n)
        i = n > 0 ? n - 1 : 0;
    // The list runs forward in time: a byte lies after the one before it.
    if (n > 0 && m_sclEdgePos[size_t(i)] > position)
        i = int64_t(std::lower_bound(m_sclEdgePos.begin(), m_sclEdgePos.end(), position) -
                    m_sclEdgePos.begin());
    while (i < n && m_sclEdgePos[size_t(i)] < position)
        ++i;
    if (i < n && m_sclEdgePos[size_t(i)] == position)
        cur->bitListIndex = i;
    return n;
}

void cVqMCTPAnalysis::decodeWordLowByte(MctpPacketContext* saved, MctpPacketContext* cur, int kind,
                                        int64_t position, uint32_t byte, int32_t index) {
    // A word item has one position for both bytes, so that of the low byte is found by counting
    // SCL edges onwards from it.
    const auto it = std::lower_bound(m_sclEdgePos.begin(), m_sclEdgePos.end(), position);
    const size_t at = size_t(it - m_sclEdgePos.begin()) + (kind == kHdrDdr ? 16 : 8);
    const int64_t p = at < m_sclEdgePos.size() ? m_sclEdgePos[at] : 0;
    decodeByte(saved, cur, kind, p, byte, index);
}

void cVqMCTPAnalysis::decodeByte(MctpPacketContext* saved, MctpPacketContext* cur, int kind, int64_t position,
                                 uint32_t byte, int32_t index) {
    (void)saved;
    switch (kind) {
    case kOtherTarget:
        cur->pec = pecStep(uint8_t(cur->pec), uint8_t(byte));
        emitMctpItem(position, kKeyRaw, 0, byte, index);
        return;
    case kIbi:
        emitMctpItem(position, kKeyIbiByte, 0, byte, index);
        return;
    // The last byte must not enter the PEC, since it is compared with the PEC of the bytes before
    // it.
    case kLast:
        lastByte(position, byte, index);
        return;
    case kEnd:
        endOfPacket(byte, position, index);
        return;
    default:
        break;
    }
    // Updated before the edge test below: a byte that cannot be placed still counts into the PEC.
    cur->pec = pecStep(uint8_t(cur->pec), uint8_t(byte));
    if (locateByte(cur, position) < 2)
        return;
    if (kind == kHdrTernary) {
        if (index < 5)
            emitMctpItem(position, kKeyTernaryFirst + uint32_t(index), 0, byte, cur->byteCount);
        return;
    }
    if (cur->state == 3) {
        emitMctpItem(position, kKeyRaw, 0, byte, index);
        return;
    }
    matchFields(cur, position, byte, index);
}

void cVqMCTPAnalysis::matchFields(MctpPacketContext* cur, int64_t position, uint32_t byte, int32_t index) {
    const int32_t h = (cur->framing == 0 || cur->framing == 2) ? 3 : 0;
    // Payload bytes of a continuation packet are matched with the state of the saved message; the
    // four transport header bytes belong to the packet itself and use `cur`.
    const bool continuing =
        cur->som == 0 && cur->inMessage && cur->continuationMatch && index - h >= 4 && m_saved.inMessage;
    MctpPacketContext* m = continuing ? &m_saved : cur;
    // In a continued message the offset runs on as if the packets were one: with 68 bytes done,
    // the first payload byte, at index - h = 4, gets offset 68 + 0.
    const int32_t o = continuing ? m_saved.messageOffset + (index - h - 4) : index - h;

    bool matched = false;
    size_t from = 0;
    // One byte can fill several rows, such as the bit fields of a flags byte, so the search
    // repeats until no row is left. The rows are fetched anew each time because applyEffects() may
    // have changed the selector.
    for (;;) {
        // The next row in table order, from `from` on, whose offset is the byte's.
        const std::vector<uint64_t>* rows = rowsOf(m->selector);
        if (!rows)
            break;
        // Taking off fieldByteIndex leads every byte of a longer field back to the row's first
        // offset: for a field of 4 bytes at offset 8, byte 10 gives 10 - 2 = 8. The shift does the
        // same for repeated elements and fields of variable length.
        const int32_t offset = o - m->shift - m->fieldByteIndex;
        const uint64_t want = offsetKey(offset, uint32_t(from));
        const uint64_t* next = nextRow(*rows, want);
        if (next == rows->data() + rows->size() || (*next >> 32) != (want >> 32))
            break;
        const size_t ri = uint32_t(*next);
        // Goes on behind this row. It also holds after a change of selector, so the same byte
        // matches only rows of the new selector that come later in the table.
        from = ri + 1;
        // The reference is used until after applyEffects(), which may change row lengths but must
        // not resize m_rows.
        const MctpFieldRow& row = m_rows[ri];
        matched = true;
        const int32_t length = row.length > 1 ? row.length : 1;
        bool lastByteOfRow = true;
        if (m->fieldByteIndex < length - 1) {
            ++m->fieldByteIndex;
            lastByteOfRow = false;
        } else {
            m->fieldByteIndex = 0;
        }
        // Each bit takes two SCL edges, a rise and a fall, with bit 7 at the byte's own position.
        // A field whose highest bit is 3 starts (7 - 3) * 2 = 8 edges later.
        const size_t edge = size_t(cur->bitListIndex + (7 - int64_t(row.high)) * 2);
        const int64_t itemPos = edge < m_sclEdgePos.size() ? m_sclEdgePos[edge] : 0;
        const uint32_t width = row.high >= row.low ? row.high - row.low + 1 : 1;
        uint32_t value = (byte >> row.low) & ((1u << width) - 1);
        uint32_t key = row.key;

        if (key == 0x47) {
            // Sequence of a continuation packet against the saved message.
            if (m->som) {
                m->lastSeq = int32_t(value);
                m->lastSeqValid = 1;
            } else if (cur->inMessage) {
                // Tag owner and tag are read from the byte itself, as the context gets them only
                // from rows 0x48 and 0x49.
                const bool match = m_saved.sourceEid == m->sourceEid &&
                                   m_saved.tagOwner == int32_t((byte >> 3) & 1) &&
                                   m_saved.messageTag == int32_t(byte & 7) && m_saved.inMessage;
                cur->continuationMatch = match;
                if (match) {
                    if (m_saved.lastSeqValid) {
                        const uint32_t expected = uint32_t(m_saved.lastSeq + 1) & 3;
                        // Bit 8 marks the mismatch and bits 10:9 hold the expected number: after
                        // sequence 1, a received 3 gives 2 << 9 | 0x100 | 3 = 0x503. The expected
                        // number wraps from 3 to 0.
                        if (value != expected)
                            value = expected << 9 | value | 0x100;
                    }
                    // Taken from the byte, because `value` may now carry the mismatch bits. Going
                    // on from the received number makes one lost packet show as one mismatch and
                    // not as a series.
                    m_saved.lastSeq = int32_t(byte >> 4 & 3);
                    cur->lastSeq = m_saved.lastSeq;
                }
            }
        } else if (key == 0x59) {
            m->byteCountField = int32_t(value);
        } else if ((key == 0x65 || (key == 0x77 && m->pldmType == 0)) && value >= 0x80) {
            // Codes from 0x80 up get the command in bits 15:8, so that the item also tells which
            // command they belong to: 0x80 after command 0x05 becomes 0x0580.
            value |= uint32_t(key == 0x65 ? m->ctrlCommand : m->pldmCommand) << 8;
        }
        value = adjustTypeValue(m, row, value, byte);
        // Only the key of the emitted item changes; applyEffects() goes by row.key and still sees
        // 0x65 or 0x77.
        if (key == 0x65 && m->ctrlRequest)
            key = 0x66;
        else if (key == 0x77 && m->pldmRq)
            key = 0x78;
        emitMctpItem(itemPos, key, 0, value & 0xFFFFFF, m->byteCount);
        // Cancels the step to the next byte, so the same row matches again: for a row at offset 9,
        // byte 10 gives 10 - 1 = 9. This goes on until something changes the selector or the
        // shift.
        if (row.rest)
            ++m->shift;
        applyEffects(m, row, ri, value, byte, lastByteOfRow);
        if (cur->state == 3)
            break; // raw from here: no row has the raw selector
    }
    // The layout does not cover this byte, so it and the rest of the packet are shown raw.
    if (!matched) {
        emitMctpItem(position, kKeyRaw, 0, byte, index);
        rawMode(cur);
    }
}

// Writes into the table itself, so the length holds for later packets too, until analysis() loads
// the table again.
void cVqMCTPAnalysis::setRowLength(uint32_t key, int32_t length) {
    for (MctpFieldRow& r : m_rows)
        if (r.key == key)
            r.length = length;
}

void cVqMCTPAnalysis::applyEffects(MctpPacketContext* m, const MctpFieldRow& row, size_t rowIndex,
                                   uint32_t value, uint32_t byte, bool lastByteOfRow) {
    MctpPacketContext* cur = &m_cur;
    switch (row.key) {
    case 0x44:
        m->sourceEid = int32_t(value);
        return;
    case 0x45:
        m->som = int32_t(value);
        if (value) {
            // Offset 4 is the first byte behind the transport header. endOfPacket() adds the
            // payload of each packet to it.
            m->messageOffset = 4;
            m->inMessage = 1;
        }
        return;
    case 0x46:
        m->eom = int32_t(value);
        // Without SOM in this packet or a message left open by an earlier one, the payload has no
        // known layout.
        if (!m->inMessage)
            rawMode(cur);
        return;
    case 0x48:
        m->tagOwner = int32_t(value);
        return;
    case 0x49:
        m->messageTag = int32_t(value);
        m->headerComplete = 1;
        if (m->som == 0 && m->inMessage) {
            if (m->continuationMatch && m_saved.inMessage) {
                m_saved.tagOwner = m->tagOwner;
                m_saved.som = m->som;
                m_saved.eom = m->eom;
            } else {
                // Another source or tag, or no saved message, means the start of this message is
                // not known.
                rawMode(cur);
            }
        }
        return;
    case 0x4A:
        m->ic = int32_t(value);
        return;
    case 0x4B: {
        const uint32_t t = value & 0x7F;
        const bool valid = t <= 9 || t == 0x7E || t == 0x7F;
        if (m->som && m->inMessage) {
            // The integrity check is tracked for message type 4 alone, whose data keys are the
            // ones lastByte() can relabel.
            m->mic = (m->ic && t == 4) ? 1 : 0;
            m->ethTypeHigh = m->vlanCount = m->cxlOpcodeLow = 0;
        }
        if (valid && m->som && m->inMessage)
            m->selector = int32_t(t);
        else
            rawMode(cur);
        return;
    }
    case 0x60:
        m->ctrlRq = int32_t(value);
        return;
    case 0x64:
        m->ctrlCommand = int32_t(value);
        // A request chooses its layout here, while a response waits for its completion code at
        // 0x65. Command 0x05 leads to selector 0x0580 as a request and 0x0581 as a response.
        // Commands from 0xF0 up share one layout for each direction.
        if (!m->ctrlRq) {
            m->ctrlRequest = 0;
        } else {
            m->ctrlRequest = 1;
            if (value <= 0x14)
                m->selector = int32_t(value << 8 | 0x80);
            else if (value >= 0xF0)
                m->selector = 0xF080;
        }
        return;
    case 0x65:
        if (m->ctrlCommand <= 0x14)
            m->selector = m->ctrlCommand << 8 | 0x81;
        else if (m->ctrlCommand >= 0xF0)
            m->selector = 0xF081;
        return;
    case 0x10665:
        if ((byte & 0xFF) != 0)
            m->selector = 0x8681;
        return;
    default:
        break;
    }
    for (const Repeat& r : kRepeats) {
        if (row.key == r.countKey) {
            m->repIndex = 0;
            m->repCount = int32_t(value & 0xFF);
            if (!r.sizeKey)
                m->repStride = r.stride;
            return;
        }
        // The element length is known only once its size field has been read. The length is kept
        // at 1 or more, so the last field still ends on a byte when the size is 0.
        if (r.sizeKey && row.key == r.sizeKey) {
            const int32_t size = int32_t(value & 0xFF);
            m->repStride = size + r.sizeExtra;
            setRowLength(r.lastKey, size > 0 ? size : 1);
            return;
        }
        if (row.key == r.lastKey) {
            if (!lastByteOfRow)
                return;
            ++m->repIndex;
            // Moving the shift by one stride lets the rows of the first element match the next
            // one: with a stride of 4, the byte at offset 11 matches the row at offset 7 again.
            if (m->repIndex < m->repCount)
                m->shift += m->repStride;
            else
                m->selector = r.endSelector;
            return;
        }
    }
    applyTypeEffects(m, row, rowIndex, value, byte, lastByteOfRow);
}

void cVqMCTPAnalysis::applyTypeEffects(MctpPacketContext* m, const MctpFieldRow& row, size_t, uint32_t value,
                                       uint32_t byte, bool lastByteOfRow) {
    // The first handler that returns true claims the row. Only rows that none of them claims reach
    // the PLDM cases below.
    if (spdmEffects(m, row, value, byte, lastByteOfRow) || ncsiEthernetEffects(m, row, value) ||
        nvmeCxlEffects(m, row, value, byte))
        return;
    switch (row.key) {
    case 0x70:
        m->pldmRq = int32_t(value & 1);
        return;
    case 0x75:
        m->pldmType = int32_t(value & 0x3F);
        return;
    case 0x76:
        m->pldmCommand = int32_t(value & 0xFF);
        // As with control messages, a request picks its layout at the command byte and a response
        // at the completion code.
        if (m->pldmRq)
            pldmBody(m, false);
        return;
    case 0x77:
        if (!m->pldmRq)
            pldmBody(m, true);
        return;
    case kPdrTransferFlag:
        m->pldmTransferFlag = int32_t(value & 0xFF);
        return;
    case kPdrCountLow:
        m->repCount = int32_t(value & 0xFF);
        m->repIndex = 0;
        return;
    case kPdrCountHigh:
        // The low byte came first: 0x34 and then 0x01 give 0x134 record bytes. Only now can a
        // count of zero be recognised, and then no record byte follows to end the list.
        m->repCount |= int32_t(value & 0xFF) << 8;
        if (m->repCount == 0)
            pdrRecordsDone(m);
        return;
    case kPdrRecordData:
        if (++m->repIndex >= m->repCount)
            pdrRecordsDone(m);
        return;
    default:
        return;
    }
}

bool cVqMCTPAnalysis::ncsiEthernetEffects(MctpPacketContext* m, const MctpFieldRow& row, uint32_t value) {
    switch (row.key) {
    case 0x84:
        m->ncsiPayloadSeen = m->paddingLeft = m->ncsiResponseHigh = m->ncsiReasonHigh = 0;
        m->ncsiType = int32_t(value & 0xFF);
        m->ncsiResponse = int32_t(value >> 7 & 1);
        m->selector = 2;
        return true;
    case 0x87:
        // Four bits here and eight in the next row make a 12-bit length: 1 and 0x20 give 0x120.
        m->ncsiPayloadLength = int32_t(value & 0xF) << 8;
        return true;
    case 0x88:
        m->ncsiPayloadLength += int32_t(value & 0xFF);
        return true;
    case 0x90:
        // The order of the tests matters: type 0xFF has bit 7 set and would otherwise be taken for
        // a response. A length of 0 comes first, as the payload count below would never reach it.
        if (m->ncsiPayloadLength == 0)
            m->selector = 0x84;
        else if (m->ncsiType == 0xFF)
            m->selector = 0xFF86;
        else if (!m->ncsiResponse && m->ncsiType == 0x50)
            m->selector = 0x5002;
        else if (m->ncsiResponse)
            m->selector = 0x86;
        return true;
    // This case and the next two leave the switch instead of returning, because their bytes are
    // part of the payload and have to be counted below.
    case 0x99:
        m->ncsiResponseHigh = int32_t(value & 0xFF);
        break;
    case 0x9B:
        m->ncsiReasonHigh = int32_t(value & 0xFF);
        break;
    case 0x9C:
        if (m->ncsiType == 0x8A)
            m->selector = 0x8A86;
        else if (m->ncsiType == 0xD0)
            m->selector = 0xD086;
        break;
    case 0xD3:
        if (--m->paddingLeft <= 0)
            m->selector = 0xA1;
        return true;
    case 0xB0:
        m->ethTypeHigh = int32_t(value & 0xFF);
        return true;
    case 0xB1: {
        const uint32_t type = uint32_t(m->ethTypeHigh) << 8 | (value & 0xFF);
        if ((type == 0x8100 || type == 0x88A8) && m->vlanCount < 2) {
            m->selector = 0x103;
            ++m->vlanCount;
            // The two bytes just shown as the Ethertype are the tag's TPID.
            const int64_t n = m_mctpCodes.count();
            // If a packet ends between the two bytes, other items lie between theirs, and both
            // keep their keys.
            if (n >= 8 && m_mctpCodes.at(n - 4) == code(kRoleType, 0xB1) &&
                m_mctpCodes.at(n - 8) == code(kRoleType, 0xB0)) {
                m_mctpCodes.setAt(n - 4, code(kRoleType, 0xE6));
                m_mctpCodes.setAt(n - 8, code(kRoleType, 0xE5));
            }
        }
        return true;
    }
    case 0xAF:
        // The tag puts four bytes in front of the next Ethertype. With the shift raised by 4, the
        // rows of selector 3 fit again, and a second tag goes the same way.
        m->shift += 4;
        m->selector = 3;
        return true;
    default:
        break;
    }
    // NC-SI payload bytes: at the payload length the padding to four bytes
    // follows, then the checksum.
    const uint32_t family = row.key & 0xFF, selLow = uint32_t(row.selector) & 0xFF;
    const bool payload = row.key == 0x91 || row.key == 0x92 ||
                         (family >= 0x99 && family <= 0x9F && selLow == 0x86) ||
                         (selLow == 2 && (uint32_t(row.selector) >> 8 & 0xFF) == 0x50);
    if (!payload)
        return family >= 0x80 && family <= 0x9F;
    if (++m->ncsiPayloadSeen == m->ncsiPayloadLength) {
        // Set to the payload length, replacing what repeated rows added, so that the padding and
        // checksum rows can have fixed offsets, as if the payload were empty.
        m->shift = m->ncsiPayloadLength;
        m->fieldByteIndex = 0;
        // Fills up to a multiple of four: length 5 gives 3 padding bytes, length 8 gives none.
        m->paddingLeft = (4 - (m->ncsiPayloadLength & 3)) & 3;
        m->selector = m->paddingLeft ? 0xA0 : 0xA1;
    }
    return true;
}

bool cVqMCTPAnalysis::nvmeCxlEffects(MctpPacketContext* m, const MctpFieldRow& row, uint32_t value,
                                     uint32_t byte) {
    switch (row.key) {
    case 0xBC: { // CSI ends the first byte: its ROR and NMIMT pick the layout
        const bool response = (byte & 0x80) != 0;
        const uint32_t nmimt = byte >> 3 & 0xF;
        static const int32_t requests[5] = {0x504, 4, 0x204, 0x604, 0x404};
        static const int32_t responses[5] = {0x8504, 0x8104, 0x8204, 0x8004, 0x8404};
        // Byte 0x88 has bit 7 set and 1 in bits 6:3, so it leads to 0x8104; 0x08 is the matching
        // request and leads to 4. Values above 4 share one layout for each direction.
        if (nmimt <= 4)
            m->selector = response ? responses[nmimt] : requests[nmimt];
        else
            m->selector = response ? 0x8004 : 0x604;
        return true;
    }
    case 0xBE:
    case 0x81BE:
    case 0x82BE:
    case 0x84BE:
    case 0x85BE: {
        // Status 0 keeps the response layout chosen from the first byte; other values replace it.
        const uint32_t status = value & 0xFF;
        if (status == 4)
            m->selector = 0x8704;
        else if (status >= 0xE0)
            m->selector = 0x8004;
        else if (status != 0)
            m->selector = 0x8604;
        return true;
    }
    default:
        break;
    }
    const uint32_t family = row.key & 0xFF;
    // Bit 15 of a selector marks the response layout, so masking it makes one test serve both
    // directions.
    const int32_t type = row.selector & 0x7FFF;
    if ((type != 7 && type != 8) || family < 0xC9 || family > 0xD2)
        return false;
    if (family == 0xC9 && (value & 1))
        m->selector = 0x8000 | type;
    else if (family == 0xCC)
        m->cxlOpcodeLow = int32_t(value & 0xFF);
    else if (family == 0xD0 && (row.key >> 16) == 0)
        m->cxlReturnLow = int32_t(value & 0xFF);
    return true;
}

void cVqMCTPAnalysis::pldmBody(MctpPacketContext* m, bool response) {
    const uint32_t type = uint32_t(m->pldmType);
    const uint32_t command = uint32_t(m->pldmCommand);
    if (type == 0) {
        if (command >= 1 && command <= 5)
            m->selector = pldmSelector(0, command, response);
    } else if (type == 2 || type == 4 || type == 5) {
        const int32_t selector = pldmSelector(type, command, response);
        // A command without rows keeps the present selector, so its bytes go on with the rows
        // already in use.
        if (rowsOf(selector))
            m->selector = selector;
    }
}

void cVqMCTPAnalysis::pdrRecordsDone(MctpPacketContext* m) {
    // The transfer CRC follows the records of the last part only; after any
    // other part the bytes are raw.
    m->selector = m->pldmTransferFlag == 4 ? kSelectorPdrCrc : 0x805183;
}

uint32_t cVqMCTPAnalysis::adjustTypeValue(MctpPacketContext* m, const MctpFieldRow& row, uint32_t value,
                                          uint32_t) {
    // NC-SI response and reason codes are 16 bits over two rows.
    if (row.key == 0x9A)
        return uint32_t(m->ncsiResponseHigh) << 8 | (value & 0xFF);
    if (row.key == 0x9C)
        return uint32_t(m->ncsiReasonHigh) << 8 | (value & 0xFF);
    // CXL opcodes and return codes: the low byte before the high one.
    const int32_t type = row.selector & 0x7FFF;
    if (type == 7 || type == 8) {
        if ((row.key & 0xFF) == 0xCD)
            return uint32_t(m->cxlOpcodeLow) << 8 | (value & 0xFF);
        if ((row.key & 0xFF) == 0xD0 && (row.key >> 16) == 1)
            return uint32_t(m->cxlReturnLow) << 8 | (value & 0xFF);
    }
    return value;
}

// --- end of a transfer ---------------------------------------------------------------------

void cVqMCTPAnalysis::lastByte(int64_t position, uint32_t byte, int32_t index) {
    MctpPacketContext& c = m_cur;
    // A message with an integrity check ends in it: relabel its last four data items.
    if (c.state != 3) {
        // The message type is read in the first packet only, so for a continuation packet the
        // integrity flag comes from the saved message.
        const bool continuing = c.som == 0 && c.inMessage && c.continuationMatch && m_saved.inMessage;
        const bool mic = continuing ? m_saved.mic : c.mic;
        const int64_t n = m_mctpCodes.count();
        // Runs before the PEC item is appended, so the newest item is the message's last byte. The
        // walk back covers at most 64 items and stops at a key of another kind. Nothing is
        // relabelled unless all four are found, which takes 16 codes.
        if (mic && c.eom && n >= 16) {
            int64_t found[4];
            int got = 0;
            for (int64_t k = n - 4; k >= 0 && k >= n - 256 && got < 4; k -= 4) {
                const uint32_t key = payloadOf(m_mctpCodes.at(k));
                if (isNvmeDataKey(key))
                    found[got++] = k;
                else if (!isPassedFramingKey(key))
                    break;
            }
            if (got == 4)
                for (int64_t k : found)
                    m_mctpCodes.setAt(k, code(kRoleType, kKeyMic));
        }
    }
    // The byte count field against the bytes that followed it.
    if ((c.framing == 0 || c.framing == 2) && c.byteCountField >= 0 && index - 2 >= 0) {
        // `index` is that of the PEC, and counting starts at byte 2: with the PEC at index 12,
        // bytes 2 to 11 make 10.
        const int32_t actual = index - 2;
        if (actual != c.byteCountField) {
            const int64_t n = m_mctpCodes.count();
            for (int64_t k = n - 4; k >= 0 && k >= n - 1280; k -= 4) {
                if (m_mctpCodes.at(k) == code(kRoleType, 0x59)) {
                    const uint32_t old = payloadOf(m_mctpCodes.at(k + 3));
                    // Bit 8 marks the mismatch and the real count goes above it: a field of 0x0A
                    // with 12 bytes following becomes 12 << 9 | 0x100 | 0x0A = 0x190A.
                    m_mctpCodes.setAt(k + 3,
                                      code(kRoleValue, (old & 0xFF) | 0x100 | uint32_t(actual & 0xFF) << 9));
                    break;
                }
            }
        }
    }
    if (c.state == 3 && deviceType(uint32_t(c.target)) == kTypeNotMctp)
        return;
    // A mismatch carries both bytes, the received one above the computed one: 0x5A against 0x3C
    // gives 0x5A3C.
    if ((c.pec & 0xFF) == byte)
        emitMctpItem(position, kKeyPecGood, 0, byte, index);
    else
        emitMctpItem(position, kKeyPecBad, 0, byte << 8 | (c.pec & 0xFF), index);
}

void cVqMCTPAnalysis::endOfPacket(uint32_t busType, int64_t position, int32_t index) {
    MctpPacketContext& c = m_cur;
    MctpPacketContext& s = m_saved;
    const bool same = c.headerComplete && s.inMessage && s.sourceEid == c.sourceEid &&
                      s.tagOwner == c.tagOwner && s.messageTag == c.messageTag;
    // A message of one packet from another source or tag may arrive while a longer one is open. It
    // must neither close nor replace the saved message, and c.inMessage stays set so that the next
    // continuation packet is still accepted.
    const bool interleaved = c.headerComplete && c.som && c.eom && s.inMessage && !same;
    if (c.headerComplete && c.eom && !interleaved && (c.som || c.continuationMatch)) {
        // Cleared before the copy below, so a message complete in one packet is not saved as open.
        c.inMessage = 0;
        spdmMessageEnd();
    }
    if (position >= 0) {
        // The fourth code has the type and value roles together and names the bus event that ended
        // the packet.
        const uint32_t codes[4] = {code(kRoleType, kKeyEndOfPacket), code(kRoleError, 0),
                                   code(kRoleIndex, uint32_t(index)), code(kRoleType | kRoleValue, busType)};
        m_mctpCodes.append(codes, 4);
        m_mctpPositions.appendCopies(position, 4);
    }
    if (c.headerComplete && !interleaved) {
        // A first packet replaces the saved message only if none is open or if source and tag are
        // the same; another message that starts meanwhile is not saved.
        if (c.som && (!s.inMessage || same)) {
            // Added before the copy, so the saved offset is where the next packet goes on: 4 + 64
            // payload bytes = 68.
            c.messageOffset += c.payloadBytes;
            s = c;
        } else if (c.continuationMatch) {
            s.messageOffset += c.payloadBytes;
            if (c.eom)
                s.inMessage = 0;
        }
    }
    // Reset only after the copy: m_saved keeps selector, shift and fieldByteIndex, so a field cut
    // by the end of a packet continues in the next one.
    c.state = 0;
    c.selector = kSelectorTransport;
    c.shift = 0;
    c.fieldByteIndex = 0;
}
