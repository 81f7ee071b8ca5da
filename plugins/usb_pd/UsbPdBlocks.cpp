// The block decoders of extended messages' payload bytes. Types whose
// blocks have field decoders of their own show their bytes in hexadecimal
// until those decoders come.
#include "engine/plugins/paReportWriter.h"
#include "plugins/usb_pd/UsbPdReport.h"

namespace usb_pd {

namespace {
const ExtendedMessageRow kExtendedMessageTable[] = {
    {1, decodeHexDumpByte, ""},        {2, decodeHexDumpByte, ""},        {3, decodeHexDumpByte, ""},
    {4, decodeHexDumpByte, ""},        {5, decodeHexDumpByte, ""},        {6, decodeHexDumpByte, ""},
    {7, decodeHexDumpByte, ""},        {8, decodeHexDumpByte, "SRQDB:"},  {9, decodeHexDumpByte, "SRPDB:"},
    {10, decodeHexDumpByte, "FRQDB:"}, {11, decodeHexDumpByte, "FRPDB:"}, {12, decodeHexDumpByte, ""},
    {13, decodeHexDumpByte, ""},       {14, decodeHexDumpByte, ""},       {15, decodeHexDumpByte, ""},
    {16, decodeHexDumpByte, ""},       {30, decodeHexDumpByte, ""},
};
} // namespace

const ExtendedMessageRow* extendedMessageRow(uint32_t type) {
    for (const ExtendedMessageRow& r : kExtendedMessageTable)
        if (r.type == type)
            return &r;
    return nullptr;
}

void decodeHexDumpByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                       paReportWriter& writer, const char* prefix) {
    mc.rowReady = false;
    if (*fieldStart == 0) {
        mc.clearLine();
        mc.appendLine("%s", prefix ? prefix : "");
        *fieldStart = 1;
    }
    mc.appendLine("%02X ", byte & 0xFFu);
    if (byteIndex % 16 == 15 || byteIndex + 1 == mc.payloadSize) {
        mc.rowReady = true;
        *fieldStart = 0;
        writer.setCell(kColObjects, mc.lineText);
    }
}

} // namespace usb_pd
