// The USB PD Detail pane on decoded messages: the message a selected row
// belongs to, the content decoder its type and object pick, VDM texts with
// and without the definition file, and extended payloads with their dump.
#include "USBPDWordsSupport.h"

#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/usb_pd/USB_PDExtendedTexts.h"
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"
#include "engine/pa/protocols/usb_pd/USB_PDRecordDetail.h"
#include "engine/pa/protocols/usb_pd/USB_PDVdoTexts.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace usbpdtest;

namespace {

// n objects of a data message; revision field rev (2: revision 3.0).
quint32 header(int n, int type, int rev = 2) {
    // The object count starts at bit 12, the revision at bit 6 and the type at bit 0; 0x0100 is
    // the power role bit, set for a source. header(3, 1) gives 0x3181. The message ID stays 0.
    return quint32(n) << 12 | quint32(rev) << 6 | 0x0100u | quint32(type);
}

// Lays an object out most significant byte first, the order the describe functions are given here:
// 0x0801912C becomes 08 01 91 2C.
QByteArray be(quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
}
const quint8* u8(const QByteArray& a) {
    // The pointer is valid only as long as the array. u8(be(x)) works as a call argument because
    // the temporary lives until the full expression ends.
    return reinterpret_cast<const quint8*>(a.constData());
}

using Texts = std::function<QStringList()>;

// An extended message of payload bytes (chunked, count objects).
Symbols extendedMessage(int type, const QByteArray& payload) {
    // The two bytes of the extended header share the objects with the payload, and the sum is
    // rounded up to whole objects: 9 payload bytes give (9 + 2 + 3) / 4 = 3.
    const int count = (payload.size() + 2 + 3) / 4;
    // In the message header, 0x8000 marks an extended message and 0x80 is revision 3.0. In the
    // extended header, 0x8000 means chunked and the low bits hold the payload size, so 9 bytes
    // give 0x8009.
    Symbols s = orderedSet(0) + nibbles(quint32(count) << 12 | 0x8000u | 0x80u | quint32(type), 4) +
                nibbles(0x8000u | quint32(payload.size()), 4);
    // Fills the last object with zero bytes, so that the data is as long as the object count
    // claims. The eight zero nibbles after it stand where the CRC goes.
    for (int i = 0; i < count * 4 - 2; ++i)
        s = s + nibbles(i < payload.size() ? quint8(payload[i]) : 0, 2);
    return s + nibbles(0, 8);
}

// Decodes symbol streams into a record list and asks for the Detail text of single rows. The pane
// is computed on each detail() call, so a test can change the option or the definition file
// between calls.
class USBPDRecordDetail : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        refreshPaWorkFolder();
        createUSBPD(instance);
    }
    void decode(const std::vector<Symbols>& messages, bool vdm = false) {
        // The VDM option is written on every call, so a test that does not ask for it decodes with
        // it off.
        paramOf(instance)->blob().decodeVdm = quint8(vdm);
        std::vector<Packet> packets;
        for (const Symbols& m : messages)
            packets.push_back({m});
        decodeInto(instance, wordsOf(packets), list);
    }
    // The Detail pane of row's "Data Object(s)" cell.
    QString detail(int row, QString out = QString()) {
        // Mimics a selection in the record table: the id is taken from the row's own data cell.
        // out may be filled beforehand to see whether the pane is left alone.
        const PARecordCells& c = list.at(quint64(row))->cells;
        const QByteArray cell =
            c.isNull(kUSBPDCellData) ? QByteArray() : c.value(kUSBPDCellData).toByteArray();
        // Bytes 1 to 4 of the cell, most significant first, after a leading byte. 03 01 31 04 00
        // gives 0x01310400; a null cell or one under five bytes gives 0.
        const quint32 id = cell.size() >= 5 ? quint32(u8(cell)[1]) << 24 | quint32(u8(cell)[2]) << 16 |
                                                  quint32(u8(cell)[3]) << 8 | u8(cell)[4]
                                            : 0;
        // The column passed is one above the cell index. The call must return true even where it
        // has nothing to describe.
        EXPECT_TRUE(usbPdRecordDetail(decoderOf(instance), &list, id, row, kUSBPDCellData + 1, &out));
        return out;
    }
    void writeDefinitions(const QByteArray& text) {
        QFile f(paWorkFolder() + QLatin1String(kVdmDefinitionFileName));
        // Opening for writing truncates, so each call replaces the whole file, and it is closed
        // before the next detail() reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    PAProtocolInstance instance;
    PARecordList list;
};

