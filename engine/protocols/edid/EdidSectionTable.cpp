/*
 * Describes the 128 bytes of an EDID base block as constant data: a table of sections, each with
 * its offset, length, field list and, where a format and names are not enough, the EdidDecodeState
 * routine that makes its text. Small builder functions append records to a fixed-size list at
 * compile time, and the finished lists are what the table points to. Records are read in order,
 * except where a flag sends the reader to the record with a given id. The routines count their
 * calls, so the order of the records and their T flags are part of the decoding.
 */
#include "engine/protocols/edid/EdidSectionTable.h"

// The lists are built by constant expressions, so the whole description is
// constant data before main; a list that outgrows its capacity fails to
// compile.
namespace {

// The short names keep each record on one line. The flags are combined with a bitwise or, so a
// single record can be continued, joined and a jump at once.
constexpr int N = EDID_CONTINUED;
constexpr int T = EDID_TEXT_ONLY;
constexpr int J = EDID_JOIN;
constexpr int M = EDID_REMEMBER;
// A jump names the id of a record in the same list. IF_VALUE and IF_REMEMBERED leave for it on a
// nonzero value and otherwise go on with the next record, whereas BY_RESULT takes the id from the
// routine's return value.
constexpr int IF_VALUE = EDID_GO_IF_VALUE;
constexpr int IF_REMEMBERED = EDID_GO_IF_REMEMBERED;
constexpr int BY_RESULT = EDID_GO_BY_RESULT;
constexpr int ALWAYS = EDID_GO_ALWAYS;

using Names = const char* const*;

// n is both the number of records written and the next free slot. A capacity may exceed what is
// used, because the end-of-list record closes the list before the spare slots.
template <int Capacity> struct List {
    EdidFieldRecord r[Capacity] = {};
    int n = 0;

    // Bits h down to l of section byte k.
    constexpr void f(int k, int h, int l, const char* label = nullptr, const char* format = nullptr,
                     Names names = nullptr, int flags = 0, int jump = 0, int id = 0) {
        // Start bits count from the top bit of byte 0, while h and l count from the bottom of
        // their byte. Bits 6 to 5 of byte 17 become start bit 8 * 17 + 7 - 6 = 137 with width 2.
        span(8 * k + 7 - h, h - l + 1, label, format, names, flags, jump, id);
    }
    constexpr void b(int k, const char* label = nullptr, const char* format = nullptr, Names names = nullptr,
                     int flags = 0, int jump = 0, int id = 0) {
        f(k, 7, 0, label, format, names, flags, jump, id);
    }
    // Takes the start bit directly, which a field that crosses a byte boundary needs, since f
    // describes bits of a single byte.
    constexpr void span(int startBit, int width, const char* label, const char* format, Names names,
                        int flags, int jump, int id) {
        r[n++] = EdidFieldRecord{label, format, width, startBit, names, flags, jump, id};
    }
    // A record that continues the one before it (which carries N).
    constexpr void more(int k, int h = 7, int l = 0, int flags = 0) {
        // It has no label or format of its own, as its bits belong to the value of the record
        // before. A chain of three or more needs N passed here too, on each record but the last.
        f(k, h, l, nullptr, nullptr, nullptr, flags);
    }
    // Closes one group. With an id the closing record can itself be the target of a jump, which
    // then skips whatever is left of the group.
    constexpr void end(int id = 0) {
        r[n++] = EdidFieldRecord{nullptr, nullptr, kEdidEndGroup, 0, nullptr, 0, 0, id};
    }
    // Closes the whole list and must be the last record appended.
    constexpr void endList(int id = 0) {
        r[n++] = EdidFieldRecord{nullptr, nullptr, kEdidEndList, 0, nullptr, 0, 0, id};
    }
    // One record per bit, from bit h of byte k on, labels in bit order.
    template <int Count>
    constexpr void bitList(int k, int h, const char* const (&labels)[Count], Names names, int flags) {
        // The start bit simply counts up, so a long list runs on into the following bytes. From
        // bit 7 of byte 6, label 43 lands on start bit 91, which is bit 4 of byte 11.
        for (int i = 0; i < Count; ++i)
            span(8 * k + 7 - h + i, 1, labels[i], "%s", names, flags, 0, 0);
    }
    // Bytes first to last: the first under its label, the last through
    // lastFormat, the others through format; all joined into one line.
    constexpr void hexRow(int first, int last, const char* label, const char* firstFormat, const char* format,
                          const char* lastFormat) {
        // The last byte carries no J, which ends the joined line. For two adjacent bytes the loop
        // adds nothing and the row is just its first and last record.
        b(first, label, firstFormat, nullptr, T | J);
        for (int k = first + 1; k < last; ++k)
            b(k, nullptr, format, nullptr, T | J);
        b(last, nullptr, lastFormat, nullptr, T);
    }
};

// In a name list entry v is the text for field value v, and a null closes the list. Reordering the
// entries changes what is shown for the same bits.
constexpr const char* NS[] = {"not supported", "supported", nullptr};
constexpr const char* NY[] = {"No", "Yes", nullptr};
constexpr const char* SERR[] = {"Without Serrations", "With Serrations (H-sync during V-sync)", nullptr};
constexpr const char* POL[] = {"Negative", "Positive", nullptr};
// Standard timings and CVT codes number their aspect ratios differently: value 0 is 16 : 10 in the
// first list and 4 : 3 in the second, so the two cannot stand in for each other.
constexpr const char* AR_ST[] = {"16 : 10 AR", "4 : 3 AR", "5 : 4 AR", "16 : 9 AR", nullptr};
constexpr const char* AR_CVT[] = {"4 : 3 AR", "16 : 9 AR", "16 : 10 AR", "15 : 9 AR", nullptr};
constexpr const char* RATES[] = {"50", "60", "75", "85", nullptr};

// Titles 1 to 8 serve the standard timings section and 9 to 14 the descriptor with six more
// timings. The builder subtracts one from its 1-based number to index them.
constexpr const char* kStandardTimingTitles[] = {
    "Standard Timing 1",  "Standard Timing 2",  "Standard Timing 3",  "Standard Timing 4",
    "Standard Timing 5",  "Standard Timing 6",  "Standard Timing 7",  "Standard Timing 8",
    "Standard Timing 9",  "Standard Timing 10", "Standard Timing 11", "Standard Timing 12",
    "Standard Timing 13", "Standard Timing 14"};

// The fields of a standard timing in bytes n and n + 1.
template <int C> constexpr void standardTimingFields(List<C>& l, int n) {
    // The aspect ratio is marked T and goes without the routine, leaving two routine calls for
    // each timing. standardTiming in the decode state tells pixels from refresh rate by that
    // parity.
    l.b(n, "    Horizontal addressable pixels", "%s");
    l.f(n + 1, 7, 6, "    Image Aspect Ratio", "%s", AR_ST, T);
    l.f(n + 1, 5, 0, "    Field Refresh Rate", "%s");
}

// Standard timing k (1-based) in bytes n and n + 1.
template <int C> constexpr void standardTiming(List<C>& l, int k, int n) {
    // A heading needs no data of its own; it is tied to byte 0 and has no format. T keeps it out
    // of the routine's call count.
    l.b(0, kStandardTimingTitles[k - 1], nullptr, nullptr, T);
    standardTimingFields(l, n);
}

constexpr auto oneStandardTiming() {
    // Exactly three fields and the end record. The list is for a timing that stands alone in two
    // bytes, outside any section of the block.
    List<4> l;
    standardTimingFields(l, 0);
    l.endList();
    return l;
}

constexpr auto header() {
    List<9> l;
    // Adds eight records, the ones whose T flag the loop below clears; J stays set on the first
    // seven so that they still form one line.
    l.hexRow(0, 7, "Header", "%02X", " %02X", " %02Xh");
    // The header is shown from format and names alone.
    for (int i = 0; i < 8; ++i)
        l.r[i].flags &= ~T;
    l.endList();
    return l;
}

// A two-byte field that the section's routine decodes as one value.
constexpr auto wordField(const char* label) {
    List<3> l;
    // The continuation brings the value to 16 bits, the width that the manufacturer, date and
    // screen size routines insist on; with another width they return -1.
    l.b(0, label, "%s", nullptr, N);
    l.more(1);
    l.endList();
    return l;
}

constexpr auto productCode() {
    List<3> l;
    // The code is stored low byte first, so byte 1 is shown before byte 0: bytes 0x34 and 0x12
    // read as 12 34h.
    l.b(1, "ID Product Code", "%02X", nullptr, J);
    l.b(0, nullptr, " %02Xh");
    l.endList();
    return l;
}

constexpr auto serial() {
    List<5> l;
    // Four bytes stored low byte first, shown from the highest down on one joined line.
    l.b(3, "ID Serial Number", "%02X", nullptr, J);
    l.b(2, nullptr, " %02X", nullptr, J);
    l.b(1, nullptr, " %02X", nullptr, J);
    l.b(0, nullptr, " %02Xh");
    l.endList();
    return l;
}

constexpr auto oneByte(const char* label, const char* format) {
    List<2> l;
    // The format must suit the section's table row: %s where a routine supplies the text, as for
    // gamma, and a number format where there is none.
    l.b(0, label, format);
    l.endList();
    return l;
}

constexpr const char* kSignalLevels[] = {"0.700 : 0.300 : 1.000", "0.714 : 0.286 : 1.000",
                                         "1.000 : 0.400 : 1.400", "0.700 : 0.000 : 0.700", nullptr};
constexpr const char* kVideoSetup[] = {"Blank Level = Black Level", "Blank-to-Black setup or pedestal",
                                       nullptr};
constexpr const char* kAnalogDigital[] = {"Analog", "Digital", nullptr};
constexpr const char* kBitDepths[] = {"Undefined",
                                      "6 Bits per Primary Color",
                                      "8 Bits per Primary Color",
                                      "10 Bits per Primary Color",
                                      "12 Bits per Primary Color",
                                      "14 Bits per Primary Color",
                                      "16 Bits per Primary Color",
                                      nullptr};
constexpr const char* kInterfaces[] = {"Not defined",
                                       "DVI is supported",
                                       "HDMI-a is supported",
                                       "HDMI-b is supported",
                                       "MDDI is supported",
                                       "DisplayPort is supported",
                                       nullptr};

constexpr auto videoInput() {
    List<12> l;
    // Bit 7 chooses between two readings of the lower bits. A 1 jumps to id 240 for a digital
    // input, a 0 runs on through the analog fields to the end of the group. M keeps the bit for
    // the feature section.
    l.f(0, 7, 7, "Input Video Signal Interface", "%s", kAnalogDigital, T | M | IF_VALUE, 240);
    l.f(0, 6, 5, "Signal Level Standard: Video : Sync : Total", "%s", kSignalLevels);
    l.f(0, 4, 4, "Video Setup", "%s", kVideoSetup);
    l.f(0, 3, 3, "Separate Sync H & V Signals", "%s", NS);
    l.f(0, 2, 2, "Composite Sync Signal on Horizontal", "%s", NS);
    l.f(0, 1, 1, "Composite Sync Signal on Green Video", "%s", NS);
    l.f(0, 0, 0, "Serration on the Vertical Sync", "%s", NS);
    l.end();
    // The digital group reads bits 6 to 0 again with other meanings. Ids are local to a list,
    // which is why 240 can be used again in the feature and descriptor lists.
    l.f(0, 6, 4, "Color Bit Depth", "%s", kBitDepths, 0, 0, 240);
    l.f(0, 3, 0, "Digital Video Interface Standard Supported", "%s", kInterfaces);
    l.endList();
    return l;
}

// The text goes in front of the fixed words in the format, so a set bit adds nothing and a clear
// one puts the negation there.
constexpr const char* kSrgb[] = {"Not ", "", nullptr};
constexpr const char* kColorTypes[] = {"Monochrome or Grayscale display", "RGB color display",
                                       "Non-RGB color display", "Display Color Type is Undefined", nullptr};
// Each entry follows RGB 4:4:4 in the format; value 0 adds nothing and value 3 names both YCrCb
// encodings.
constexpr const char* kColorEncodings[] = {"", " & YCrCb 4:4:4", " & YCrCb 4:2:2",
                                           " & YCrCb 4:4:4 & YCrCb 4:2:2", nullptr};

constexpr auto feature() {
    List<11> l;
    l.f(0, 7, 7, "Standby Mode", "%s", NS);
    l.f(0, 6, 6, "Suspend Mode", "%s", NS);
    l.f(0, 5, 5, "Active Off = Very Low Power", "%s", NS);
    l.f(0, 2, 2, "sRGB Standard", "%sDefault color space", kSrgb);
    l.f(0, 1, 1,
        "Preferred Timing Mode includes the native pixel format and preferred refresh rate of the display "
        "device",
        "%s", NY);
    // The jump depends on the value remembered from bit 7 of the video input byte: a digital input
    // goes to the encoding formats at 240, an analog one to the colour type. The record's own bit
    // is remembered in turn and is the 18.0h that the range limits routine checks. The video input
    // section must therefore come earlier in the table.
    l.f(0, 0, 0, "Display is continuous frequency", "%s", NY, M | IF_REMEMBERED, 240);
    l.f(0, 4, 3, "Display Color Type", "%s", kColorTypes);
    l.end();
    // The same bits 4 to 3 as the colour type above, read as encodings for a digital input. Both
    // groups come after bit 0 because its record picks one of them.
    l.f(0, 4, 3, "Supported Color Encoding Format", "RGB 4:4:4%s", kColorEncodings, 0, 0, 240);
    l.endList();
    return l;
}

constexpr auto colour() {
    List<18> l;
    l.f(0, 7, 7, "Color Characteristic", nullptr, nullptr, T);
    const char* const labels[] = {"    Red_x, Red_y", "    Green_x, Green_y", "    Blue_x,  Blue_y",
                                  "    White_x, White_y"};
    for (int c = 0; c < 4; ++c) {
        // Colours 0 and 1 share byte 0 for their low bits, 2 and 3 share byte 1. For white, c is
        // 3: the low bits are in byte 1, x in bits 3 to 2 and y in bits 1 to 0, and the high bytes
        // are 8 and 9.
        const int low = c / 2;         // byte of the low bits
        const int h = 7 - 4 * (c % 2); // x's low bits, then y's below them
        // The high byte has to come first and the low bits second, because the chromaticity
        // routine shifts the first value up by two. J puts x and y on one line.
        l.b(2 + 2 * c, labels[c], "%s", nullptr, J | N);
        l.more(low, h, h - 1);
        l.b(3 + 2 * c, nullptr, ", %s", nullptr, N);
        l.more(low, h - 2, h - 3);
    }
    l.endList();
    return l;
}

constexpr const char* kEstablishedI[] = {
    "    720 x 400 @ 70Hz, Source:IBM, VGA", "    720 x 400 @ 88Hz, Source:IBM, XGA2",
    "    640 x 480 @ 60Hz, Source:IBM, VGA", "    640 x 480 @ 67Hz, Source:Apple, Mac II",
    "    640 x 480 @ 72Hz, Source:VESA",     "    640 x 480 @ 75Hz, Source:VESA",
    "    800 x 600 @ 56Hz, Source:VESA",     "    800 x 600 @ 60Hz, Source:VESA"};
constexpr const char* kEstablishedII[] = {
    "    800 x 600 @ 72Hz, Source:VESA",          "    800 x 600 @ 75Hz, Source:VESA",
    "    832 x 624 @ 75Hz, Source:Apple, Mac II", "    1024 x 768 @ 87Hz(I), Source:IBM - Interlaced",
    "    1024 x 768 @ 60Hz, Source:VESA",         "    1024 x 768 @ 70Hz, Source:VESA",
    "    1024 x 768 @ 75Hz, Source:VESA",         "    1280 x 1024 @ 75Hz, Source:VESA"};

constexpr auto established() {
    List<24> l;
    // A heading with neither format nor names. The section has no routine, so T is not needed
    // here.
    l.f(0, 7, 7, "Established Timing I");
    l.bitList(0, 7, kEstablishedI, NS, 0);
    l.f(0, 7, 7, "Established Timing II");
    l.bitList(1, 7, kEstablishedII, NS, 0);
    l.f(0, 7, 7, "Manufacturer's Timings");
    // Of the third byte only bit 7 is a timing; the other seven bits are shown together as one
    // reserved number.
    l.f(2, 7, 7, "    1152 x 870 @ 75Hz, Source:Apple, Mac II", "%s", NS);
    l.f(2, 6, 0, "Reserved, 7Bits", "%02Xh");
    l.endList();
    return l;
}

constexpr auto standardTimings() {
    // Eight timings of four records and the end record make 33. Timing 8 starts at byte 2 * 8 - 2
    // = 14 and fills the last two of the 16 bytes.
    List<33> l;
    for (int k = 1; k <= 8; ++k)
        standardTiming(l, k, 2 * k - 2);
    l.endList();
    return l;
}

constexpr auto checksum() {
    List<2> l;
    // The routine prints the stored byte itself and adds an error mark if the whole block does not
    // add up.
    l.b(0, "CheckSum", "%s");
    l.endList();
    return l;
}

// Groups 1, 2 and 4: a text of 13 characters, one routine call each.
template <int C> constexpr void textGroup(List<C>& l, int id, const char* title, const char* label) {
    // The heading carries the group id, which has to equal the number that decodeDescriptorBlock
    // returns for the tag: 1, 2 or 4 for the text groups.
    l.f(0, 7, 7, title, nullptr, nullptr, T, 0, id);
    // The zeros are fixed text; the values shown here are bytes 3 and 4. T keeps the line out of
    // the character calls.
    l.b(3, "Byte 0 to Byte 4", "00 00 00 %02X", nullptr, T | J);
    l.b(4, nullptr, " %02Xh", nullptr, T);
    // Bytes 5 to 17 give thirteen calls of one character each. All but the last carry J, so the
    // characters come out as one string after the label.
    l.b(5, label, "%s", nullptr, J);
    for (int k = 6; k <= 16; ++k)
        l.b(k, nullptr, "%s", nullptr, J);
    l.b(17, nullptr, "%s");
    l.end();
}

// The head line of a display descriptor: three zero bytes, the tag, byte 4.
template <int C> constexpr void tagLine(List<C>& l) {
    l.b(3, "Byte 0 to Byte 4", "00 00 00 %02X", nullptr, T | J);
    l.b(4, nullptr, " %02Xh", nullptr, T);
}

// Indexed by a three-bit value, bits 6 to 5 of byte 17 followed by bit 0 as the lowest. With the
// upper two bits 0 the last bit does not matter, hence the same text for 0 and 1.
constexpr const char* kStereo[] = {"Normal Display - No Stereo.",
                                   "Normal Display - No Stereo.",
                                   "Field sequential stereo, right image when stereo sync signal = 1",
                                   "2-way interleaved stereo, right image on even lines",
                                   "Field sequential stereo, left image when stereo sync signal = 1",
                                   "2-way interleaved stereo, left image on even lines",
                                   "4-way interleaved stereo",
                                   "Side-by-Side interleaved stereo",
                                   nullptr};
constexpr const char* kInterlace[] = {"Non-Interlaced (1 frame = 1 field)", "Interlaced (1 frame = 2 fields)",
                                      nullptr};
constexpr const char* kBipolar[] = {"", "Bipolar ", nullptr};
constexpr const char* kSyncOn[] = {"Green Signal only", "all three (RGB) video signals", nullptr};
constexpr const char* kCompositeSeparate[] = {"Composite", "Separate", nullptr};
// Another numbering again: 5 : 4 is value 3 here, a value that means 15 : 9 in the CVT list.
constexpr const char* kPreferredAspect[] = {"4 : 3 AR",  "16 : 9 AR", "16 : 10 AR", "5 : 4 AR",
                                            "15 : 9 AR", "Reserved",  "Reserved",   nullptr};
// This list and the next two name single bits, highest bit first, and are not indexed by a value.
// They need no closing null because bitList takes their length from the array type.
constexpr const char* kCvtAspects[] = {"Aspect Ratios  4 :  3 AR", "Aspect Ratios 16 :  9 AR",
                                       "Aspect Ratios 16 : 10 AR", "Aspect Ratios  5 :  4 AR",
                                       "Aspect Ratios 15 :  9 AR"};
constexpr const char* kScaling[] = {"Horizontal Shrink", "Horizontal Stretch", "Vertical Shrink",
                                    "Vertical Stretch"};
constexpr const char* kCvtRates[] = {
    "50 Hz with standard blanking (CRT style)", "60 Hz with standard blanking (CRT style)",
    "75 Hz with standard blanking (CRT style)", "85 Hz with standard blanking (CRT style)",
    "60 Hz with reduced blanking (as per CVT Standard)"};
// 44 labels for 44 bits: bytes 6 to 10 and the upper half of byte 11. An entry added or dropped
// would shift every label after it to the wrong bit.
constexpr const char* kEstablishedIII[] = {"    640 x 350 @ 85 Hz",
                                           "    640 x 400 @ 85 Hz",
                                           "    720 x 400 @ 85 Hz",
                                           "    640 x 480 @ 85 Hz",
                                           "    848 x 480 @ 60 Hz",
                                           "    800 x 600 @ 85 Hz",
                                           "    1024 x 768 @ 85 Hz",
                                           "    1152 x 864 @ 75 Hz",
                                           "    1280 x 768 @ 60 Hz (Reduced Blanking)",
                                           "    1280 x 768 @ 60 Hz",
                                           "    1280 x 768 @ 75 Hz",
                                           "    1280 x 768 @ 85 Hz",
                                           "    1280 x 960 @ 60 Hz",
                                           "    1280 x 960 @ 85 Hz",
                                           "    1280 x 1024 @ 60 Hz",
                                           "    1280 x 1024 @ 85 Hz",
                                           "    1360 x 768 @ 60 Hz",
                                           "    1440 x 900 @ 60 Hz (Reduced Blanking)",
                                           "    1440 x 900 @ 60 Hz",
                                           "    1440 x 900 @ 75 Hz",
                                           "    1440 x 900 @ 85 Hz",
                                           "    1400 x 1050 @ 60 Hz (Reduced Blanking)",
                                           "    1400 x 1050 @ 60 Hz",
                                           "    1400 x 1050 @ 75 Hz",
                                           "    1400 x 1050 @ 85 Hz",
                                           "    1680 x 1050 @ 60 Hz (Reduced Blanking)",
                                           "    1680 x 1050 @ 60 Hz",
                                           "    1680 x 1050 @ 75 Hz",
                                           "    1680 x 1050 @ 85 Hz",
                                           "    1600 x 1200 @ 60 Hz",
                                           "    1600 x 1200 @ 65 Hz",
                                           "    1600 x 1200 @ 70 Hz",
                                           "    1600 x 1200 @ 75 Hz",
                                           "    1600 x 1200 @ 85 Hz",
                                           "    1792 x 1344 @ 60 Hz",
                                           "    1792 x 1344 @ 75 Hz",
                                           "    1856 x 1392 @ 60 Hz",
                                           "    1856 x 1392 @ 75 Hz",
                                           "    1920 x 1200 @ 60 Hz (Reduced Blanking)",
                                           "    1920 x 1200 @ 60 Hz",
                                           "    1920 x 1200 @ 75 Hz",
                                           "    1920 x 1200 @ 85 Hz",
                                           "    1920 x 1440 @ 60 Hz",
                                           "    1920 x 1440 @ 75 Hz"};

// A CVT 3-byte code at bytes n to n + 2; id marks its first record.
template <int C> constexpr void cvtCode(List<C>& l, int n, int id) {
    // The low byte and the four high bits form a 12-bit value, and the routine recognises the line
    // count by that width. The remaining records are marked T and shown from formats and names.
    l.b(n, "Addressable Lines per Field", "%s", nullptr, N, 0, id);
    l.more(n + 1, 7, 4);
    l.f(n + 1, 3, 2, "Aspect Ratio", "%s", AR_CVT, T);
    // These three bits are the lowest two of byte n + 1 and the top one of byte n + 2, so the
    // start bit is given directly.
    l.span(8 * (n + 1) + 6, 3, "Reserved,\t3 Bits", "%01Xh", nullptr, T, 0, 0);
    l.f(n + 2, 6, 5, "Preferred Vertical Rate", "%sHz", RATES, T);
    l.bitList(n + 2, 4, kCvtRates, NS, T);
}

constexpr auto descriptor() {
    // One list covers every kind of 18-byte descriptor. Each group begins with a record whose id
    // is the kind returned by the first call and closes with an end record; detailed timing has
    // kind 0 and therefore stands first, without an id.
    List<512> l;
    // The routine's first call tells the kind of the block.
    l.b(0, nullptr, nullptr, nullptr, N | J | BY_RESULT);
    // N on bytes 0 to 2 gathers four bytes into one value, as the routine looks at the first two
    // for a pixel clock and at the fourth for the tag. A chain may hold five bytes at most, the
    // size of the array the routines are handed.
    l.more(1, 7, 0, N);
    l.more(2, 7, 0, N);
    l.more(3);

    // Detailed timing descriptor.
    l.f(0, 7, 7, "Detail Timing Descriptor", nullptr, nullptr, T);
    // This must be the first record after the classifying one that reaches the routine, which
    // takes call 1 of a detailed timing for the clock.
    l.b(0, "Pixel clock", "%s", nullptr, N);
    l.more(1);
    struct Joined {
        int low, high, h, l;
        const char* label;
        const char* format;
    };
    // In each row the low byte comes from one place and the high bits from a byte shared with
    // another field. A low byte of 0x80 with a high nibble of 7 gives 128 + 256 * 7 = 1920.
    const Joined joined[] = {{2, 4, 7, 4, "Horizontal Addressable Video", "%s pixels"},
                             {3, 4, 3, 0, "Horizontal Blanking", "%s pixels"},
                             {5, 7, 7, 4, "Vertical Addressable Video", "%s lines"},
                             {6, 7, 3, 0, "Vertical Blanking", "%s lines"},
                             {8, 11, 7, 6, "Horizontal Front Porch", "%s pixels"},
                             {9, 11, 5, 4, "Horizontal Sync Pulse Width", "%s pixels"}};
    for (const Joined& j : joined) {
        l.b(j.low, j.label, j.format, nullptr, N);
        l.more(j.high, j.h, j.l);
    }
    // The vertical porch and sync width are only a nibble with two high bits. Their total width of
    // 6 makes the routine multiply the high part by 16 instead of 256.
    l.f(10, 7, 4, "Vertical Front Porch", "%s Lines", nullptr, N);
    l.more(11, 3, 2);
    l.f(10, 3, 0, "Vertical Sync Pulse Width", "%s Lines", nullptr, N);
    l.more(11, 1, 0);
    // Both image sizes take their upper four bits from byte 14, the width from its high half and
    // the height from its low half.
    l.b(12, "Horizontal Addressable Video Image Size", "%s mm", nullptr, N);
    l.more(14, 7, 4);
    l.b(13, "Vertical Addressable Video Image Size", "%s mm", nullptr, N);
    l.more(14, 3, 0);
    l.b(15, "Right(Left) Horizontal Border", "%d pixels", nullptr, T);
    l.b(16, "Top(Bottom) Vertical Border", "%d Lines", nullptr, T);
    l.f(17, 7, 7, "Signal Interface Type", "%s", kInterlace, T);
    // Bit 0 continues bits 6 to 5 although it is not next to them, giving the three-bit index of
    // the stereo names.
    l.f(17, 6, 5, "Stereo Viewing Support", "%s", kStereo, T | N);
    l.more(17, 0, 0, T);
    // Shows nothing and serves as a branch: bit 4 set leads to the digital sync group at 240,
    // clear to the analog records that follow.
    l.f(17, 4, 4, nullptr, nullptr, nullptr, T | J | IF_VALUE, 240);
    l.f(17, 3, 3, "Analog Sync Signal Definitions", "%sAnalog Composite", kBipolar, T);
    l.f(17, 2, 2, nullptr, "%s", SERR, T);
    l.f(17, 1, 1, nullptr, "Sync On %s", kSyncOn, T);
    l.end();
    // Both the target 240 and a branch itself: with bit 3 set it goes on to 241 for separate
    // syncs, while composite sync stays for the serration line.
    l.f(17, 3, 3, "Digital Sync Signal Definitions", "Digital %s Sync", kCompositeSeparate, T | IF_VALUE, 241,
        240);
    l.f(17, 2, 2, nullptr, "%s", SERR, T);
    l.end();
    // Bit 2 means vertical polarity here, whereas the composite group above reads the same bit as
    // serrations.
    l.f(17, 2, 2, "Vertical Sync", "%s", POL, T, 0, 241);
    l.f(17, 1, 1, "Horizontal Sync", "%s (outside of V-sync)", POL, T);
    l.end();

    textGroup(l, 1, "Display Product Serial Number Descriptor(0xFFh)", "Serial Num");
    textGroup(l, 2, "Alphanumeric Data String Descriptor(0xFEh)", "Data String");

    // Group 3, range limits; its head line shows three zero bytes like the
    // other display descriptors.
    l.f(0, 7, 7, "Display Range Limits & Timing Descriptor(0xFDh)", nullptr, nullptr, T, 0, 3);
    // Byte 4 is left out of the head line because its low four bits are the rate offsets used by
    // the next two fields.
    l.b(3, "Byte 0 to Byte 3", "00 00 00 %02Xh", nullptr, T);
    // The routine expects maximum, minimum and offset bits in this order, hence byte 6 before byte
    // 5 and then two bits of byte 4. The horizontal rate repeats the pattern with bytes 8 and 7.
    l.b(6, "Vertical Rate", "%s", nullptr, N);
    l.more(5, 7, 0, N);
    l.more(4, 1, 0);
    l.b(8, "Horizontal Rate", "%s", nullptr, N);
    l.more(7, 7, 0, N);
    l.more(4, 3, 2);
    l.b(9, "Maximum Pixel Clock", "%s");
    // The result picks the reading of bytes 11 to 17: 242 for a secondary curve, 243 for CVT, and
    // 0 to go on with the plain bytes below. M keeps the flags, which the routine compares with 2
    // in its later calls.
    l.b(10, "Video Timing Support Flags", "%s", nullptr, M | BY_RESULT);
    l.b(11, "Line Feed", "%02X", nullptr, T);
    l.hexRow(12, 17, "Space", "%02X", " %02X", " %02Xh");
    l.end();
    l.b(11, "Reserved, 8Bits", "%02Xh", nullptr, T, 0, 242);
    // This is step 0 of the routine's own counter. C, M and J follow as steps 1 to 3, and K is
    // marked T because counting it would turn J into a step without text.
    l.b(12, "Start break frequency for secondary curve", "%s KHz");
    l.b(13, "C", "%s");
    l.b(14, "M", "%s", nullptr, N);
    l.more(15);
    l.b(16, "K", "%d", nullptr, T);
    l.b(17, "J", "%s");
    l.end();
    l.f(11, 7, 4, "CVT Standard Version Number", "%d", nullptr, T | J, 0, 243);
    l.f(11, 3, 0, nullptr, ".%d", nullptr, T);
    // Byte 9 is read a second time, now with the six precision bits of byte 12 that are subtracted
    // from it in quarters of a MHz.
    l.b(9, "Additional Pixel Clock Precision, Maximum Pixel Clock", "%s MHz", nullptr, N);
    l.more(12, 7, 2);
    // The two high bits come first here, so the routine multiplies the first value by 256, the
    // other way round from the timing fields.
    l.f(12, 1, 0, "Maximum Active Pixels per Line", "%s", nullptr, N);
    l.more(13);
    // Five labels take bits 7 to 3, which leaves bits 2 to 0 for the reserved field after them.
    l.bitList(14, 7, kCvtAspects, NS, T);
    l.f(14, 2, 0, "Reserved, 3 Bits", "%01Xh", nullptr, T);
    l.f(15, 7, 5, "Preferred Aspect Ratio", "%s", kPreferredAspect, T);
    l.f(15, 3, 3, "Standard CVT Blanking", "%s", NS, T);
    l.f(15, 4, 4, "Reduced CVT Blanking", "%s", NS, T);
    l.f(15, 2, 0, "Reserved, 3 Bits", "%01Xh", nullptr, T);
    l.bitList(16, 7, kScaling, NS, T);
    l.f(16, 3, 0, "Reserved, 4 Bits", "%01Xh", nullptr, T);
    l.b(17, "Preferred Vertical Refresh Rate", "%d", nullptr, T);
    l.end();

    textGroup(l, 4, "Display Product Name Descriptor(0xFCh)", "Product Name");

    // Group 5, colour point.
    l.f(0, 7, 7, "Color Point Descriptor (0xFBh)", nullptr, nullptr, T, 0, 5);
    tagLine(l);
    // Two colour points of five bytes each, at bytes 5 and 10. Each makes three routine calls, x,
    // y and gamma; the index number is marked T so that the gamma values stay on calls 3 and 6.
    for (int k = 5; k <= 10; k += 5) {
        l.b(k, "White Point Index Number (Binary)", "%02Xh", nullptr, T);
        l.b(k + 2, "White x,\tWhite y", "%s", nullptr, J | N);
        // Byte k + 1 holds the low bits of both coordinates, x in bits 3 to 2 and y in bits 1 to
        // 0.
        l.more(k + 1, 3, 2);
        l.b(k + 3, nullptr, ", %s", nullptr, N);
        l.more(k + 1, 1, 0);
        l.b(k + 4, "GAMMA Value", "%s");
    }
    l.b(15, "Line Feed", "%02Xh", nullptr, T);
    l.hexRow(16, 17, "Space", "%02X", " %02X", " %02Xh");
    l.end();

    // Group 6, standard timing identifier.
    l.f(0, 7, 7, "Standard Timing Identifier (0xFAh)", nullptr, nullptr, T, 0, 6);
    tagLine(l);
    // Timing 9 starts at byte 2 * 9 - 13 = 5 and timing 14 at byte 15, which leaves byte 17 for
    // the line feed.
    for (int k = 9; k <= 14; ++k)
        standardTiming(l, k, 2 * k - 13);
    l.b(17, "Line Feed", "%02Xh", nullptr, T);
    l.end();

    // Group 7, colour management data; the sixth coefficient is blue a2.
    l.f(0, 7, 7, "Color Management Data (0xF9h)", nullptr, nullptr, T, 0, 7);
    tagLine(l);
    l.b(5, "Version Number", "%02Xh", nullptr, T);
    l.f(0, 7, 7, "Polynomial coefficients", nullptr, nullptr, T);
    const char* const coefficients[] = {"Red a3", "Red a2", "Green a3", "Green a2", "Blue a3", "Blue a2"};
    for (int i = 0; i < 6; ++i) {
        // The coefficients are 16-bit values stored low byte first, so byte m + 1 is shown before
        // byte m. The last pair is bytes 16 and 17.
        const int m = 6 + 2 * i;
        l.b(m + 1, coefficients[i], "%02X", nullptr, T | J);
        l.b(m, nullptr, " %02Xh", nullptr, T);
    }
    l.end();

    // Group 8, CVT 3-byte codes: a later code with a first byte of 0 shows
    // "Not Defined".
    l.f(0, 7, 7, "CVT 3 Byte Code Descriptor (0xF8h)", nullptr, nullptr, T, 0, 8);
    tagLine(l);
    l.b(5, "Version Number", "%02Xh", nullptr, T);
    l.f(0, 7, 7, "CVT 3 Byte Code Descriptor with the #1 (Highest) Priority", nullptr, nullptr, T);
    // The first code has no test for zero and no id; it is reached by running on from its heading.
    cvtCode(l, 6, 0);
    const char* const priorities[] = {"CVT 3 Byte Code Descriptor with the #2 Priority",
                                      "CVT 3 Byte Code Descriptor with the #3 Priority",
                                      "CVT 3 Byte Code Descriptor with the #4 (Lowest) Priority"};
    // Codes 2 to 4 start at bytes 9, 12 and 15. Each pass uses an even id for the code's fields
    // and the next odd id for what comes after them: 244 and 245, 246 and 247, 248 and 249.
    for (int c = 0; c < 3; ++c) {
        const int n = 9 + 3 * c;
        l.f(0, 7, 7, priorities[c], nullptr, nullptr, T, 0, c ? 243 + 2 * c : 0);
        // Tests the first byte without showing it. A nonzero byte jumps over the Not Defined line
        // to the fields; a zero shows that line, which then jumps past the fields to the next
        // heading.
        l.b(n, nullptr, nullptr, nullptr, T | J | IF_VALUE, 244 + 2 * c);
        l.f(0, 7, 7, "Not Defined", nullptr, nullptr, T | ALWAYS, 245 + 2 * c);
        cvtCode(l, n, 244 + 2 * c);
    }
    // The third pass has no heading after it, so its jump to 249 lands on this end record.
    l.end(249);

    // Group 9, established timings III.
    l.f(0, 7, 7, "Established Timings III\t(0xF7h)", nullptr, nullptr, T, 0, 9);
    tagLine(l);
    l.b(5, "Revision Number", "%02X", nullptr, T);
    l.bitList(6, 7, kEstablishedIII, NS, T);
    // The timing bits above stop at bit 4 of byte 11, and these four bits complete that byte.
    l.f(11, 3, 0, "Reserved,\t4 Bits", "%01Xh", nullptr, T);
    l.hexRow(12, 17, "Byte 12~17 : Reserved", "%02X", " %02X", " %02Xh");
    l.end();

    // Groups 10 to 12 show their bytes in hex.
    struct HexGroup {
        int id;
        int titleByte;
        const char* title;
        const char* format;
    };
    // A titleByte of 0 means a fixed title. Group 12 covers many tags, so its title takes byte 3
    // and prints the tag through the format inside the label.
    const HexGroup hexGroups[] = {{10, 0, "Dummy Descriptor\t(0x10h)", " %02X"},
                                  {11, 0, "Manufacturer Specified\t(0x00~0x0F)", " %02X"},
                                  {12, 3, "Reserved Data Tag Numbers\t(0x%02Xh)", " %02Xh"}};
    for (const HexGroup& g : hexGroups) {
        if (g.titleByte)
            l.b(g.titleByte, g.title, nullptr, nullptr, T, 0, g.id);
        else
            l.f(0, 7, 7, g.title, nullptr, nullptr, T, 0, g.id);
        tagLine(l);
        l.hexRow(5, 12, "Byte 5 to Byte 12", "%02X", g.format, " %02Xh");
        l.hexRow(13, 17, "Byte 13 to Byte 17", "%02X", g.format, " %02Xh");
        // Group 12 is the last one, and the end-of-list record after the loop closes it.
        if (g.id != 12)
            l.end();
    }
    l.endList();
    return l;
}

// The lists are named objects because the section table keeps pointers to their records, which
// must stay valid as long as the program runs.
constexpr auto kHeader = header();
constexpr auto kManufacturer = wordField("ID Manufacturer Name");
constexpr auto kProductCode = productCode();
constexpr auto kSerial = serial();
constexpr auto kDate = wordField("Week and Year of Manufacture or Model Year");
constexpr auto kVersion = oneByte("EDID Version Number", "%02Xh");
constexpr auto kRevision = oneByte("EDID Revision Number", "%02Xh");
constexpr auto kVideoInput = videoInput();
constexpr auto kScreenSize = wordField("Horizontal and Vertical Screen Size or Aspect Ratio");
constexpr auto kGamma = oneByte("Display Transfer Characteristics (GAMMA)", "%s");
constexpr auto kFeature = feature();
constexpr auto kColour = colour();
constexpr auto kEstablished = established();
constexpr auto kStandardTimings = standardTimings();
constexpr auto kDescriptor = descriptor();
constexpr auto kExtension = oneByte("Extention Flag", "%02Xh");
constexpr auto kChecksum = checksum();
constexpr auto kOneStandardTiming = oneStandardTiming();

} // namespace

