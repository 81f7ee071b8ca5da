/*
 * Turns captured values into display and report text, and keeps what a decoder plug-in needs from
 * its host. A value passes through the Gray conversion, then the writer of its radix, then a
 * bounded copy into the caller's buffer; the plain and CSV variants differ just in the ASCII name
 * table they hand over. setMsgInfo fills the shared g_msg store and getMsgInfo reads it back. The
 * temporary-file helpers build on that store: the working directory message decides where files
 * go, so it has to arrive before the first file is made. No lock guards the store or the file
 * counter.
 */
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/PluginInterface.h"

#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqplugin {

namespace {

// Entry i pairs with kText[i]: the text is black except on the last two backgrounds, which are
// dark and get white. The bytes run blue, green, red, so 0x3333E1 is a red.
const uint32_t kBackground[16] = {0x3099FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99,
                                  0xFF99CC, 0xFFFFFF, 0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00,
                                  0xFFFF00, 0xFFCC00, 0x3333E1, 0x000000};
const uint32_t kText[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0xFFFFFF};

// Each name has 8 bytes with its NUL. "<Space>" takes 7 characters and fills its entry exactly, so
// no longer name fits.
struct AsciiTable {
    char names[128][8];
    AsciiTable() {
        static const char* const control[32] = {
            "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
            "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
            "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};
        // The quoted names below are written as three characters without a terminator; this
        // zeroing supplies their NUL.
        memset(names, 0, sizeof names);
        for (int i = 0; i < 32; ++i)
            strcpy(names[i], control[i]);
        strcpy(names[32], "<Space>");
        for (int i = 33; i < 127; ++i) {
            names[i][0] = '\'';
            names[i][1] = char(i);
            names[i][2] = '\'';
        }
        strcpy(names[127], "<DEL>");
    }
};
const AsciiTable kAscii;

// The host's messages; written by SetMsgInfo, read by the plug-in's own code.
struct MsgStore {
    char workingDirectory[260];
    int32_t list[16];
    int32_t channelValues[25];
    int32_t value;
    uint64_t fourValues[4];
    uint64_t labelTable;
    uint8_t viewer;
    uint8_t deviceFamily;
    uint8_t captureTime[VQ_CAPTURE_TIME_KEPT];
};
// Starts out all zero, the state resetMsgStore returns to. A plain value read before any message
// therefore gives 0 and still reports true, so true does not show that the host has sent one.
MsgStore g_msg;

// Raised before each attempt at a name, so successive attempts differ even when they fall in the
// same second.
uint64_t g_tempCounter = 0;

// Keeps the low `width` bits: width 5 gives the mask 0x1F. Widths of 32 and up return early
// because shifting a 32-bit value by 32 is undefined.
uint32_t maskTo(uint32_t value, int width) {
    if (width >= 32)
        return value;
    if (width <= 0)
        return 0;
    return value & ((1u << width) - 1);
}

} // namespace

// 5 (101) becomes 101 ^ 010 = 111, which is 7.
uint32_t binaryToGray(uint32_t value) {
    return grayForDisplay(VQ_DISPLAY_GRAY_ENCODE, value, 0);
}

// Undoes binaryToGray for values below 2^30, working down from the top bit: 7 (111) gives 1, then
// 1^1 = 0, then 1^0 = 1, which is 5.
uint32_t grayToBinary(uint32_t value) {
    return grayForDisplay(VQ_DISPLAY_GRAY_DECODE, value, 30);
}

const char (*asciiNameTable())[8] {
    return kAscii.names;
}

// Builds the text in a local buffer first, so the result is cut to the caller's size in one place.
// An unknown radix gives an empty text.
int formatValue(uint32_t flags, uint32_t value, uint32_t radix, int width, char* text, int size,
                const char (*ascii)[8]) {
    // The conversion comes before masking, so bits above the width take part in it. Encoding 0x18
    // at width 4 gives 0x14 and then shows 4; masking first would give C.
    value = grayForDisplay(flags, value, 30);
    char buf[80];
    // An unknown radix, a zero octal width or a missing ASCII table writes nothing, and the final
    // copy then needs this NUL.
    buf[0] = 0;
    int length = -1; // known where the digits were counted
    switch (radix) {
    case VQ_RADIX_HEX: {
        // By hand: this runs for nearly every item text a host asks for, and
        // the masked value always fits its digits.
        const int digits = width >= 32 ? 8 : (width + 3) / 4;
        uint32_t v = maskTo(value, width);
        for (int i = digits - 1; i >= 0; --i, v >>= 4)
            buf[i] = "0123456789ABCDEF"[v & 0xF];
        length = digits > 0 ? digits : 0;
        buf[length] = 0;
        break;
    }
    // The width is not applied here: the whole 32-bit value is printed, without leading zeros.
    // Digits come out lowest first and are reversed below; testing after the division lets 0 still
    // yield "0".
    case VQ_RADIX_DEC: {
        char digits[12];
        int n = 0;
        do
            digits[n++] = char('0' + value % 10);
        while (value /= 10);
        for (int i = 0; i < n; ++i)
            buf[i] = digits[n - 1 - i];
        buf[n] = 0;
        length = n;
        break;
    }
    case VQ_RADIX_OCT: {
        // Three bits a digit, rounded up: width 8 gives 3 digits and the value 8 reads "010".
        // Widths above 30 need 11 digits and take the unpadded form, where 8 reads "10".
        const int digits = width <= 0 ? 0 : (width + 2) / 3;
        if (digits > 10)
            snprintf(buf, sizeof buf, "%o", maskTo(value, width));
        else if (digits > 0)
            snprintf(buf, sizeof buf, "%0*o", digits, maskTo(value, width));
        break;
    }
    case VQ_RADIX_BIN: {
        const uint32_t v = maskTo(value, width);
        // The cap keeps the digits inside buf. Positions 32 and up print as '0' without shifting,
        // since v has just 32 bits.
        int digits = width > 64 ? 64 : width;
        int n = 0;
        for (int bit = digits - 1; bit >= 0; --bit)
            buf[n++] = (bit < 32 && ((v >> bit) & 1u)) ? '1' : '0';
        buf[n] = 0;
        length = n;
        break;
    }
    case VQ_RADIX_ASCII:
        asciiValueText(buf, sizeof buf, value, ascii);
        break;
    default:
        break;
    }
    // Octal, ASCII and unknown radixes left the length uncounted, so putValueText measures it. It
    // also answers 0 for a null or empty output, which the copy below relies on.
    if (length < 0 || !text || size <= 0)
        return putValueText(text, size, buf);
    // A report formats a value a row: no second pass over the digits.
    if (length > size - 1)
        length = size - 1;
    memcpy(text, buf, size_t(length));
    text[length] = 0;
    return length;
}

void durationText(uint64_t samples, int64_t sampleRate, char* text, int size) {
    if (!text || size <= 0)
        return;
    if (sampleRate <= 0) {
        text[0] = 0;
        return;
    }
    // Works in picoseconds: 1200 samples at 100 MHz are 1200 x 10000 = 1.2e7 ps, which falls in
    // the microsecond range and reads "12.00 us". Anything under 1e6 ps stays in ns, the smallest
    // unit.
    const double ps = double(samples) * (1e12 / double(sampleRate));
    if (ps >= 1e12)
        snprintf(text, size_t(size), "%.2f s", ps / 1e12);
    else if (ps >= 1e9)
        snprintf(text, size_t(size), "%.2f ms", ps / 1e9);
    else if (ps >= 1e6)
        snprintf(text, size_t(size), "%.2f us", ps / 1e6);
    else
        snprintf(text, size_t(size), "%.2f ns", ps / 1e3);
}

int formatValueAscii(uint32_t flags, uint32_t value, uint32_t radix, int width, char* text, int size) {
    return formatValue(flags, value, radix, width, text, size, kAscii.names);
}

namespace {
// A copy of the built-in table with two entries replaced. The longer one, for the comma, has five
// characters and its NUL, which still fits the 8 bytes.
struct CsvAsciiNames {
    char names[128][8];
    CsvAsciiNames() {
        memcpy(names, asciiNameTable(), sizeof names);
        strcpy(names[0x22], "'\\\"'");
        strcpy(names[0x2C], "\"','\"");
    }
};
} // namespace

const char (*csvAsciiNameTable())[8] {
    // Built once, on the first call; the returned pointer stays valid until the library's statics
    // are destroyed.
    static const CsvAsciiNames csv;
    return csv.names;
}

int formatValueAsciiCsv(uint32_t flags, uint32_t value, uint32_t radix, int width, char* text, int size) {
    return formatValue(flags, value, radix, width, text, size, csvAsciiNameTable());
}

int32_t reportProgressStep(int32_t items) {
    // The division drops the remainder first: 2500 items give 4 x 2 = 8, and any count from 0 to
    // 999 gives 0, raised to 1 so that the step is usable as a divisor.
    const int32_t step = 4 * (items / 1000);
    return step == 0 ? 1 : step;
}

// The buffer must hold maxDigits characters and a NUL; there is no size to check against.
void toBinaryText(char* text, int maxDigits, uint64_t value) {
    if (!text)
        return;
    if (maxDigits > 64)
        maxDigits = 64;
    if (maxDigits <= 0) {
        text[0] = 0;
        return;
    }
    // Starting at 1 makes a value of 0 read "0". The test for 64 comes first because a shift by 64
    // is undefined.
    int digits = 1;
    while (digits < 64 && (value >> digits) != 0)
        ++digits;
    // Cutting drops the high digits: 5 is "101", but with maxDigits 2 it reads "01".
    if (digits > maxDigits)
        digits = maxDigits;
    for (int i = 0; i < digits; ++i)
        text[i] = ((value >> (digits - 1 - i)) & 1u) ? '1' : '0';
    text[digits] = 0;
}

// Changes a to z in place and nothing else, so the bytes of multi-byte UTF-8 characters pass
// through untouched.
void toUpperAscii(char* text) {
    if (!text)
        return;
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = char(*text - 'a' + 'A');
}

void channelLabel(uint32_t displayFlags, int channel, char* text, int size) {
    if (!text || size <= 0)
        return;
    if (displayFlags & (1u << 12)) {
        // Channel 37 gives 37 / 32 = 1 and 37 % 32 = 5, so " B5", or " C5" with bit 11 set.
        const int letter = 'A' + channel / 32 + ((displayFlags & (1u << 11)) ? 1 : 0);
        snprintf(text, size_t(size), " %c%d", letter, channel % 32);
    } else if (displayFlags & (1u << 8)) {
        snprintf(text, size_t(size), " DSO %d", channel + 1);
    } else {
        snprintf(text, size_t(size), " CH %d", channel);
    }
}

void channelLabelSimple(uint32_t displayFlags, int channel, char* text, int size) {
    channelLabel(displayFlags & ~(1u << 8), channel, text, size);
}

// Neither `roles` nor a word's index is checked, so the caller must keep both within the context's
// arrays, and the context must not be null.
void storeDefaults(DecodeDataSetting* context, int roles, std::initializer_list<SettingWord> words) {
    context->roleCount = roles;
    for (int i = 0; i < roles; ++i)
        context->roleChannels[i] = i;
    for (const SettingWord& w : words)
        context->settingWords[w.index] = w.value;
    context->dialogResult = VQ_DIALOG_ACCEPTED;
}

int32_t channelNameText(const DecodeDataSetting* context, int role, const char* const* roleNames,
                        int roleCount, char* text, int size) {
    if (!context || !text || size <= 0)
        return 0;
    // A role outside 0..255 shows channel 0 instead of reading past the valid roles. Role 1 on
    // channel 4 with the name "CLK" reads "4 CLK".
    const int channel = role >= 0 && role < 256 ? context->roleChannels[role] : 0;
    const char* name = roleNames && role >= 0 && role < roleCount && roleNames[role] ? roleNames[role] : "";
    snprintf(text, size_t(size), "%d %s", channel, name);
    return 1;
}

const char* liveModeNotice() {
    return "Live mode does not support waveform drawing or audio output (both need the whole capture, "
           "and a live capture has no \"whole\"). The decode is shown as text instead. To use drawing or "
           "audio, turn Live mode off and decode the saved capture.";
}

bool liveModeNoticeNeeded(const DecodeDataSetting* context, bool a, bool b, bool c) {
    return context && context->streamWord != 0 && (a || b || c);
}

bool takePendingFlags(const DecodeDataSetting* context, bool* a, bool* b, bool* c) {
    if (!context || context->streamWord == 0)
        return false;
    bool any = false;
    // Visits all three flags without stopping at the first one set, so a single call leaves none
    // pending.
    for (bool* flag : {a, b, c}) {
        if (flag && *flag) {
            *flag = false;
            any = true;
        }
    }
    return any;
}

uint32_t backgroundColour(int index) {
    return index >= 0 && index < 16 ? kBackground[index] : 0;
}
uint32_t textColour(int index) {
    return index >= 0 && index < 16 ? kText[index] : 0;
}

// Only the low byte counts: 0x1C1 reads "<C1h>" and 0x141 looks up entry 0x41. Without a table buf
// is left as it was, so the caller terminates it beforehand.
void asciiValueText(char* buf, size_t size, uint32_t value, const char (*ascii)[8]) {
    if (value & 0x80u)
        snprintf(buf, size, "<%02Xh>", value & 0xFFu);
    else if (ascii)
        snprintf(buf, size, "%.8s", ascii[value & 0x7Fu]);
}

int putValueText(char* text, int size, const char* value) {
    if (!text || size <= 0)
        return 0;
    size_t n = strlen(value);
    if (n > size_t(size - 1))
        n = size_t(size - 1);
    memcpy(text, value, n);
    text[n] = 0;
    return int(n);
}

namespace {

// Returns before touching `out` when there are no bytes, so not even a NUL is written; callers go
// by the returned length. With both options on, the bytes 41 22 0A come out as "A\"." including
// the outer quotes, six characters.
int putFieldBytes(char* out, int size, const uint8_t* bytes, int count, bool quoted, bool escaped) {
    if (!out || size <= 0 || !bytes || count <= 0)
        return 0;
    int n = 0;
    auto put = [&](char c) {
        // Keeps one byte free for the closing NUL; characters that no longer fit are dropped.
        if (n + 1 < size)
            out[n++] = c;
    };
    if (quoted)
        put('"');
    for (int i = 0; i < count; ++i) {
        const uint8_t b = bytes[i];
        if (escaped && (b == '"' || b == '\\'))
            put('\\');
        put(b < 30 || b > 127 ? '.' : char(b));
    }
    if (quoted)
        put('"');
    out[n] = 0;
    return n;
}

} // namespace

int quoteCsvField(char* out, int size, const uint8_t* bytes, int count, bool quoted) {
    return putFieldBytes(out, size, bytes, count, quoted, true);
}

int asciiCellText(char* out, int size, const uint8_t* bytes, int count) {
    return putFieldBytes(out, size, bytes, count, false, false);
}

int quoteCsvCell(char* out, int size, const uint8_t* bytes, int count) {
    return quoteCsvField(out, size, bytes, count, true);
}

size_t copyTextField(char* field, size_t size, const char* text) {
    if (!field || size == 0)
        return 0;
    if (!text) {
        field[0] = 0;
        return 0;
    }
    // Looks at no more than `size` bytes, so a long source is not scanned to its end.
    size_t n = strnlen(text, size);
    if (n >= size) {
        n = size - 1;
        // text[n] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut
        // lies inside a character: "abé" (4 bytes) in a field of 4 starts at n = 3, steps back to
        // 2 and stores "ab".
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80)
            --n;
    }
    memcpy(field, text, n);
    field[n] = 0;
    return n;
}