// Builds the expected pane: the texts are joined without a separator, converted to HTML once,
// followed by the dump if there is one, and wrapped. wrap({}) is therefore the pane of a row that
// has no description.
QString wrap(const QStringList& texts, const QByteArray& dump = QByteArray()) {
    QString t = htmlText(texts.join(QString()));
    if (!dump.isEmpty())
        t += formatRawBytes(dump, 8, 0, QStringLiteral("[Raw Data]"), true, 0);
    return monospaceHtml(t);
}

// The top two bits of a PDO choose its kind: 00 fixed, 01 battery, 10 variable. kFixed encodes 100
// × 50 mV = 5 V and 300 × 10 mA = 3 A.
const quint32 kFixed = 0x0801912C, kBattery = 0x4190642D, kVariable = 0x8190642D;
const Symbols kSourceCaps = message(0, header(3, 1), {kFixed, kBattery, kVariable}, 0);

TEST_F(USBPDRecordDetail, DataMessagesPickTheirDecoder) {
    // A request carries only an object position in its top digit, and the kind of the PDO there
    // decides how it is read. Position 1 is the fixed PDO of kSourceCaps; position 5 lies beyond
    // its three PDOs, so nothing can be described.
    const quint32 rdo = 0x1103204B, noPdo = 0x5103204B, eprRdo = 0x1103204B;
    // Bits 29 to 27 of idHeader hold product type 1. That is the 1 << 4 in the argument expected
    // for the sixth VDO, whose index is 5 counted from the ID Header as 0.
    const quint32 idHeader = 0x4C0008AB, dpStatus = 0x0000019A, dpConfig = 0x00000406;
    // Each data object takes one row, so rows run on across messages: 0-2 source PDOs, 3-4 sink
    // PDOs, 5 and 6 requests, 7-8 EPR_Request, 9-11 and 12-14 the same VDM at revisions 3.0 and
    // 2.0, 15-18 DisplayPort, 19 the other SVID, 20-26 the seven-object VDM. A message added in
    // the middle shifts every later row.
    decode({kSourceCaps, message(0, header(2, 4), {kFixed, 0x0002D0C8}, 0),
            message(0, header(1, 2), {rdo}, 0), message(0, header(1, 2), {noPdo}, 0),
            message(0, header(2, 9), {eprRdo, kFixed}, 0),
            message(0, header(3, 15), {0xFF008041, idHeader, 0x00000001}, 0),
            message(0, header(3, 15, 1), {0xFF008041, idHeader, 0x00000001}, 0),
            message(0, header(2, 15), {0xFF018150, dpStatus}, 0),
            message(0, header(2, 15), {0xFF018151, dpConfig}, 0), message(0, header(1, 15), {0x12348041}, 0),
            message(0, header(7, 15), {0xFF008041, idHeader, 1, 2, 3, 4, 0x12345678}, 0)});
    // Runs a describe function on a fresh list, so that an expected value can be written inside
    // the table.
    const auto with = [](std::function<void(QStringList&)> f) {
        QStringList out;
        f(out);
        return out;
    };
    bool avs = false;
    // Most expected texts come from the describe functions themselves, so these cases test which
    // decoder is picked and with which arguments, not its wording. The VDM headers and DisplayPort
    // objects are spelled out instead.
    const struct Case {
        const char* name;
        int row;
        QStringList texts;
    } cases[] = {
        {"row 0 is its own first row", 0,
         with([&](QStringList& o) { describeFixedPdo(u8(be(kFixed)), 4, o, 49, 1); })},
        {"third source PDO", 2,
         with([&](QStringList& o) { describeVariablePdo(u8(be(kVariable)), 4, o, 49); })},
        {"second source PDO", 1,
         with([&](QStringList& o) { describeBatteryPdo(u8(be(kBattery)), 4, o, 49); })},
        {"sink PDO", 4, with([&](QStringList& o) { describeFixedPdo(u8(be(0x0002D0C8)), 4, o, 0, 1); })},
        {"Request naming a seen PDO", 5,
         with([&](QStringList& o) { describeFixedRdo(u8(be(rdo)), 4, o, 1); })},
        {"Request naming no PDO: only the wrapping", 6, {}},
        {"EPR_Request RDO by the stored source PDO", 7,
         with([&](QStringList& o) { describeFixedRdo(u8(be(eprRdo)), 4, o, 1); })},
        {"EPR_Request PDO copy", 8,
         with([&](QStringList& o) { describeFixedPdo(u8(be(kFixed)), 4, o, 0, 1); })},
        {"VDM header, PD SID",
         9,
         {"FF008041\nSVID(FF00; PD SID)\nVDM Type(Structured VDM(1))\nStructured VDM Version(1.0)\n"
          "Object Position(0)\nCommand Type(ACK)\nCommand(Discover Identity)\n"}},
        {"ID Header VDO, revision 3.0 layout", 10,
         with([&](QStringList& o) { describeIdentityVdo(u8(be(idHeader)), 4, o, 1, 0); })},
        {"ID Header VDO, revision 2.0 layout", 13,
         with([&](QStringList& o) { describeIdentityVdo(u8(be(idHeader)), 4, o, 0, 0); })},
        {"DisplayPort Status",
         16,
         {"0000019A\nIRQ_HPD(1)\nHPD Status(HPD_High)\nExit DisplayPort Mode Request(Maintain current mode)\n"
          "USB Configuration Request(Maintain current configuration)\nMulti-function "
          "Perferred(Multi-function "
          "preferred)\nEnabled(Adapter DisplayPort functionality is enabled and operational)\nPower "
          "Low(Adapter is "
          "functioning normally or is disabled)\nDFP_D/UFP_D Connected(UFP_D)\n"}},
        {"DisplayPort Configure",
         18,
         {"00000406\nConfigure UFP_U Pin Assignment(C)\nSignaling for Transport of DisplayPort Protocol(DP "
          "v1.3)\nSelect Configuration(UFP_U as UFP_D)\n"}},
        {"third product-type VDO by the ID Header's product type", 26,
         with([&](QStringList& o) { describeIdentityVdo(u8(be(0x12345678)), 4, o, 1 | 1 << 4, 5); })},
        {"structured VDM of another SVID, option off",
         19,
         {"12348041\nSVID(1234)\nVDM Type(Structured)\nStructured VDM Version(1.0)\nObject Position(0)\n"
          "Command Type(ACK)\nCommand(Discover Identity)\n"}},
    };
    (void)avs;
    ASSERT_EQ(list.count(), 27u);
    // These are indexes into cases, not rows, and move if a case is inserted before them. Equal or
    // empty expected lists would let the loop pass without proving which layout was chosen.
    EXPECT_NE(cases[9].texts, cases[10].texts) << "the two ID Header layouts differ";
    EXPECT_FALSE(cases[13].texts.join(QString()).isEmpty());
    for (const Case& c : cases)
        EXPECT_EQ(detail(c.row).toStdString(), wrap(c.texts).toStdString()) << c.name;
}

