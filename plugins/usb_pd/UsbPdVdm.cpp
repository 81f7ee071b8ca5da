// Vendor-defined messages as report text: the VDM header, the user's names
// for it and its VDOs from the definitions table, the DisplayPort objects and
// the VDOs of a Discover Identity response.
#include "engine/plugins/paReportWriter.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"
#include "plugins/usb_pd/UsbPdReport.h"
#include "plugins/usb_pd/VdmDefinitionTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace usb_pd {

namespace {

// Bounds the text of one row, terminator included. Anything longer is cut by row(), and the cell
// in finish() takes its size from this.
constexpr int kVdmTextSize = 512;
constexpr uint32_t kVdmSvidDisplayPort = 0xFF01;

// Takes bits hi down to lo, both included, as a number: vdmBits(0xFF01A106, 14, 13) is 1. A 32-bit
// field gets its mask spelled out, because shifting 1u by 32 is undefined. hi must not be below
// lo.
inline uint32_t vdmBits(uint32_t v, int hi, int lo) {
    return (v >> lo) & ((hi - lo == 31) ? 0xFFFFFFFFu : ((1u << (hi - lo + 1)) - 1));
}

// Rows of one object: every row but the last is closed as it is replaced;
// the last is kept for the caller, which frames it with the object.
class VdmRows {
public:
    explicit VdmRows(paReportWriter& w) : m_writer(w) {}
    // Holds each text back by one call: the previous text goes to its cell before the new one is
    // formatted. Three calls write two cells, and the third text waits for last() or finish(). The
    // attribute counts the hidden this as argument 1, so the format is argument 2.
    void row(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // The old text has to reach its cell before vsnprintf overwrites the single buffer; on the
        // first call there is nothing to write.
        if (m_pending) {
            m_writer.setCell(kColObjects, m_text);
            newDetailRow(m_writer);
        }
        va_list ap;
        va_start(ap, format);
        vsnprintf(m_text, sizeof m_text, format, ap);
        va_end(ap);
        m_pending = true;
    }
    // Points into this object's buffer, so the next row() changes it and it dies with the object.
    // It is an empty string before the first row().
    const char* last() const { return m_text; }
    // Column 10 := the object and the last text.
    void finish(const char* frame, uint32_t object) {
        // The frames used here add at most 12 characters (eight digits, an h and the separator),
        // so a full row of 511 characters still fits with its terminator.
        char cell[kVdmTextSize + 16];
        snprintf(cell, sizeof cell, frame, object, m_text);
        m_writer.setCell(kColObjects, cell);
    }

private:
    paReportWriter& m_writer;
    char m_text[kVdmTextSize] = {};
    bool m_pending = false;
};

// Built-in name, used where the user's table supplies none. Unlisted values give a text rather
// than null, so the result can go straight to a %s.
const char* vdmCommandName(uint32_t command) {
    switch (command) {
    case 1:
        return "Discover Identity";
    case 2:
        return "Discover SVIDs";
    case 3:
        return "Discover Modes";
    case 4:
        return "Enter Mode";
    case 5:
        return "Exit Mode";
    case 6:
        return "Attention";
    case 16:
        return "DisplayPort Status Update";
    case 17:
        return "DisplayPort Configure";
    default:
        return "Reserved";
    }
}

// The destination must have kVdmNameSize bytes, as the two name buffers in decodeVdmHeader do. A
// longer name is cut and still terminated.
void vdmCopy(char* to, const char* from) {
    std::snprintf(to, kVdmNameSize, "%s", from);
}

// The entries of a definition that count: none when the last index is 0.
int vdmEntryCount(const VdmDefinition& d) {
    if (d.lastItem <= 0)
        return 0;
    // lastItem is an index, so 3 stands for four entries. The cap keeps loops over items inside
    // the array when the index is too large.
    return d.lastItem >= VdmDefinitionStore::kMaxItems ? VdmDefinitionStore::kMaxItems : d.lastItem + 1;
}

// Keeps each SVID once, in the order first seen. When the array is full a new one is dropped, and
// svidMatched then answers false for it.
void vdmRememberSvid(MessageContext& mc, uint32_t svid) {
    for (int i = 0; i < mc.matchedSvidCount; ++i)
        if (mc.matchedSvids[i] == svid)
            return;
    if (mc.matchedSvidCount < MessageContext::kMaxSvids)
        mc.matchedSvids[mc.matchedSvidCount++] = svid;
}

} // namespace

bool MessageContext::svidMatched(uint32_t svid) const {
    for (int i = 0; i < matchedSvidCount && i < kMaxSvids; ++i)
        if (matchedSvids[i] == svid)
            return true;
    return false;
}

