// The transaction interpreter of VkCBUS: names acknowledged characters by their
// role in a DDC or MSC exchange. From a DDC SOF (or the MSC 0x60 command) on,
// characters are held in five candidate rows, one per reading, until a later
// character settles which one to show.
#include "plugins/mhl_cbus/VkCBUS.h"

using namespace cbus;

namespace {

// Layout of a character word: bits 11 and 12 hold the header, bit 10 the control flag, bits 2 to 9
// the byte, and bit 0 is set for an acknowledged character. 0x4C1 is thus an acknowledged DDC
// control 0x30, and 0x1581 an acknowledged MSC control 0x60.
uint32_t headerOf(uint32_t w) {
    return (w >> 11) & 3;
}
bool isControl(uint32_t w) {
    return (w >> 10) & 1;
}
uint32_t byteOf(uint32_t w) {
    return (w >> 2) & 0xFF;
}
// Header 0 is DDC and header 2 is MSC in these tests.
bool ddcData(uint32_t w) {
    return headerOf(w) == 0 && !isControl(w);
}
bool ddcControl(uint32_t w, uint32_t v) {
    return headerOf(w) == 0 && isControl(w) && byteOf(w) == v;
}
bool ddcAnyControl(uint32_t w) {
    return headerOf(w) == 0 && isControl(w);
}
bool mscData(uint32_t w) {
    return headerOf(w) == 2 && !isControl(w);
}
bool mscControl(uint32_t w) {
    return headerOf(w) == 2 && isControl(w);
}
bool between(uint32_t v, uint32_t lo, uint32_t hi) {
    return v >= lo && v <= hi;
}

} // namespace

// Emits the current character at once, with its kind in the upper half and the word in the lower;
// kind 0 leaves it raw. Held characters must be committed first, or this one would overtake them.
void VkCBUS::show(uint32_t kind) {
    emitCharacter(kind | currentWord16);
    pushCharacterPositions();
}

// Adds the current character to all five rows at the same index, so each row is a full reading of
// the transaction. Its positions are pushed now, although the item itself is emitted only by
// commit.
void VkCBUS::hold(const uint32_t kinds[kRows]) {
    makeRoom(1);
    // The raw row ignores the kind given for it and keeps the bare word.
    for (int r = 0; r < kRows; ++r)
        rows[r][rowCount] = (r == kRawRow ? 0 : kinds[r]) | currentWord16;
    ++rowCount;
    pushCharacterPositions();
}

// Emits one reading and drops the others; a row number out of range means the raw row. It pushes
// no positions, because hold has already done so for each held character.
void VkCBUS::commit(int row) {
    if (row < 0 || row >= kRows)
        row = kRawRow;
    for (int i = 0; i < rowCount; ++i)
        emitCharacter(rows[row][i]);
    rowCount = 0;
}

// Bit 0 separates acknowledged characters, which drive the state machine, from the others, which
// are recorded but leave the state as it was. A retry after a NACK is thus read in the same state.
int32_t VkCBUS::onCharacter(int32_t state, uint32_t word) {
    currentWord = word;
    currentWord16 = word & 0xFFFF;
    if (word & 1)
        return handle(state, word);
    if (!rowCount) {
        show(0);
        return state;
    }
    // A NACK inside a held transaction joins every reading.
    const uint32_t none[kRows] = {};
    hold(none);
    // Bounds the rows when a long run of NACKs arrives inside a held transaction: at 255
    // characters they are emitted and holding starts again from empty.
    if (rowCount >= 255)
        commit(chosenRow);
    return state;
}

// Expects the acknowledgement of the character before. ACK 0x33 moves on; NACK 0x34 is shown and
// ends the transaction through state 37; ABORT 0x35 and anything else are read afresh from state
// 0.
int32_t VkCBUS::ackStep(int32_t next, uint32_t w) {
    if (ddcControl(w, 0x33)) {
        show(0);
        return next;
    }
    if (ddcControl(w, 0x34)) {
        show(0);
        return 37;
    }
    if (ddcControl(w, 0x35))
        return handle(38, w);
    return handle(0, w);
}

// A DDC data byte shown as `kind`; anything else starts over.
int32_t VkCBUS::dataStep(int32_t next, uint32_t kind, uint32_t w) {
    if (ddcData(w)) {
        show(kind);
        return next;
    }
    return handle(0, w);
}