TEST_F(USBPDRecordDetail, ExtendedPayloadsAndTheirDump) {
    // Vendor and product ID, low byte first (0x1234 and 0x5678), then a text made of characters
    // that HTML would interpret.
    const QByteArray info = QByteArray::fromHex("34127856") + "<b>&x";
    const QByteArray status = QByteArray::fromHex("1E0000000000");
    // The third message has the extended bit set but an object count and a size of 0, so it has no
    // payload.
    decode({extendedMessage(7, info), extendedMessage(2, status),
            orderedSet(0) + nibbles(0x8082, 4) + nibbles(0x0000, 4) + nibbles(0, 8)});
    // An extended message takes a single row whatever its number of objects.
    ASSERT_EQ(list.count(), 3u);
    QStringList infoTexts, statusTexts;
    // 9 payload bytes and the 2 header bytes make 11, so one zero byte fills the third object and
    // shows up in both texts and dump. The status payload needs none: 6 + 2 = 8.
    const QByteArray infoPayload = info + QByteArray(1, '\0'); // to the chunk's whole objects
    describeManufacturerInfo(infoPayload.size(), u8(infoPayload), infoTexts);
    describeStatus(status.size(), u8(status), statusTexts);
    ASSERT_FALSE(infoTexts.isEmpty());

    const QString manufacturer = detail(0);
    EXPECT_EQ(manufacturer.toStdString(), wrap(infoTexts, infoPayload).toStdString());
    EXPECT_TRUE(manufacturer.contains(QLatin1String("(&lt;b&gt;&amp;x)"))) << "bus bytes are escaped";
    EXPECT_EQ(detail(1), wrap(statusTexts, status));
    // The prefilled text must come back as it was, not be cleared or wrapped.
    EXPECT_EQ(detail(2, QStringLiteral("kept")), QStringLiteral("kept"))
        << "no payload: the pane is unchanged";
}