// Names a header from the user's table. It walks the header entries of all definitions, and a
// later match overwrites the name an earlier one gave. The name buffers are written only on a
// match, so the caller passes them in empty and reads an empty one as not named. The result can be
// true with both still empty.
bool lookupVdmDefinition(uint32_t header, char* svidName, char* commandName, MessageContext& mc) {
    mc.commandValue = -1;
    if (!mc.vdmTable)
        return false;
    bool found = false;
    for (int d = 0; d < mc.vdmTable->definitionCount(); ++d) {
        const VdmDefinition& def = *mc.vdmTable->definition(d);
        const int n = vdmEntryCount(def);
        for (int e = 0; e < n; ++e) {
            const VdmFieldItem& item = def.items[e];
            if (!item.inHeader)
                continue;
            // The mask picks the field in place and the value is shifted up to it: mask FFFF0000,
            // value 1234 hex and lowBit 16 match a header whose upper half is 1234. The & 31 keeps
            // the shift count defined.
            const bool match = (header & item.mask) == (uint32_t(item.value) << (item.lowBit & 31));
            const bool commandField = std::strncmp(item.key, "Bits<4:0>", sizeof item.key) == 0;
            if (commandField)
                mc.commandValue = item.value;
            if (!match)
                continue;
            if (std::strncmp(item.key, "Bits<31:16>", sizeof item.key) == 0) {
                vdmCopy(svidName, item.description);
            } else if (mc.commandValue != -1) {
                vdmCopy(commandName, item.description);
                // An index within its definition, without saying which definition.
                // lookupVdoDefinition therefore tries it in each one and checks the value it finds
                // there.
                mc.matchedEntryIndex = e;
            }
            found = true;
        }
    }
    return found;
}

// Appends the description of each entry that fits this object, followed by a semicolon, after
// whatever text already holds. It relies on lookupVdmDefinition having run for the same message's
// header, since that leaves the command value and entry index it starts from.
bool lookupVdoDefinition(uint32_t command, uint32_t vdoIndex, uint32_t object, char* text, int textSize,
                         MessageContext& mc) {
    if (!mc.vdmTable || mc.matchedEntryIndex < 0 || textSize <= 0 || int(command) != mc.commandValue)
        return false;
    int length = int(strnlen(text, size_t(textSize)));
    // Text with no terminator within textSize counts as full, so nothing is appended to it.
    if (length >= textSize)
        length = textSize - 1;
    bool appended = false;
    for (int d = 0; d < mc.vdmTable->definitionCount(); ++d) {
        const VdmDefinition& def = *mc.vdmTable->definition(d);
        const int n = vdmEntryCount(def);
        // Passes over a definition that is too short to have the remembered entry, or whose entry
        // there stands for another command.
        if (mc.matchedEntryIndex >= n || int(command) != def.items[mc.matchedEntryIndex].value)
            continue;
        for (int e = 0; e < n; ++e) {
            const VdmFieldItem& item = def.items[e];
            // Entries number the VDOs from 1 while vdoIndex starts at 0, so index 0 selects the
            // entries for VDO 1.
            if (item.inHeader || item.vdoNumber != int(vdoIndex) + 1)
                continue;
            // A value of -1 accepts whatever the object holds. Otherwise the field must equal it:
            // mask F00, lowBit 8 and value 3 accept object 342 hex, whose masked bits shift down
            // to 3.
            if (item.value != -1 && uint32_t(item.value) != (object & item.mask) >> (item.lowBit & 31))
                continue;
            const int room = textSize - length;
            if (room > 1) {
                // The precision stops the read at the end of the description field, even if no
                // terminator is found in it.
                const int w = snprintf(text + length, size_t(room), "%.*s;", int(sizeof item.description),
                                       item.description);
                // snprintf returns the length it wanted, not what it wrote. With textSize 16 and
                // length 10, a 9-character piece exceeds the room of 6, so length becomes 15 and
                // later entries find no room.
                length = w < room ? length + w : textSize - 1;
            }
            // Set even when the text was full: the result tells that an entry applied, not that
            // its description was written.
            appended = true;
        }
    }
    return appended;
}