// The low 16 bits of the type word select the message, the high 16 carry a channel index for the
// type that needs one. Payloads are copied, so the host may release its own afterwards.
void setMsgInfo(uint32_t typeWord, const void* payload) {
    const uint32_t type = typeWord & 0xFFFFu;
    // Handled before the null check because the message itself is the information and its payload
    // goes unread.
    if (type == VQ_MSG_DEVICE_FAMILY) {
        g_msg.deviceFamily = 1;
        return;
    }
    if (!payload)
        return;
    switch (type) {
    case VQ_MSG_WORKING_DIRECTORY:
        copyTextField(g_msg.workingDirectory, sizeof g_msg.workingDirectory,
                      static_cast<const char*>(payload));
        break;
    case VQ_MSG_VALUE_LIST: {
        const int32_t* in = static_cast<const int32_t*>(payload);
        // Clears the old list first, so a shorter one leaves no stale entries after its -1. The -1
        // is stored too, and nothing after it is read from the payload.
        memset(g_msg.list, 0, sizeof g_msg.list);
        for (int i = 0; i < 16; ++i) {
            g_msg.list[i] = in[i];
            if (in[i] == -1)
                break;
        }
        break;
    }
    case VQ_MSG_CHANNEL_VALUE: {
        const uint32_t channel = typeWord >> 16;
        if (channel < 25)
            memcpy(&g_msg.channelValues[channel], payload, 4);
        break;
    }
    case VQ_MSG_VALUE:
        memcpy(&g_msg.value, payload, 4);
        break;
    case VQ_MSG_FOUR_VALUES:
        memcpy(g_msg.fourValues, payload, sizeof g_msg.fourValues);
        break;
    case VQ_MSG_CHANNEL_LABEL_TABLE:
        memcpy(&g_msg.labelTable, payload, 8);
        break;
    case VQ_MSG_VIEWER: {
        // Byte by byte up to the first difference: a shorter text ends at its
        // NUL, and nothing past it is read.
        const char* text = static_cast<const char*>(payload);
        size_t i = 0;
        while (i < sizeof VQ_MSG_VIEWER_TEXT && text[i] == VQ_MSG_VIEWER_TEXT[i])
            ++i;
        // Reached only when the terminating NUL matched as well, so a longer text that merely
        // begins the same does not count. Once set, the flag stays until resetMsgStore.
        if (i == sizeof VQ_MSG_VIEWER_TEXT)
            g_msg.viewer = 1;
        break;
    }
    case VQ_MSG_CAPTURE_TIME: {
        uint32_t n;
        // The payload opens with its own size in bytes. Zero or a size above the kept maximum is
        // taken as the maximum, so the payload must then really hold that many.
        memcpy(&n, payload, 4);
        if (n == 0 || n > VQ_CAPTURE_TIME_KEPT)
            n = VQ_CAPTURE_TIME_KEPT;
        memset(g_msg.captureTime, 0, sizeof g_msg.captureTime);
        memcpy(g_msg.captureTime, payload, n);
        // The stored size word names the full kept size, whatever the host sent; a shorter record
        // is padded with zeros.
        const uint32_t kept = VQ_CAPTURE_TIME_KEPT;
        memcpy(g_msg.captureTime, &kept, 4);
        break;
    }
    default:
        break; // unknown types are ignored
    }
}

