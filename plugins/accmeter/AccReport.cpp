// The accelerometer's decode report: plain (a row a transaction, eight data
// bytes a row), advanced (a row a data byte with its register and its
// acceleration) and averaged (rows held back until a window of transactions
// around them is known, the acceleration averaged over it).
#include "plugins/accmeter/CGSensorDecoder.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace accmeter;

namespace {

// Puts the byte in the upper half of a signed 16-bit sample, so its top bit is the sign: 0x40
// gives 16384, 0xFF gives -256 and 0x80 gives -32768.
int32_t accRaw(uint32_t byte) {
    return int32_t(int16_t(uint16_t((byte & 0xFF) << 8)));
}

} // namespace

namespace accmeter {

// One flag shared by its callers, who read and clear it through the reference; buildReport clears
// it after a pass that is not a stream.
bool& curveRefresh() {
    static bool refresh = true;
    return refresh;
}

// Like snprintf, returns the length the whole text needs, even when size cut it short. Non-finite
// values and magnitudes from 1e12 up go to snprintf; below that, m times 1000 stays under 2^63.
int fixed3Text(double v, const char* suffix, char* text, int size) {
    // The exact value of the double, m x 2^-s, times 1000 and rounded half
    // to even, as printf's "%.3f" rounds it.
    if (!std::isfinite(v) || std::fabs(v) >= 1e12)
        return snprintf(text, size_t(size), "%.3lf%s", v, suffix);
    const bool negative = std::signbit(v);
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    const uint64_t m = uint64_t(std::ldexp(f, 53)); // below 2^53
    // v is m / 2^shift. For 0.0625, f is 0.5 and e is -3, so m is 2^52, shift is 56 and n / 2^56
    // is 62.5.
    const int shift = 53 - e;
    const unsigned __int128 n = (unsigned __int128)m * 1000u;
    // Stays 0 for a shift of 127 or more, where v is far too small to reach a thousandth.
    uint64_t q = 0;
    if (shift <= 0) {
        q = uint64_t(n << -shift);
    } else if (shift < 127) {
        q = uint64_t(n >> shift);
        const unsigned __int128 rest = n - ((unsigned __int128)q << shift);
        const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
        // A tie goes up only from an odd q: 62.5 stays 62 and prints 0.062, while 187.5 (from
        // 0.1875) becomes 188 and prints 0.188.
        if (rest > half || (rest == half && (q & 1)))
            ++q;
    }
    char digits[32];
    int k = 0;
    for (uint64_t w = q; k < 3 || w; w /= 10)
        digits[k++] = char('0' + w % 10);
    int at = 0;
    // Counts the characters that do not fit as well, and keeps the last byte free for the zero.
    const auto put = [&](char c) {
        if (at + 1 < size)
            text[at] = c;
        ++at;
    };
    if (negative)
        put('-');
    for (int i = k - 1; i >= 3; --i)
        put(digits[i]);
    if (k == 3)
        put('0');
    put('.');
    for (int i = 2; i >= 0; --i)
        put(digits[i]);
    for (const char* c = suffix; *c; ++c)
        put(*c);
    if (size > 0)
        text[at < size ? at : size - 1] = 0;
    return at;
}

void accelerationText(int32_t raw, int32_t fullScale, char* text, int size) {
    fixed3Text(double(raw) / 32768.0 * double(fullScale), "G", text, size);
}

} // namespace accmeter

void CGSensorDecoder::buildReport(DecodeDataSetting* context, int64_t items) {
    paBuildReport::buildReport(context, items);
    if (!codes.isStream()) // an Analysis, not a live report pass
        curveRefresh() = false;
}

// The first three columns have their own pairs; the rest share pair 3, up to Avr. Z (9) or, in the
// plain shape, D7 (10). m_advanced must be current before the call.
void CGSensorDecoder::setColumnColours(paReportWriter* writer) const {
    for (int c = 0; c < 3; ++c)
        writer->setColumnColour(c, c);
    for (int c = 3; c <= (m_advanced ? 9 : 10); ++c)
        writer->setColumnColour(c, 3);
}