// The offset CONT (0x30) goes on to `next`; a read's direction word jumps
// to `direction`, where it is read again.
int32_t VkCBUS::offsetStep(int32_t next, int32_t direction, uint32_t w) {
    if (ddcControl(w, 0x30)) {
        show(0);
        return next;
    }
    if (ddcControl(w, 0x50) || ddcControl(w, 0x51))
        return handle(direction, w);
    return handle(0, w);
}

// A read's direction word: CONT 0x50 or 0x51 picks the next state.
int32_t VkCBUS::directionStep(int32_t onAck, int32_t onNack, uint32_t w) {
    // 0x50 asks for another data byte, 0x51 ends the read. Any other word is read as a possible
    // new start.
    if (ddcControl(w, 0x50)) {
        show(0);
        return onAck;
    }
    if (ddcControl(w, 0x51)) {
        show(0);
        return onNack;
    }
    return handle(0, w);
}

// The held transaction ends unsettled: this word joins the raw row.
void VkCBUS::endRaw() {
    // The held characters already have their positions, so exactly one more push is needed, for
    // the word added here.
    chosenRow = kRawRow;
    rows[kRawRow][rowCount++] = currentWord16;
    commit(kRawRow);
    pushCharacterPositions();
}

// Takes one word in a given state and returns the state for the next. A nested call reads the same
// word again in another state, so a path must show or hold it only once. State 0 passes nothing
// on, so a chain of calls ends there at the latest.
int32_t VkCBUS::handle(int32_t state, uint32_t w) {
    const uint32_t v = byteOf(w);
    // Builds the kinds for the four named readings; the fifth is the raw row.
    auto rowsOf = [](uint32_t r0, uint32_t r1, uint32_t r2, uint32_t r3) {
        struct K {
            uint32_t k[kRows];
        };
        return K{{r0, r1, r2, r3, 0}};
    };
    switch (state) {
    case 0:
        // Forgets the reading chosen for the transaction before.
        chosenRow = kRawRow;
        if (mscControl(w)) {
            switch (v) {
            case 0x32:
                show(kMscEof);
                return 0;
            case 0x33:
                show(kMscAck);
                return 0;
            case 0x34:
                show(kMscNack);
                return 0;
            case 0x35:
                show(kMscAbort);
                return 0;
            // 0x60 may be WRITE_STATE (row 0) or SET_INT (row 1), which only the offset after it
            // tells, so it is held until state 46.
            case 0x60: {
                rowCount = 0;
                const auto k = rowsOf(kWriteState, kSetInt, 0, 0);
                hold(k.k);
                return 46;
            }
            case 0x61:
                show(kReadDevcap);
                return 45;
            case 0x62:
                show(kGetState);
                return 39;
            case 0x63:
                show(kGetVendorId);
                return 40;
            case 0x64:
                show(kSetHpd);
                return 41;
            case 0x65:
                show(kClrHpd);
                return 42;
            case 0x68:
                show(kMscMsg);
                return 51;
            case 0x6A:
                show(kGetDdcErrorCode);
                return 43;
            case 0x6B:
                show(kGetMscErrorCode);
                return 44;
            case 0x6C:
                show(kWriteBurst);
                return 49;
            default:
                show(kReservedMsc);
                return 0;
            }
        }
        if (mscData(w)) {
            show(0);
            return 0;
        }
        // The four readings of a DDC start are: row 0 a read with an offset, row 1 a segment read,
        // row 2 a short read, row 3 a write.
        if (ddcControl(w, 0x30)) {
            rowCount = 0;
            const auto k = rowsOf(kReadSof, kSegmentSof, kShortSof, kWriteSof);
            hold(k.k);
            return 1;
        }
        emitPlainCharacter();
        return 0;

    // DDC reading not yet settled.
    case 1:
        // Address 0x60 settles on the segment read at once. The word is added to row 1 alone,
        // since that row is emitted straight away, and its position is pushed here because hold
        // was not used.
        if (ddcData(w) && v == 0x60) {
            chosenRow = 1;
            rows[1][rowCount] = kDdcAddress | currentWord16;
            ++rowCount;
            commit(1);
            pushCharacterPositions();
            return 19;
        }
        if (ddcData(w)) {
            // Row 1 reads only address 0x60: the others keep it raw.
            const auto k = rowsOf(kDdcAddress, 0, kDdcAddress, kDdcAddress);
            hold(k.k);
            return 2;
        }
        return handle(7, w);
    // Both states wait for an ACK: state 2 after the address, state 5 after the offset. They
    // differ only in where the ACK leads.
    case 2:
    case 5:
        if (ddcControl(w, 0x33)) {
            const uint32_t none[kRows] = {};
            hold(none);
            return state == 2 ? 3 : 4;
        }
        if (ddcControl(w, 0x34)) {
            endRaw();
            return 37;
        }
        // The held characters go out raw first, then the ABORT is read on its own after them.
        if (ddcControl(w, 0x35)) {
            chosenRow = kRawRow;
            commit(kRawRow);
            return handle(38, w);
        }
        return handle(7, w);
    // After the address: a data byte is an offset and leaves reads and writes open, while 0x50
    // means data is read without an offset, the short read. The commit comes before state 23 shows
    // the word.
    case 3:
        if (ddcData(w)) {
            const auto k = rowsOf(kOffset, 0, 0, kOffset);
            hold(k.k);
            return 5;
        }
        if (ddcControl(w, 0x50)) {
            chosenRow = 2;
            commit(2);
            return handle(23, w);
        }
        // 0x51 settles no reading: it goes out raw with the held characters, and state 6 shows the
        // next acknowledged character raw as well.
        if (ddcControl(w, 0x51)) {
            endRaw();
            return 6;
        }
        return handle(7, w);
    case 4:
        // After the offset, a further data byte means a write, while a second 0x30 means the
        // address is sent again for a read. So 0x30, address, ACK, offset, ACK, data is emitted
        // from row 3, and state 34 then shows the data.
        if (ddcData(w)) {
            chosenRow = 3;
            commit(3);
            return handle(34, w);
        }
        if (ddcControl(w, 0x30)) {
            chosenRow = 0;
            commit(0);
            return handle(29, w);
        }
        if (ddcControl(w, 0x51)) {
            endRaw();
            return 6;
        }
        return handle(7, w);
    case 6:
        show(0);
        return 0;
    // An unexpected word ends the transaction and goes out with it. chosenRow is still the raw row
    // here, since the paths that pick another row commit it and leave for later states. The word
    // is not tried as a new start.
    case 7:
        makeRoom(1);
        rows[kRawRow][rowCount++] = currentWord16;
        commit(chosenRow);
        pushCharacterPositions();
        return 0;

    // Segment read.
    case 19:
        // The segment read goes through states 19, 20, 21, 12, 8, 11, 13, 14, 15, 16, 17 and 18,
        // with an acknowledgement after each byte; the numbers are labels, not an order.
        return ackStep(20, w);
    case 20:
        if (ddcData(w)) {
            show(kSegmentValue);
            return 21;
        }
        // A control word may cut the sequence short; state 18 accepts 0x50 or 0x51 and sends the
        // rest to state 0.
        if (ddcAnyControl(w))
            return handle(18, w);
        return handle(0, w);
    case 21:
        return ackStep(12, w);
    case 12:
        return offsetStep(8, 18, w);
    case 8:
        return dataStep(11, kDdcAddress, w);
    case 11:
        return ackStep(13, w);
    case 13:
        if (ddcData(w)) {
            show(kOffset);
            return 14;
        }
        // Only the byte is compared here, as state 18 checks the header and control flag itself.
        if (v == 0x50 || v == 0x51)
            return handle(18, w);
        return handle(0, w);
    case 14:
        return ackStep(15, w);
    case 15:
        return offsetStep(16, 18, w);
    case 16:
        return dataStep(17, kDdcAddress, w);
    case 17:
        return ackStep(18, w);
    case 18:
        return directionStep(22, 10, w);
    case 22:
    // The three kinds of read share this data step, and each goes back to its own direction state
    // through 9, 25 or 27, so any number of bytes can follow.
    case 24:
    case 33:
        if (ddcData(w)) {
            show(kDataValue);
            return state == 22 ? 9 : state == 24 ? 25 : 27;
        }
        if (ddcControl(w, 0x35))
            return handle(38, w);
        return handle(0, w);
    case 9:
        return handle(18, w);

    // Short read.
    case 23:
        return directionStep(24, 26, w);
    case 25:
        return handle(23, w);

    // Offset read.
    case 29:
        return offsetStep(30, 32, w);
    case 30:
        return dataStep(31, kDdcAddress, w);
    case 31:
        return ackStep(32, w);
    case 32:
        return directionStep(33, 28, w);
    case 27:
        return handle(32, w);

    // Write.
    case 34:
        // Data and ACK alternate between states 34 and 35 until 0x51 stops the write.
        if (ddcData(w)) {
            show(kDataValue);
            return 35;
        }
        if (ddcControl(w, 0x51)) {
            show(0);
            return 36;
        }
        return handle(0, w);
    case 35:
        return ackStep(34, w);

    case 10:
    case 26:
    case 28:
    case 36:
    case 37:
    case 38:
        // The transaction is over in these states, so the next word is read as a new start.
        return handle(0, w);

    // MSC operands.
    case 39:
    case 40:
        if (mscData(w)) {
            show(0);
            return 0;
        }
        return handle(0, w);
    case 41:
    case 42:
        if (mscControl(w) && v == 0x33) {
            show(kMscAck);
            return 0;
        }
        return handle(0, w);
    case 43:
        // Only these values are taken as a DDC error code; another byte is shown raw by state 0.
        if (mscData(w) && (v == 0 || v == 1 || v == 2 || v == 4)) {
            show(kErrorCode);
            return 0;
        }
        return handle(0, w);
    case 44:
        // Accepts zero or a single bit up to 0x20. 0x10 & 0x0F is 0 and passes; 0x03 & 0x02 is 2
        // and fails.
        if (mscData(w) && (v == 0 || (v <= 0x20 && (v & (v - 1)) == 0))) {
            show(kErrorCode);
            return 0;
        }
        return handle(0, w);
    case 45:
        if (mscData(w)) {
            show(v <= 0x0F ? kOffset : kOffsetOutOfRange);
            return 0;
        }
        return handle(0, w);
    case 46:
        // The offset tells what the held 0x60 was: 0x20 to 0x2F makes it SET_INT, 0x30 to 0x3F
        // WRITE_STATE. The command is committed before the offset is shown, which keeps items and
        // positions in the same order.
        if (mscData(w) && between(v, 0x20, 0x2F)) {
            commit(1);
            show(kOffset);
            return 48;
        }
        if (mscData(w) && between(v, 0x30, 0x3F)) {
            commit(0);
            show(kOffset);
            return 47;
        }
        // With no offset in either range the command stays unnamed and goes out raw.
        commit(kRawRow);
        if (mscData(w)) {
            show(kOffsetOutOfRange);
            return 0;
        }
        return handle(0, w);
    case 49:
        if (mscData(w)) {
            const bool in = between(v, 0x40, 0x7F);
            show(in ? kOffset : kOffsetOutOfRange);
            return in ? 50 : 0;
        }
        return handle(0, w);
    case 47:
    // The byte after the offset has no special reading, so state 0 shows it as plain MSC data or
    // takes it as a new command.
    case 48:
    case 50:
        return handle(0, w);

    // MSC_MSG and its sub-commands.
    case 51: {
        // The sub-command byte picks the state that reads its operand. A byte not in the table, or
        // a word that is not MSC data, is shown raw and ends the message.
        if (mscData(w)) {
            static const struct {
                uint32_t code, kind;
                int32_t next;
            } subs[] = {{0x02, kMsge, 52}, {0x10, kRcp, 53},  {0x11, kRcpk, 53},
                        {0x12, kRcpe, 54}, {0x20, kRap, 55},  {0x21, kRapk, 56},
                        {0x30, kUcp, 57},  {0x31, kUcpk, 58}, {0x32, kUcpe, 59}};
            for (const auto& s : subs)
                if (s.code == v) {
                    show(s.kind);
                    return s.next;
                }
        }
        show(0);
        return 0;
    }
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59: {
        // Indexed by state - 52, so the rows must stay in the order of states 52 to 59. RCP and
        // RCPK share state 53, as both carry a key code.
        static const struct {
            uint32_t kind;
            uint8_t accepted[4];
            int count; // 0: any
        } ops[] = {{kMsgeStatus, {0, 1}, 2},
                   {kKeyCode, {}, 0},
                   {kRcpeStatus, {0, 1, 2}, 3},
                   {kRapAction, {0, 0x10, 0x11}, 3},
                   {kRapkStatus, {0, 1, 2, 3}, 4},
                   {kUcp, {}, 0},
                   {kUcpk, {}, 0},
                   {kUcpeStatus, {0, 1}, 2}};
        const auto& op = ops[state - 52];
        bool ok = mscData(w) && op.count == 0;
        for (int i = 0; mscData(w) && i < op.count; ++i)
            ok = ok || op.accepted[i] == v;
        // An operand outside its accepted list is not named; state 0 reads it again, so a new
        // command there is still recognised.
        if (ok) {
            show(op.kind);
            return 0;
        }
        return handle(0, w);
    }
    // A state without a case of its own starts over with this word.
    default:
        return handle(0, w);
    }
}
