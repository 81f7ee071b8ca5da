#include "plugins/smartcard/AtrApduParser.h"

#include <cstdio>

namespace smartcard {

const int kFiTable[16] = {372, 372, 558, 744, 1116, 1488, 1860, 0, 0, 512, 768, 1024, 1536, 2048, 0, 0};
const int kDiTable[16] = {0, 1, 2, 4, 8, 16, 32, 0, 12, 20, 0, 0, 0, 0, 0, 0};

namespace {

const char* const kStateNames[16] = {"Reset",   "ATR.TS",   "ATR.T0",    "ATR.TA1",  "ATR.TB1",  "ATR.TC1",
                                     "ATR.TD1", "ATR.Hist", "ATR.TCK",   "APDU.CLA", "APDU.INS", "APDU.P1",
                                     "APDU.P2", "APDU.P3",  "APDU.Data", "APDU.SW1"};

struct Instruction {
    int ins;
    const char* name;
    const char* purpose;
};

const Instruction kInstructions[] = {
    {0x20, "VERIFY", "compare presented PIN/secret with the reference data"},
    {0x24, "CHANGE REFERENCE DATA", "change a reference PIN/secret stored in the card"},
    {0x2C, "RESET RETRY COUNTER", "unblock and reset a PIN's retry counter"},
    {0x46, "GENERATE ASYMMETRIC KEY PAIR", "compute an asymmetric key pair on the card"},
    {0x70, "MANAGE CHANNEL", "open or close a logical channel"},
    {0x82, "EXTERNAL AUTHENTICATE", "verify a host-computed cryptogram against the card's key"},
    {0x84, "GET CHALLENGE", "card returns Le random bytes for cryptogram challenge"},
    {0x88, "INTERNAL AUTHENTICATE", "card returns a cryptogram computed over host-supplied data"},
    {0xA4, "SELECT FILE", "navigate to an EF/DF/MF using FID, AID or path"},
    {0xB0, "READ BINARY", "read raw bytes from a transparent EF at the given offset"},
    {0xB2, "READ RECORD", "read a record from a structured EF"},
    {0xC0, "GET RESPONSE", "fetch the response APDU buffered after a previous T=0 command"},
    {0xC2, "ENVELOPE", "send a chained envelope-wrapped command"},
    {0xCA, "GET DATA", "retrieve a primitive data object identified by tag in P1-P2"},
    {0xCB, "GET DATA (odd INS)", nullptr},
    {0xD0, "WRITE BINARY", "write bytes to a transparent EF (one-shot, no erase)"},
    {0xD2, "WRITE RECORD", "write a record into a structured EF"},
    {0xD6, "UPDATE BINARY", "update bytes of a transparent EF at the given offset"},
    {0xDA, "PUT DATA", "store a data object identified by tag"},
    {0xDC, "UPDATE RECORD", "update a record in a structured EF"},
    {0xE0, "CREATE FILE", "create a new file in the current DF"},
    {0xE2, "APPEND RECORD", "append a new record to a cyclic/linear EF"},
    {0xE4, "DELETE FILE", "remove a file from the file system"},
};

const Instruction* findInstruction(int ins) {
    for (const Instruction& i : kInstructions)
        if (i.ins == ins)
            return &i;
    return nullptr;
}

const int kCommandDataIns[] = {0x20, 0x24, 0x2C, 0x82, 0xA4, 0xD0, 0xD2,
                               0xD6, 0xDA, 0xDB, 0xDC, 0xE0, 0xE2, 0xE4};
const int kResponseDataIns[] = {0x84, 0xB0, 0xB2, 0xC0, 0xCA, 0xCB};

template <size_t N> bool listed(const int (&list)[N], int ins) {
    for (int v : list)
        if (v == ins)
            return true;
    return false;
}

inline char printable(int b) {
    return b >= 0x20 && b <= 0x7E ? char(b) : '.';
}

inline const char* plural(int n) {
    return n == 1 ? "" : "s";
}

inline const char* presence(bool on) {
    return on ? "present" : "absent";
}

const char* selectMethod(int p1) {
    switch (p1) {
    case 0:
        return "Select MF, DF or EF by File-ID (or implicit when data field is empty)";
    case 1:
        return "Select child DF by File-ID";
    case 2:
        return "Select child EF by File-ID";
    case 3:
        return "Select parent DF of the current DF";
    case 4:
        return "Select DF by DF-name / Application Identifier (AID)";
    case 8:
        return "Select by path from the Master File (absolute path)";
    case 9:
        return "Select by path from the current DF (relative path)";
    default:
        return "reserved or proprietary selection method";
    }
}

const char* selectReturnFormat(int f) {
    switch (f) {
    case 0:
        return "return File Control Information (FCI), optional template";
    case 4:
        return "return File Management Data (FMD) template (62'XX')";
    case 8:
        return "return File Control Parameters (FCP) template (64'XX')";
    case 0xC:
        return "no response data";
    default:
        return "proprietary";
    }
}

const char* recordMode(int m) {
    switch (m) {
    case 2:
        return "select next record relative to current pointer";
    case 3:
        return "select previous record relative to current pointer";
    case 4:
        return "P1 is an absolute record number";
    case 5:
        return "read all records from P1 to the last";
    case 6:
        return "read all records from the last back to P1";
    default:
        return "proprietary record addressing";
    }
}

const char* wrongParametersText(int sw2) {
    static const char* const kTexts[] = {"Incorrect parameters in command data field",
                                         "Function not supported by the card / file",
                                         "File or application not found",
                                         "Record not found",
                                         "Not enough memory space in the file",
                                         "Lc inconsistent with TLV structure of the data field",
                                         "Incorrect parameters P1-P2",
                                         "Lc inconsistent with P1-P2",
                                         "Reference data (PIN/key) not found",
                                         "File already exists",
                                         "DF name already exists"};
    if (sw2 >= 0x80 && sw2 <= 0x8A)
        return kTexts[sw2 - 0x80];
    return "Wrong parameters checking error (P1-P2 / data field)";
}

} // namespace

const char* stateName(int state) {
    return state >= 0 && state < 16 ? kStateNames[state] : nullptr;
}

const char* instructionName(int ins) {
    const Instruction* i = findInstruction(ins);
    return i ? i->name : nullptr;
}

const char* instructionPurpose(int ins) {
    const Instruction* i = findInstruction(ins);
    return i ? i->purpose : nullptr;
}

bool hasCommandData(int ins) {
    return listed(kCommandDataIns, ins);
}

bool hasResponseData(int ins) {
    return listed(kResponseDataIns, ins);
}

void parameterText(int ins, int n, int v, char* text, int size) {
    if (!text || size <= 0)
        return;
    const size_t sz = size_t(size);
    const char* name = instructionName(ins);
    if (!name)
        name = "command";
    switch (ins) {
    case 0x20:
    case 0x24:
    case 0x2C:
        if (n == 1)
            snprintf(text, sz,
                     "Parameter 1 P1=0x%02X - %s action qualifier (00=verify/change current PIN, 01=verify "
                     "new PIN, etc.)",
                     v, name);
        else
            snprintf(text, sz,
                     "Parameter 2 P2=0x%02X - %s reference selector\n[7] scope=%d - %s\n[4:0] reference "
                     "number=%d - which PIN/key in the card",
                     v, name, (v >> 7) & 1, (v & 0x80) ? "specific reference data" : "global reference data",
                     v & 0x1F);
        return;
    case 0xA4:
        if (n == 1) {
            snprintf(text, sz, "Parameter 1 P1=0x%02X - %s selection method\nMethod: %s", v, name,
                     selectMethod(v));
        } else {
            static const char* const kOccurrence[4] = {"first or only occurrence", "last occurrence",
                                                       "next occurrence", "previous occurrence"};
            snprintf(text, sz,
                     "Parameter 2 P2=0x%02X - %s response options\n[5:4] file occurrence=%d - %s\n[3:0] "
                     "return format=0x%X - %s",
                     v, name, (v >> 4) & 3, kOccurrence[(v >> 4) & 3], v & 0xF, selectReturnFormat(v & 0xF));
        }
        return;
    case 0xB0:
    case 0xD0:
    case 0xD6:
        if (n == 1 && !(v & 0x80))
            snprintf(text, sz,
                     "Parameter 1 P1=0x%02X - %s offset addressing\n[7] mode=0 - current EF mode\n[6:0] "
                     "offset high 7 bits = 0x%02X (full offset is P1 || P2)",
                     v, name, v & 0x7F);
        else if (n == 1)
            snprintf(text, sz,
                     "Parameter 1 P1=0x%02X - %s offset addressing\n[7] mode=1 - short-EF mode\n[4:0] SFI=%d "
                     "- Short File Identifier (offset high byte is in P2 only)",
                     v, name, v & 0x1F);
        else
            snprintf(text, sz,
                     "Parameter 2 P2=0x%02X - %s offset low byte (combined with P1 forms the byte offset "
                     "into the EF)",
                     v, name);
        return;
    case 0xB2:
    case 0xD2:
    case 0xDC:
    case 0xE2:
        if (n == 1)
            snprintf(text, sz,
                     "Parameter 1 P1=0x%02X - %s record number (1..254; 0x00 means use the current record "
                     "pointer)",
                     v, name);
        else
            snprintf(text, sz,
                     "Parameter 2 P2=0x%02X - %s record addressing\n[7:3] SFI=%d\n[2:0] mode=0x%X - %s", v,
                     name, (v >> 3) & 0x1F, v & 7, recordMode(v & 7));
        return;
    case 0xCA:
    case 0xDA:
        snprintf(text, sz,
                 "Parameter %d P%d=0x%02X - %s byte %s of the Data Object Tag identifying the object to "
                 "read/write",
                 n, n, v, name, n == 1 ? "high" : "low");
        return;
    default:
        snprintf(text, sz, "Parameter %d P%d=0x%02X - %s command-specific parameter", n, n, v, name);
        return;
    }
}

const char* statusWord1Meaning(int sw1) {
    switch (sw1) {
    case 0x61:
        return "Normal completion with more response data available - host should issue GET RESPONSE using "
               "Le=SW2";
    case 0x62:
        return "Warning - non-volatile memory unchanged (e.g. end of file reached, file deactivated)";
    case 0x63:
        return "Warning - non-volatile memory changed (e.g. verification failed but counter updated)";
    case 0x64:
        return "Execution error - non-volatile memory unchanged (transient failure)";
    case 0x65:
        return "Execution error - non-volatile memory changed (partial update may have occurred)";
    case 0x66:
        return "Security-related issue (specific cause in SW2)";
    case 0x67:
        return "Wrong length (Lc or Le is incorrect)";
    case 0x68:
        return "Class byte function not supported (specific cause in SW2)";
    case 0x69:
        return "Command not allowed (specific cause in SW2)";
    case 0x6A:
        return "Wrong parameters P1-P2 / data field (specific cause in SW2)";
    case 0x6B:
        return "Wrong parameters P1-P2 (offset outside EF, etc.)";
    case 0x6C:
        return "Wrong Le - card indicates the correct Le value in SW2; host should re-send with adjusted Le";
    case 0x6D:
        return "Instruction code (INS) not supported or invalid";
    case 0x6E:
        return "Class byte (CLA) not supported";
    case 0x6F:
        return "No precise diagnosis available (catch-all error)";
    case 0x90:
        return "Normal completion - command processed successfully (SW2 carries proprietary qualifier)";
    default:
        if ((sw1 & 0xF0) == 0x90)
            return "Normal completion (proprietary SW1=9XYZ class)";
        return "Card-specific status";
    }
}

void statusWord2Text(int sw1, int sw2, char* text, int size) {
    if (!text || size <= 0)
        return;
    char m[160];
    const int L = sw2 == 0 ? 256 : sw2;
    switch (sw1) {
    case 0x61:
        snprintf(
            m, sizeof m,
            "Normal end with %d byte%s of response data still available - host should issue GET RESPONSE "
            "Le=%d",
            L, plural(sw2), sw2);
        break;
    case 0x62:
    case 0x63:
        if (sw1 == 0x63 && sw2 >= 0xC0 && sw2 <= 0xCF)
            snprintf(m, sizeof m,
                     "Warning - verification failed, %d retry attempt(s) remaining for the reference data",
                     sw2 & 0xF);
        else
            snprintf(m, sizeof m, "Warning processing - state of non-volatile memory %s",
                     sw1 == 0x62 ? "unchanged" : "changed");
        break;
    case 0x64:
    case 0x65:
        snprintf(m, sizeof m, "Execution error - state of non-volatile memory %s",
                 sw1 == 0x64 ? "unchanged" : "changed");
        break;
    case 0x6A:
        snprintf(m, sizeof m, "%s", wrongParametersText(sw2));
        break;
    case 0x6B:
        snprintf(m, sizeof m, "Wrong parameters P1-P2");
        break;
    case 0x6C:
        snprintf(m, sizeof m,
                 "Wrong Le field - card indicates correct Le is %d byte%s; resend with adjusted Le", L,
                 plural(sw2));
        break;
    case 0x6D:
        snprintf(m, sizeof m, "Instruction code (INS) not supported or invalid");
        break;
    case 0x6E:
        snprintf(m, sizeof m, "Class byte (CLA) not supported");
        break;
    case 0x6F:
        snprintf(m, sizeof m, "No precise diagnosis available");
        break;
    case 0x90:
        snprintf(m, sizeof m, "%s",
                 sw2 == 0 ? "Normal end of command, no further qualification"
                          : "Normal completion (proprietary qualifier)");
        break;
    default:
        snprintf(m, sizeof m, "Card-specific status");
        break;
    }
    snprintf(text, size_t(size), "Status Word 2 SW2=0x%02X - combined SW=0x%02X%02X\nMeaning: %s", sw2, sw1,
             sw2, m);
}

} // namespace smartcard

