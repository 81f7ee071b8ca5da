/*
 * Builds the Detail pane's HTML for the data cell a user selects. usbPdRecordDetail copies the
 * selected record, walks up to the first row of its message to rebuild the header, picks an object
 * kind from the message type and hands the payload to a decoder for extended messages, power
 * objects or VDOs. These append plain texts, which are joined and converted to HTML at the end.
 * The decoder object is shared with the capture worker, so its PDO and SVID lists are read under
 * its mutex. Its avsSelected flag outlives a call, so showing a source APDO affects how a later
 * request is described.
 */
#include "engine/pa/protocols/usb_pd/USB_PDRecordDetail.h"

#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/protocols/usb_pd/USB_PDExtendedTexts.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDObjectTexts.h"
#include "engine/pa/protocols/usb_pd/USB_PDVdoTexts.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"

#include <QMutexLocker>
#include <QString>
#include <algorithm>
#include <vector>

namespace {

// QString::asprintf formats numbers in the C locale whatever the user's.
using Fmt = QString;

// The first row and at most seven data objects.
constexpr int kMessageRows = 8;

// The command is a five-bit field. Values 7 to 15 and 18 to 31 are Reserved here; 16 and 17 get
// their DisplayPort names whatever the SVID, as the caller does not pass it.
const char* commandText(int command) {
    static const char* const kCommands[7] = {"Reserved",       "Discover Identity", "Discover SVIDs",
                                             "Discover Modes", "Enter Mode",        "Exit Mode",
                                             "Attention"};
    if (command >= 0 && command < 7)
        return kCommands[command];
    if (command == 16)
        return "DisplayPort Status Update";
    if (command == 17)
        return "DisplayPort Configure";
    return "Reserved";
}

// Most significant byte first: 12 34 56 78 gives 12345678. A short payload gives 0, which looks
// like a real word, so callers that must tell the two apart check the size themselves.
quint32 payloadWord(const QByteArray& payload) {
    if (payload.size() < 4)
        return 0;
    const auto* b = reinterpret_cast<const quint8*>(payload.constData());
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

// The pointer is borrowed from the array and is valid only as long as that array exists unchanged.
const quint8* bytesOf(const QByteArray& a) {
    return reinterpret_cast<const quint8*>(a.constData());
}

// The decoder's PDO and SVID lists, read while the capture worker may write
// them.
template <typename F> void underListLock(cPAUSB_PD_FWData* decoder, F f) {
    // With no decoder the function is not run at all, so callers must give their result a default
    // first, as with the PDO type of -1.
    if (!decoder)
        return;
    QMutexLocker locker(decoder->detailMutex());
    f();
}

// A request has the form of the PDO it refers to, and fixed and variable supplies share one. The
// -1 for an unknown type makes the caller skip the description.
int rdoKindOfPdoType(int type) {
    if (type == 0 || type == 2)
        return kPdFixedRdo;
    if (type == 1)
        return kPdBatteryRdo;
    if (type == 3)
        return kPdProgrammableRdo;
    return -1;
}

// The result is a deep copy, so it stays valid after the record and the temporary buffer are gone.
// A missing or empty cell gives an empty array.
QByteArray dataCell(const PAReportRecord& r, int cell) {
    int n = 0;
    QByteArray keep;
    const uchar* b = r.cells.bytesOf(cell, &n, &keep);
    return b && n > 0 ? QByteArray(reinterpret_cast<const char*>(b), n) : QByteArray();
}

// The message a row belongs to, from the typed cells of its first row.
struct MessageHead {
    bool found = false;
    quint32 header = 0; // the fields the detail reads, rebuilt
    // The VDM header or the request object that the later rows depend on. It stays 0 for control
    // and extended messages.
    quint32 firstObject = 0;
    // The object after the first (a Discover Identity's ID Header VDO); 0
    // when the selected row is the first.
    quint32 secondObject = 0;
    // Counts from 1 at the message's first row. It is 0 if no message was found, or if it is a
    // control or extended one.
    int objectNumber = 0;
};

// Walks up from the selected row until a row has a message type cell, which marks the first row of
// a message. The header is then put together from that row's typed cells.
MessageHead findMessage(cPAUSB_PD_FWData* decoder, PARecordList* list, int row, int dataCellIndex) {
    MessageHead m;
    // Bounds the search to one message: from row 10 it goes no higher than row 3, which makes
    // eight rows.
    const int lowest = std::max(0, row - (kMessageRows - 1));
    PAReportRecord r;
    quint32 above = 0;
    for (int i = row; i >= lowest; --i) {
        if (!paCopyRecord(decoder, list, i, &r))
            break;
        if (r.cells.isNull(kUSBPDCellMessage)) {
            // Overwritten at each step up, so on arrival at the first row it holds the object
            // directly below that row, the second one. The six bytes skipped stand before the
            // payload in the cell.
            above = payloadWord(dataCell(r, dataCellIndex).mid(6));
            continue;
        }
        const int code = r.cells.toInt(kUSBPDCellMessage);
        const int count = r.cells.toInt(kUSBPDCellObjectCount) & 7;
        const bool extended = r.cells.toInt(kUSBPDCellExtended) == 9;
        // The code cell counts control, data and extended messages from different bases, and the
        // subtraction gives back the five-bit type. Code 49 with one object is type 1; with
        // revision cell 14, which stands for 2, the rebuilt header is 1081.
        const int base = count == 0 ? kUSBPDControlBase : extended ? kUSBPDExtendedBase : kUSBPDDataBase;
        // Revision cells start at code 12. The lower bound turns a smaller value into revision 0,
        // where a negative number would leave stray bits after the mask.
        const int revision = std::max(0, r.cells.toInt(kUSBPDCellRevision) - 12) & 3;
        m.found = true;
        m.header = quint32((code - base) & 0x1F) | quint32(revision) << 6 | quint32(count) << 12 |
                   quint32(extended) << 15;
        if (!extended && count > 0) {
            m.firstObject = payloadWord(dataCell(r, dataCellIndex).mid(6));
            m.objectNumber = row - i + 1;
            m.secondObject = i < row ? above : 0;
        }
        return m;
    }
    return m;
}

} // namespace

// Each flag bit selects one of two phrases, and bits 1..0 the connection text. For 0000009A the
// HPD status is high, multi-function is preferred, the adapter is enabled and UFP_D is connected.
void describeDisplayPortStatus(quint32 v, QStringList& out) {
    static const char* const kConnected[4] = {"Neither DFP_D nor UFP_D is connected, or Adapter is disabled",
                                              "DFP_D", "UFP_D", "Both DFP_D and UFP_D are connected"};
    const auto pick = [v](int b, const char* off, const char* on) { return (v >> b) & 1 ? on : off; };
    out << Fmt::asprintf(
        "%08X\nIRQ_HPD(%d)\nHPD Status(%s)\nExit DisplayPort Mode Request(%s)\nUSB Configuration "
        "Request(%s)\nMulti-function Perferred(%s)\nEnabled(%s)\nPower Low(%s)\nDFP_D/UFP_D Connected(%s)\n",
        v, int((v >> 8) & 1), pick(7, "HPD_Low", "HPD_High"),
        pick(6, "Maintain current mode", "Request exit from DisplayPort Mode (if in DisplayPort Mode)"),
        pick(5, "Maintain current configuration",
             "Request switch to USB Configuration (if in DisplayPort Configuration)"),
        pick(4, "No preference for Multi-function", "Multi-function preferred"),
        pick(3, "Adapter DisplayPort functionality is disabled",
             "Adapter DisplayPort functionality is enabled and operational"),
        pick(2, "Adapter is functioning normally or is disabled",
             "Adapter has detected low power and disabled DisplayPort support"),
        kConnected[v & 3]);
}

// For 00000406 the pin assignment is C, the signaling DP v1.3 and the configuration UFP_U as
// UFP_D.
void describeDisplayPortConfigure(quint32 v, QStringList& out) {
    const int pins = int((v >> 8) & 0xFF);
    const char* pin = "Reserved";
    // The pin byte has one bit per assignment, so only single-bit values have a letter. A
    // combination such as 12, C and D together, falls to Reserved.
    switch (pins) {
    case 0:
        pin = "De-select";
        break;
    case 1:
        pin = "A";
        break;
    case 2:
        pin = "B";
        break;
    case 4:
        pin = "C";
        break;
    case 8:
        pin = "D";
        break;
    case 16:
        pin = "E";
        break;
    case 32:
        pin = "F";
        break;
    default:
        break;
    }
    static const char* const kSignaling[3] = {"Unspecified", "DP v1.3", "Gen 2"};
    static const char* const kConfig[4] = {"USB", "UFP_U as DFP_D", "UFP_U as UFP_D", "Reserved"};
    // Four bits allow values up to 15 but there are three names, hence the test before the table
    // is indexed.
    const int signaling = int((v >> 2) & 0xF);
    out << Fmt::asprintf("%08X\nConfigure UFP_U Pin Assignment(%s)\nSignaling for Transport of DisplayPort "
                         "Protocol(%s)\nSelect Configuration(%s)\n",
                         v, pin, signaling < 3 ? kSignaling[signaling] : "Reserved", kConfig[v & 3]);
}

// Vendor names come from the user's VDM definitions where a header matches them; otherwise the
// built-in command names and the bare SVID are shown.
void describeVdmHeader(cPAUSB_PD_FWData* decoder, quint32 v, QStringList& out) {
    const int svid = int(v >> 16);
    // With bit 15 clear the message is unstructured: its lower bits follow no common layout, so
    // only the vendor ID is shown.
    if (!((v >> 15) & 1)) {
        out << Fmt::asprintf("%08X\nVendor ID(%04X)\nVDM Type(Unstructured VDM(0))\n", v, svid);
        return;
    }
    const char* version = usb_pd::kPdVdmVersions.name((v >> 13) & 3, usb_pd::NameReader::Module);
    const int position = int((v >> 8) & 7);
    const char* type = usb_pd::kPdVdmCommandTypes[(v >> 6) & 3];
    const char* command = commandText(int(v & 0x1F));
    // These two SVIDs have fixed names, so the definitions are neither loaded nor consulted for
    // them.
    if (svid == 0xFF00 || svid == 0xFF01) {
        out << Fmt::asprintf("%08X\nSVID(%04X; %s)\nVDM Type(Structured VDM(1))\nStructured VDM "
                             "Version(%s)\nObject Position(%d)\nCommand Type(%s)\nCommand(%s)\n",
                             v, svid, svid == 0xFF00 ? "PD SID" : "DisplayPort", version, position, type,
                             command);
        return;
    }
    char svidName[VdmDefinitionStore::kNameSize] = {};
    char commandName[VdmDefinitionStore::kNameSize] = {};
    // The definitions must be loaded before they are matched, and a failed load skips the match.
    // The release below runs in either case; the names have been written to the local buffers by
    // then, so they remain usable.
    const bool matched = decoder && decoder->reloadVdmDefinitions() &&
                         decoder->vdmDefinitions()->matchHeader(v, svidName, commandName);
    if (decoder)
        decoder->releaseVdmDefinitions();
    if (!matched) {
        out << Fmt::asprintf("%08X\nSVID(%04X)\nVDM Type(Structured)\nStructured VDM Version(%s)\nObject "
                             "Position(%d)\nCommand Type(%s)\nCommand(%s)\n",
                             v, svid, version, position, type, command);
        return;
    }
    // The last byte is forced to zero, so that reading the buffers as C strings cannot run past
    // their end.
    svidName[VdmDefinitionStore::kNameSize - 1] = 0;
    commandName[VdmDefinitionStore::kNameSize - 1] = 0;
    const QString name = QString::fromUtf8(svidName);
    // A definition may match the SVID without naming the command; the built-in name then fills the
    // gap.
    const QString cmd = commandName[0] ? QString::fromUtf8(commandName) : QString::fromLatin1(command);
    const QString svidText =
        name.isEmpty() ? Fmt::asprintf("%04X", svid) : Fmt::asprintf("%04X; ", svid) + name;
    out << Fmt::asprintf("%08X\nSVID(", v) + svidText +
               Fmt::asprintf(")\nVDM Type(Structured VDM(1))\nStructured VDM Version(%s)\nObject "
                             "Position(%d)\nCommand Type(%s)\nCommand(",
                             version, position, type) +
               cmd + QStringLiteral(")\n");
}

// Position counts from 1. DisplayPort VDOs are decoded by the functions above, others by the
// user's definitions, with a raw hex line if nothing matches.
void describeVdo(cPAUSB_PD_FWData* decoder, int position, int command, int svid, quint32 v,
                 QStringList& out) {
    if (svid == 0xFF01) {
        // Commands 6 and 16 both carry a status VDO. Any other DisplayPort command besides 17 adds
        // no text.
        if (command == 6 || command == 16)
            describeDisplayPortStatus(v, out);
        else if (command == 17)
            describeDisplayPortConfigure(v, out);
        return;
    }
    constexpr int kCapacity = 128;
    char text[kCapacity] = {};
    const bool matched = decoder && decoder->reloadVdmDefinitions() &&
                         decoder->vdmDefinitions()->matchVdo(command, position, v, text, kCapacity);
    if (decoder)
        decoder->releaseVdmDefinitions();
    if (!matched) {
        out << Fmt::asprintf("%08X\nVDO %d(%08X)\n", v, position, v);
        return;
    }
    text[kCapacity - 1] = 0;
    bool known = false;
    if (cUSB_PDParam* p = decoder->param()) {
        // The settings lock is held while the SVIDs are searched, and the decoder's list lock may
        // be taken inside it. Code that needs both has to take them in this order, or two threads
        // could block each other.
        QMutexLocker locker(p->blobMutex());
        const USBPDSettingsBlob& b = p->blob();
        // The stored count is limited to the array's capacity, so a bad value in the settings
        // cannot carry the search past the end.
        const int n = std::min(std::max(b.svidCount, 0), kUSBPDSvidCapacity);
        // SVIDs entered in the settings take precedence. The ones seen in the capture are searched
        // only if that list is empty.
        if (n > 0)
            known = std::find(b.svids, b.svids + n, svid) != b.svids + n;
        else
            underListLock(decoder, [&] {
                const int seen =
                    std::min(std::max(decoder->seenSvidCount(), 0), int(cPAUSB_PD_FWData::kSvidSlots));
                known = std::find(decoder->seenSvids(), decoder->seenSvids() + seen, svid) !=
                        decoder->seenSvids() + seen;
            });
    }
    // A match alone is not enough: for an SVID in neither list, or with an empty definition text,
    // nothing is appended, not even the raw line.
    if (known && text[0])
        out << Fmt::asprintf("%08X\nVDO %d(%08X):\n", v, position, v) + QString::fromUtf8(text) +
                   QStringLiteral("\n");
}

// The payload holds the object itself, while flags and value carry what the decoder stored with
// the cell. VDO kinds are handled here and the rest go to describePowerObject.
void describeDataObject(cPAUSB_PD_FWData* decoder, int flags, quint32 value, int kind, int code,
                        const QByteArray& payload, QStringList& out) {
    const quint8* v = bytesOf(payload);
    const int n = payload.size();
    // The SVID is stored in two halves around the code byte. With flags FF and a value of FF10010F
    // the halves FF and 01 give FF01, the code is 10 hex and the kind 0F.
    const int svid = (flags & 0xFF) << 8 | int((value >> 8) & 0xFF);
    switch (kind) {
    case kPdVdmHeader:
        if (n >= 4)
            describeVdmHeader(decoder, payloadWord(payload), out);
        return;
    case kPdIdentityVdo:
        describeIdentityVdo(v, n, out, flags, code);
        return;
    case kPdSvidsVdo:
        describeSvidsVdo(v, n, out);
        return;
    case kPdModesVdo:
        describeModesVdo(v, n, out, code, svid);
        return;
    default:
        break;
    }
    // The upper nibble of the kind is the VDO position, so only the lower one is compared: 2F is
    // the third VDO. The power kinds 16 to 20 have low nibbles 0 to 4 and pass on.
    if ((kind & 15) == kPdOtherVdo) {
        if (n >= 4)
            // The cell counts VDOs from 0, the texts and the definition file from 1.
            describeVdo(decoder, ((kind >> 4) & 15) + 1, code, svid, payloadWord(payload), out);
        return;
    }
    // Without a decoder the AVS choice goes into a local that is lost on return, so nothing is
    // remembered for the next request.
    bool scratch = false;
    describePowerObject(kind, flags, code, v, n, out, decoder ? decoder->avsSelected() : scratch);
}

void describeExtendedPayload(cPAUSB_PD_FWData* decoder, int code, int flags, const QByteArray& payload,
                             QStringList& out) {
    const quint8* b = bytesOf(payload);
    const int n = payload.size();
    bool scratch = false;
    bool& avs = decoder ? decoder->avsSelected() : scratch;
    switch (code) {
    case 81:
        describeSourceCapabilitiesExtended(n, b, out);
        break;
    case 82:
        describeStatus(n, b, out);
        break;
    case 83:
        describeGetBatteryCap(n, b, out);
        break;
    case 84:
        if (n > 1)
            describeGetBatteryCap(n, b, out);
        break;
    case 85:
        describeBatteryCapabilities(n, b, out);
        break;
    case 86:
        describeGetManufacturerInfo(n, b, out);
        break;
    case 87:
        describeManufacturerInfo(n, b, out);
        break;
    case 92:
        describePpsStatus(n, b, out);
        break;
    case 93:
        describeCountryInfo(n, b, out);
        break;
    case 94:
        describeCountryCodes(n, b, out);
        break;
    case 95:
        describeSinkCapabilitiesExtended(n, b, out);
        break;
    case 96:
        describeExtendedControl(n, b, out);
        break;
    case 97:
    case 98:
        // The flags byte is packed: bit 1 chunked, bit 2 request chunk, bits 4..3 the chunk state
        // and bits 7..5 the PDO count. 4A means chunked, no request, state 1 and two PDOs. Code 97
        // is the source's message and 98 the sink's.
        describeEprCapabilities(n, b, out, (flags >> 3) & 3, (flags >> 1) & 1, (flags >> 2) & 1,
                                (flags >> 5) & 7, code == 97, avs);
        break;
    case 110:
        describeVendorDefinedExtended(n, b, out);
        break;
    default:
        break;
    }
}

// Text already in *out is kept and put first. Every path returns true, so the result does not tell
// whether anything was described.
bool usbPdRecordDetail(cPAUSB_PD_FWData* decoder, PARecordList* list, quint32 value, int row, int column,
                       QString* out) {
    if (!out)
        return true;
    // Cell indexes run one behind column indexes.
    const int cell = column - 1;
    PAReportRecord selected;
    const QByteArray raw =
        row >= 0 && paCopyRecord(decoder, list, row, &selected) ? dataCell(selected, cell) : QByteArray();
    // A cell under 6 bytes (from a file) has no payload.
    const QByteArray payload = raw.size() > 6 ? raw.mid(6) : QByteArray();

    const MessageHead head = row >= 0 ? findMessage(decoder, list, row, cell) : MessageHead();
    // No first row in reach: the cell's own value stands for the header.
    const quint32 header = head.found ? head.header : value;
    const int type = int(header & 0x1F);
    const int count = int((header >> 12) & 7);
    const bool extended = (header >> 15) & 1;
    const int flags = int(value >> 24);
    const int cellKind = int(value & 0xFF);
    const quint32 selectedValue = payloadWord(payload);
    const int objectNumber = head.objectNumber;
    // "Information" lies two cells after the data cell in both layouts.
    const int infoCell = cell + 2;

    QStringList texts;
    if (extended) {
        // This return comes before the HTML step, so *out keeps exactly what the caller put there.
        if (payload.isEmpty())
            return true;
        // These types correspond to codes 81 to 98 and 110. Any other type gets no description,
        // but its raw bytes are still listed below.
        if ((type >= 1 && type <= 18) || type == 30)
            describeExtendedPayload(decoder, kUSBPDExtendedBase + type, flags, payload, texts);
    } else if (count > 0) {
        // Only bit 0 is the revision flag. The other bits have separate uses in VDM and EPR cells
        // and must not reach the power object decoders.
        const int revisionFlags = flags & 1;
        int kind = -1, code = 0, objectFlags = 0;
        switch (type) {
        case 1:
        case 4:
            // The PDO type in bits 31..30 has the same values, 0 to 3, as the first four object
            // kinds, so it serves as the kind directly. Code 49 asks for the source wording, 0 for
            // the sink's.
            kind = int(selectedValue >> 30);
            code = type == 1 ? 49 : 0;
            objectFlags = revisionFlags;
            break;
        case 2:
            // The decoder chose the RDO form from the PDO the request names;
            // "NONE" marks a request naming no PDO it saw.
            if (selected.cells.value(infoCell).toString().contains(QLatin1Char(',')) &&
                cellKind >= kPdFixedRdo && cellKind <= kPdProgrammableRdo) {
                kind = cellKind;
                objectFlags = revisionFlags;
            }
            break;
        case 3:
            kind = kPdBist;
            objectFlags = revisionFlags;
            break;
        case 5:
            kind = kPdBatteryStatus;
            break;
        case 6:
            kind = kPdAlert;
            break;
        case 7:
            kind = kPdCountryCode;
            break;
        case 8:
            kind = kPdEnterUsb;
            break;
        case 9:
            if (objectNumber == 1) {
                // Bits 31..28 of the request give the PDO position, counted from 1, so position 8
                // reads slot 7. Position 0 and those beyond the slots are refused before the list
                // is indexed.
                const int position = int(head.firstObject >> 28);
                if (position >= 1 && position <= cPAUSB_PD_FWData::kPdoSlots) {
                    int pdoType = -1;
                    underListLock(decoder, [&] {
                        if (decoder)
                            pdoType = decoder->sourcePdos()[position - 1].type;
                    });
                    kind = rdoKindOfPdoType(pdoType);
                    objectFlags = revisionFlags;
                }
            } else if (objectNumber == 2) {
                // The second object is itself a PDO, so its own type bits choose the decoder.
                kind = int(selectedValue >> 30);
                objectFlags = revisionFlags;
            }
            break;
        case 10:
            kind = kPdEprMode;
            break;
        case 11:
            kind = kPdSourceInfo;
            break;
        case 12:
            kind = kPdRevision;
            break;
        case 15: {
            if (objectNumber == 1) {
                kind = kPdVdmHeader;
                break;
            }
            // A VDO does not say which command it belongs to; that is taken from the VDM header in
            // the message's first row.
            const quint32 vdm = head.firstObject;
            const int command = int(vdm & 0x1F);
            // The cell carries what the decoder derived: the Identity flags,
            // the SVID around the code byte, the VDO position in the kind.
            objectFlags = flags;
            code = int((value >> 16) & 0xFF);
            // The DisplayPort commands 16 and 17 carry the VDOs the
            // DisplayPort texts describe.
            if (!((vdm >> 15) & 1) || (command >= 4 && command <= 6) || command == 16 || command == 17)
                kind = (cellKind & 0xF0) | kPdOtherVdo;
            else if (command == 1) {
                // The product type is the ID Header's at every position: the
                // cell carries it for the product VDOs only.
                kind = kPdIdentityVdo;
                // Object 1 is the VDM header, so the first VDO, object 2, gets index 0.
                code = objectNumber - 2;
                // The low nibble is kept from the cell and bits 6..4 are filled from bits 29..27
                // of the ID Header. An ID Header of 6C000000 gives product type 5, which adds 50
                // hex.
                objectFlags = (flags & 0x0F) | int((head.secondObject >> 27) & 7) << 4;
            } else if (command == 2)
                kind = kPdSvidsVdo;
            else if (command == 3)
                kind = kPdModesVdo, code = objectNumber - 2;
            break;
        }
        default:
            break;
        }
        // A kind of -1 means that no decoder fits; the pane is then written without an object
        // text.
        if (kind >= 0)
            describeDataObject(decoder, objectFlags, value, kind, code, payload, texts);
    }

    // Only the new texts go through htmlText; the caller's text is placed before them as it is, so
    // it must already be in the form the pane expects.
    QString text = *out + htmlText(texts.join(QString()));
    if (extended && !payload.isEmpty())
        text += formatRawBytes(payload, 8, 0, QStringLiteral("[Raw Data]"), true, 0);
    *out = monospaceHtml(text);
    return true;
}