void CGSensorDecoder::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    m_reportContext = context;
    // Needed before writeReportRows sets it again, because setColumnColours below reads it.
    m_advanced = (uint32_t(context->settingWords[kWordMode]) & kModeAdvanced) != 0;
    const bool average = (context->settingsFlags & kFlagAverage) != 0;
    // The advanced set ends with the averages' three columns.
    const char* const* names = reportColumns(context);
    const int count = m_advanced && !average ? 7 : 64;
    for (int c = 0; names[c] && c < count; ++c)
        w->setColumnName(c, names[c]);
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    for (int p = 0; p < 4; ++p) {
        // Four bits a pair, lowest first: 0x5432 gives pair 0 entry 2 and pair 3 entry 5.
        const int index = int(colours >> (4 * p) & 0xF);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(4, vqplugin::backgroundColour(15), vqplugin::textColour(15));
    w->writeHeader();
    if (vqplugin::liveModeNoticeNeeded(context, (context->displayFlags & kDisplayCurve) != 0, false, false)) {
        w->setTime(0);
        setColumnColours(w);
        w->setCell(0, vqplugin::liveModeNotice());
        w->writeRow();
    }
    setColumnColours(w);
    writeReportRows(w, context, itemCount());
}

// Moves t to the back of the ring and returns it emptied. The swap gives t the slot's old byte
// vector, whose storage serves the next transaction. An rw of -1 marks t as not started, which
// writeReportRows tests.
void AccSlot::take(AccTransaction& t) {
    if (m_count == m_items.size()) {
        // The ring is full. Rotating puts the oldest entry at index 0, so the element added at the
        // end follows the newest one; growing without it would break the order where the ring
        // wraps.
        std::rotate(m_items.begin(), m_items.begin() + std::ptrdiff_t(m_head), m_items.end());
        m_head = 0;
        m_items.emplace_back();
    }
    AccTransaction& slot = (*this)[m_count];
    std::swap(slot, t);
    ++m_count;
    t.reported = false;
    t.rw = t.ms = t.address = -1;
    t.position = 0;
    t.bytes.clear();
    t.rawSum = 0;
}

// Drops the cached cells when something they were made from has changed. The context is stored
// even when the caches stay, since cells not made yet are formatted with it.
void CGSensorDecoder::prepareTexts(const DecodeDataSetting* context) {
    m_reportContext = context;
    if (m_textFlags == context->displayFlags && m_textRadix == context->displayRadix &&
        m_textChip == chipIndex && m_textScale == fullScale)
        return;
    m_textFlags = context->displayFlags;
    m_textRadix = context->displayRadix;
    m_textChip = chipIndex;
    m_textScale = fullScale;
    for (TextTable* t : {&m_byteTexts, &m_registerCells, &m_accelerationTexts})
        std::fill(std::begin(t->made), std::end(t->made), false);
}

const char* CGSensorDecoder::byteText(uint32_t value) {
    value &= 0xFF;
    if (!m_byteTexts.made[value]) {
        char cell[96];
        formatByte(m_reportContext, value, cell, int(sizeof cell));
        m_byteTexts.text[value] = cell;
        m_byteTexts.made[value] = true;
    }
    return m_byteTexts.text[value].c_str();
}

// One full scale has just 256 possible cells, as the sample's lower half is zero, so the byte
// alone can be the key.
const char* CGSensorDecoder::accelerationCell(uint32_t byte) {
    byte &= 0xFF;
    if (!m_accelerationTexts.made[byte]) {
        char cell[96];
        accelerationText(accRaw(byte), fullScale, cell, int(sizeof cell));
        m_accelerationTexts.text[byte] = cell;
        m_accelerationTexts.made[byte] = true;
    }
    return m_accelerationTexts.text[byte].c_str();
}

void CGSensorDecoder::registerCell(paReportWriter* w, int32_t address) {
    // writeReportRows counts the address up without wrapping, so one above 255 can arrive; it has
    // no table entry and is formatted on each call.
    const bool tabled = address >= 0 && address < 256;
    if (tabled && m_registerCells.made[address]) {
        w->setCell(2, m_registerCells.text[address].c_str());
        return;
    }
    // "name(number)", put together without a format pass.
    char cell[96];
    const char* name = registerName(address);
    // At most 46 characters of name, then the bracket, up to 45 of number, the closing bracket and
    // the zero: 94 of the 96 bytes.
    const size_t n = std::min(strlen(name), sizeof cell - 50);
    memcpy(cell, name, n);
    cell[n] = '(';
    const int digits = formatByte(m_reportContext, uint32_t(address), cell + n + 1, 46);
    const size_t close = n + 1 + size_t(std::max(0, std::min(digits, 45)));
    cell[close] = ')';
    cell[close + 1] = 0;
    if (tabled) {
        m_registerCells.text[address] = cell;
        m_registerCells.made[address] = true;
    }
    w->setCell(2, cell);
}

