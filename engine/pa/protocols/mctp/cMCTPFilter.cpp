/*
 * Decides which rows of the packet list and the message list stay visible under a filter chosen
 * from fixed name lists. The filter blob stores positions in those lists; for commands and message
 * types the position is turned into a code that is parsed out of the name itself. A record's
 * values come from the decoder's typed words or, in rows without them, from the cell texts. One
 * filter object serves one list, and the same selector picks the list, its lock and the way a
 * record is matched.
 */
#include "engine/pa/protocols/mctp/cMCTPFilter.h"

#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <QByteArray>
#include <cstring>

namespace {
// The position is the value stored in a filter and also the frame kind it is compared with, so
// entries must not be reordered. The texts matter too: filterFrameIndex finds a kind by exact
// comparison with them. Entry 0 stands for any frame.
const char* const kFrameNames[kMCTPFilterFrameCount] = {
    "---",           "MCTP (I3C)",   "MCTP (I2C)", "I3C (Broadcast)", "I3C (Direct)",
    "I3C (Private)", "I2C (Static)", "IBI",        "Hot-Join",        "MCTP IBI",
    "WAIT_CCC",      "IDLE",         "HDR",        "HDR-DDR",         "HDR-TSP",
    "HDR-TSL",       "HDR-BT",       "HDR-ML",     "HDR Restart",     "HDR Exit",
    "MCTP Control",  "PLDM",         "NC-SI",      "Ethernet",        "NVMe-MI",
    "SPDM",          "Secured-SPDM", "CXL FM API", "CXL Type3 CCI",   "PCIe-MI",
    "Vendor-PCI",    "Vendor-IANA"};

// These texts are data as well as labels: filterCccCode reads the code from the "(..h)" part. An
// entry without it would get code -1 and never match a command, and a changed order would change
// what stored filters mean.
const char* const kCccNames[kMCTPFilterCccCount] = {"---",
                                                    "ENEC (00h)",
                                                    "DISEC (01h)",
                                                    "ENTAS0 (02h)",
                                                    "ENTAS1 (03h)",
                                                    "ENTAS2 (04h)",
                                                    "ENTAS3 (05h)",
                                                    "RSTDAA (06h)",
                                                    "ENTDAA (07h)",
                                                    "DEFTGTS (08h)",
                                                    "SETMWL (09h)",
                                                    "SETMRL (0Ah)",
                                                    "ENTTM (0Bh)",
                                                    "SETBUSCON (0Ch)",
                                                    "ENDXFER (12h)",
                                                    "ENTHDR0 (20h)",
                                                    "ENTHDR1 (21h)",
                                                    "ENTHDR2 (22h)",
                                                    "ENTHDR3 (23h)",
                                                    "ENTHDR4 (24h)",
                                                    "ENTHDR5 (25h)",
                                                    "ENTHDR6 (26h)",
                                                    "ENTHDR7 (27h)",
                                                    "SETXTIME (28h)",
                                                    "SETAASA (29h)",
                                                    "RSTACT (2Ah)",
                                                    "DEFGRPA (2Bh)",
                                                    "RSTGRPA (2Ch)",
                                                    "MLANE (2Dh)",
                                                    "DBGACTION (58h)",
                                                    "SETHID (61h)",
                                                    "DEVCTRL (62h)",
                                                    "ENEC-D (80h)",
                                                    "DISEC-D (81h)",
                                                    "ENTAS0-D (82h)",
                                                    "ENTAS1-D (83h)",
                                                    "ENTAS2-D (84h)",
                                                    "ENTAS3-D (85h)",
                                                    "RSTDAA-D (86h)",
                                                    "SETDASA (87h)",
                                                    "SETNEWDA (88h)",
                                                    "SETMWL-D (89h)",
                                                    "SETMRL-D (8Ah)",
                                                    "GETMWL (8Bh)",
                                                    "GETMRL (8Ch)",
                                                    "GETPID (8Dh)",
                                                    "GETBCR (8Eh)",
                                                    "GETDCR (8Fh)",
                                                    "GETSTATUS (90h)",
                                                    "GETACCCR (91h)",
                                                    "ENDXFER-D (92h)",
                                                    "SETBRGTGT (93h)",
                                                    "GETMXDS (94h)",
                                                    "GETCAPS (95h)",
                                                    "SETROUTE (96h)",
                                                    "D2DXFER (97h)",
                                                    "SETXTIME-D (98h)",
                                                    "GETXTIME (99h)",
                                                    "RSTACT-D (9Ah)",
                                                    "SETGRPA (9Bh)",
                                                    "RSTGRPA-D (9Ch)",
                                                    "MLANE-D (9Dh)",
                                                    "DBGOPCODE (D7h)",
                                                    "DBGACTION-D (D8h)",
                                                    "DEVCAP (E0h)"};

// The number in parentheses is parsed here too, by bracketedHexLatin1, and becomes the message
// type to match.
const char* const kMsgTypeNames[kMCTPFilterMsgTypeCount] = {
    "---",           "MCTP Control (00h)", "PLDM (01h)",         "NC-SI (02h)",      "Ethernet (03h)",
    "NVMe-MI (04h)", "SPDM (05h)",         "Secured-SPDM (06h)", "CXL FM API (07h)", "CXL Type3 CCI (08h)",
    "PCIe-MI (09h)", "Vendor-PCI (7Eh)",   "Vendor-IANA (7Fh)"};

// The list's length is taken from the array type, so the check follows the list when it grows. An
// index outside it gives the same text as entry 0.
template <int N> QString nameAt(const char* const (&names)[N], int index) {
    return QLatin1String(index >= 0 && index < N ? names[index] : "---");
}

// A run of hexadecimal digits (white space around it allowed): its low 8
// bits, -1 when empty or not a number. Digits are read one by one, so a long
// run cannot overflow.
int hexLow8(const char* s, int n) {
    // The pointer and the count change together, so the end of the run stays where it was.
    while (n > 0 && (*s == ' ' || *s == '\t'))
        ++s, --n;
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t'))
        --n;
    if (n <= 0)
        return -1;
    unsigned v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        // Masking at each step keeps the value within a byte: "1A5" passes through 01h and 1Ah and
        // ends as A5h, or 165.
        v = ((v << 4) | unsigned(d)) & 0xFF;
    }
    return int(v);
}