// These two lists are also offered on their own, for a descriptor or a standard timing that is not
// reached through the section table.
const EdidFieldRecord* const edidDescriptorList = kDescriptor.r;
const EdidFieldRecord* const edidStandardTimingList = kOneStandardTiming.r;

// Each section starts where the one before it ends, from 0x00 to the last byte at 0x7F, so the
// lengths add up to 128. The order matters beyond layout, since 0x14 leaves a remembered value for
// 0x18 and 0x18 leaves one for the descriptors. The four descriptor rows share one list and one
// routine, and a null routine means that formats and names do all the work.
const EdidSectionEntry EdidSectionTable[kEdidSectionCount] = {
    {0x00, 8, kHeader.r, nullptr, 0, 0},
    {0x08, 2, kManufacturer.r, &EdidDecodeState::decodeManufacturerId, 0, 0},
    {0x0A, 2, kProductCode.r, nullptr, 0, 0},
    {0x0C, 4, kSerial.r, nullptr, 0, 0},
    {0x10, 2, kDate.r, &EdidDecodeState::decodeManufactureDate, 0, 0},
    {0x12, 1, kVersion.r, nullptr, 0, 0},
    {0x13, 1, kRevision.r, nullptr, 0, 0},
    {0x14, 1, kVideoInput.r, nullptr, 0, 0},
    {0x15, 2, kScreenSize.r, &EdidDecodeState::decodeScreenSize, 0, 0},
    {0x17, 1, kGamma.r, &EdidDecodeState::decodeGamma, 0, 0},
    {0x18, 1, kFeature.r, nullptr, 0, 0},
    {0x19, 10, kColour.r, &EdidDecodeState::decodeChromaticity, 0, 0},
    {0x23, 3, kEstablished.r, nullptr, 0, 0},
    {0x26, 16, kStandardTimings.r, &EdidDecodeState::decodeStandardTiming, 0, 0},
    {0x36, 18, kDescriptor.r, &EdidDecodeState::decodeDescriptorBlock, 0, 0},
    {0x48, 18, kDescriptor.r, &EdidDecodeState::decodeDescriptorBlock, 0, 0},
    {0x5A, 18, kDescriptor.r, &EdidDecodeState::decodeDescriptorBlock, 0, 0},
    {0x6C, 18, kDescriptor.r, &EdidDecodeState::decodeDescriptorBlock, 0, 0},
    {0x7E, 1, kExtension.r, nullptr, 0, 0},
    {0x7F, 1, kChecksum.r, &EdidDecodeState::decodeChecksum, 0, 0},
};
