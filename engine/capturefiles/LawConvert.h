#pragma once
// The LAW block of a protocol analyzer's 16-channel waveform view written for
// an LA capture file: channels past the protocol's data bits move into the
// top bits of the 16-bit word, so the LA window finds them where its own
// capture of that protocol would put them.
#include <QString>
#include <QtGlobal>

class LawView;
class vQDataStream;
struct TRIG;

constexpr qint32 kLawConvertVersion = 106;
// The date version that opens every LA file body.
constexpr qint64 kLaBodyDateVersion = 20181225;

// The data bits d and the upper bits u of a protocol code; without mapping
// every channel stays (d = 16, u = 0).
void lawConvertBits(quint32 protocolCode, bool mapping, int* dataBits, int* upperBits);
// A channel number and a 16-bit record value under the move of d and u.
int lawConvertChannel(int channel, int dataBits, int upperBits);
quint16 lawConvertValue(quint64 value, int dataBits, int upperBits);

// Writes one LAW block of version 106 of the whole view, labels, cursors,
// samples and decoder settings moved as above, and no notes. False when a
// write failed.
bool lawSaveConverted(LawView* view, vQDataStream* s, quint32 protocolCode, bool mapping,
                      QString* error = nullptr);

// The LA body of a protocol analyzer's capture converted into an LA capture
// file: the date version, no zoom selection, the view's LAW block as above,
// the capture settings built for the protocol and the default cursor
// measurement; progress runs to 10000. False, writing nothing, without a
// view; false when a write failed.
bool writeConvertedLaBody(vQDataStream& s, LawView* view, quint32 protocolCode, bool mapping,
                          qint64 paSampleRate, quint16 threshold, const TRIG& trigger, int* progress);
