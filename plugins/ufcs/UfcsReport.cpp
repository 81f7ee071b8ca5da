// The UFCS report: one row per message with its raw bytes, more rows for each
// further eight payload bytes, and detail rows that spell out the header,
// the command or vendor fields and the data objects. The two directions are
// two lanes of the writer, so their rows come out in the order of their SYNC.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/ProtocolField.h"
#include "engine/protocols/ufcs/UfcsVocabulary.h"
#include "plugins/ufcs/VkUFCS.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace ufcs;

namespace {

// The header rows' texts, each made once from the bits of the header it
// shows: nearly every message writes all four.
class HeaderTexts {
public:
    // Fills the table for every value each field can take, so that text() only has to index it.
    // The value is shifted back to its place because headerRowText() takes a whole header.
    HeaderTexts() {
        for (int i = 0; i < 4; ++i)
            for (uint32_t v = 0; v <= kMask[i]; ++v)
                headerRowText(i, v << kShift[i], m_text[i][v], int(sizeof m_text[i][v]));
    }
    // Row i's text of `header` (i from 0 to 3).
    const char* text(int i, uint32_t header) const { return m_text[i][(header >> kShift[i]) & kMask[i]]; }

private:
    // Shift and mask cut the 16-bit header into four fields from the top: 0x2A09 gives 1, 5, 1 and
    // 1. The third field spans both header bytes.
    static constexpr int kShift[4] = {13, 9, 3, 0};
    static constexpr uint32_t kMask[4] = {7, 15, 63, 7};
    // The second dimension must exceed the largest mask, 63, or text() would index past it.
    char m_text[4][64][64] = {};
};

const HeaderTexts& headerTexts() {
    // Built on the first call and kept for later reports; C++ guards the initialisation of a local
    // static against concurrent first calls.
    static const HeaderTexts texts;
    return texts;
}

// How far one direction has got in its current message. Each direction needs its own, since their
// items arrive interleaved.
struct UfcsReportSlot {
    int64_t rowTime = 0;
    uint8_t header[2] = {};
    int headerCount = 0;
    uint8_t payload[kMaxMessageBytes] = {};
    // Payload bytes stored so far, the command or vendor bytes and the length included.
    int n = 0;
    // How many stored bytes precede the data: 1 for a control, 2 for a data and 3 for a vendor
    // message.
    int p = 0;
    Kind kind = Kind::None;
    uint32_t command = 0;
    // g counts the bytes at the payload's end that no object has used yet, t those left after the
    // last full eight. w is the number of detail rows, r the next one when they are written one
    // per block. A non-zero detailDone stops header and command text; objectsDone is held against
    // the entry's perMessage.
    int g = 0, t = 0, w = 4, detailDone = 0, objectsDone = 0, r = 0;
    // A SYNC opened a message that no IDLE has closed yet.
    bool open = false;
    // Cells were written since the last commit.
    bool dirty = false;
};

// Turns the items of both directions into rows. item() selects the slot and every other method
// works on m_s, so item() must come first. Cells gather in an open row until commit() ends it.
class UfcsReportPass {
public:
    UfcsReportPass(paReportWriter* writer, DecodeDataSetting* context) : m_w(writer), m_c(context) {}

    void item(int slot, int64_t position, uint32_t code);

private:
    void cell(int column, const char* text) {
        // Empty text must not mark the row dirty, or dataByte() would commit rows with nothing in
        // them.
        if (!text[0])
            return;
        m_w->setLaneCell(column, text);
        m_s->dirty = true;
    }
    void commit() {
        // Every row of a message carries the position of its SYNC, however late it is written.
        m_w->setRowTime(m_s->rowTime);
        m_w->commitRow();
        m_s->dirty = false;
    }
    bool headerRow(int i) {
        if (i < 0 || i > 3)
            return false;
        cell(1, headerTexts().text(i, uint32_t(m_s->header[0]) << 8 | m_s->header[1]));
        return true;
    }
    bool commandRow(Kind kind, int i) {
        char text[160];
        const bool row = commandRowText(kind, i, m_s->payload, m_s->n, text, sizeof text);
        cell(2, text);
        return row;
    }
    // Writes one field of the object that starts g bytes before the payload's end: with n = 10 and
    // g = 8 that is payload[2], just behind command and length. The last field takes the object
    // off g, so the fields must be asked for in rising order.
    bool objectRow(const ObjectEntry* e, int field) {
        UfcsReportSlot& s = *m_s;
        if (!e || s.g < e->size || s.n - s.g < 0)
            return false;
        // The callers' loops test w on each turn, so raising it here lengthens the running loop
        // until an entry with more than four fields has all its rows.
        if (s.w < e->fieldCount)
            s.w = e->fieldCount;
        if (field < 0 || field >= e->fieldCount)
            return false;
        char text[200];
        formatObjectField(e->fields[field], s.payload + (s.n - s.g), e->size, text, sizeof text);
        cell(6, text);
        if (field == e->fieldCount - 1)
            s.g -= e->size;
        return true;
    }
    // The range text and the last `count` payload bytes into No and Data.
    void bytesCells(int from, int to, int count, bool trailingBlank) {
        char range[48];
        protocols::TextOut(range, sizeof range)
            .add("Btye")
            .dec(uint32_t(from))
            .add("-Byte")
            .dec(uint32_t(to));
        cell(3, range);
        static const char kDigits[] = "0123456789ABCDEF";
        // Eight bytes of three characters and the terminator: count must not exceed 8.
        char data[8 * 3 + 1];
        int k = 0;
        for (int i = m_s->n - count; i < m_s->n; ++i) {
            data[k++] = kDigits[m_s->payload[i] >> 4];
            data[k++] = kDigits[m_s->payload[i] & 15];
            data[k++] = ' ';
        }
        if (!trailingBlank && k > 0)
            --k;
        data[k] = 0;
        cell(4, data);
    }
    // "%02X %02X" and the like: the bytes in hex, a blank between.
    void hexCell(int column, std::initializer_list<uint32_t> bytes) {
        char text[16];
        protocols::TextOut out(text, sizeof text);
        for (uint32_t b : bytes) {
            if (out.n)
                out.add(" ");
            out.hex2(b);
        }
        cell(column, text);
    }
    // The header and command rows 0 .. w-1 while they are still to write.
    void detailRows() {
        UfcsReportSlot& s = *m_s;
        for (int i = 0; i < s.w; ++i) {
            // Later calls still commit w rows, but without header or command text.
            if (s.detailDone == 0) {
                headerRow(i);
                commandRow(s.kind, i);
            }
            commit();
        }
        ++s.detailDone;
    }
    void store(uint32_t b) {
        if (m_s->n < kMaxMessageBytes)
            m_s->payload[m_s->n++] = uint8_t(b);
    }
    void dataByte(uint32_t b);
    void idle();

