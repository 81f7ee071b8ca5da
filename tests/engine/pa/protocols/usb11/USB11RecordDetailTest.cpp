// The USB 1.1 Detail pane: setup and descriptor texts by the packet's tag,
// and the row operation on decoded records.
#include "USB11WordsSupport.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/usb11/USB11RecordDetail.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"

#include <QModelIndex>
#include <QAbstractTableModel>
#include <gtest/gtest.h>

using namespace usbtest;

namespace {

// Gives the row operation its cell index.
class Cells : public QAbstractTableModel {
public:
    // The table is never read, it just has to be large enough: QAbstractTableModel::index returns
    // an invalid index for a row or column outside these counts.
    int rowCount(const QModelIndex&) const override { return 1 << 20; }
    int columnCount(const QModelIndex&) const override { return 16; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

// bRequest, descriptor type, previous PID, part, length.
quint32 tag(int request, int type, int pid, int part, int n) {
    // Request in bits 31-28, descriptor type in 27-24, previous PID in 23-16, part in 15-12 and
    // length in 11-0. For example tag(6, 1, 0x2D, 0, 8) is 0x612D0008. Request and type are masked
    // to four bits; the length is not, so it must stay at or below 0xFFF.
    return quint32(request & 15) << 28 | quint32(type & 15) << 24 | quint32(pid) << 16 | quint32(part) << 12 |
           quint32(n);
}

// The tag alone decides how the bytes are read. Previous PID 0x2D (SETUP) gives the request text,
// and 0x69 (IN) gives the descriptor text, chosen by type and part for requests 6 and 7. An empty
// expected text means that nothing but the raw dump is left to show.
TEST(USB11RecordDetail, Texts) {
    // Worked bytes: in 8006000100001200 the 16-bit fields are little-endian, so 00 01 is wValue
    // 0100 and 12 00 is wLength 0012. Request type A1 is 1 01 00001 in binary: device-to-host,
    // class, interface. Attributes 60 have bit 7 clear and bits 6 and 5 set. MaxPower counts in 2
    // mA steps, so 0x32 = 50 gives 100 mA. In the odd-length string, 09 04 pairs up to 409 and the
    // last byte, 12, stands alone.
    const struct Case {
        const char* name;
        quint32 tag;
        const char* data;
        const char* text;
    } cases[] = {
        {"GET_DESCRIPTOR(Device) setup", tag(6, 1, 0x2D, 0, 8), "8006000100001200",
         "\nbmRequestType(80):\n Direction(Device-to-host)\n Type(Standard)\n Recipient(Device)\n"
         "\nbRequest(06):\n GET_DESCRIPTOR\n\nwValue(0100):\n Device\n\nwIndex(0000)\n\nwLength(0012)\n"},
        {"class descriptor type", tag(6, 2, 0x2D, 0, 8), "8106002200004000",
         "\nbmRequestType(81):\n Direction(Device-to-host)\n Type(Standard)\n Recipient(Interface)\n"
         "\nbRequest(06):\n GET_DESCRIPTOR\n\nwValue(2200):\n Report\n\nwIndex(0000)\n\nwLength(0040)\n"},
        {"unknown descriptor type in wValue", tag(6, 0, 0x2D, 0, 8), "8006000A00000200",
         "\nbmRequestType(80):\n Direction(Device-to-host)\n Type(Standard)\n Recipient(Device)\n"
         "\nbRequest(06):\n GET_DESCRIPTOR\n\nwValue(0A00):\n\nwIndex(0000)\n\nwLength(0002)\n"},
        {"class request to an interface, request past the list", tag(13, 0, 0x2D, 0, 8), "A10D010002000100",
         "\nbmRequestType(A1):\n Direction(Device-to-host)\n Type(Class)\n Recipient(Interface)\n"
         "\nbRequest(0D):\n \n\nwValue(0001)\n\nwIndex(0002)\n\nwLength(0001)\n"},
        {"reserved recipient", tag(0, 0, 0x2D, 0, 8), "0500000000000000",
         "\nbmRequestType(05):\n Direction(Host-to-device)\n Type(Standard)\n Recipient(Reserved)\n"
         "\nbRequest(00):\n GET_STATUS\n\nwValue(0000)\n\nwIndex(0000)\n\nwLength(0000)\n"},
        {"setup of 7 bytes: dump only", tag(6, 1, 0x2D, 0, 7), "80060001000012", ""},
        {"device part 1", tag(6, 1, 0x69, 1, 8), "1201100100000008",
         "Device Descriptor:\n bLength(12)\n bDescriptorType(Device)\n bcdUSB(0110)\n bDeviceClass(00)\n"
         " bDeviceSubClass(00)\n bDeviceProtocol(00)\n bMaxPacketSize0(08)\n"},
        {"device part 2", tag(6, 1, 0x69, 2, 8), "3412785600010102",
         "Device Descriptor:\n idVendor(1234)\n idProduct(5678)\n bcdDevice(0100)\n iManufacture(01)\n"
         " iProduct(02)\n"},
        {"device part 3", tag(6, 1, 0x69, 3, 2), "0301",
         "Device Descriptor:\n iSerialNumber(03)\n bNumConfigurations(01)\n"},
        {"device part 4: dump only", tag(6, 1, 0x69, 4, 2), "0301", ""},
        {"short device part 1: dump only", tag(6, 1, 0x69, 1, 4), "12011001", ""},
        {"configuration part 1", tag(6, 2, 0x69, 1, 8), "0902220001010060",
         "Configuration Descriptor:\n bLength(09)\n bDescriptorType(Configuration)\n wTotalLength(0022)\n"
         " bNumInterfaces(01)\n bConfigurationValue(01)\n iConfiguration(00)\n bmAttributes(60)\n"
         "  D7(0):Reserved\n  D6(1):Self-powered\n  D5:(1):Remote Wakeup\n  D4..0:(00):Reserved\n"},
        {"configuration part 2", tag(6, 2, 0x69, 2, 1), "32",
         "Configuration Descriptor:\n MaxPower(32) = 100 mA\n"},
        {"string part 1, odd length", tag(6, 3, 0x69, 1, 5), "0403090412",
         "String Descriptor:\n bLength(04)\n bDescriptorType(String)\n wLANGID:409 12 \n"},
        {"string part 2", tag(6, 3, 0x69, 2, 4), "41004200", " wLANGID:41 42 \n"},
        {"interface part 1, class not listed", tag(6, 4, 0x69, 1, 8), "0904000001040102",
         "Interface Descriptor:\n bLength(09)\n bDescriptorType(Interface)\n bInterfaceNumber(00)\n"
         " bAlternateSetting(00)\n bNumEndpoints(01)\n bInterfaceClass(04):---\n bInterfaceSubClass(01)\n"
         " bInterfaceProtocol(02):Keyboard\n"},
        {"interface part 1, HID", tag(6, 4, 0x69, 1, 8), "0904000001030005",
         "Interface Descriptor:\n bLength(09)\n bDescriptorType(Interface)\n bInterfaceNumber(00)\n"
         " bAlternateSetting(00)\n bNumEndpoints(01)\n bInterfaceClass(03):HID (Human Interface Device)\n"
         " bInterfaceSubClass(00)\n bInterfaceProtocol(05):Reserved\n"},
        {"interface part 2", tag(7, 4, 0x69, 2, 1), "05", "Interface Descriptor:\n iInterface(05)\n"},
        {"endpoint, reserved transfer type", tag(6, 5, 0x69, 1, 7), "07058105080010",
         "Endpoint Descriptor:\n bLength(07)\n bDescriptorType(Endpoint)\n bEndpointAddress(81):IN\n"
         " bmAttributes(05):Resreved\n wMaxPacketSize(0008)\n bInterval(10)\n"},
        {"endpoint OUT bulk", tag(6, 5, 0x69, 1, 7), "07050202400000",
         "Endpoint Descriptor:\n bLength(07)\n bDescriptorType(Endpoint)\n bEndpointAddress(02):OUT\n"
         " bmAttributes(02):Bulk\n wMaxPacketSize(0040)\n bInterval(00)\n"},
        {"descriptor type 6 has no text", tag(6, 6, 0x69, 1, 8), "0A06000200000040", ""},
        {"not a descriptor request", tag(8, 1, 0x69, 1, 1), "01", ""},
        {"length past the bytes present is cut", tag(6, 1, 0x69, 3, 0xFFF), "0301",
         "Device Descriptor:\n iSerialNumber(03)\n bNumConfigurations(01)\n"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the case name in the message tells
    // them apart. The std::string form makes the multi-line texts readable in the output.
    for (const Case& c : cases)
        EXPECT_EQ(usb11DetailText(c.tag, hex(c.data)).toStdString(), c.text) << c.name;
}

TEST(USB11RecordDetail, MarkupEscapesAndDumpsTheBytesPresent) {
    QString out;
    // The length in the tag counts, not the size of the array: two bytes are passed, but a length
    // of 0 produces nothing.
    usb11DetailMarkup(tag(6, 1, 0x69, 3, 0), hex("0301"), &out);
    EXPECT_TRUE(out.isEmpty()) << "a zero-length packet has no detail";
    // The second call shows that a zero length leaves the output string untouched instead of
    // clearing it.
    out = QStringLiteral("kept");
    usb11DetailMarkup(tag(6, 1, 0x69, 3, 0), hex("0301"), &out);
    EXPECT_EQ(out, QStringLiteral("kept"));

    out.clear();
    // Here the tag claims 40 bytes and two are present, so both the text and the dump have to stop
    // at two.
    usb11DetailMarkup(tag(6, 1, 0x69, 3, 40), hex("0301"), &out);
    // The text is escaped before it is joined to the dump, and the two share one monospace block.
    // The dump helper already returns markup, so escaping the joined string would spoil it.
    EXPECT_EQ(out, monospaceHtml(htmlText(QStringLiteral("Device Descriptor:\n iSerialNumber(03)\n "
                                                         "bNumConfigurations(01)\n")) +
                                 formatRawBytes(hex("0301"), 8, 0, QStringLiteral("[Raw Data]"), true, 0)));
}

TEST(USB11RecordDetail, RowOperationOnADecodedControlTransfer) {
    PAProtocolInstance instance;
    createUSB11(instance);
    // A packet is given as its PID byte followed by the rest; data packets end with two CRC bytes.
    // The sequence is a complete GET_DESCRIPTOR(Device) transfer: SETUP with 8 request bytes,
    // three IN rounds bringing 8 + 8 + 2 = 18 bytes (the wLength of 0x12), and an OUT round with
    // an empty data packet. The descriptor type and part number have to be carried from the setup
    // to the later IN packets for the right text to appear.
    const Words setup = packet({0x2D, 0x00, 0x10});
    const Words in = packet({0x69, 0x00, 0x10});
    const Words ack = packet({0xD2});
    const Words words = setup + packet({0xC3, 0x80, 0x06, 0x00, 0x01, 0x00, 0x00, 0x12, 0x00, 0xE0, 0xF4}) +
                        ack + in + packet({0x4B, 0x12, 0x01, 0x10, 0x01, 0x00, 0x00, 0x00, 0x08, 0, 0}) +
                        ack + in + packet({0xC3, 0x34, 0x12, 0x78, 0x56, 0x00, 0x01, 0x01, 0x02, 0, 0}) +
                        ack + in + packet({0x4B, 0x03, 0x01, 0, 0}) + ack + packet({0xE1, 0x00, 0x10}) +
                        packet({0x4B, 0, 0}) + ack;
    PARecordList list;
    decodeInto(instance, words, list);

    Cells model;
    std::vector<std::string> details;
    for (int row = 0; row < int(list.count()); ++row) {
        const PAReportRecord& r = *list.at(quint64(row));
        // Records without a data cell have no detail to ask for.
        if (r.cells.isNull(kUSB11CellData))
            continue;
        int n = 0;
        // Declared inside the loop next to b, so that whatever bytesOf places in it lives as long
        // as the pointer is used.
        QByteArray keep;
        const uchar* b = r.cells.bytesOf(kUSB11CellData, &n, &keep);
        // Bytes 1 to 4 are read next, so a cell needs at least five bytes.
        if (n < 5)
            continue;
        // The record's id is stored in the cell behind its first byte, high byte first: 00 00 01
        // 02 gives 258. The row operation finds the packet by this id, not by the row number.
        const quint32 id = quint32(b[1]) << 24 | quint32(b[2]) << 16 | quint32(b[3]) << 8 | b[4];
        // The operation expects the column one past the cell number. The index also has to be
        // valid, which the row and column counts of Cells provide for.
        const QModelIndex index = model.index(row, kUSB11CellData + 1);
        QString out;
        EXPECT_TRUE(instance.recordDetail(&list, int(id), QByteArray(), &index, &out));
        const QString plain = htmlToPlainText(out);
        // Keeps the text up to its first closing bracket, enough to tell the parts apart:
        // "bmRequestType(80)" for the setup. Without any bracket indexOf gives -1, the cut length
        // becomes 0, and an empty entry would make the final comparison fail.
        details.push_back(plain.left(plain.indexOf(QLatin1Char(')')) + 1).trimmed().toStdString());
    }
    // Four entries for five data packets: the empty one in the OUT round adds none. The order is
    // that of the records, so parts 1, 2 and 3 must follow each other.
    const std::vector<std::string> want = {"bmRequestType(80)", "Device Descriptor:\n bLength(12)",
                                           "Device Descriptor:\n idVendor(1234)",
                                           "Device Descriptor:\n iSerialNumber(03)"};
    EXPECT_EQ(details, want);
}

} // namespace
