#include "plugins/pmbus/PMBusCommands.h"
#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/protocols/pmbus/PMBusFieldTexts.h"
#include "engine/protocols/pmbus/PMBusScale.h"
#include "engine/protocols/pmbus/PMBusStatusNames.h"
#include "engine/protocols/smbus/SMBusPec.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pmbus {

namespace {

// Appends formatted text, cut at the end of the buffer.
struct Out {
    char* text;
    size_t size;
    size_t n;
    Out(char* t, size_t s) : text(t), size(s), n(strnlen(t, s ? s - 1 : 0)) {}
    void put(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (n + 1 >= size)
            return;
        va_list ap;
        va_start(ap, fmt);
        const int w = vsnprintf(text + n, size - n, fmt, ap);
        va_end(ap);
        if (w > 0)
            n = n + size_t(w) < size ? n + size_t(w) : size - 1;
    }
};

// "<prefix><text of the field's value>/" for a field of `bits` bits at `shift`.
void field(Out& out, const char* prefix, uint8_t byte, int shift, int bits, const char* const* texts) {
    out.put("%s%s/", prefix, texts[(byte >> shift) & ((1u << bits) - 1)]);
}

// Each set bit from 7 down to `lowest`, its text and `end`.
void bitList(Out& out, uint8_t byte, const char* const texts[8], int lowest = 0, const char* end = "/") {
    for (int b = 7; b >= lowest; --b)
        if (byte & (1u << b))
            out.put("%s%s", texts[7 - b], end);
}

void describeOperation(Out& out, uint8_t b0) {
    field(out, "b[7]:", b0, 7, 1, kPMBusOperationOnOff);
    if (b0 & 0x80)
        field(out, "b[5:4]:", b0, 4, 2, kPMBusOperationVoutSource);
    else
        field(out, "b[6]:", b0, 6, 1, kPMBusOperationOffMode);
    field(out, "b[1]:", b0, 1, 1, kPMBusOperationUpdate);
}

void describeCapability(Out& out, uint8_t b0) {
    field(out, "b[7]:", b0, 7, 1, kPMBusCapabilityPec);
    field(out, "b[6:5]:", b0, 5, 2, kPMBusCapabilitySpeed);
    field(out, "b[4]:", b0, 4, 1, kPMBusCapabilityAlert);
    field(out, "b[3]:", b0, 3, 1, kPMBusPluginCapabilityFormat.at);
    field(out, "b[2]:", b0, 2, 1, kPMBusCapabilityAvsBus);
}

void describeQueryReply(Out& out, uint8_t b1) {
    field(out, "b[7]:", b1, 7, 1, kPMBusQuerySupported);
    field(out, "b[6]:", b1, 6, 1, kPMBusQueryWrite);
    field(out, "b[5]:", b1, 5, 1, kPMBusQueryRead);
    field(out, "b[4..2]:", b1, 2, 3, kPMBusQueryFormat);
}

void describeVoutMode(Out& out, uint8_t b0, VoutMode& vout) {
    vout.mode = b0 >> 5;
    switch (vout.mode) {
    case 0:
        vout.exponent = b0 & 0x1F;
        out.put("Mode:%s; Exponent(%X)", "ULINEAR16", unsigned(b0 & 0x1F));
        break;
    case 1:
        out.put("Mode:%s; VID Type(%X)", "VID", unsigned(b0 & 0x1F));
        break;
    case 2:
    case 3:
        out.put("Mode:%s; Value(%X)", vout.mode == 2 ? "Direct" : "IEEE Half Precision Floating Point",
                unsigned(b0 & 0x1F));
        break;
    default:
        out.put("Mode:%s", "Relative");
        break;
    }
}

void describeVoutValue(Out& out, const uint8_t* d, int count, VoutMode& vout) {
    if (count >= 2) {
        const unsigned raw = unsigned(d[1]) * 256u + d[0];
        switch (vout.mode) {
        case 0:
            if (vout.exponent >= 0)
                out.put("Voltage(%0.2f V)", double(raw) * pmbusScaleTerm(unsigned(vout.exponent), 5));
            break;
        case 1:
            out.put("VID(%X)", raw);
            break;
        case 2:
            out.put("Y(%X)", raw);
            break;
        case 3: {
            const double v = pmbusHalfMagnitude(raw);
            if (raw & 0x8000)
                out.put("Voltage(-%0.2f V)", v);
            else
                out.put("Voltage(%0.2f V)", v);
            break;
        }
        default:
            break;
        }
    }
    // Each VOUT value needs its own VOUT_MODE before it.
    vout = VoutMode();
}

void describeKwhConfig(Out& out, const uint8_t* d, int count) {
    field(out, "LB:b[7]:", d[0], 7, 1, kPMBusKwhOutSupported);
    field(out, "LB:b[6:5]:", d[0], 5, 2, kPMBusKwhOutUnits);
    field(out, "LB:b[4]:", d[0], 4, 1, kPMBusKwhFormat);
    field(out, "LB:b[3]:", d[0], 3, 1, kPMBusKwhVolatility);
    if (count < 2)
        return;
    field(out, "HB:b[7]:", d[1], 7, 1, kPMBusKwhInSupported);
    field(out, "HB:b[6:5]:", d[1], 5, 2, kPMBusKwhInUnits);
    field(out, "HB:b[4]:", d[1], 4, 1, kPMBusKwhFormat);
    field(out, "HB:b[3]:", d[1], 3, 1, kPMBusKwhVolatility);
}

} // namespace