// Returns 1 for a structured VDM and 0 for an unstructured one; command and commandType are filled
// in either way. headerValid is only ever cleared here, so the caller must set it beforehand.
// Names come from the built-in DisplayPort case, then the user's table, then the generic texts,
// and the first that applies ends the work.
uint32_t decodeVdmHeader(uint32_t header, uint32_t sopType, bool* headerValid, uint32_t* command,
                         uint32_t* commandType, MessageContext& mc, paReportWriter& w) {
    const uint32_t svid = header >> 16, cmd = header & 0x1F, type = vdmBits(header, 7, 6);
    *command = cmd;
    *commandType = type;
    VdmRows rows(w);
    // Bit 15 tells the two kinds apart. When it is clear, the fields below it have no structured
    // meaning and are shown as one 15-bit number.
    if (!(header & 0x8000)) {
        // No command entry describes an unstructured VDM's objects.
        mc.matchedEntryIndex = -1;
        if (!mc.detailReport) {
            rows.row("Vendor ID(VID=%02X);Unstructured VDM(0)", svid);
            rows.finish("%08X ; %s", header);
        } else {
            rows.row("Vendor ID(VID=%02X)", svid);
            rows.row("Unstructured VDM(0)");
            rows.row("%08X ; Available for Vendor Use(%02X)", header, vdmBits(header, 14, 0));
            // This row already starts with the header word, so it is written as it stands;
            // finish() would put the word in front a second time.
            w.setCell(kColObjects, rows.last());
        }
        return 0;
    }
    // Discover Identity is accepted for sopType 0 and 1, Attention for 0 alone. The other commands
    // are not checked against sopType.
    if ((cmd == 1 && sopType != 0 && sopType != 1) || (cmd == 6 && sopType != 0))
        *headerValid = false;
    // For header FF01A106 this gives version 1 and position 1, with command type 0 and command 6,
    // Attention.
    const uint32_t version = vdmBits(header, 14, 13), position = vdmBits(header, 10, 8);
    const char* typeName = kPdVdmCommandTypes[type];
    const char* cmdName = vdmCommandName(cmd);
    // Tested ahead of the user's table, so definitions for this SVID do not change how its header
    // is named.
    if (svid == kVdmSvidDisplayPort) {
        if (mc.detailReport) {
            rows.row("Standard or Vendor ID(%04X;%s)", svid, "DisplayPort");
            rows.row("VDM Type=Structured VDM(1)");
            rows.row("Structured VDM Version(%u)", version);
            rows.row("Object Position(%u)", position);
            rows.row("Command Type(%s, %u)", typeName, type);
            rows.row("Command(%s, %02X)", cmdName, cmd);
        } else {
            rows.row("SVID(%04X;%s);Structured VDM;Command Type(%s);Command(%s)", svid, "DisplayPort",
                     typeName, cmdName);
        }
        rows.finish("%08X ; %s", header);
        return 1;
    }
    // Forgets the entry an earlier message matched. If the lookup finds nothing or does not run,
    // the objects of this message must not be described by that old entry.
    mc.matchedEntryIndex = -1;
    char svidName[kVdmNameSize] = {}, customName[kVdmNameSize] = {};
    if (mc.vdmEnabled && mc.vdmTable && lookupVdmDefinition(header, svidName, customName, mc)) {
        // The user's command name wins over the built-in one; an empty buffer means the table gave
        // none.
        const char* name = customName[0] ? customName : cmdName;
        if (svidName[0]) {
            if (mc.detailReport) {
                rows.row("SVID(%04X;%s)", svid, svidName);
                rows.row("Structured VDM(1)");
                rows.row("Version(%u)", version);
                rows.row("Object Position(%u)", position);
                rows.row("Command Type(%s, %u)", typeName, type);
                if (customName[0])
                    rows.row("Command(%s)", customName);
                else
                    rows.row("Command(%s, %02X)", cmdName, cmd);
            } else {
                rows.row("SVID(%04X;%s);Structured VDM;Command Type(%s);Command(%s)", svid, svidName,
                         typeName, name);
            }
            // Reached only when the table named the SVID, in both report forms, so svidMatched
            // stands for SVIDs the user has described.
            vdmRememberSvid(mc, svid);
        } else if (mc.detailReport) {
            rows.row("SVID(%04X)", svid);
            rows.row("Structured VDM(1)");
            rows.row("Version(%u)", version);
            rows.row("Object Position(%u)", position);
            rows.row("Command Type(%s)", typeName);
            rows.row("Command(%s)", name);
        } else {
            rows.row("SVID(%04X);Structured VDM;Command Type(%s);Command(%s)", svid, typeName, name);
        }
        rows.finish("%08X ; %s", header);
        return 1;
    }
    if (mc.detailReport) {
        if (svid == 0xFF00)
            rows.row("SVID(PD SID=%04X)", svid);
        else
            rows.row("SVID(%04X)", svid);
        rows.row("Structured VDM(1)");
        rows.row("Version %s(%u)", kPdVdmVersions.name(version, NameReader::Plugin), version);
        rows.row("Object Position(%u)", position);
        rows.row("Command Type(%s, %u)", typeName, type);
        rows.row("Command(%s, %02X)", cmdName, cmd);
    } else {
        // Both formats take the same three arguments in the same order, which is what lets one
        // call choose between them. Keep them in step when changing either.
        rows.row(svid == 0xFF00 ? "SVID(PD SID=%04X);Structured VDM(1);Command Type(%s);Command(%s)"
                                : "SVID(%04X);Structured VDM(1);Command Type(%s);Command(%s)",
                 svid, typeName, cmdName);
    }
    rows.finish("%08X ; %s", header);
    return 1;
}

