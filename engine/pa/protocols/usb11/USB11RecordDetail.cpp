/*
 * Turns the data bytes of one USB packet into readable text, steered by a tag that says which
 * request and which packet of the transfer they belong to. The tag selects either the SETUP layout
 * or one part of a descriptor, and a length check then decides whether the fields can be shown.
 * The markup function puts that text in front of a raw dump, which appears even when no text could
 * be made. Nothing is remembered between calls, so each packet is explained from its own bytes and
 * tag.
 */
#include "engine/pa/protocols/usb11/USB11RecordDetail.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/protocols/usb11/UsbNames.h"

#include <algorithm>

namespace {

// QString::asprintf formats numbers in the C locale whatever the user's.
using Fmt = QString;

const char* className(int c) {
    struct Entry {
        quint8 code;
        const char* name;
    };
    static const Entry kClasses[] = {
        {0x00, "---"},
        {0x01, "Audio"},
        {0x02, "Communications and CDC Control"},
        {0x03, "HID (Human Interface Device)"},
        {0x05, "Physical"},
        {0x06, "Image"},
        {0x07, "Printer"},
        {0x08, "Mass Storage"},
        {0x0A, "CDC-Data"},
        {0x0B, "Smart Card"},
        {0x0D, "Content Security"},
        {0x0E, "Video"},
        {0x0F, "Personal Healthcare"},
        {0x10, "Audio/Video Devices"},
        {0x12, "USB Type-C Bridge Class"},
        {0xDC, "Diagnostic Device"},
        {0xE0, "Wireless Controller"},
        {0xEF, "Miscellaneous"},
        {0xFE, "Application Specific"},
        {0xFF, "Vendor Specific"},
    };
    // A code not in the table, such as 0x04, gets the same "---" as code 0.
    for (const Entry& e : kClasses)
        if (e.code == c)
            return e.name;
    return kClasses[0].name;
}

// A bounded view of the packet: reading at or past the end gives 0, so the formatters need no
// check of their own. It does not own the bytes, and indexes must not be negative. w() reads a low
// byte first pair: 12 01 gives 0x0112.
struct Bytes {
    const quint8* d;
    int n;
    int operator[](int i) const { return i < n ? d[i] : 0; }
    int w(int i) const { return (*this)[i] | (*this)[i + 1] << 8; }
};

// Expects the eight bytes of a SETUP stage. For 80 06 00 01 00 00 12 00 it shows a device-to-host
// standard request to the device, request 6, wValue 0100 with the device descriptor's name, and
// wLength 0012.
QString setupText(const Bytes& d) {
    static const char* const kClassDescriptor[3] = {"HID (Human interface device)", "Report", "Physical"};
    const int rt = d[0];
    QString t = Fmt::asprintf("\nbmRequestType(%02X):\n Direction(%s)\n Type(%s)\n Recipient(%s)\n", rt,
                              rt & 0x80 ? "Device-to-host" : "Host-to-device",
                              usb11::requestTypeName(uint32_t(rt >> 5) & 3),
                              usb11::recipientName(uint32_t(rt) & 0x1F));
    const int request = d[1];
    t += Fmt::asprintf("\nbRequest(%02X):\n %s\n", request,
                       usb11::standardRequestName(uint32_t(request), usb11::NameReader::Module));
    // The high byte of wValue, which holds the descriptor type for requests 6 and 7. For other
    // requests wValue has another meaning and is shown as a bare number.
    const int g = d[3];
    if (request == 6 || request == 7) {
        if (g >= 1 && g <= 9)
            t += Fmt::asprintf("\nwValue(%04X):\n %s\n", d.w(2), usb11::descriptorTypeName(uint32_t(g)));
        else if (g >= 0x21 && g <= 0x23)
            t += Fmt::asprintf("\nwValue(%04X):\n %s\n", d.w(2), kClassDescriptor[g - 0x21]);
        else
            t += Fmt::asprintf("\nwValue(%04X):\n", d.w(2));
    } else {
        t += Fmt::asprintf("\nwValue(%04X)\n", d.w(2));
    }
    t += Fmt::asprintf("\nwIndex(%04X)\n", d.w(4));
    t += Fmt::asprintf("\nwLength(%04X)\n", d.w(6));
    return t;
}

QString langIds(const Bytes& d, int from) {
    QString t = QStringLiteral(" wLANGID:");
    // Two bytes make one ID, so 09 04 is read as 0x0409. An odd last byte is paired with 0.
    for (int i = from; i < d.n; i += 2)
        t += Fmt::asprintf("%02X ", d.w(i));
    return t + QLatin1Char('\n');
}

// Each part is one data packet, counted from 1 after the SETUP data, and the layouts assume
// packets of eight bytes. An 18-byte device descriptor thus comes as 8 + 8 + 2 bytes. Offsets
// count from the start of the packet, so idVendor, at byte 8 of the descriptor, is read at 0 in
// part 2. A type or part without a layout gives an empty text.
QString descriptorText(int type, int part, const Bytes& d) {
    switch (type) {
    case 1:
        if (part == 1)
            return Fmt::asprintf("Device Descriptor:\n bLength(%02X)\n bDescriptorType(%s)\n bcdUSB(%04X)\n "
                                 "bDeviceClass(%02X)\n bDeviceSubClass(%02X)\n bDeviceProtocol(%02X)\n "
                                 "bMaxPacketSize0(%02X)\n",
                                 d[0], usb11::descriptorTypeName(uint32_t(type)), d.w(2), d[4], d[5], d[6],
                                 d[7]);
        if (part == 2)
            return Fmt::asprintf("Device Descriptor:\n idVendor(%04X)\n idProduct(%04X)\n bcdDevice(%04X)\n "
                                 "iManufacture(%02X)\n iProduct(%02X)\n",
                                 d.w(0), d.w(2), d.w(4), d[6], d[7]);
        if (part == 3)
            return Fmt::asprintf("Device Descriptor:\n iSerialNumber(%02X)\n bNumConfigurations(%02X)\n",
                                 d[0], d[1]);
        break;
    case 2:
        if (part == 1)
            return Fmt::asprintf("Configuration Descriptor:\n bLength(%02X)\n bDescriptorType(%s)\n "
                                 "wTotalLength(%04X)\n bNumInterfaces(%02X)\n bConfigurationValue(%02X)\n "
                                 "iConfiguration(%02X)\n bmAttributes(%02X)\n",
                                 d[0], usb11::descriptorTypeName(uint32_t(type)), d.w(2), d[4], d[5], d[6],
                                 d[7]) +
                   Fmt::asprintf("  D7(%X):Reserved\n  D6(%X):Self-powered\n  D5:(%X):Remote Wakeup\n  "
                                 "D4..0:(%02X):Reserved\n",
                                 (d[7] >> 7) & 1, (d[7] >> 6) & 1, (d[7] >> 5) & 1, d[7] & 0x1F);
        // The field counts in steps of 2 mA: 0x32 is shown as 100 mA.
        if (part == 2)
            return Fmt::asprintf("Configuration Descriptor:\n MaxPower(%02X) = %d mA\n", d[0], d[0] * 2);
        break;
    case 3:
        if (part == 1)
            return Fmt::asprintf("String Descriptor:\n bLength(%02X)\n bDescriptorType(%s)\n", d[0],
                                 usb11::descriptorTypeName(uint32_t(type))) +
                   langIds(d, 2);
        // Later packets go on with the list and have no length and type bytes to skip.
        return langIds(d, 0);
    case 4:
        if (part == 1) {
            // The comparison with 3 below keeps a protocol number from the device inside this
            // table.
            static const char* const kProtocol[3] = {"NONE", "Mouse", "Keyboard"};
            return Fmt::asprintf("Interface Descriptor:\n bLength(%02X)\n bDescriptorType(%s)\n "
                                 "bInterfaceNumber(%02X)\n bAlternateSetting(%02X)\n bNumEndpoints(%02X)\n "
                                 "bInterfaceClass(%02X):%s\n bInterfaceSubClass(%02X)\n "
                                 "bInterfaceProtocol(%02X):%s\n",
                                 d[0], usb11::descriptorTypeName(uint32_t(type)), d[2], d[3], d[4], d[5],
                                 className(d[5]), d[6], d[7], d[7] < 3 ? kProtocol[d[7]] : "Reserved");
        }
        if (part == 2)
            return Fmt::asprintf("Interface Descriptor:\n iInterface(%02X)\n", d[0]);
        break;
    case 5:
        if (part == 1) {
            static const char* const kTransfer[4] = {"Control", "Isochronous", "Bulk", "Interrupt"};
            return Fmt::asprintf("Endpoint Descriptor:\n bLength(%02X)\n bDescriptorType(%s)\n "
                                 "bEndpointAddress(%02X):%s\n bmAttributes(%02X):%s\n wMaxPacketSize(%04X)\n "
                                 "bInterval(%02X)\n",
                                 d[0], usb11::descriptorTypeName(uint32_t(type)), d[2],
                                 d[2] & 0x80 ? "IN" : "OUT", d[3], d[3] < 4 ? kTransfer[d[3]] : "Resreved",
                                 d.w(4), d[6]);
        }
        break;
    default:
        break;
    }
    return QString();
}

// The highest byte position a descriptor part reads; a shorter packet shows
// only its dump rather than fields it does not hold.
int bytesRead(int type, int part) {
    // The results are byte counts to compare with the packet length; they must grow with the
    // layouts above when a field is added.
    switch (type) {
    case 1:
        return part == 3 ? 2 : 8;
    case 2:
        return part == 2 ? 1 : 8;
    case 4:
        return part == 2 ? 1 : 8;
    case 5:
        // The last field, bInterval, is at index 6, so seven bytes are needed.
        return 7;
    // String packets have no minimum, as their list simply ends with the data.
    default:
        return 0;
    }
}

} // namespace

