#pragma once
// Small I3C decoders the record detail leans on: the HDR-DDR parity test, the
// headline colour of a record type, and the texts of a target's DCR, BCR,
// Provisioned ID and dynamic-address byte. Texts are appended to the caller's
// text as HTML fragments (bold through boldHtml).
#include <QString>

class cPAFWData;

// True when the two parity bits (low 2 bits of parity) do not fit the
// HDR-DDR data word: bit 1 is the XOR of the word's odd bits, bit 0 that of
// its even bits, inverted. Inline: the decoder checks every word.
inline bool i3cDdrParityError(quint16 word, quint8 parity) {
    // Folded pairwise, the odd bits end in bit 1 and the even ones in bit 0.
    unsigned v = word;
    v ^= v >> 8;
    v ^= v >> 4;
    v ^= v >> 2;
    const unsigned expected = (v & 3u) ^ 1u;
    return (parity & 3u) != expected;
}
// Headline colour of a record type as 0xRRGGBB (opaque).
quint32 i3cRecordTypeColor(int type);

// The context is the window's decoder; the texts do not depend on it.
void i3cDescribeDcr(const cPAFWData* context, quint8 dcr, QString* out);
void i3cDescribeBcr(const cPAFWData* context, quint8 bcr, QString* out);
void i3cDescribeDynamicAddress(const cPAFWData* context, quint8 address, QString* out);
void i3cDescribePid(const cPAFWData* context, const quint8 pid[6], QString* out);

namespace i3ctext {
// format with %1 replaced by value in base 16, zero-filled to digits, the
// whole piece then upper-cased.
QString hexUpper(const char* format, int value, int digits);
// printf-style formatting, as the format stands.
QString pf(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
// "\n" + bold name + "\n".
QString heading(const char* name);
} // namespace i3ctext