namespace {
const char* const kVdmNoYes[2] = {"N", "Y"};
const char* const kDpConnected[4] = {"Neither/Adapter disabled", "DFP_D", "UFP_D", "Both"};
const char* const kDpSelect[4] = {"USB", "UFP_U as DFP_D", "UFP_U as UFP_D", "Resrv"};
const char* const kDpPort[4] = {"Resrv", "UFP_D", "DFP_D", "UFP_D/DFP_D"};
const char* const kDpPinLetters[6] = {"A", "B", "C", "D", "E", "F"};

// Copies the kept row out before the VdmRows object goes away with its buffer. text must have
// kVdmObjectTextSize bytes.
void vdmText(char* text, const VdmRows& rows) {
    std::snprintf(text, kVdmObjectTextSize, "%s", rows.last());
}

// Names only the lowest bit set: with five letters, 0C hex gives C although D is set too, and 20
// hex gives Resrv because bit 5 lies beyond them. letters may be at most 6, the size of the letter
// table.
const char* dpPinName(uint32_t field, int letters) {
    if (field == 0)
        return "Not Supported";
    for (int b = 0; b < letters; ++b)
        if (field & (1u << b))
            return kDpPinLetters[b];
    return "Resrv";
}
} // namespace

// The last row is not written to the report but handed back in text, for the caller to place; the
// earlier rows of a detail report are already written by then. Object 9A hex reads as HPD High, no
// exit request, multi-function and adapter enabled both Y, and UFP_D connected.
void decodeDpStatus(uint32_t o, char* text, MessageContext& mc, paReportWriter& w) {
    VdmRows rows(w);
    const uint32_t hpd = vdmBits(o, 7, 7), exitReq = vdmBits(o, 6, 6);
    if (!mc.detailReport) {
        rows.row("IRQ_HPD(%u);HPD State(%s);Exit DisplayPort(%s)", vdmBits(o, 8, 8), hpd ? "High" : "Low",
                 kVdmNoYes[exitReq]);
    } else {
        rows.row("IRQ_HPD(%u)", vdmBits(o, 8, 8));
        rows.row("HPD State(%s, %u)", hpd ? "High" : "Low", hpd);
        rows.row("Exit DisplayPort Mode Request(%s, %u)", kVdmNoYes[exitReq], exitReq);
        const uint32_t usb = vdmBits(o, 5, 5), multi = vdmBits(o, 4, 4), enabled = vdmBits(o, 3, 3);
        const uint32_t low = vdmBits(o, 2, 2), conn = vdmBits(o, 1, 0);
        rows.row("USB Configuration Request(%s, %u)", usb ? "Switch USB Config" : "Maintain DP", usb);
        rows.row("Multi-function Preferred(%s, %u)", kVdmNoYes[multi], multi);
        rows.row("DisplayPort adapter enabled(%s, %u)", kVdmNoYes[enabled], enabled);
        rows.row("Power Low(%s, %u)", low ? "Detected" : "Normally/Disabled", low);
        rows.row("DFP_D/UFP_D Connected(%s, %u)", kDpConnected[conn], conn);
    }
    vdmText(text, rows);
}

// Object 406 hex has pin byte 04, signalling 1 and selection 2, which reads as C, DP v1.3 and
// UFP_U as UFP_D. As in decodeDpStatus, the last row is returned in text.
void decodeDpConfigure(uint32_t o, char* text, MessageContext& mc, paReportWriter& w) {
    VdmRows rows(w);
    const uint32_t sig = vdmBits(o, 5, 2), pin = vdmBits(o, 15, 8), sel = vdmBits(o, 1, 0);
    const char* sigName = sig == 0 ? "Unspecified" : sig == 1 ? "DP v1.3" : sig == 2 ? "Gen 2" : "Resrv";
    const char* pinName = "Resrv";
    if (pin == 0)
        pinName = "De-select";
    // The whole byte must equal a single bit, since a configuration picks one assignment: 04 is C,
    // while 0C stays Resrv. This differs from dpPinName, which accepts several bits.
    for (int b = 0; b < 6; ++b)
        if (pin == (1u << b))
            pinName = kDpPinLetters[b];
    if (!mc.detailReport) {
        rows.row("Signalling(%s);Select Configuration(%s)", sigName, kDpSelect[sel]);
    } else {
        rows.row("Config UFP_U Pin Assignment(%s, %02X)", pinName, pin);
        rows.row("Signaling for Transport of DisplayPort Protocol(%s, %u)", sigName, sig);
        rows.row("Select Configuration(%s, %u)", kDpSelect[sel], sel);
    }
    vdmText(text, rows);
}