bool getMsgInfo(uint32_t typeWord, void* out) {
    const uint32_t type = typeWord & 0xFFFFu;
    if (type == VQ_MSG_VIEWER)
        return g_msg.viewer != 0;
    if (type == VQ_MSG_DEVICE_FAMILY)
        return g_msg.deviceFamily != 0;
    if (!out)
        return false;
    switch (type) {
    case VQ_MSG_WORKING_DIRECTORY:
        // Copies the whole field, not just the text, so `out` needs room for 260 bytes.
        memcpy(out, g_msg.workingDirectory, sizeof g_msg.workingDirectory);
        return true;
    case VQ_MSG_VALUE_LIST: {
        int32_t* o = static_cast<int32_t*>(out);
        for (int i = 0; i < 16; ++i) {
            o[i] = g_msg.list[i];
            if (g_msg.list[i] == -1)
                return false;
        }
        return true;
    }
    case VQ_MSG_CHANNEL_VALUE: {
        const uint32_t channel = typeWord >> 16;
        if (channel >= 25)
            return false;
        memcpy(out, &g_msg.channelValues[channel], 4);
        return true;
    }
    case VQ_MSG_VALUE:
        memcpy(out, &g_msg.value, 4);
        return true;
    case VQ_MSG_FOUR_VALUES:
        memcpy(out, g_msg.fourValues, sizeof g_msg.fourValues);
        return true;
    case VQ_MSG_CHANNEL_LABEL_TABLE:
        memcpy(out, &g_msg.labelTable, 8);
        return true;
    case VQ_MSG_CAPTURE_TIME: {
        uint32_t n;
        // `out` is also an input here: its first 4 bytes must hold the caller's buffer size before
        // the call. Zero or too large a value means the full kept size, and a size below 4 leaves
        // no room to rewrite the size word.
        memcpy(&n, out, 4);
        if (n == 0 || n > VQ_CAPTURE_TIME_KEPT)
            n = VQ_CAPTURE_TIME_KEPT;
        memcpy(out, g_msg.captureTime, n);
        if (n >= 4) {
            const uint32_t kept = VQ_CAPTURE_TIME_KEPT;
            memcpy(out, &kept, 4);
        }
        return true;
    }
    default:
        return false;
    }
}

