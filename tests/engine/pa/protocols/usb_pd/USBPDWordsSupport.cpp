#include "USBPDWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"
#include "engine/pa/protocols/usb_pd/USB_PDOpsRow.h"
#include "engine/pa/protocols/usb_pd/cPAUSB_PD_FWData.h"
#include "engine/pa/protocols/usb_pd/cUSB_PDParam.h"

#include "tests/common/TestSupport.h"

#include <algorithm>

namespace usbpdtest {

Symbols orderedSet(int kind) {
    using namespace USBPDSymbol;
    static const int sets[7][4] = {
        {kSync1, kSync1, kSync1, kSync2}, {kSync1, kSync1, kSync3, kSync3}, {kSync1, kSync3, kSync1, kSync3},
        {kSync1, kRst2, kRst2, kSync3},   {kSync1, kRst2, kSync3, kSync2},  {kRst1, kRst1, kRst1, kRst2},
        {kRst1, kSync1, kRst1, kSync3},
    };
    return Symbols(sets[kind], sets[kind] + 4);
}

Symbols nibbles(quint32 v, int n) {
    Symbols s;
    for (int i = 0; i < n; ++i)
        s.push_back(USBPDSymbol::kData[(v >> (4 * i)) & 15]);
    return s;
}

Symbols operator+(Symbols a, const Symbols& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Symbols message(int sopKind, quint32 header, const std::vector<quint32>& objects, quint32 crc) {
    Symbols s = orderedSet(sopKind) + nibbles(header, 4);
    for (quint32 o : objects)
        s = s + nibbles(o, 8);
    return s + nibbles(crc, 8);
}

Words wordsOf(const std::vector<Packet>& packets, quint32 ticksPerSymbol) {
    Words w;
    for (const Packet& p : packets) {
        for (size_t i = 0; i < p.symbols.size(); ++i) {
            quint32 word = 0x80000000u | USBPDWord::kSymbolValid | quint32(p.symbols[i] & 31);
            if (i == 0)
                word |= USBPDWord::kStart;
            if (i + 1 == p.symbols.size()) {
                if (p.end)
                    word |= USBPDWord::kEnd;
                word |= quint32(p.error & 7) << USBPDWord::kErrorShift;
            }
            w.push_back(0xC0000000u | ticksPerSymbol);
            w.push_back(word);
        }
    }
    return w;
}

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp) + " k=" + std::to_string(r.kind);
    const PARecordCells& c = r.cells;
    const auto text = [&](const char* tag, int cell) {
        if (!c.isNull(cell))
            s += std::string(" ") + tag + "=" + c.value(cell).toString().toStdString();
    };
    const auto code = [&](const char* tag, int cell) {
        if (!c.isNull(cell))
            s += std::string(" ") + tag + "=" + usbPdCodeName(c.toInt(cell) & 0xFF).toStdString();
    };
    text("s", kUSBPDCellSequence);
    code("m", kUSBPDCellMessage);
    text("r", kUSBPDCellRoles);
    code("c", kUSBPDCellCablePlug);
    code("v", kUSBPDCellRevision);
    text("id", kUSBPDCellMessageId);
    text("n", kUSBPDCellObjectCount);
    code("x", kUSBPDCellExtended);
    text("h", kUSBPDCellExtHeader);
    if (!c.isNull(kUSBPDCellData))
        s += " d=" + c.value(kUSBPDCellData).toByteArray().toHex().toStdString();
    text("e", kUSBPDCellError);
    text("i", kUSBPDCellInfo);
    return s;
}

void createUSBPD(PAProtocolInstance& instance) {
    registerUSBPDOps();
    instance.selectProtocol(kUSBPDProtocolCode);
}

cUSB_PDParam* paramOf(PAProtocolInstance& instance) {
    return static_cast<cUSB_PDParam*>(instance.param);
}

cPAUSB_PD_FWData* decoderOf(PAProtocolInstance& instance) {
    return static_cast<cPAUSB_PD_FWData*>(instance.decoder);
}

void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list, size_t chunkWords) {
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    size_t at = 0;
    int phase = 3;
    do {
        const size_t n = std::min(chunkWords, words.size() - at);
        instance.processData(n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    instance.processData(nullptr, 0, 0);
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words, size_t chunkWords) {
    PARecordList list;
    decodeInto(instance, words, list, chunkWords);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describeRecord(*list.at(i)));
    return out;
}

std::vector<TextCase> readTextCases(const QString& fixture) {
    const QString all = QString::fromUtf8(sxatest::readFixture(fixture));
    std::vector<TextCase> cases;
    const QStringList parts = all.split(QStringLiteral("\n@ "));
    int line = 1 + parts.value(0).count('\n');
    for (int i = 1; i < parts.size(); ++i) {
        const int eol = parts[i].indexOf('\n');
        TextCase c{parts[i].left(eol).split(' ', Qt::SkipEmptyParts),
                   eol < 0 ? QString() : parts[i].mid(eol + 1), line + 1};
        line += 1 + parts[i].count('\n');
        if (c.head.value(0) != QLatin1String("end"))
            cases.push_back(c);
    }
    return cases;
}

} // namespace usbpdtest