void decodeDpCapabilities(uint32_t o, char* text, MessageContext& mc, paReportWriter& w) {
    VdmRows rows(w);
    const uint32_t ufp = vdmBits(o, 23, 16), dfp = vdmBits(o, 15, 8);
    const uint32_t usb2 = vdmBits(o, 7, 7), recept = vdmBits(o, 6, 6), port = vdmBits(o, 1, 0);
    // Bit 5 is looked at first because the five letters passed on end at E. F therefore wins over
    // lower letters: 24 hex gives F, not C.
    const char* dfpName = (dfp & 0x20) ? "F" : dpPinName(dfp, 5);
    // Bit 2 is tested before bit 3, so with both set the name is DP v1.3. The detail row adds the
    // raw four-bit field, where both remain visible.
    const char* sigName = (o & 4) ? "DP v1.3" : (o & 8) ? "USB Gen 2" : "Resrv";
    const char* usbName = usb2 ? "Not Required" : "Required";
    const char* receptName = recept ? "Type-C Receptacle" : "Type-C Plug";
    if (!mc.detailReport) {
        rows.row("USB r2.0(%s);Receptacle(%s);Signalling(%s);Capability(%s)", usbName, receptName, sigName,
                 kDpPort[port]);
    } else {
        rows.row("UFP_D Pin Assignments Supported(%s, %02X)", dpPinName(ufp, 5), ufp);
        rows.row("DFP_D Pin Assignments Supported(%s, %02X)", dfpName, dfp);
        rows.row("USB r2.0 Signalling(%s, %u)", usbName, usb2);
        rows.row("Receptacle Indication(%s)", receptName);
        rows.row("Signalling for Transport of DisplayPort(%s, %u)", sigName, vdmBits(o, 5, 2));
        rows.row("Port Capability(%s, %u)", kDpPort[port], port);
    }
    vdmText(text, rows);
}

