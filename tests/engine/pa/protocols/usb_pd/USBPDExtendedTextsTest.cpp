// The extended-message payload decoders: one table over the message codes
// with short, boundary and full payloads (an empty text: nothing appended),
// then the EPR capabilities chunk states and PDO offsets.
#include "engine/pa/protocols/usb_pd/USB_PDExtendedTexts.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using Decoder = void (*)(int, const quint8*, QStringList&);

struct PayloadCase {
    const char* name;
    Decoder decode;
    const char* hex;
    const char* text;
};

const PayloadCase kCases[] = {
    {"81 full", describeSourceCapabilitiesExtended,
     "8780 3412 78563412 01 02 06 10 05 03 0000 1F00 4498 05 03 21 E4 F0",
     "Offset 0:VID(8087)\nOffset 2:PID(1234)\nOffSet 4:XID(12345678)\nOffset 8:FW Version(01)\n"
     "Offset 9:HW Version(02)\nOffset 10:Voltage Regulation(Resreved;90% IoC)\nOffset 11:Holdup Time(10)\n"
     "Offset 12:Compliance(LPS/PS2)\nOffset 13:Touch Current(EPS/Ground)\n"
     "Offset 14:Peak Current1(OverLoad 0%/Period 0 ms/Duty 0%/VBus Droop 0%)\n"
     "Offset 16:Peak Current2(OverLoad 250%/Period 0 ms/Duty 0%/VBus Droop 0%)\n"
     "Offset 18:Peak Current3(OverLoad 40%/Period 40 ms/Duty 15%/VBus Droop 5%)\n"
     "Offset 20:Touch Temp(Reserved)\n"
     "Offset 21:Source Inputs(External supply present/External supply is unconstrained)\n"
     "Offset 22:Batteries(2 Hot Swappable Batteries;1 Fixed Batteries)\nOffset 23:SPR PDP(64)\n"
     "Offset 24:EPR PDP(F0)\n"},
    {"81 one byte short", describeSourceCapabilitiesExtended,
     "8780 3412 78563412 01 02 06 10 05 03 0000 1F00 4498 05 03 21 E4", ""},
    {"82 two bytes", describeStatus, "C8 01", ""},
    {"82 short form, 200 degrees", describeStatus, "C8 01 00",
     "Offset 0:Internal Temp(200 degree C)\nOffset 1:Flags(Thermal Shutdown On)\n"},
    {"82 short form below seven bytes", describeStatus, "00 00 00 00 00 00",
     "Offset 0:Internal Temp(feature not supported)\nOffset 1:Flags(Thermal Shutdown OFF)\n"},
    {"82 full form", describeStatus, "01 1E 21 1E 06 3E 1A",
     "Offset 0:Internal Temp(temperature is less than 2 degree C)\n"
     "Offset 1:Present Input(External Power/AC Internal Power from Battery Internal Power from non-Battery)\n"
     "Offset 2:Present Battery Input(Hot Swappable Battery(2)/Fixed Battery(1))\n"
     "Offset 3:Event Flags(OCPOTP Sink(OVP)/Source(Reserved) CF mode)\nOffset 4:Temperature Status(Over "
     "temperature)\n"
     "Offset 5:Power Status(Cable supported current;Insufficient power;Insufficient external power;Event "
     "flags; "
     "Temperature)\n"
     "Offset 6:Power Status Change(New Power State(Modern Standby, 2);New Power State Indicator(Breathing "
     "LED, 3))\n"},
    {"82 full form, nothing set", describeStatus, "00 02 00 00 00 00 00 00",
     "Offset 0:Internal Temp(feature not supported)\nOffset 1:Present Input(External Power/DC )\n"
     "Offset 2:Present Battery Input(Reserved)\nOffset 3:Event Flags(CV mode)\n"
     "Offset 4:Temperature Status(Not Supported)\nOffset 5:Power Status(N;N;N;N;N)\n"
     "Offset 6:Power Status Change(New Power State(Not Supported, 0);New Power State Indicator(Off LED, "
     "0))\n"},
    {"83 empty", describeGetBatteryCap, "", ""},
    {"83 fixed", describeGetBatteryCap, "03", "Offset 0:Battery Cap Ref(Fixed Batteries)\n"},
    {"83 hot swappable", describeGetBatteryCap, "05", "Offset 0:Battery Cap Ref(Hot Swappable Batteries)\n"},
    {"83 reserved", describeGetBatteryCap, "08", "Offset 0:Battery Cap Ref(Reserved)\n"},
    {"85 one byte short", describeBatteryCapabilities, "8780 3412 6400 FFFF", ""},
    {"85 full", describeBatteryCapabilities, "8780 3412 6400 FFFF 01",
     "Offset 0:VID(8087)\nOffset 2:PID(1234)\nOffSet 4:Battery Design Capacity(10.000000 WH)\n"
     "Offset 6:Battery Last Full Charge Capacity(last full charge capacity unknown)\n"
     "Offset 8:Battery Type(Invalid Battery reference)\n"},
    {"85 no battery", describeBatteryCapabilities, "0000 0000 0000 0000 00",
     "Offset 0:VID(   0)\nOffset 2:PID(   0)\nOffSet 4:Battery Design Capacity(Battery not present)\n"
     "Offset 6:Battery Last Full Charge Capacity(Battery not present)\nOffset 8:Battery Type(Reserved)\n"},
    {"86 one byte", describeGetManufacturerInfo, "01", ""},
    {"86 battery", describeGetManufacturerInfo, "01 05",
     "Offset 0:Manufacturer Info Target(Battery)\nOffset 1:Manufacturer Info Ref(Hot Swappable Batteries)\n"},
    {"86 port", describeGetManufacturerInfo, "00 02",
     "Offset 0:Manufacturer Info Target(Port/Cable Plug)\nOffset 1:Manufacturer Info Ref(Reserved)\n"},
    {"87 three bytes", describeManufacturerInfo, "8780 34", ""},
    {"87 four bytes", describeManufacturerInfo, "8780 3412", "Offset 0:VID(8087)\nOffset 2:PID(1234)\n"},
    {"87 string ends at zero", describeManufacturerInfo, "8780 3412 41434D45 00 5A",
     "Offset 0:VID(8087)\nOffset 2:PID(1234)\nOffset 4:Manufacturer String(ACME)\n"},
    {"87 26 bytes", describeManufacturerInfo, "8780 3412 41424344454647484950 51525354555657585960 6162",
     "Offset 0:VID(8087)\nOffset 2:PID(1234)\nOffset 4:Manufacturer String(ABCDEFGHIPQRSTUVWXY`ab)\n"},
    {"87 27 bytes", describeManufacturerInfo, "8780 3412 41424344454647484950 51525354555657585960 616263",
     ""},
    {"92 three bytes", describePpsStatus, "FFFF FF", ""},
    {"92 not supported", describePpsStatus, "FFFF FF 00",
     "Offset 0:Output Voltage(Not Supported)\nOffset 2:Output Current(Not Supported)\n"
     "Offset 3:Real Time Flags(PTF-Not Supported;Constant Voltage mode)\n"},
    {"92 values", describePpsStatus, "F401 3C 0E",
     "Offset 0:Output Voltage(10000 mV)\nOffset 2:Output Current(3000 mA)\n"
     "Offset 3:Real Time Flags(PTF-Over temperature;Current Foldback mode)\n"},
    {"93 three bytes", describeCountryInfo, "5553 00", ""},
    {"93 four bytes", describeCountryInfo, "5553 0000",
     "Offset 0:Country Code(5355)\nOffset 2:Reserved(   0)\n"},
    {"93 data", describeCountryInfo, "5553 0000 AB CD",
     "Offset 0:Country Code(5355)\nOffset 2:Reserved(   0)\nOffset 4:Data(AB)Offset 5:Data(CD)"},
    {"94 three bytes", describeCountryCodes, "0200 55", ""},
    {"94 odd length", describeCountryCodes, "0200 5553 44",
     "Offset 0:Length(2)\nOffset 2:Country Code(5355)"},
    {"94 two codes", describeCountryCodes, "0200 5553 4445",
     "Offset 0:Length(2)\nOffset 2:Country Code(5355)Offset 4:Country Code(4544)"},
    {"95 one byte short", describeSinkCapabilitiesExtended,
     "8780 3412 78563412 01 02 01 01 3412 05 02 12 15 8F 2D", ""},
    {"95 full", describeSinkCapabilitiesExtended, "8780 3412 78563412 01 02 01 01 3412 05 02 12 15 8F 2D 64",
     "Offset 0:VID(8087)\nOffset 2:PID(1234)\nOffSet 4:XID(12345678)\nOffset 8:FW Version(01)\n"
     "Offset 9:HW Version(02)\nOffset 10:SKEDB Version(1.0)\nOffset 11:Load Step(500mA/us)\n"
     "Offset 12:Sink Load Characteristics(1234)\nOffset 14:Compliance(LPS  PS2)\nOffset 15:Touch Temp(TS2)\n"
     "Offset 16:Battery Info=Swappable(1);Fixed(2)\nOffset 17:Sink Modes(PPS;;Mains;;Battery unlimited)\n"
     "Offset 18:Sink Min.PDP(15)\nOffset 19:Sink Operational PDP(45)\nOffset 20:Sink Max.PDP(100)\n"},
    {"96 one byte", describeExtendedControl, "01", ""},
    {"96 keep alive", describeExtendedControl, "03 00",
     "Offset 0:Type(EPR_KeepAlive, 3)\nOffset 1:Data(00)\n"},
    {"96 type 5", describeExtendedControl, "05 AA", "Offset 0:Type(Resrv, 5)\nOffset 1:Data(AA)\n"},
    {"110 three bytes", describeVendorDefinedExtended, "018087", ""},
    {"110 data", describeVendorDefinedExtended, "01808780 11 22",
     "VDM Header/VID(8087)/Unstructured VDM(1)\nData 0(11)Data 1(22)"},
};

