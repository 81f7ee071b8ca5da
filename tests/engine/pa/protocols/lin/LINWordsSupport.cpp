/*
 * Sets up a LIN instance for the decoder tests and turns its records into one-line strings that
 * can be compared as text. createLIN comes first, since paramOf and both decode helpers work on
 * the instance it has prepared. Decoding itself is left to pamodulekit, with describeRecord handed
 * over as the formatter.
 */
#include "LINWordsSupport.h"

#include "../PAModuleTestKit.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/lin/LINOpsRow.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "engine/pa/protocols/lin/cPALIN_FWData.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>

namespace lintest {

namespace {
std::string hexBytes(const QByteArray& a) {
    std::string s;
    char b[8];
    // The raw-data tag, then the bytes.
    if (a.isEmpty() || a.at(0) != 1)
        return "?";
    // Index 0 is the tag, so output starts at index 1 and the space is added from the second byte
    // on: 01 48 69 becomes "48 69", and a tag alone gives an empty string.
    for (int i = 1; i < a.size(); ++i) {
        std::snprintf(b, sizeof b, i > 1 ? " %02X" : "%02X", unsigned(uchar(a.at(i))));
        s += b;
    }
    return s;
}
} // namespace

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp);
    const PARecordCells& c = r.cells;
    if (!c.isNull(kLINCellId))
        s += " id=" + c.value(kLINCellId).toString().toStdString();
    if (!c.isNull(kLINCellData))
        s += " d=" + hexBytes(c.value(kLINCellData).toByteArray());
    if (!c.isNull(kLINCellCheck))
        s += " c=" + hexBytes(c.value(kLINCellCheck).toByteArray());
    if (!c.isNull(kLINCellAscii))
        s += " a=" + c.value(kLINCellAscii).toString().toStdString();
    if (!c.isNull(kLINCellInfo))
        s += " i=" + c.value(kLINCellInfo).toString().toStdString();
    return s;
}

void createLIN(PAProtocolInstance& instance) {
    registerLINOps();
    instance.selectProtocol(kLINProtocolCode);
}

cLINParam* paramOf(PAProtocolInstance& instance) {
    // The cast is unchecked, so the instance must have the LIN protocol selected.
    return static_cast<cLINParam*>(instance.param);
}

int decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list, size_t chunkWords) {
    return pamodulekit::decodeInto(instance, words, list, chunkWords);
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    return pamodulekit::decodeText(instance, words, describeRecord);
}

} // namespace lintest