const char* commandName(uint8_t code) {
    return pmbusCommandName(code);
}

void pmbusDescribeData(uint8_t code, bool read, const uint8_t* d, int count, char* text, size_t size,
                       VoutMode& vout) {
    if (!text || size == 0)
        return;
    if (!d || count <= 0)
        return;
    Out out(text, size);
    const uint8_t b0 = d[0];
    // Rules that read a second byte give no text without one.
    const bool two = count >= 2;
    switch (code) {
    case 0x01:
        describeOperation(out, b0);
        break;
    case 0x19:
        describeCapability(out, b0);
        break;
    case 0x1A:
        if (!two)
            break;
        if (read)
            describeQueryReply(out, d[1]);
        else
            out.put("%s (%02X)", commandName(d[1]), unsigned(d[1]));
        break;
    case 0x20:
        describeVoutMode(out, b0, vout);
        break;
    case 0x21:
    case 0x8B:
        describeVoutValue(out, d, count, vout);
        break;
    case 0x78:
        bitList(out, b0, kPMBusStatusByteNames);
        break;
    case 0x79:
        bitList(out, b0, kPMBusStatusByteNames);
        if (two)
            bitList(out, d[1], kPMBusPluginStatusWordHigh.at);
        break;
    case 0x7A:
        bitList(out, b0, kPMBusStatusVoutNames);
        break;
    case 0x7B:
        bitList(out, b0, kPMBusStatusIoutNames);
        break;
    case 0x7C:
        bitList(out, b0, kPMBusStatusInputNames);
        break;
    case 0x7D:
        bitList(out, b0, kPMBusStatusTemperatureNames, 4);
        break;
    // The texts of these registers end in a slash of their own before the list's.
    case 0x7E:
        bitList(out, b0, kPMBusStatusCmlNames, 0, "//");
        break;
    case 0x7F:
        bitList(out, b0, kPMBusStatusOtherNames, 0, "//");
        break;
    case 0x81:
        bitList(out, b0, kPMBusStatusFans12Names, 0, "//");
        break;
    case 0x82:
        bitList(out, b0, kPMBusStatusFans34Names, 0, "//");
        break;
    case 0x85:
        describeKwhConfig(out, d, count);
        break;
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8C: {
        static const char* const units[] = {"V", "A", "V", nullptr, "A"};
        if (two)
            out.put("%f %s", pmbusLinear11(unsigned(d[1]) << 8 | b0), units[code - 0x88]);
        break;
    }
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0xC0:
    case 0xC1:
    case 0xC2:
        if (two)
            out.put("%.02f degree C", pmbusLinear11(unsigned(d[1]) << 8 | b0));
        break;
    case 0x90:
    case 0x91:
    case 0x92:
    case 0x93:
        if (two)
            out.put("%f RPM", pmbusLinear11(unsigned(d[1]) << 8 | b0));
        break;
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97: {
        static const char* const units[] = {"%", "KHz", "W", "W"};
        if (two)
            out.put("%f %s", pmbusLinear11(unsigned(d[1]) << 8 | b0), units[code - 0x94]);
        break;
    }
    case 0x98:
        out.put("Part I Rev.:1.%d;Part II Rev.:1.%d", b0 >> 4, b0 & 0x0F);
        break;
    case 0xAC:
        out.put("%0.2f", b0 * 0.1);
        break;
    default:
        break;
    }
}

uint8_t smbusCrc8(uint8_t crc, uint8_t byte) {
    return smbusPecStep(crc, byte);
}

bool smbusPecValid(const uint8_t* bytes, size_t count) {
    if (!bytes || count == 0)
        return false;
    uint8_t crc = 0;
    for (size_t i = 0; i + 1 < count; ++i)
        crc = smbusCrc8(crc, bytes[i]);
    return crc == bytes[count - 1];
}

} // namespace pmbus