void resetMsgStore() {
    memset(&g_msg, 0, sizeof g_msg);
}

void tempDirectory(char* out, size_t size) {
    if (!out || size == 0)
        return;
    if (g_msg.workingDirectory[0]) {
        copyTextField(out, size, g_msg.workingDirectory);
        return;
    }
    // No working directory from the host: the system's temporary folder rather
    // than whatever directory the process happens to run in.
    const char* tmp = getenv("TMPDIR");
    if (!tmp || !*tmp)
        tmp = "/tmp";
    snprintf(out, size, "%s%s", tmp, tmp[strlen(tmp) - 1] == '/' ? "" : "/");
}

int openFileUtf8(FILE** stream, const char* path, const char* mode) {
    if (!stream || !path || !mode)
        return EINVAL;
    *stream = fopen(path, mode);
    return *stream ? 0 : errno;
}

bool deleteFileUtf8(const char* path) {
    return path && unlink(path) == 0;
}

int createFileUtf8(const char* path, int openFlags, int mode) {
    if (!path)
        return -1;
    return open(path, openFlags | O_CLOEXEC, mode);
}

uint32_t getFileAttributesUtf8(const char* path) {
    struct stat st;
    // lstat does not follow links, so a link to a directory reports as normal and a dangling link
    // still counts as present.
    if (!path || lstat(path, &st) != 0)
        return kInvalidFileAttributes;
    return S_ISDIR(st.st_mode) ? kFileAttributeDirectory : kFileAttributeNormal;
}