namespace {
// Eight entries, because the index is a three-bit field used without a range check.
const char* const kDfpTypes[8] = {
    "Undefined", "PDUSB Hub", "PDUSB Host", "Power Brick", "Alternate Mode Controller(AMC)",
    "Reserved",  "Reserved",  "Reserved"};
const char* const kPassiveCurrent[4] = {"Reserved", "3A", "5A", "Reserved"};
const char* const kActiveCurrent[4] = {"USB Type-C Default Current", "3A", "5A", "Reserved"};

const char* versionName(uint32_t v) {
    return v == 0 ? "1.0" : "Reserved";
}

// A speed list from a bit set: each set bit's name in order.
void speedList(char* out, size_t size, uint32_t set, const char* const* names, int n) {
    // Makes an empty set come out as an empty string, since the loop then writes nothing.
    out[0] = 0;
    size_t len = 0;
    for (int b = 0; b < n; ++b)
        if (set & (1u << b)) {
            const int w = snprintf(out + len, size - len, "%s", names[b]);
            // Names follow one another with no separator added. Once one is cut, len stays at size
            // - 1, leaving room for just the terminator, so size - len never reaches 0.
            len = w > 0 && size_t(w) < size - len ? len + size_t(w) : size - 1;
        }
}

// Besides its rows, this leaves the two product types that decide how the later VDOs are read:
// productType for the caller and dfpProductType in mc. Word D1000000 gives 2 for both, the latter
// named PDUSB Host.
void identityHeader(uint32_t o, uint32_t& productType, MessageContext& mc, VdmRows& rows) {
    productType = vdmBits(o, 29, 27);
    mc.dfpProductType = vdmBits(o, 25, 23);
    // A cable plug is named from its own table whatever the revision; for a port, the revision
    // picks between the two UFP tables.
    const char* type = mc.cablePlug    ? kPdCablePlugTypes.name(productType, NameReader::Plugin)
                       : mc.revision30 ? kPdUfpTypes30.name(productType, NameReader::Plugin)
                                       : kPdUfpTypes20[productType];
    const char* dfp = kDfpTypes[mc.dfpProductType];
    const uint32_t vid = vdmBits(o, 15, 0);
    if (mc.detailReport) {
        rows.row("USB Host(%u)", vdmBits(o, 31, 31));
        rows.row("USB Device(%u)", vdmBits(o, 30, 30));
        rows.row(mc.cablePlug ? "Cable Plug/VPD Product Type(%s, %u)" : "UFP Product Type(%s, %u)", type,
                 productType);
        rows.row("Modal Operation(%u)", vdmBits(o, 26, 26));
        if (mc.revision30) {
            rows.row("DFP Product Type(%s, %u)", dfp, mc.dfpProductType);
            rows.row("Connectort Type(%s, %u)", kPdConnectorTypes[vdmBits(o, 22, 21)], vdmBits(o, 22, 21));
        }
        rows.row("USB Vendor ID(%X)", vid);
    } else if (mc.revision30) {
        rows.row(mc.cablePlug ? "Cable Plug/VPD Product Type(%s);DFP Product Type(%s);USB Vendor ID(%X)"
                              : "UFP Product Type(%s);DFP Product Type(%s);USB Vendor ID(%X)",
                 type, dfp, vid);
    } else {
        rows.row(mc.cablePlug ? "Cable Plug Product Type(%s);USB Vendor ID(%X)"
                              : "UFP Product Type(%s);USB Vendor ID(%X)",
                 type, vid);
    }
}

void identityUfp(uint32_t o, uint32_t index, MessageContext& mc, VdmRows& rows) {
    if (index != 3 || !mc.detailReport) {
        // A detail report shows indexes 3 and 4 only. For others no row is made, and the caller's
        // finish() prints the word with empty text.
        if (mc.detailReport && index != 4)
            return;
        if (index == 3) {
            char caps[96];
            speedList(caps, sizeof caps, vdmBits(o, 27, 24), kPdDeviceCapabilities, 4);
            rows.row("UFP VDO1;Device Capability(%s);USB Highest Speed(%s)", caps,
                     kPdCableSpeeds30[vdmBits(o, 2, 0)]);
        } else {
            rows.row("Pad VDO(%08X)", o);
        }
        return;
    }
    char caps[96], modes[96];
    speedList(caps, sizeof caps, vdmBits(o, 27, 24), kPdDeviceCapabilities, 4);
    speedList(modes, sizeof modes, vdmBits(o, 5, 3), kPdAlternateModes, 3);
    const uint32_t vconn = vdmBits(o, 10, 8);
    rows.row("UFP VDO1");
    rows.row("UFP VDO Version(%s, %u)", versionName(vdmBits(o, 31, 29)), vdmBits(o, 31, 29));
    rows.row("Device Capability(%s, %u)", caps, vdmBits(o, 27, 24));
    rows.row("Connector Type_Legacy(%u)", vdmBits(o, 23, 22));
    rows.row("VCONN Power(%s, %u)", vconn == 7 ? "Resrv" : kPdVconnPower.name(vconn, NameReader::Plugin),
             vconn);
    rows.row("VCONN Required(%u)", vdmBits(o, 7, 7));
    rows.row("VBus Required(%u)", vdmBits(o, 6, 6));
    rows.row("Alternate Modes(%s, %u)", modes, vdmBits(o, 5, 3));
    rows.row("USB Highest Speed(%s, %u)", kPdCableSpeeds30[vdmBits(o, 2, 0)], vdmBits(o, 2, 0));
}

// Index 3 is the first cable VDO, and any other index is read with the layout of the second.
// Product type 4 means an active cable, and many fields below change meaning with that or with the
// revision.
void identityCable(uint32_t o, uint32_t index, uint32_t productType, MessageContext& mc, VdmRows& rows) {
    const bool active = productType == 4, r30 = mc.revision30;
    const char* const* speeds = r30 ? kPdCableSpeeds30 : kPdCableSpeeds20;
    if (index == 3) {
        const uint32_t plug = vdmBits(o, 19, 18), speed = vdmBits(o, 2, 0);
        const char* plugName = r30 ? kPdPlugTypes30.name(plug, NameReader::Plugin) : kPdPlugTypes20[plug];
        if (!mc.detailReport) {
            rows.row("Cable VDO;USB Captive(%s);USB Speed Support(%s)", plugName, speeds[speed]);
            return;
        }
        rows.row("Cable VDO");
        rows.row("HW Version(%Xh)", vdmBits(o, 31, 28));
        rows.row("Firmware Version(%Xh)", vdmBits(o, 27, 24));
        if (!r30) {
            rows.row("Type-C Captive(%s, %Xh)", plugName, plug);
        } else {
            const uint32_t v = vdmBits(o, 23, 21);
            // The same field is numbered differently for the two cable kinds: 3 means 1.3 on an
            // active cable, 0 means 1.0 on a passive one.
            rows.row("VDO Version(%s, %Xh)", active ? (v == 3 ? "1.3" : "Reserved") : versionName(v), v);
            rows.row("Type-C Captive(%s, %Xh)", plugName, plug);
            rows.row("EPR Capable(%s, %Xh)", vdmBits(o, 17, 17) ? "EPR Capable" : "Not EPR Capable",
                     vdmBits(o, 17, 17));
        }
        const uint32_t lat = vdmBits(o, 16, 13), term = vdmBits(o, 12, 11);
        rows.row("Cable Latency(%s, %Xh)", cableLatencyName(lat, active), lat);
        rows.row("Cable Termination Type(%s, %Xh)",
                 active ? kPdActiveTermination[term] : kPdPassiveTermination[term], term);
        // Bits 10 to 7 are reused between revisions: four separate direction flags before 3.0,
        // then a two-bit voltage in 10 to 9 and, for active cables, the SBU bits 8 and 7.
        if (!r30) {
            rows.row("SSTX1 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 10, 10)], vdmBits(o, 10, 10));
            rows.row("SSTX2 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 9, 9)], vdmBits(o, 9, 9));
            rows.row("SSRX1 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 8, 8)], vdmBits(o, 8, 8));
            rows.row("SSRX2 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 7, 7)], vdmBits(o, 7, 7));
        } else {
            rows.row("Maximum VBus Voltage(%s, %Xh)", kPdMaxVbus[vdmBits(o, 10, 9)], vdmBits(o, 10, 9));
            if (active) {
                rows.row("SBU Supported(%s, %Xh)", kPdYesNo[vdmBits(o, 8, 8)], vdmBits(o, 8, 8));
                if (!vdmBits(o, 8, 8))
                    rows.row("SBU Type(%s, %Xh)", vdmBits(o, 7, 7) ? "Active" : "Passive", vdmBits(o, 7, 7));
            }
        }
        const uint32_t cur = vdmBits(o, 6, 5);
        // A passive cable always gets a current row. An active one gets it only with bit 4 set,
        // the bit shown below as VBus thru cable.
        if (!active)
            rows.row("VBus Current Handling Capability(%s, %Xh)", kPassiveCurrent[cur], cur);
        else if (o & 0x10)
            rows.row("VBus Current Handling Capability(%s, %Xh)", kActiveCurrent[cur], cur);
        if (!r30 || active) {
            rows.row("VBus thru cable(%s, %Xh)", kPdNoYes[vdmBits(o, 4, 4)], vdmBits(o, 4, 4));
            if (active)
                rows.row("SOP''(%Xh)", vdmBits(o, 3, 3));
        }
        rows.row("USB Speed Support(%s, %Xh)", speeds[speed], speed);
        return;
    }
    if (!mc.detailReport) {
        rows.row("Cable VDO;Max.Temperature(%02Xh);USB4 Support(%s)", vdmBits(o, 31, 24),
                 kPdYesNo[vdmBits(o, 8, 8)]);
        return;
    }
    rows.row("Cable VDO");
    rows.row("Maximum Operating Temperature(%02Xh)", vdmBits(o, 31, 24));
    rows.row("Shutdown Temperature(%02Xh)", vdmBits(o, 23, 16));
    rows.row("U3/CLd Power(%s, %Xh)", kPdU3Power[vdmBits(o, 14, 12)], vdmBits(o, 14, 12));
    rows.row("U3 to U0 transition mode(%s, %Xh)",
             vdmBits(o, 11, 11) ? "U3 to U0 throu U3S" : "U3 to U0 direct", vdmBits(o, 11, 11));
    rows.row("Physical connection(%s, %Xh)", vdmBits(o, 10, 10) ? "Optical" : "Copper", vdmBits(o, 10, 10));
    rows.row("Active element(%s, %Xh)", vdmBits(o, 9, 9) ? "Active Retimer" : "Active Redriver",
             vdmBits(o, 9, 9));
    rows.row("USB4 Supported(%s, %Xh)", kPdYesNo[vdmBits(o, 8, 8)], vdmBits(o, 8, 8));
    rows.row("USB2.0 Hub Hops(%Xh)", vdmBits(o, 7, 6));
    rows.row("USB2.0 Supported(%s, %Xh)", kPdYesNo[vdmBits(o, 5, 5)], vdmBits(o, 5, 5));
    rows.row("USB3.2 Supported(%s, %Xh)", kPdYesNo[vdmBits(o, 4, 4)], vdmBits(o, 4, 4));
    rows.row("USB Lanes Supported(%s, %Xh)", vdmBits(o, 3, 3) ? "2 lanes" : "1 lane", vdmBits(o, 3, 3));
    rows.row("Optically Isolated Active Cable(%s, %Xh)", kPdNoYes[vdmBits(o, 2, 2)], vdmBits(o, 2, 2));
    rows.row("USB Gen(%s, %Xh)", vdmBits(o, 0, 0) ? " Gen 2 or higher" : "Gen 1", vdmBits(o, 0, 0));
}

// The revision decides two things: which speed names apply, and whether bits 11 to 8 are shown as
// directions or bits 23 to 21 as a VDO version.
void identityAma(uint32_t o, MessageContext& mc, VdmRows& rows) {
    const uint32_t vconn = vdmBits(o, 7, 5), usb = vdmBits(o, 2, 0);
    const char* usbName = mc.revision30 ? kPdAmaSpeeds30[usb] : kPdAmaSpeeds20[usb];
    if (!mc.detailReport) {
        rows.row("AMA VDO;Vconn Power(%s);USB Support(%s)", kPdVconnPower.name(vconn, NameReader::Plugin),
                 usbName);
        return;
    }
    rows.row("AMA VDO");
    rows.row("HW Version(%Xh)", vdmBits(o, 31, 28));
    rows.row("Firmware Version(%Xh)", vdmBits(o, 27, 24));
    if (!mc.revision30) {
        rows.row("SSTX1 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 11, 11)], vdmBits(o, 11, 11));
        rows.row("SSTX2 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 10, 10)], vdmBits(o, 10, 10));
        rows.row("SSRX1 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 9, 9)], vdmBits(o, 9, 9));
        rows.row("SSRX2 Dir(%s, %Xh)", kPdFixedOrConfigurable[vdmBits(o, 8, 8)], vdmBits(o, 8, 8));
    } else {
        rows.row("VDO Version(%s,%Xh)", versionName(vdmBits(o, 23, 21)), vdmBits(o, 23, 21));
    }
    rows.row("Vconn Power(%s, %Xh)", kPdVconnPower.name(vconn, NameReader::Plugin), vconn);
    rows.row("Vconn Required(%s, %Xh)", kPdNoYes[vdmBits(o, 4, 4)], vdmBits(o, 4, 4));
    rows.row("VBus Required(%s, %Xh)", kPdNoYes[vdmBits(o, 3, 3)], vdmBits(o, 3, 3));
    rows.row("USB Superspeed Signaling Support(%s, %Xh)", usbName, usb);
}

void identityVpd(uint32_t o, MessageContext& mc, VdmRows& rows) {
    const uint32_t vbus = vdmBits(o, 16, 15);
    if (!mc.detailReport) {
        rows.row("VPD VDO;Max.VBus Voltage(%s,%Xh)", kPdMaxVbus[vbus], vbus);
        return;
    }
    rows.row("VPD VDO");
    rows.row("HW Version(%Xh)", vdmBits(o, 31, 28));
    rows.row("Firmware Version(%Xh)", vdmBits(o, 27, 24));
    rows.row("VDO Version(%s,%Xh)", versionName(vdmBits(o, 23, 21)), vdmBits(o, 23, 21));
    rows.row("Maximum VBus Voltage(%s, %Xh)", kPdMaxVbus[vbus], vbus);
    // Bit 0 announces charge through; without it the current and impedance fields are left out of
    // the report.
    if (o & 1) {
        rows.row("Charge Through Current Support(%s, %Xh)", vdmBits(o, 14, 14) ? "5A" : "3A",
                 vdmBits(o, 14, 14));
        const uint32_t vbusOhm = ((o >> 7) & 0x3E) * 2, groundOhm = vdmBits(o, 6, 1);
        if (vbusOhm >= 10)
            rows.row("VBus Impedance(%um ohm)", vbusOhm);
        // Small values get no row: 5 is left out, 20 is shown.
        if (groundOhm >= 10)
            rows.row("Ground Impedance(%um ohm)", groundOhm);
    }
    rows.row("Charge Through Support(%uh)", vdmBits(o, 0, 0));
}

void identityDfp(uint32_t o, MessageContext& mc, VdmRows& rows) {
    char caps[64];
    // The three capability bits fill caps even for the short report, which prints the names
    // without the raw number.
    speedList(caps, sizeof caps, vdmBits(o, 26, 24), kPdHostCapabilities, 3);
    if (!mc.detailReport) {
        rows.row("DFP VDO;Host Capability(%s)", caps);
        return;
    }
    rows.row("DFP VDO");
    rows.row("Host Capability(%s, %Xh)", caps, vdmBits(o, 26, 24));
    rows.row("Connector Type_Legacy(%Xh)", vdmBits(o, 23, 22));
    rows.row("Port Number(%Xh)", vdmBits(o, 4, 0));
}
} // namespace

// Decodes one VDO per call, so index 0 must come first: it sets productType and mc.dfpProductType,
// which later calls use to choose a layout. The caller keeps productType between calls. A
// combination that no branch takes still gets its word in the cell, with empty text.
void decodeDiscoverIdentityVdo(uint32_t o, uint32_t index, uint32_t& productType, MessageContext& mc,
                               paReportWriter& w) {
    VdmRows rows(w);
    // The DFP VDO sits at index 3 when there is no UFP or cable product type, and at 5 after the
    // UFP VDO and its pad. It is tested ahead of the UFP branch, which would otherwise take index
    // 5.
    const bool dfpVdo =
        mc.revision30 && mc.dfpProductType >= 1 && mc.dfpProductType <= 3 &&
        ((productType == 0 && index == 3) || ((productType == 1 || productType == 2) && index == 5));
    if (index == 0) {
        identityHeader(o, productType, mc, rows);
    } else if (index == 1) {
        rows.row("XID(%08X)", o);
    } else if (index == 2) {
        if (mc.detailReport) {
            rows.row("USB Product ID(%04X)", vdmBits(o, 31, 16));
            rows.row("%08X ; bcdDevice(%04X)", o, vdmBits(o, 15, 0));
        } else {
            rows.row("USB Product ID(%04X);bcdDevice(%04X)", vdmBits(o, 31, 16), vdmBits(o, 15, 0));
        }
    } else if (dfpVdo) {
        identityDfp(o, mc, rows);
    } else if ((productType == 1 || productType == 2) && mc.revision30) {
        identityUfp(o, index, mc, rows);
    } else if (productType == 3 || productType == 4) {
        identityCable(o, index, productType, mc, rows);
    } else if (productType == 5) {
        identityAma(o, mc, rows);
    } else if (productType == 6 && mc.revision30) {
        identityVpd(o, mc, rows);
    }
    rows.finish("%08Xh ; %s", o);
}

} // namespace usb_pd
