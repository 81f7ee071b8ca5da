/*
 * Turns the definition text into the flat store and answers lookups from it. parse() cuts the text
 * into lines, parseLine() follows marker lines that both open and close a block, and
 * recordFieldLine() turns the lines inside an open block into items. matchHeader() and matchVdo()
 * then scan the completed definitions in order. Parsing adds to whatever the store holds and the
 * class sets no initial values, so clear() has to run before the first load() or parse(), and
 * again before a fresh set is read.
 */
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"

#include "engine/foundation/TextFields.h"

#include <QFile>
#include <QList>

#include <cstring>

// Outside any namespace, as Qt requires.
static void initVdmResource() {
    // The static makes the registration run once, on the first call, even when several threads
    // arrive together.
    static const bool once = [] {
        Q_INIT_RESOURCE(USBPD_VDM);
        return true;
    }();
    (void)once;
}

const char kVdmDefinitionFileName[] = "USBPD_VDM.txt";

QByteArray defaultVdmDefinitionFile() {
    initVdmResource();
    QFile f(QStringLiteral(":/Text/res/Text/USBPD_VDM.txt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

// The line begins with the prefix and holds it nowhere later.
bool beginsWith(const QByteArray& line, const char* prefix) {
    return line.lastIndexOf(prefix) == 0;
}

int skipSpaces(const QByteArray& t, int i) {
    while (i < t.size() && t[i] == ' ')
        ++i;
    return i;
}

// Stops at the first character that is no digit, so trailing text is ignored and text without a
// number gives 0. The value sticks at 0x7FFFFFFF, which keeps the cast back to qint32 in range.
qint32 readDecimal(const QByteArray& t) {
    int i = skipSpaces(t, 0);
    const bool negative = i < t.size() && t[i] == '-';
    if (negative || (i < t.size() && t[i] == '+'))
        ++i;
    qint64 v = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        v = qMin<qint64>(v * 10 + (t[i] - '0'), 0x7FFFFFFF);
    return qint32(negative ? -v : v);
}

double readDecimalNumber(const QByteArray& t) {
    int i = skipSpaces(t, 0);
    int end = i;
    while (end < t.size() && t[end] >= '0' && t[end] <= '9')
        ++end;
    if (end < t.size() && t[end] == '.')
        for (++end; end < t.size() && t[end] >= '0' && t[end] <= '9';)
            ++end;
    bool ok = false;
    const double v = QByteArray(t.constData() + i, end - i).toDouble(&ok);
    return ok ? v : 0.0;
}

// Reads bare hex digits: "FF01" gives 0xFF01, while "0x1F" stops at the x and gives 0. Past eight
// digits the earliest ones are shifted out.
quint32 readHex(const QByteArray& t) {
    quint32 v = 0;
    for (int i = skipSpaces(t, 0); i < t.size(); ++i) {
        const char c = t[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0)
            break;
        v = v << 4 | quint32(d);
    }
    return v;
}

// The text after the last `c` of the line.
QByteArray after(const QByteArray& line, char c) {
    // Without c in the line, lastIndexOf() gives -1 and the whole line is returned.
    return line.mid(line.lastIndexOf(c) + 1);
}

void copyText(char* field, int size, const QByteArray& text) {
    // One byte is held back, so the zero fill ends the text even when it is cut.
    const QByteArray cut = utf8Prefix(text, size - 1);
    std::memset(field, 0, size_t(size));
    std::memcpy(field, cut.constData(), size_t(cut.size()));
}

quint32 maskOf(int width, int lowBit) {
    if (width < 1 || width > 32 || lowBit < 0 || lowBit > 31)
        return 0;
    // Shifted in 64 bits because width may be 32, which a 32-bit shift cannot take. Width 5 at bit
    // 0 gives 0x1F; width 16 at bit 16 gives 0xFFFF0000.
    return quint32(((quint64(1) << width) - 1) << lowBit);
}

// False for a range that names no bits of a 32-bit object (reversed, or
// past bit 31): no lookup could match it, so the line is dropped.
bool setRange(VdmFieldItem& item, const QByteArray& key) {
    // "Bits<31:16>" gives high 31, low 16 and width 16; "VDO<5>" has no colon, so both ends are 5.
    // The item is written only after the range check, so a refused line leaves its slot untouched.
    const QByteArray range = key.mid(key.lastIndexOf('<') + 1).chopped(key.endsWith('>') ? 1 : 0);
    const int colon = range.lastIndexOf(':');
    const qint32 high = readDecimal(colon < 0 ? range : range.left(colon));
    const qint32 low = colon < 0 ? high : readDecimal(range.mid(colon + 1));
    // "0:5" is the single-bit form of bit 5.
    const qint32 width = high == 0 && low > 0 ? 1 : high - low + 1;
    if (high < 0 || high > 31 || low < 0 || low > 31 || width < 1)
        return false;
    item.highBit = high;
    item.lowBit = low;
    item.width = width;
    item.mask = maskOf(width, low);
    return true;
}

struct ParseFlags {
    bool sectionOpen = false;
    bool headerBlock = false;
    bool vdoBlock = false;
    // The last key line was dropped: its continuations go with it.
    bool keyDropped = false;
};

// Fills the next free item of the open definition from a key, a hex value and a description. After
// "Bits<4:0>,1,A" the line ",2,B" has no key of its own, so it becomes a second item with the same
// mask 0x1F and the value 2. Lines past the 32nd definition or the 128th item are skipped.
void recordFieldLine(VdmDefinitionStore& s, ParseFlags& f, const QByteArray& line, bool header) {
    if (s.definitionCount >= VdmDefinitionStore::kMaxDefinitions ||
        s.itemIndex >= VdmDefinitionStore::kMaxItems)
        return;
    QList<QByteArray> fields = line.split(',');
    // Empty fields vanish and later ones move up, so a value left blank needs one space to hold
    // its place; that space is read as -1 below.
    fields.removeAll(QByteArray());
    if (fields.isEmpty())
        return;
    VdmDefinition& d = s.definitions[s.definitionCount];
    VdmFieldItem& item = d.items[s.itemIndex];
    const char* prefix = header ? "Bits<" : "VDO<";
    if (beginsWith(fields[0], prefix)) {
        f.keyDropped = !setRange(item, fields[0]);
        if (f.keyDropped)
            return;
        copyText(item.key, int(sizeof item.key), fields[0]);
        item.inHeader = s.inHeader ? 1 : 0;
        item.vdoNumber = header ? 0 : s.currentVdoNumber;
        fields.removeFirst();
    } else {
        // A further value of the previous item's field.
        if (s.itemIndex == 0 || f.keyDropped)
            return;
        const VdmFieldItem& previous = d.items[s.itemIndex - 1];
        std::memcpy(item.key, previous.key, sizeof item.key);
        item.mask = previous.mask;
        item.width = previous.width;
        item.highBit = previous.highBit;
        item.lowBit = previous.lowBit;
        item.inHeader = previous.inHeader;
        item.vdoNumber = header ? 0 : previous.vdoNumber;
    }
    if (header)
        d.number = s.currentVdmNumber;
    // A missing value or description leaves the slot as clear() set it: 0 and an empty text.
    if (!fields.isEmpty())
        item.value = fields[0] == " " ? -1 : qint32(readHex(fields[0]));
    if (fields.size() > 1)
        copyText(item.description, int(sizeof item.description), fields[1]);
    d.lastItem = s.itemIndex++;
}

void parseLine(VdmDefinitionStore& s, ParseFlags& f, const QByteArray& line) {
    if (beginsWith(line, "Velqor USB PD VDM v")) {
        s.version = readDecimalNumber(after(line, 'v'));
    } else if (beginsWith(line, "##VDM")) {
        s.currentVdmNumber = readDecimal(after(line, 'M'));
        // The same marker opens and closes a definition. Only closing raises the count, and the
        // lookups stop at the count, so a definition without its closing line is not matched.
        if (f.sectionOpen && s.definitionCount < VdmDefinitionStore::kMaxDefinitions)
            ++s.definitionCount;
        f.sectionOpen = !f.sectionOpen;
        f.keyDropped = false;
        s.itemIndex = 0;
    } else if (beginsWith(line, "#Header")) {
        s.inHeader = !s.inHeader;
        s.headerLinesMode = !s.headerLinesMode;
        f.headerBlock = !f.headerBlock;
    } else if (s.headerLinesMode || beginsWith(line, "Bits<")) {
        // In this mode the branch also takes "#VDO" lines, so "#Header" has to close its block
        // before a VDO block can open.
        s.headerLinesMode = true;
        if (f.sectionOpen && f.headerBlock)
            recordFieldLine(s, f, line, true);
    } else if (beginsWith(line, "#VDO")) {
        s.currentVdoNumber = readDecimal(after(line, 'O'));
        s.vdoToggle = !s.vdoToggle;
        s.vdoLinesMode = !s.vdoLinesMode;
        f.vdoBlock = !f.vdoBlock;
    } else if (s.vdoLinesMode || beginsWith(line, "VDO<")) {
        s.vdoLinesMode = true;
        if (f.sectionOpen && f.vdoBlock)
            recordFieldLine(s, f, line, false);
    }
}

int completedCount(const VdmDefinitionStore& s) {
    return qBound(0, s.definitionCount, int(VdmDefinitionStore::kMaxDefinitions));
}

// A cleared definition has lastItem 0 and so counts one zeroed item. Neither lookup uses it:
// matchHeader() skips items with inHeader 0, and matchVdo() wants at least two items.
int itemCount(const VdmDefinition& d) {
    return qBound(-1, d.lastItem, VdmDefinitionStore::kMaxItems - 1) + 1;
}

quint32 fieldOf(quint32 word, const VdmFieldItem& item) {
    return item.lowBit >= 0 && item.lowBit <= 31 ? (word & item.mask) >> item.lowBit : 0;
}

} // namespace

void VdmDefinitionStore::clear() {
    std::memset(static_cast<void*>(this), 0, sizeof *this);
}

bool VdmDefinitionStore::load(const QString& path) {
    // Only read: a file the user keeps read-only still gives its names.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // A read error is caught before parsing, so the store is unchanged whenever load() returns
    // false.
    if (file.error() != QFileDevice::NoError)
        return false;
    parse(text);
    return true;
}

void VdmDefinitionStore::parse(const QByteArray& text) {
    ParseFlags flags;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            parseLine(*this, flags, line);
    }
}

// Tries the header items of all completed definitions without stopping at a match, so where
// several match, the last one's name stays in the buffer.
bool VdmDefinitionStore::matchHeader(quint32 header, char svidName[kNameSize],
                                     char commandName[kNameSize]) const {
    bool found = false;
    qint32 command = -1;
    for (int d = 0; d < completedCount(*this); ++d) {
        const VdmDefinition& def = definitions[d];
        for (int i = 0; i < itemCount(def); ++i) {
            const VdmFieldItem& item = def.items[i];
            if (!item.inHeader)
                continue;
            // Remembered whether or not the item matches, and not reset between definitions. Names
            // of fields other than Bits<31:16> are copied only while the latest value seen here is
            // not -1.
            if (std::strcmp(item.key, "Bits<4:0>") == 0)
                command = item.value;
            // For Bits<31:16> with the value FF01 and the header 0xFF018001, the masked word
            // 0xFF010000 equals 0xFF01 << 16. Testing lowBit first keeps the shift below 32.
            const bool match = item.width == 1 && item.mask > 1
                                   ? fieldOf(header, item) == quint32(item.value)
                                   : item.lowBit >= 0 && item.lowBit <= 31 &&
                                         (header & item.mask) == quint32(item.value) << item.lowBit;
            if (!match)
                continue;
            if (std::strcmp(item.key, "Bits<31:16>") == 0)
                copyText(svidName, kNameSize, item.description);
            else if (command != -1)
                copyText(commandName, kNameSize, item.description);
            found = true;
        }
    }
    return found;
}

bool VdmDefinitionStore::matchVdo(int command, int position, quint32 vdo, char* out, int capacity) const {
    if (!out || capacity <= 0)
        return false;
    // The buffer has to hold a terminated text on entry, if only an empty one, because new lines
    // go after it. With no zero within capacity, nothing is written.
    int used = int(strnlen(out, size_t(capacity)));
    if (used >= capacity)
        return false;
    bool appended = false;
    for (int d = 0; d < completedCount(*this); ++d) {
        const VdmDefinition& def = definitions[d];
        // A definition's second item decides its command: with Bits<31:16> first and Bits<4:0>
        // second, it is the latter's value that is compared.
        if (itemCount(def) < 2 || def.items[1].value != command)
            continue;
        for (int i = 0; i < itemCount(def); ++i) {
            const VdmFieldItem& item = def.items[i];
            if (item.inHeader || item.vdoNumber != position)
                continue;
            if (item.value != -1 && quint32(item.value) != fieldOf(vdo, item))
                continue;
            // One byte stays reserved for the zero: with capacity 64 and 60 bytes used, 3 more
            // fit. At 63 used the prefix is empty, and further matches change nothing.
            const QByteArray line = utf8Prefix(QByteArray(item.description) + '\n', capacity - 1 - used);
            std::memcpy(out + used, line.constData(), size_t(line.size()));
            used += line.size();
            out[used] = 0;
            appended = appended || !line.isEmpty();
        }
    }
    return appended;
}