QString usb11DetailText(quint32 tag, const QByteArray& data) {
    // The tag's length comes from the record and may exceed the bytes at hand; the smaller one
    // bounds the reads that follow.
    const int n = std::min(int(tag & 0xFFF), data.size());
    const Bytes d{reinterpret_cast<const quint8*>(data.constData()), n};
    if (n <= 0)
        return QString();
    // Tested before the request, because the SETUP data carries its own request code in the tag
    // and would otherwise be taken for a descriptor part. Any length but eight gives no text.
    if (((tag >> 16) & 0xFF) == 0x2D)
        return n == 8 ? setupText(d) : QString();
    const int request = int(tag >> 28);
    if (request != 6 && request != 7)
        return QString();
    // Tag 0x61691008, for example, means request 6, type 1, previous PID 0x69, packet 1 and 8
    // bytes: the first part of a device descriptor.
    const int type = int((tag >> 24) & 0xF);
    const int part = int((tag >> 12) & 0xF);
    if (n < bytesRead(type, part))
        return QString();
    return descriptorText(type, part, d);
}

void usb11DetailMarkup(quint32 tag, const QByteArray& data, QString* out) {
    if (!out || (tag & 0xFFF) == 0)
        return;
    // The dump is cut to the same length as the text. Whatever the output already holds is kept in
    // front of both.
    const int n = std::min(int(tag & 0xFFF), data.size());
    *out = monospaceHtml(*out + htmlText(usb11DetailText(tag, data)) +
                         formatRawBytes(data.left(n), 8, 0, QStringLiteral("[Raw Data]"), true, 0));
}