namespace {

// Where scratch files go: the "Temp" folder of the host's working directory,
// beside the program's own, so that none is left among the user's files and
// a start clears what a crash left. The working directory itself when that
// folder cannot be made.
void scratchDirectory(char* out, size_t size) {
    tempDirectory(out, size);
    if (!g_msg.workingDirectory[0])
        return;
    const size_t n = strlen(out);
    char temp[300];
    // A cut path would name a different folder, so on overflow the working directory already in
    // `out` stands.
    if (snprintf(temp, sizeof temp, "%s%sTemp/", out, n > 0 && out[n - 1] == '/' ? "" : "/") >=
        int(sizeof temp))
        return;
    struct stat st;
    // stat follows links, so a "Temp" that links to a directory is accepted. mkdir is tried only
    // when no directory is found there.
    if ((stat(temp, &st) == 0 && S_ISDIR(st.st_mode)) || mkdir(temp, 0777) == 0)
        copyTextField(out, size, temp);
}

// Creates the next temporary name exclusively, so that neither another process
// taking the same pid and counter nor a planted link can hand us its file.
// Returns the descriptor and the name, or -1.
int createNextTempFile(char* out, size_t size, int maxTries) {
    if (!out || size == 0)
        return -1;
    char dir[300];
    scratchDirectory(dir, sizeof dir);
    char name[600];
    for (int tries = 0; tries < maxTries; ++tries) {
        const long counter = long(++g_tempCounter);
        snprintf(name, sizeof name, "%sVq%" PRId64 "_%ld.tmp", dir, int64_t(time(nullptr)) * 1000, counter);
        // Checked before the file is created, so a name too long for the caller leaves no file
        // behind.
        if (strlen(name) >= size)
            return -1;
        const int fd = createFileUtf8(name, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            memcpy(out, name, strlen(name) + 1);
            return fd;
        }
        if (errno != EEXIST)
            return -1; // a missing or unwritable folder: another name will not help
    }
    return -1;
}

} // namespace

// The empty file stays on disk to hold its name; removing it is up to the caller.
bool makeTempFileName(char* out, size_t size) {
    const int fd = createNextTempFile(out, size, 100000);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

FILE* createTempFile(char* path, size_t size, int maxTries) {
    const int fd = createNextTempFile(path, size, maxTries);
    if (fd < 0) {
        if (path && size > 0)
            path[0] = 0;
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes both, while the file itself
    // stays. On failure the descriptor is still ours, so it is closed and the new file removed.
    FILE* f = fdopen(fd, "w+b");
    if (!f) {
        close(fd);
        unlink(path);
        path[0] = 0;
    }
    return f;
}

std::string formatText(const char* format, ...) {
    char out[512];
    va_list args;
    va_start(args, format);
    vsnprintf(out, sizeof out, format, args);
    va_end(args);
    return out;
}

} // namespace vqplugin