    paReportWriter* m_w;
    DecodeDataSetting* m_c;
    UfcsReportSlot m_slots[2];
    UfcsReportSlot* m_s = nullptr;
    int m_slot = 0;
};

// Byte 0 is the command, byte 1 the length, and the data starts at byte 2. Rows come with each
// full block of eight: k = 9 shows bytes 0 to 7, k = 17 shows 8 to 15.
void UfcsReportPass::dataByte(uint32_t b) {
    UfcsReportSlot& s = *m_s;
    s.kind = Kind::Data;
    s.p = 2;
    store(b);
    const int k = s.n - 1;
    if (k == 0) {
        s.command = b;
        return;
    }
    if (k == 1) {
        hexCell(2, {s.command, b});
        s.r = 0;
        return;
    }
    if (k < 9 || (k - 1) % 8 != 0)
        return;
    s.g += 8;
    bytesCells(k - 9, k - 2, 8, false);
    // The first block completes the row that already holds state, header and command. Later blocks
    // leave their row open, so the next detail row can share it.
    if (k == 9)
        commit();
    const ObjectEntry* e = objectEntryOfCommand(s.command);
    if (e && s.g >= e->size) {
        // Starting at r skips the detail rows already written beside earlier blocks.
        for (int i = s.r; i < s.r + s.w; ++i) {
            bool any = false;
            if (s.detailDone == 0) {
                any |= headerRow(i);
                any |= commandRow(Kind::Data, i);
            }
            if (s.objectsDone < e->perMessage)
                any |= objectRow(e, i - s.r);
            if (any || s.dirty)
                commit();
        }
        ++s.detailDone;
        ++s.objectsDone;
    } else if (k + 1 > 10 && s.detailDone == 0) {
        // No object is complete here, so each block from the second on shares its row with one
        // detail row. After the fourth of them the details count as done.
        headerRow(s.r);
        commandRow(Kind::Data, s.r);
        if (++s.r > 3)
            s.detailDone = 1;
    }
    // A block that found no detail row to share still needs a row of its own.
    if (s.dirty)
        commit();
}

void UfcsReportPass::idle() {
    UfcsReportSlot& s = *m_s;
    if (!s.open)
        return; // no message: nothing of the last one is written again
    // With 13 bytes stored in a data message, t = 3 and p = 2 give the range 8 to 10. The CRC cell
    // is already waiting in this row.
    if (s.t > 0) {
        bytesCells(s.n - s.t - s.p, s.n - s.p - 1, s.t, true);
        commit();
    }
    // The tail joins the pending bytes before the loop, so an object that ends in it can still be
    // formatted.
    s.g += s.t;
    const ObjectEntry* e = s.kind == Kind::Data ? objectEntryOfCommand(s.command) : nullptr;
    for (int i = 0; i < s.w; ++i) {
        if (s.detailDone == 0) {
            headerRow(i);
            commandRow(s.kind, i);
        }
        if (e && s.objectsDone < e->perMessage)
            objectRow(e, i);
        commit();
    }
    s.t = 0;
    s.headerCount = 0;
    s.n = 0;
    s.open = false;
}

void UfcsReportPass::item(int slot, int64_t position, uint32_t code) {
    m_slot = slot;
    m_s = &m_slots[slot];
    UfcsReportSlot& s = *m_s;
    const uint32_t b = code & 0xFFu;
    // The top byte tells the item's kind and the low byte carries its value.
    switch (code >> 24) {
    case 0x80: {
        // A new message: its fields start afresh (the payload is written before it is read).
        s.headerCount = s.n = s.p = s.g = s.t = s.r = s.detailDone = s.objectsDone = 0;
        s.w = 4;
        s.kind = Kind::None;
        s.command = 0;
        s.dirty = false;
        s.rowTime = position;
        s.open = true;
        m_w->setRowTime(position);
        const uint32_t colours = uint32_t(m_c->settingWords[kWordColour]);
        const bool tx = strcmp(slotName(m_c, slot), "Tx") == 0;
        // The low four bits are the Tx pair and the next four the Rx pair: 0x21 gives Tx pair 1
        // and Rx pair 2, whichever slot each is in.
        const int pair = int(tx ? colours & 15u : (colours >> 4) & 15u);
        for (int col = 0; col < kReportColumns; ++col)
            m_w->setLaneColumnColour(col, pair);
        break;
    }
    case 0x40:
        if (s.headerCount < 2)
            s.header[s.headerCount++] = uint8_t(b);
        if (s.headerCount == 2) {
            cell(0, slotName(m_c, slot));
            hexCell(1, {s.header[0], s.header[1]});
            s.w = 4;
            s.detailDone = 0;
            s.g = 0;
            s.objectsDone = 0;
        }
        break;
    case 0x20:
        s.kind = Kind::Control;
        s.p = 1;
        store(b);
        hexCell(2, {b});
        break;
    case 0x10:
        dataByte(b);
        break;
    case 0x08: {
        s.kind = Kind::User;
        s.p = 3;
        store(b);
        const int k = s.n - 1;
        if (k == 2) {
            hexCell(2, {s.payload[0], s.payload[1], s.payload[2]});
        } else if (k >= 10 && (k - 2) % 8 == 0) {
            // Three bytes precede the data, so the first full block ends at k = 10 and is shown as
            // 0 to 7.
            s.g += 8;
            bytesCells(k - 10, k - 3, 8, false);
            commit();
            detailRows();
        }
        break;
    }
    case 0x04: {
        store(b);
        // p is 1 behind a control command and still 0 when the header named no known kind, so the
        // count covers just the bytes after the command, if there is one.
        const int m = s.n - s.p;
        if (m > 0 && m % 8 == 0) {
            s.g += 8;
            bytesCells(m - 8, m - 1, 8, false);
            commit();
            detailRows();
        }
        break;
    }
    case 0x02: {
        char value[16];
        vqplugin::formatValueAscii(m_c->displayFlags, b, VQ_RADIX_HEX, 8, value, int(sizeof value));
        cell(5, value);
        const int m = s.n - s.p;
        // Full blocks are already out, so 11 data bytes leave 3. With none left the CRC ends the
        // row here; otherwise the row stays open for idle() to add the tail.
        s.t = s.kind != Kind::None && m > 0 ? m % 8 : 0;
        if (s.t == 0)
            commit();
        break;
    }
    case 0x00:
        idle();
        break;
    default:
        break;
    }
}

} // namespace