// The text between the first "(" and the first ")" behind it; false when
// either is missing or nothing lies between them.
bool bracketed(const char* s, int n, const char** inner, int* len) {
    // The text needs no terminating zero, but n must not be negative, since the cast would make it
    // a huge size.
    const char* open = static_cast<const char*>(std::memchr(s, '(', size_t(n)));
    if (!open)
        return false;
    // The search starts at the opening parenthesis, so a ")" ahead of it is ignored.
    const char* close = static_cast<const char*>(std::memchr(open, ')', size_t(s + n - open)));
    if (!close || close == open + 1)
        return false;
    *inner = open + 1;
    *len = int(close - open - 1);
    return true;
}

// Drops blanks and one trailing h before parsing: "SPDM (05h)" gives "05" and then 5. If nothing
// but the h was there, the empty run gives -1.
int bracketedHexLatin1(const char* s, int n) {
    const char* inner;
    int len;
    if (!bracketed(s, n, &inner, &len))
        return -1;
    while (len > 0 && (inner[len - 1] == ' ' || inner[len - 1] == '\t'))
        --len;
    if (len > 0 && (inner[len - 1] == 'h' || inner[len - 1] == 'H'))
        --len;
    return hexLow8(inner, len);
}

// The codes the match compares against, worked out once from the name
// lists.
struct MatchTables {
    // Both arrays share their positions with the name lists; -1 marks an entry without a code,
    // such as entry 0.
    int cccCode[kMCTPFilterCccCount];
    int msgType[kMCTPFilterMsgTypeCount];
};

const MatchTables& matchTables();
} // namespace

QString filterFrameName(int index) {
    return nameAt(kFrameNames, index);
}
QString filterCccName(int index) {
    return nameAt(kCccNames, index);
}
QString filterMsgTypeName(int index) {
    return nameAt(kMsgTypeNames, index);
}