using namespace smartcard;

void AtrApduParser::initialise(int n) {
    if (n < 0 || n > 15)
        return;
    reset();
    state = n;
    if (n >= kStateTa && n <= kStateTd) {
        group = 1;
        taPending = n == kStateTa;
        tbPending = n == kStateTb;
        tcPending = n == kStateTc;
        tdPending = n == kStateTd;
    } else if (n == kStateHistorical) {
        historicalTotal = historicalLeft = 15;
    } else if (n == kStateData) {
        dataLeft = -1;
    }
}

int AtrApduParser::pendingState() const {
    if (taPending)
        return kStateTa;
    if (tbPending)
        return kStateTb;
    if (tcPending)
        return kStateTc;
    if (tdPending)
        return kStateTd;
    if (historicalLeft > 0)
        return kStateHistorical;
    if (tckExpected)
        return kStateTck;
    return kStateCla;
}

void AtrApduParser::describe(uint8_t byte, char* text, int size) {
    char scratch[1];
    if (!text || size <= 0) {
        text = scratch;
        size = 1;
    }
    const size_t sz = size_t(size);
    const int b = byte;
    switch (state) {
    case kStateReset:
    case kStateTs:
    default:
        if (b == 0x3B) {
            snprintf(
                text, sz,
                "Initial Character TS=0x3B - Direct Convention (logic 1 = high level, byte sent LSB first, "
                "even parity)");
        } else if (b == 0x3F) {
            inverseConvention = true;
            snprintf(
                text, sz, "%s%s",
                "Initial Character TS=0x3F - Inverse Convention (logic 1 = low level, byte sent MSB first, "
                "even parity)",
                inverseAutoDetected
                    ? "\n  >> Auto-detected from raw 0x03 on the wire. Hex column values are corrected, but "
                      "for the Parity column to read 'OK' you should also tick 'Invert Bits' in the dialog "
                      "(this flips VkUart's parity expectation from EVEN to ODD to match the wire-level "
                      "encoding)."
                    : "");
        } else {
            snprintf(
                text, sz,
                "Initial Character TS=0x%02X - INVALID TS value\n  Expected: 0x3B (Direct Convention) or "
                "0x3F (Inverse Convention)\n  Likely causes: (a) capture started mid-stream so this byte "
                "is actually CLA/INS/data, not TS; (b) RST edge was missed and the state machine "
                "misaligned. Try setting the dialog's 'Initial State' to APDU.CLA, or lower the Reset "
                "Timeout so the auto-reset realigns.",
                b);
        }
        state = kStateT0;
        return;
    case kStateT0: {
        const int k = b & 0xF;
        group = 1;
        historicalTotal = historicalLeft = k;
        taPending = b & 0x10;
        tbPending = b & 0x20;
        tcPending = b & 0x40;
        tdPending = b & 0x80;
        snprintf(text, sz,
                 "Format Byte T0=0x%02X - announces ATR interface bytes presence and historical-byte count\n"
                 "[7:4] Y1=0x%X - presence map: TA1=%s, TB1=%s, TC1=%s, TD1=%s\n[3:0] K=%d - %d historical "
                 "byte%s follow the interface bytes",
                 b, b >> 4, presence(taPending), presence(tbPending), presence(tcPending),
                 presence(tdPending), k, k, plural(k));
        state = pendingState();
        return;
    }
    case kStateTa:
        if (group == 1) {
            const int fi = b >> 4, di = b & 0xF;
            snprintf(
                text, sz,
                "Global Interface TA1=0x%02X - clock-rate (Fi) and baud-rate (Di) adjustment\n[7:4] "
                "FI=0x%X -> Fi=%d clock cycles per ETU (%s)\n[3:0] DI=0x%X -> Di=%d baud-rate adjustment "
                "factor (%s)",
                b, fi, kFiTable[fi], kFiTable[fi] > 0 ? "ISO 7816-3 Table 7" : "RFU/invalid", di,
                kDiTable[di], kDiTable[di] > 0 ? "ISO 7816-3 Table 8" : "RFU/invalid");
        } else if (group == 2) {
            snprintf(text, sz,
                     "Specific Mode Byte TA2=0x%02X - sent only when card enters specific mode without PPS\n"
                     "[4] mode=%d - %s\n[3:0] T=%d - protocol forced to T=%d",
                     b, (b >> 4) & 1,
                     (b & 0x10) ? "implicit (parameters from TA1)" : "explicit/defined-by-interface", b & 0xF,
                     b & 0xF);
        } else {
            snprintf(
                text, sz,
                "Interface Byte TA%d=0x%02X - T-protocol specific (see TDi for the T value that selected "
                "this group)",
                group, b);
        }
        taPending = false;
        state = pendingState();
        return;
    case kStateTb:
        if (group == 1)
            snprintf(
                text, sz,
                "Global Interface TB1=0x%02X - deprecated VPP signalling, retained for compatibility\n"
                "[6:5] II=%d - programming current indicator\n[4:0] PI1=%d - programming voltage indicator "
                "(0x00 means VPP is not connected on the card)",
                b, (b >> 5) & 3, b & 0x1F);
        else if (group == 2)
            snprintf(text, sz,
                     "Global Interface TB2=0x%02X - PI2 (programming voltage value, overrides TB1 PI1 when "
                     "present)",
                     b);
        else
            snprintf(
                text, sz,
                "Interface Byte TB%d=0x%02X - T=1 timing parameters\n[7:4] BWI=%d - Block Waiting Integer "
                "(BWT = 2^BWI * 960 + 11 ETU)\n[3:0] CWI=%d - Character Waiting Integer (CWT = 2^CWI + 11 "
                "ETU)",
                group, b, b >> 4, b & 0xF);
        tbPending = false;
        state = pendingState();
        return;
    case kStateTc:
        if (group == 1)
            snprintf(text, sz,
                     "Global Interface TC1=0x%02X - N=%d (Extra Guard Time in ETUs added between consecutive "
                     "characters sent from card to interface; 0xFF means minimum delay)",
                     b, b);
        else if (group == 2 || b <= 1)
            snprintf(text, sz,
                     "Interface Byte TC%d=0x%02X - T=1 error detection\n[7:1] reserved=0\n[0] redundancy "
                     "code=%d - %s",
                     group, b, b & 1, (b & 1) ? "CRC (2 bytes)" : "LRC (1 byte)");
        else
            snprintf(text, sz,
                     "Interface Byte TC%d=0x%02X - protocol-specific (see TDi for the T value selecting this "
                     "group)",
                     group, b);
        tcPending = false;
        state = pendingState();
        return;
    case kStateTd: {
        const int y = b >> 4, t = b & 0xF, i = group;
        if (t != 0)
            tckExpected = true;
        const char* kind = t == 0    ? "character-oriented"
                           : t == 1  ? "block-oriented"
                           : t == 14 ? "non-ISO (proprietary)"
                                     : "RFU";
        snprintf(text, sz,
                 "Structural Interface TD%d=0x%02X - announces next interface group and the protocol it "
                 "describes\n[7:4] Y%d=0x%X - next group: TA%d=%s, TB%d=%s, TC%d=%s, TD%d=%s\n[3:0] T=%d - "
                 "protocol T=%d (%s)",
                 i, b, i + 1, y, i + 1, presence(y & 1), i + 1, presence(y & 2), i + 1, presence(y & 4),
                 i + 1, presence(y & 8), t, t, kind);
        group = i + 1;
        taPending = y & 1;
        tbPending = y & 2;
        tcPending = y & 4;
        tdPending = y & 8;
        state = pendingState();
        return;
    }
    case kStateHistorical:
        snprintf(
            text, sz,
            "Historical Byte #%d of %d = 0x%02X (ASCII '%c') - card/manufacturer-specific information (not "
            "interpreted by ISO 7816 base spec)",
            historicalTotal - historicalLeft, historicalTotal, b, printable(b));
        if (--historicalLeft <= 0) {
            historicalLeft = 0;
            state = tckExpected ? kStateTck : kStateCla;
        }
        return;
    case kStateTck:
        snprintf(
            text, sz,
            "Check Character TCK=0x%02X - XOR of every ATR byte from T0 through the last historical byte; "
            "card sends TCK only when at least one protocol other than T=0 is indicated; XOR of T0..TCK "
            "should equal 0",
            b);
        state = kStateCla;
        return;
    case kStateCla: {
        const int cls = b >> 6;
        snprintf(
            text, sz,
            "Class Byte CLA=0x%02X - start of a new APDU command header\n[7:6] class=%d - %s\n[5] "
            "command-chaining bit=%d - %s\n[4:3] secure-messaging indicator=%d\n[1:0] logical channel=%d",
            b, cls,
            cls == 2   ? "reserved for future use"
            : cls == 3 ? "proprietary"
                       : "ISO 7816 inter-industry",
            (b >> 5) & 1, (b & 0x20) ? "more commands chained" : "last command in chain", (b >> 3) & 3,
            b & 3);
        cla = b;
        state = kStateIns;
        return;
    }
    case kStateIns: {
        const char* name = instructionName(b);
        const char* purpose = instructionPurpose(b);
        if (!name)
            snprintf(
                text, sz,
                "Instruction Byte INS=0x%02X - card-/application-specific instruction (not in ISO 7816-4 "
                "standard set)",
                b);
        else if (purpose)
            snprintf(text, sz, "Instruction Byte INS=0x%02X - %s\nPurpose: %s", b, name, purpose);
        else
            snprintf(text, sz, "Instruction Byte INS=0x%02X - %s", b, name);
        ins = b;
        state = kStateP1;
        return;
    }
    case kStateP1:
        parameterText(ins, 1, b, text, size);
        state = kStateP2;
        return;
    case kStateP2:
        parameterText(ins, 2, b, text, size);
        state = kStateP3;
        return;
    case kStateP3:
        p3 = b;
        if (hasCommandData(ins) && b > 0) {
            snprintf(
                text, sz,
                "Length Byte Lc=0x%02X = %d decimal - %d byte%s of command data follow in the data field", b,
                b, b, plural(b));
            commandData = true;
            dataLeft = b;
            state = kStateData;
        } else if (hasResponseData(ins) && b >= 1) {
            snprintf(
                text, sz,
                "Length Byte Le=0x%02X = %d decimal - host expects up to %d byte%s of response data (value "
                "0 would mean 256)",
                b, b, b, plural(b));
            commandData = false;
            dataLeft = b;
            state = kStateData;
        } else {
            snprintf(text, sz, "Length Byte P3=0x%02X - no command/response data for this INS (case-1 APDU)",
                     b);
            state = kStateSw1;
        }
        return;
    case kStateData:
        if (dataLeft < 0) {
            snprintf(
                text, sz,
                "Data byte 0x%02X (ASCII '%c') - unknown-length APDU data; parser stays in this state until "
                "RST or idle timeout resets it",
                b, printable(b));
            return;
        }
        snprintf(text, sz, "%s Data byte #%d of %d = 0x%02X (ASCII '%c') - %s payload for INS=0x%02X",
                 commandData ? "Command" : "Response", p3 - dataLeft, p3, b, printable(b),
                 commandData ? "host -> card" : "card -> host", ins);
        if (--dataLeft <= 0) {
            dataLeft = 0;
            state = kStateSw1;
        }
        return;
    case kStateSw1:
        sw1 = b;
        snprintf(text, sz, "Status Word 1 SW1=0x%02X - high-byte of the 16-bit completion code\nMeaning: %s",
                 b, statusWord1Meaning(b));
        state = kStateSw2;
        return;
    case kStateSw2:
        statusWord2Text(sw1, b, text, size);
        state = kStateCla;
        return;
    }
}