void VkUFCS::buildReport(DecodeDataSetting* c, int64_t) {
    // Two items or fewer give 0, never a negative count.
    const int64_t rows = otherCodes.count() + codes.count() - 2;
    writeSection(c, rows > 0 ? rows : 0);
}

void VkUFCS::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    for (int i = 0; i < kReportColumns; ++i)
        w->setColumnName(i, kReportColumnNames[i]);
    for (int p = 0; p < 16; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    w->writeHeader();
    for (int i = 0; i < kReportColumns; ++i)
        w->setColumnColour(i, 2);

    // The shorter of codes and positions bounds each slot, so an admitted index is valid in both
    // arrays.
    const int64_t counts[2] = {codes.count() < positions.count() ? codes.count() : positions.count(),
                               otherCodes.count() < otherPositions.count() ? otherCodes.count()
                                                                           : otherPositions.count()};
    int32_t limits[2];
    for (int s = 0; s < 2; ++s)
        limits[s] = counts[s] > INT32_MAX ? INT32_MAX : int32_t(counts[s]);
    if (!w->initLanes(false, 2, limits))
        return;
    UfcsReportPass pass(w, c);
    int32_t next[2] = {0, 0};
    int64_t last = 0;
    while (!abortRequested(c)) {
        bool took = false;
        for (int s = 0; s < 2; ++s) {
            if (!w->admitRow(s, &next[s], last))
                continue;
            // admitRow() has already moved next[s] on, so the admitted item is the one before it.
            const int64_t i = next[s] - 1;
            const int64_t position = slotPositions(s).at(i);
            pass.item(s, position, slotCodes(s).at(i));
            last = position;
            took = true;
        }
        // A round in which neither slot was admitted ends the pass.
        if (!took)
            break;
    }
    // An abort leaves the loop and reaches this call too.
    w->flushLanes();
}