int filterCccCode(int index) {
    if (index < 1 || index >= kMCTPFilterCccCount)
        return -1;
    // The code is read back from the entry's "(..h)".
    const char* s = kCccNames[index];
    // The h is looked for behind the parenthesis, so letters of the name do not count. "ENDXFER
    // (12h)" stands at position 14, but its code is 12h, or 18.
    const char* open = std::strchr(s, '(');
    const char* h = open ? std::strchr(open, 'h') : nullptr;
    if (!h || h == open + 1)
        return -1;
    return hexLow8(open + 1, int(h - open - 1));
}

namespace {
const MatchTables& matchTables() {
    // Built on the first use, so the names are parsed once and not for each record.
    static const MatchTables t = [] {
        MatchTables m{};
        for (int i = 0; i < kMCTPFilterCccCount; ++i)
            m.cccCode[i] = filterCccCode(i);
        for (int i = 0; i < kMCTPFilterMsgTypeCount; ++i)
            m.msgType[i] = bracketedHexLatin1(kMsgTypeNames[i], int(std::strlen(kMsgTypeNames[i])));
        return m;
    }();
    return t;
}
} // namespace

// 0 covers a null pointer, an unknown text and "---" alike. It can stand for "no kind" because a
// condition that names a frame has a position above 0.
int filterFrameIndex(const char* name) {
    if (name)
        for (int i = 1; i < kMCTPFilterFrameCount; ++i)
            if (std::strcmp(name, kFrameNames[i]) == 0)
                return i;
    return 0;
}

namespace {
// A typed value the decoder keeps past the shown cells; none in a row
// without it (the window's own rows).
int typedCell(const PARecordCells& cells, int i, int none) {
    qint32 v;
    // The decoder's trailing word comes first; a cell of integer type is the second choice.
    if (cells.trailingWord(i, &v))
        return v;
    return cells.type(i) == PARecordCells::Int ? cells.toInt(i) : none;
}

// Looks in the same two places as typedCell and must stay in step with it. It is needed because a
// typed value may equal the fallback, which then would not show that the value was missing.
bool hasTypedCell(const PARecordCells& cells, int i) {
    qint32 v;
    return cells.trailingWord(i, &v) || cells.type(i) == PARecordCells::Int;
}

// A row opened from a capture file holds the texts it showed, not the
// decoder's typed words: its values are read back from those texts.
QByteArray cellLatin1(const PARecordCells& cells, int i) {
    if (cells.isNull(i))
        return QByteArray();
    QByteArray keep;
    int n = 0;
    const char* t = cells.textOf(i, &n, &keep);
    // Copies the bytes, so the result does not depend on the local buffer that ends with this
    // call.
    return QByteArray(t, n);
}

// The code in the command column: the hexadecimal number in its first
// parentheses, else the whole text read as one; -1 when there is none.
int commandFromText(const QByteArray& text) {
    if (text.isEmpty())
        return -1;
    const char* inner;
    int len;
    if (bracketed(text.constData(), text.size(), &inner, &len)) {
        // Parentheses around something other than hexadecimal digits do not end the search; the
        // whole text is tried next. "(8B)" gives 139.
        const int v = hexLow8(inner, len);
        if (v >= 0)
            return v;
    }
    return hexLow8(text.constData(), text.size());
}
} // namespace

int bracketedHexValue(const QString& text) {
    const QByteArray latin = text.toLatin1();
    return bracketedHexLatin1(latin.constData(), latin.size());
}

cMCTPFilter::cMCTPFilter(PAProtocolInstance* instance, int which)
    : cDecoderListFilterOf(instance, nullptr), m_which(which) {}

bool cMCTPFilter::setFilter(const void* blob, int which) {
    // A null blob clears the filter and counts as success.
    if (!blob) {
        resetBlob(kMCTPFilterBlobSize);
        return true;
    }
    // Checked before anything is copied: a damaged blob leaves the filter in
    // use as it was.
    MCTPFilterBlob incoming;
    // Only the header is read at first. The full size is copied once the header has named that
    // size, so a shorter blob of another kind is not read beyond its header.
    std::memcpy(&incoming, blob, sizeof incoming.header);
    if (incoming.header.size != qint32(sizeof m_filter))
        return false;
    std::memcpy(&incoming, blob, sizeof incoming);
    // The count later bounds the loops over the condition arrays, so a value outside the arrays is
    // refused here.
    if (incoming.conditionCount < 0 || incoming.conditionCount > kMCTPMaxFilterConditions)
        return false;
    return cProtocolFilter::setFilter(blob, which);
}

