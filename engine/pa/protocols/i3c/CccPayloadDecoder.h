#pragma once
// Payload decoders of the I3C common commands: the record detail calls one
// per data byte that follows a command code, and it appends the meaning of
// that byte. Each decoder first decides whether the byte concerns it (the
// message type, the segment and the index); a byte it does not take leaves
// the text unchanged.
//
// messageType: 5 broadcast, 6 direct; any other value makes a decoder return
// at once. segment: 0 for the command's own record, n for the n-th target
// record after it. index: the byte's position among its record's data bytes.
// state: an int the caller keeps for the whole detail text (see each entry);
// decoders that read a defining byte store it there. A null state reads -1.
#include <QString>

class cPAFWData;

using CccPayloadDecoder = void (*)(const cPAFWData* context, int messageType, int segment, int index,
                                   int value, int* state, QString* out);

void i3cDecodeENEC(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                   QString* out);
void i3cDecodeDISEC(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                    QString* out);
void i3cDecodeMWL(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                  QString* out);
void i3cDecodeMRL(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                  QString* out);
void i3cDecodeDEFTGTS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeENTTM(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                    QString* out);
// state: the record's raw address byte (address << 1 | R/W).
void i3cDecodeSETDASA(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeSETNEWDA(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                       QString* out);
void i3cDecodeGETPID(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                     QString* out);
// GETSTATUS, GETMXDS, GETCAPS: state is -1 or the command's defining byte.
void i3cDecodeGETSTATUS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                        QString* out);
void i3cDecodeGETACCCR(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                       QString* out);
void i3cDecodeSETBRGTGT(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                        QString* out);
void i3cDecodeSETROUTE(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                       QString* out);
void i3cDecodeGETMXDS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeGETCAPS(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeENDXFER(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeRSTACT(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                     QString* out);
void i3cDecodeSETXTIME(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                       QString* out);
void i3cDecodeXTIMEReply(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                         QString* out);
void i3cDecodeSETGRPA(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeDEFGRPA(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);
void i3cDecodeSETBUSCON(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                        QString* out);
// Segments 0 to 2 only (receivers, data identifier, data).
void i3cDecodeD2DXFER(const cPAFWData*, int messageType, int segment, int index, int value, int* state,
                      QString* out);

// The decoder that serves a command code (GETBCR and GETDCR: the BCR and DCR
// texts for the first byte of a direct target record); null for a code
// whose bytes are listed plainly.
CccPayloadDecoder i3cPayloadDecoderFor(int code);