TEST_F(USBPDRecordDetail, DefinitionFileIsReadAgainForEachSelection) {
    // The file names SVID 1234, command 4 in bits 4 to 0, and bit 0 of the first VDO.
    writeDefinitions("##VDM 1\n#Header\nBits<31:16>,1234,Acme <Lamps>\nBits<4:0>,4,Light\n#Header\n"
                     "#VDO 1\nVDO<0>,1,Lamp on\n#VDO 1\n##VDM 1\n");
    // 0x12348144 splits into SVID 1234, structured (bit 15), object position 1 (bits 10 to 8), ACK
    // (bits 7 to 6) and command 4. The messages are decoded just this once; every later difference
    // comes from the file or the option.
    decode({message(0, header(2, 15), {0x12348144, 0x00000001}, 0)}, true);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(detail(0),
              wrap({"12348144\nSVID(1234; Acme <Lamps>)\nVDM Type(Structured VDM(1))\n"
                    "Structured VDM Version(1.0)\nObject Position(1)\nCommand Type(ACK)\nCommand(Light)\n"}));
    EXPECT_EQ(detail(1), wrap({"00000001\nVDO 1(00000001):\nLamp on\n\n"}));

    // Command 4 now has an empty name, so the built-in one, Enter Mode, is shown, while the SVID
    // and the VDO still take their texts from the file.
    writeDefinitions("##VDM 1\n#Header\nBits<31:16>,1234,Acme\nBits<4:0>,4,\n#Header\n"
                     "#VDO 1\nVDO<0>,1,Lamp lit\n#VDO 1\n##VDM 1\n");
    EXPECT_EQ(detail(0), wrap({"12348144\nSVID(1234; Acme)\nVDM Type(Structured VDM(1))\n"
                               "Structured VDM Version(1.0)\nObject Position(1)\nCommand Type(ACK)\n"
                               "Command(Enter Mode)\n"}));
    EXPECT_EQ(detail(1), wrap({"00000001\nVDO 1(00000001):\nLamp lit\n\n"}));

    QFile::remove(paWorkFolder() + QLatin1String(kVdmDefinitionFileName));
    // Without the file a VDO is reduced to its number and value, even with the option on.
    EXPECT_EQ(detail(1), wrap({"00000001\nVDO 1(00000001)\n"}));
    // The option is also looked at for each selection: the rows are not decoded again, and the
    // file written next is ignored although it names this SVID.
    paramOf(instance)->blob().decodeVdm = 0;
    writeDefinitions("##VDM 1\n#Header\nBits<31:16>,1234,Acme\n#Header\n##VDM 1\n");
    EXPECT_TRUE(detail(0).contains(QLatin1String("VDM Type(Structured)"))) << "option off: built-in texts";
}

TEST_F(USBPDRecordDetail, WalkStopsAfterTheRowsOneMessageSpans) {
    decode({kSourceCaps});
    ASSERT_EQ(list.count(), 3u);
    // The records are copied, because clear() below removes the ones the list's pointers refer to.
    const PAReportRecord first = *list.at(0), pdo = *list.at(2);
    list.clear();
    // Builds a list no real message gives: one first row followed by eight continuation rows, all
    // carrying the variable PDO. The object count field has three bits, so a message has at most
    // seven objects.
    list.append(&first);
    for (int i = 0; i < 8; ++i)
        list.append(&pdo);
    QStringList variable;
    describeVariablePdo(u8(be(kVariable)), 4, variable, 49);
    // Row 7 still finds the header in row 0 and so is described as a source PDO; row 8 is one step
    // too far.
    EXPECT_EQ(detail(7).toStdString(), wrap(variable).toStdString()) << "first row seven rows up";
    // Beyond reach the cell's own value stands for the header: a control
    // message's, which has no description.
    EXPECT_EQ(detail(8).toStdString(), wrap({}).toStdString());

    // A cell from a file without its payload bytes.
    PAReportRecord shortCell = first;
    // Exactly the five bytes detail() needs for an id, with nothing after them. The row must give
    // the bare wrapping rather than read past the cell's end.
    shortCell.cells.setBytes(kUSBPDCellData, QByteArray::fromHex("0301310400"));
    list.append(&shortCell);
    EXPECT_EQ(detail(9).toStdString(), wrap({}).toStdString());
}

} // namespace