cPAFWData* cMCTPFilter::decoder() const {
    return m_instance ? m_instance->decoder : nullptr;
}

// Selector 1 means the secondary list and any other value the main one. judgedListLock makes the
// same choice and must keep doing so, or a list would be walked under the other list's lock. Both
// return null without a decoder.
vQListBase<PAReportRecord>* cMCTPFilter::judgedList() const {
    cPAFWData* d = decoder();
    if (!d)
        return nullptr;
    return m_which == 1 ? d->secondaryRecordList() : d->recordList();
}

QMutex* cMCTPFilter::judgedListLock() const {
    cPAFWData* d = decoder();
    if (!d)
        return nullptr;
    return m_which == 1 ? d->secondaryRecordLock() : d->recordLock();
}

// One matching condition is enough, but within a packet condition both the frame and the command
// must hold. The show mode then decides whether a match keeps the record or hides it.
bool cMCTPFilter::matchRecord(const PAReportRecord& record) const {
    const MCTPFilterBlob& f = m_filter;
    // The panel may change the blob while a hiding pass runs: the count is
    // read once and bounded.
    int n = f.conditionCount;
    // A filter that is off or has no conditions shows every record. Without this exit an empty
    // list in show mode would hide them all.
    if (!f.header.enable || n <= 0)
        return true;
    if (n > kMCTPMaxFilterConditions)
        n = kMCTPMaxFilterConditions;
    const bool show = f.showMode != 0;
    const MatchTables& tables = matchTables();
    bool matched = false;
    if (m_which == 1) {
        int t = typedCell(record.cells, MCTPMessageCell::kMsgTypeCode, -1);
        // Asks whether a typed value exists, not whether it is -1, so a typed -1 is kept and the
        // text is not parsed in its place.
        if (!hasTypedCell(record.cells, MCTPMessageCell::kMsgTypeCode)) {
            const QByteArray text = cellLatin1(record.cells, 0);
            t = bracketedHexLatin1(text.constData(), text.size());
        }
        for (int i = 0; i < n && !matched; ++i) {
            const int index = f.listIndex[i];
            // Position 0 is skipped here and so matches nothing, unlike in the packet branch,
            // where 0 accepts any frame or command.
            if (index <= 0 || index >= kMCTPFilterMsgTypeCount)
                continue;
            // The test on t keeps a record without a type from equalling a table entry of -1.
            matched = t >= 0 && tables.msgType[index] == t;
        }
    } else {
        int kind = typedCell(record.cells, MCTPPacketCell::kFrameKind, 0);
        int c = typedCell(record.cells, MCTPPacketCell::kCommandCode, -1);
        // The frame kind decides for both values: without a typed kind, the command is read from
        // its text too, from column 2.
        if (!hasTypedCell(record.cells, MCTPPacketCell::kFrameKind)) {
            kind = filterFrameIndex(cellLatin1(record.cells, 0).constData());
            c = commandFromText(cellLatin1(record.cells, 2));
        }
        for (int i = 0; i < n && !matched; ++i) {
            const int frame = f.listIndex[i];
            const int command = f.commandIndex[i];
            const bool frameHolds =
                frame == 0 || (frame > 0 && frame < kMCTPFilterFrameCount && kind == frame);
            // A position outside the list gives -1, which the next test turns into no match.
            const int code = command > 0 && command < kMCTPFilterCccCount ? tables.cccCode[command] : -1;
            // Position 0 accepts any command, even a record that has none; otherwise both codes
            // must exist and be equal. Frame 3 with command 14 matches a broadcast frame whose
            // code is 18, and a record with code -1 fails.
            const bool commandHolds = command == 0 || (c >= 0 && code >= 0 && c == code);
            matched = frameHolds && commandHolds;
        }
    }
    // In show mode only matches stay visible; in the other mode they are the ones hidden.
    return matched ? show : !show;
}