// Walks the codes in pairs, the kind at e and its value at e + 1. The plain and advanced shapes
// set cells as items arrive; the averaged shape gathers a transaction in record and moves it to a
// slot when the next one starts.
void CGSensorDecoder::writeReportRows(paReportWriter* w, DecodeDataSetting* context, int64_t count) {
    if (count == 0 && !codes.isStream())
        return;
    m_reportContext = context;
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    const uint32_t range = uint32_t(context->settingWords[kWordRange]);
    chipIndex = chipOf(mode);
    rangeIndex = rangeOf(mode);
    fullScale = accmeter::fullScale(chipIndex, rangeIndex);
    m_nMinus = int32_t(range >> 8 & 0xFF);
    m_nPlus = int32_t(range >> 16 & 0xFF);
    m_window = m_nMinus + m_nPlus + 1;
    m_advanced = (mode & kModeAdvanced) != 0;
    const bool average = (context->settingsFlags & kFlagAverage) != 0;
    // Has to follow the chip and full scale assignments, which it compares with those the caches
    // were made for.
    prepareTexts(context);
    registerAddress = 0;
    // With 10000 items step is 40, and the progress word runs from 750 to 999. The fallback of 1
    // keeps e / step from dividing by zero on counts under 1000.
    const int64_t step = count / 1000 * 4 > 0 ? count / 1000 * 4 : 1;
    uint32_t previousKind = kGsEnd;
    int dataColumn = 0, axis = 0;
    // The averaged shape: the transaction being filled and the three slots
    // that take the finished ones in turn.
    AccTransaction record;
    // The slot index stands for the axis: transactions go to X, Y and Z in turn, so an average is
    // taken over every third transaction.
    AccSlot slotList[3];
    int k = 0;
    int64_t nextProgress = 0; // where the progress word moves on
    for (int64_t e = 0; reportContinues(context, e + 1, count - 1); e += 2) {
        if (e >= nextProgress) {
            setProgressWord(context, int32_t(750 + e / step));
            nextProgress = (e / step + 1) * step;
        }
        const uint32_t kind = codes.at(e), value = codes.at(e + 1);
        const uint32_t high = value >> 8 & 0xFF, low = value & 0xFF;
        const int64_t at = positions.at(e);
        if (average) {
            switch (kind) {
            case kGsRW:
                // The start of a transaction is what shows that the one before it is complete; rw
                // is negative until the first has begun.
                if (record.rw >= 0) {
                    slotList[k].take(record);
                    writeReadyRow(w, slotList[k], k);
                    k = (k + 1) % 3;
                }
                record.rw = int32_t(high);
                record.position = at;
                break;
            case kGsMS:
                record.ms = int32_t(high);
                break;
            case kGsAddress:
                record.address = int32_t(high);
                break;
            case kGsData:
                record.bytes.push_back({at, accRaw(low), int32_t(low)});
                record.rawSum += accRaw(low);
                break;
            default:
                break;
            }
            previousKind = kind;
            continue;
        }
        switch (kind) {
        case kGsRW:
            w->writeRow();
            setColumnColours(w);
            w->setTime(at);
            w->setCell(0, high ? "Read" : "Write");
            dataColumn = 0;
            break;
        case kGsMS:
            msBit = high != 0;
            w->setCell(1, byteText(high));
            break;
        case kGsAddress:
            if (m_advanced) {
                registerAddress = int32_t(high);
                registerCell(w, registerAddress);
            } else {
                w->setCell(2, byteText(high));
            }
            break;
        case kGsData:
            if (m_advanced) {
                // The first data byte shares the row with the transaction's own cells; a byte
                // straight after another gets a new row with its own time and register.
                if (previousKind == kGsData) {
                    w->writeRow();
                    w->setTime(at);
                    registerCell(w, registerAddress);
                }
                w->setCell(3, byteText(low));
                w->setCell(4 + axis, accelerationCell(low));
                // Not reset by a new transaction, so from X on, three transactions of one byte
                // fill the three axis columns just as one transaction of three bytes does.
                axis = (axis + 1) % 3;
            } else {
                w->setCell(3 + dataColumn, byteText(low));
                if (++dataColumn == 8) {
                    w->writeRow();
                    dataColumn = 0;
                }
            }
            // With msBit set, three bytes from register 40 are labelled 40, 41 and 42; without it
            // they all show 40.
            registerAddress += msBit ? 1 : 0;
            break;
        default:
            break;
        }
        previousKind = kind;
    }
    if (!average)
        return;
    // What was collected is written out, also after an abort.
    if (record.rw >= 0) {
        slotList[k].take(record);
        writeReadyRow(w, slotList[k], k);
    }
    const auto unreported = [](const AccSlot& s) {
        for (size_t i = 0; i < s.size(); ++i)
            if (!s[i].reported)
                return int64_t(i);
        return int64_t(-1);
    };
    // Rows leave a slot in order, so a reported last entry means the slot is finished. The loop
    // takes one row from each slot in turn; windows reaching past the last entry are cut there.
    for (int g = 0;; g = (g + 1) % 3) {
        bool done = true;
        for (const AccSlot& s : slotList)
            done &= s.empty() || s.back().reported;
        if (done)
            break;
        const int64_t i = unreported(slotList[g]);
        if (i >= 0) {
            slotList[g][size_t(i)].reported = true;
            writeAveragedRows(w, slotList[g], g, size_t(i));
        }
    }
}

