// The Qi report: one row a packet (its name, message bytes, checksum and
// errors), and in advanced decode one row a field for the packet types
// described field by field.
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/qi/QiVocabulary.h"
#include "plugins/qi/VkQi.h"

#include <cstdio>

using namespace qi;

namespace {

const char* const kQiReportColumns[] = {"Header(h)", "Message(h)", "CheckSum(h)", "Error", nullptr};

enum QiErrors : uint32_t { kQiStartError = 1, kQiParityError = 2, kQiCheckSumError = 4, kQiStopError = 8 };

// Message bytes a field row reads.
constexpr int kQiFieldBytes = 20;

void qiErrorText(uint32_t flags, char* text, size_t size) {
    protocols::TextOut out(text, size);
    out.add("Err:");
    if (flags & kQiStartError)
        out.add(" Start != 0 ");
    if (flags & kQiParityError)
        out.add(" Parity Error! ");
    if (flags & kQiCheckSumError)
        out.add(" Check Sum Error ");
    if (flags & kQiStopError)
        out.add(" Stop != 1 ");
}

} // namespace

void VkQi::buildReport(DecodeDataSetting* context, int64_t items) {
    writeSection(context, items);
    setProgressWord(context, 1000);
}

void VkQi::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const bool adv = (uint32_t(c->settingWords[kWordOptions]) & kAdvancedDecode) != 0;
    const uint32_t colours = uint32_t(c->settingWords[kWordColours]);
    for (int pair = 0; pair < 3; ++pair) {
        const int index = int((colours >> (4 * (pair + 1))) & 0xFu);
        w->setColourPair(pair, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(3, vqplugin::textColour(14), vqplugin::backgroundColour(14));
    w->setColourPair(4, vqplugin::backgroundColour(14), vqplugin::textColour(14));
    vqplugin::reportDeclareColumns(w, kQiReportColumns);

    // Outside stream mode the closing lone code is no pair.
    const int64_t count = codes.count();
    const int64_t limit = count - 1;
    const int32_t step = vqplugin::reportProgressStep(int32_t(count > INT32_MAX ? INT32_MAX : count));
    // Codes up to here hold whole pairs the report may read ahead into.
    auto pairsEnd = [&] { return c->streamWord != 0 ? itemCount() : limit; };
    // A finished decode is read straight from its views.
    const uint32_t* codeView = c->streamWord == 0 ? codes.view() : nullptr;
    const int64_t* positionView = c->streamWord == 0 ? positions.view() : nullptr;
    auto codeAt = [&](int64_t i) { return codeView ? codeView[i] : codes.at(i); };
    auto positionAt = [&](int64_t i) { return positionView ? positionView[i] : positions.at(i); };

    uint32_t flags = 0;
    int state = 0;
    int64_t skip = 0;
    int n = 0;
    const MessageType* type = &messageType(0);
    auto writeErrors = [&] {
        if (flags) {
            char text[80];
            qiErrorText(flags, text, sizeof text);
            w->setCell(3, text);
        }
        flags = 0;
    };
    volatile int32_t* const abortWord = c->abortFlag;
    // A row's time from a finished decode is read when the row is written:
    // the position is fetched meanwhile instead of waited for.
    int64_t timeAt = -1;
    auto writeRow = [&] {
        if (timeAt >= 0)
            w->setTime(positionView[timeAt]);
        timeAt = -1;
        w->writeRow();
    };
    // A pair that only adds to the error flags or passes over a message byte
    // the row has joined already: taken at once, false for the others.
    auto passes = [&](int64_t i) __attribute__((always_inline)) {
        const uint32_t kind = codeView[i], value = codeView[i + 1];
        switch (kind) {
        case kMessage:
            return skip > 0 && (--skip, true);
        case kStart:
            flags |= value != 0 ? kQiStartError : 0u;
            return true;
        case kParity:
            flags |= value != 1 ? kQiParityError : 0u;
            return true;
        case kStop:
            if (state == 3)
                return false;
            flags |= value != 1 ? kQiStopError : 0u;
            return true;
        case kHeader:
        case kCheckSum:
        case kCheckSumError:
            return false;
        default:
            return true;
        }
    };
    for (int64_t i = 0; reportContinues(c, i + 1, limit); i += 2) {
        if ((i & 1023) == 0)
            setProgressWord(c, int32_t(i / 2 / step + 750));
        if (codeView && passes(i)) {
            // Such pairs run on here up to the next one the loop must see or
            // check for, with the abort word read as reportContinues reads it.
            bool seen = true;
            while (seen) {
                i += 2;
                if (i + 1 >= limit || (i & 1023) == 0 || (abortWord && __atomic_load_n(abortWord, __ATOMIC_RELAXED)))
                    break;
                seen = passes(i);
            }
            i -= 2;
            if (seen)
                continue;
            i += 2;
        }
        const uint32_t kind = codeAt(i);
        const uint32_t value = codeAt(i + 1);
        switch (kind) {
        case kHeader: {
            writeErrors();
            writeRow();
            w->setColumnColour(0, 0);
            w->setColumnColour(1, 1);
            w->setColumnColour(2, 2);
            w->setColumnColour(3, 4);
            if (positionView) {
                __builtin_prefetch(positionView + i);
                timeAt = i;
            } else {
                w->setTime(positionAt(i));
            }
            state = 1;
            type = &messageType(uint8_t(value));
            char v[40], cell[96];
            vqplugin::formatValueAscii(c->displayFlags, value & 0xFFu, VQ_RADIX_HEX, 8, v, sizeof v);
            protocols::TextOut(cell, sizeof cell).add(type->name).add(" (").add(v).add(")");
            w->setCell(0, cell);
            n = type->length;
            skip = 0;
            break;
        }
        case kMessage: {
            if (skip > 0) {
                --skip;
                break;
            }
            state = 2;
            if (n <= 0)
                break;
            const bool fields = adv && type->fields;
            uint8_t bytes[kQiFieldBytes] = {};
            char joined[paReportWriter::kCellSize];
            protocols::TextOut out(joined, sizeof joined);
            int taken = 0;
            // The packet's message bytes from here on: never past the last
            // whole pair, and never into the next packet.
            const int64_t end = pairsEnd();
            for (int64_t j = i; taken < n && j + 1 < end; j += 2) {
                const uint32_t k = codeAt(j);
                if (k == kHeader || k == kPreamble || k == kIdle)
                    break;
                if (k != kMessage)
                    continue;
                const uint8_t b = uint8_t(codeAt(j + 1));
                if (fields) {
                    if (taken < kQiFieldBytes)
                        bytes[taken] = b;
                } else {
                    if (taken)
                        out.add(" ");
                    out.hex2(b);
                }
                ++taken;
            }
            skip = taken > 0 ? taken - 1 : 0;
            n = 0;
            if (!fields) {
                w->setCell(1, joined);
                break;
            }
            char text[paReportWriter::kCellSize];
            protocols::TextOut field(text, sizeof text);
            const int held = taken < kQiFieldBytes ? taken : kQiFieldBytes;
            for (int f = 0; f < type->fieldCount; ++f) {
                appendFieldText(type->fields[f], bytes, held, field);
                if (type->fields[f].continues)
                    continue;
                w->setCell(1, text);
                field = protocols::TextOut(text, sizeof text);
                if (f + 1 < type->fieldCount)
                    writeRow();
            }
            break;
        }
        case kCheckSum:
        case kCheckSumError: {
            char v[8];
            protocols::TextOut(v, sizeof v).hex2(value);
            w->setCell(2, v);
            state = 3;
            if (kind == kCheckSumError) {
                flags |= kQiCheckSumError;
                w->setColumnColour(2, 3);
            }
            break;
        }
        case kStart:
            if (value != 0)
                flags |= kQiStartError;
            break;
        case kParity:
            if (value != 1)
                flags |= kQiParityError;
            break;
        case kStop:
            if (value != 1)
                flags |= kQiStopError;
            if (state == 3)
                writeErrors();
            break;
        default:
            break;
        }
    }
    writeErrors();
    writeRow();
}