QByteArray bytesOf(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

TEST(USBPDExtendedTexts, PayloadTable) {
    for (const PayloadCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const QByteArray b = bytesOf(c.hex);
        QStringList out;
        c.decode(b.size(), reinterpret_cast<const quint8*>(b.constData()), out);
        if (*c.text == 0) {
            EXPECT_TRUE(out.isEmpty()) << out.value(0).toStdString();
        } else {
            ASSERT_EQ(1, out.size());
            EXPECT_EQ(c.text, out[0].toStdString());
        }
    }
}

// The byte-list payloads hold at most 260 bytes.
TEST(USBPDExtendedTexts, ByteListsStopAt260Bytes) {
    const QByteArray b(261, '\x01');
    for (Decoder d : {describeCountryInfo, describeCountryCodes, describeVendorDefinedExtended}) {
        QStringList out;
        d(261, reinterpret_cast<const quint8*>(b.constData()), out);
        d(260, reinterpret_cast<const quint8*>(b.constData()), out);
        ASSERT_EQ(1, out.size());
    }
}

const char* const kFixedSource =
    "Fixed Supply PDO-Source(0001912C)\nDual-Role Power(0)\nUSB Suspend Supported(0)\nUnconstrained "
    "Power(0)\n"
    "USB Communications Capable(0)\nDual-Role Data(0)\nUnchunked Extended Messages Supported(0)\n"
    "EPR Mode Capable(0)\nPeak Current(0)\nVoltage(5.00 V)\nMaximum Current(3.00 A)\n\n";
const char* const kFixedSink =
    "Fixed Supply PDO-Sink(0001912C)\nDual-Role Power(0)\nHigher Capability(0)\nUnconstrained Power(0)\n"
    "USB Communications Capable(0)\nDual-Role Data(0)\nFast Role Swap(Fast Swap not supported)\n"
    "Voltage(5.00 V)\nOperational Current(3.00 A)\n\n";

struct EprCase {
    const char* name;
    const char* hex;
    int state;
    bool chunked, request;
    int objects;
    // The first bytes of each PDO described, in order.
    std::vector<const char*> starts;
};

// PDOs, little-endian: a fixed 5 V 3 A, a battery, a variable, a fixed again.
const char* const kFourPdos = "2C910100 2C910140 2C910180 2C910100";

const EprCase kEprCases[] = {
    {"state 0, whole payload",
     kFourPdos,
     0,
     false,
     false,
     3,
     {"Fixed Supply PDO-Source(0001912C)", "Battery Supply PDO-Source(4001912C)",
      "Variable Supply(non-Battery) PDO-Source(8001912C)", "Fixed Supply PDO-Source(0001912C)"}},
    {"state 0 chunked ends at the object count",
     kFourPdos,
     0,
     true,
     false,
     2,
     {"Fixed Supply PDO-Source(0001912C)", "Battery Supply PDO-Source(4001912C)"}},
    {"state 0, a partial PDO at the end",
     "2C910100 2C91",
     0,
     false,
     false,
     0,
     {"Fixed Supply PDO-Source(0001912C)"}},
    {"state 0, request chunk", kFourPdos, 0, false, true, 3, {}},
    {"state 2 starts at 4 x count + n - 28",
     kFourPdos,
     2,
     true,
     false,
     3,
     {"Fixed Supply PDO-Source(0001912C)", "Battery Supply PDO-Source(4001912C)",
      "Variable Supply(non-Battery) PDO-Source(8001912C)", "Fixed Supply PDO-Source(0001912C)"}},
    {"state 2, later start",
     kFourPdos,
     2,
     true,
     false,
     5,
     {"Variable Supply(non-Battery) PDO-Source(8001912C)", "Fixed Supply PDO-Source(0001912C)"}},
    {"state 2, start before the payload", kFourPdos, 2, true, false, 0, {}},
    {"state 2, start past the payload", kFourPdos, 2, true, false, 7, {}},
    {"state 3", kFourPdos, 3, false, false, 3, {}},
};

TEST(USBPDExtendedTexts, EprCapabilitiesChunks) {
    for (const EprCase& c : kEprCases) {
        SCOPED_TRACE(c.name);
        const QByteArray b = bytesOf(c.hex);
        QStringList out;
        bool avs = false;
        describeEprCapabilities(b.size(), reinterpret_cast<const quint8*>(b.constData()), out, c.state,
                                c.chunked, c.request, c.objects, true, avs);
        ASSERT_EQ(int(c.starts.size()), out.size());
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_TRUE(out[int(i)].startsWith(QLatin1String(c.starts[i]))) << out[int(i)].toStdString();
    }
    QStringList out;
    bool avs = false;
    const QByteArray b = bytesOf(kFourPdos);
    describeEprCapabilities(b.size(), reinterpret_cast<const quint8*>(b.constData()), out, 0, false, false, 1,
                            true, avs);
    ASSERT_EQ(4, out.size());
    EXPECT_EQ(kFixedSource, out[0].toStdString());
    out.clear();
    describeEprCapabilities(b.size(), reinterpret_cast<const quint8*>(b.constData()), out, 0, false, false, 1,
                            false, avs);
    ASSERT_EQ(4, out.size());
    EXPECT_EQ(kFixedSink, out[0].toStdString());
}

TEST(USBPDExtendedTexts, EprChunkLine) {
    QStringList out;
    bool avs = false;
    const QByteArray b(26, '\0');
    describeEprCapabilities(b.size(), reinterpret_cast<const quint8*>(b.constData()), out, 1, true, false, 3,
                            true, avs);
    EXPECT_EQ(QStringList{"Chunked(1)/Request(0)/Size(1A)\r\n"}, out);
}

// An APDO chooses AVS or PPS for the next Programmable RDO, from a source's
// payload or a sink's.
TEST(USBPDExtendedTexts, EprApdoSetsAvsForSourceAndSink) {
    QStringList out;
    bool avs = false;
    describeEprPdo(false, 0xD0000000u, 3, out, avs);
    EXPECT_TRUE(avs);
    describeEprPdo(true, 0xC0000000u, 3, out, avs);
    EXPECT_FALSE(avs);
    describeEprPdo(true, 0xE0000000u, 3, out, avs);
    EXPECT_TRUE(avs);
    describeEprPdo(true, 0x0001912Cu, 0, out, avs);
    EXPECT_TRUE(avs);
    ASSERT_EQ(4, out.size());
    EXPECT_TRUE(out[0].startsWith(QLatin1String("Augmented Power Data Object(APDO)-Source(D0000000)\n"
                                                "Type(EPR Adjust Voltage Supply)")));
}

} // namespace