// Writes at most one row for the transaction just taken. With one neighbour on either side, the
// third entry releases row 0, averaged over entries 0 and 1; the fourth releases row 1 over 0 to
// 2, and entry 0 is then dropped.
void CGSensorDecoder::writeReadyRow(paReportWriter* w, AccSlot& slot, int k) {
    if (int64_t(slot.size()) < m_window)
        return;
    size_t i = 0;
    while (i < slot.size() && slot[i].reported)
        ++i;
    if (i == slot.size())
        return;
    slot[i].reported = true;
    writeAveragedRows(w, slot, k, i);
    // The next row's window begins at i + 1 - m_nMinus; once that is above 0, the oldest entry is
    // no longer needed. The first test makes sure the slot is not emptied.
    if (i + 1 < slot.size() && int64_t(i) - m_nMinus + 1 > 0)
        slot.pop_front();
}

// Averages over the data bytes, not over the transactions' means, so a longer transaction weighs
// more. Raws 16384 and 8192 at full scale 2 sum to 49152, average 24576 and make 0.75 before the
// small offset. A window without bytes averages 0.
void CGSensorDecoder::writeAveragedRows(paReportWriter* w, AccSlot& slot, int k, size_t i) {
    const int64_t first = std::max<int64_t>(int64_t(i) - m_nMinus, 0);
    const int64_t last = std::min<int64_t>(int64_t(i) + m_nPlus, int64_t(slot.size()) - 1);
    // The sum of the window's scaled bytes: whole numbers far below 2^53, so
    // the transactions' integer sums give the same double as adding byte by byte.
    int64_t total = 0, n = 0;
    for (int64_t r = first; r <= last; ++r) {
        const AccTransaction& t = slot[size_t(r)];
        total += t.rawSum;
        n += int64_t(t.bytes.size());
    }
    const double sum = double(int64_t(fullScale) * total);
    const double average = n ? sum / double(n) : 0.0;
    const AccTransaction& t = slot[i];
    // A transaction without data bytes still stands at its own time.
    w->setTime(t.position);
    w->setCell(0, t.rw ? "Read" : "Write");
    w->setCell(1, byteText(uint32_t(t.ms)));
    registerCell(w, t.address);
    if (m_advanced) {
        // One average for the transaction's rows.
        char averageCell[96];
        fixed3Text(average / 32768.0 + 0.0005, "G", averageCell, int(sizeof averageCell));
        int32_t reg = t.address;
        for (size_t o = 0; o < t.bytes.size(); ++o) {
            const AccDataByte& b = t.bytes[o];
            if (o > 0) {
                w->writeRow();
                registerCell(w, reg); // the first row has it
            }
            w->setTime(b.position);
            w->setCell(3, byteText(uint32_t(b.byte)));
            // k is the slot, so the bytes of one transaction stay in one axis column, with their
            // average three columns further right.
            w->setCell(4 + k, accelerationCell(uint32_t(b.byte)));
            w->setCell(7 + k, averageCell);
            reg += t.ms != 0 ? 1 : 0;
        }
    } else {
        // Without advanced decode the data bytes fill the plain columns,
        // eight a row, under the transaction's time.
        for (size_t o = 0; o < t.bytes.size(); ++o) {
            if (o > 0 && o % 8 == 0)
                w->writeRow();
            w->setCell(3 + int(o % 8), byteText(uint32_t(t.bytes[o].byte)));
        }
    }
    w->writeRow();
}
