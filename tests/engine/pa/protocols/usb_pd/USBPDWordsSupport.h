#pragma once
// Hand-made USB PD device words (line symbols with start and end flags and
// error codes), a USB PD instance made by its row, and a text form of the
// decoded rows for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QStringList>
#include <QtGlobal>
#include <string>
#include <vector>

class cUSB_PDParam;
class cPAUSB_PD_FWData;

namespace usbpdtest {

using Words = std::vector<quint32>;
using Symbols = std::vector<int>;

// Ordered sets by SOP* kind (0 SOP ... 6 Cable Reset).
Symbols orderedSet(int kind);
// The data symbols of the n low nibbles of v, least significant first.
Symbols nibbles(quint32 v, int n);
Symbols operator+(Symbols a, const Symbols& b);

// A packet: its symbols, each after a time word of ticksPerSymbol ticks;
// the start flag on the first, the end flag (when end) and the error code
// on the last.
struct Packet {
    Symbols symbols;
    int error = 0;
    bool end = true;
};
// A whole message: ordered set, header, data objects, CRC.
Symbols message(int sopKind, quint32 header, const std::vector<quint32>& objects, quint32 crc);
Words wordsOf(const std::vector<Packet>& packets, quint32 ticksPerSymbol = 5);

// "t=<ps> k=<kind> s=<sequence> m=<type> r=<roles> c=<cable plug> v=<rev>
// id=<message id> n=<objects> x=<extended> h=<ext header> d=<data>
// e=<error> i=<information>", cells left empty left out; code cells by name.
std::string describeRecord(const PAReportRecord& r);

// A USB PD instance made by its row (registered first).
void createUSBPD(PAProtocolInstance& instance);
cUSB_PDParam* paramOf(PAProtocolInstance& instance);
cPAUSB_PD_FWData* decoderOf(PAProtocolInstance& instance);

// Feeds the words in chunks (phase 3 first, 0 last) into list.
void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list, size_t chunkWords = 5);
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words, size_t chunkWords = 5);

// A text fixture of cases: "@ " and the case's head words on one line, then
// the expected text; the line feed before the next "@" separates cases, and
// "@ end" closes the list. line is the fixture line of the text.
struct TextCase {
    QStringList head;
    QString text;
    int line;
};
std::vector<TextCase> readTextCases(const QString& fixture);

} // namespace usbpdtest
