// The APML decode report: one row per field, with the SB-TSI register
// contents, the SB-RMI registers and the mailbox commands explained byte by
// byte.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/apml/ApmlVocabulary.h"
#include "plugins/apml/VqAPMLAnalysis.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

using namespace apml;

namespace {

// The report's columns.
enum { kColAddress = 0, kColValue = 1, kColDescription = 2 };

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
    char text[paReportWriter::kCellSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// "core 0/" ... "core 6/", "core 7" for each set bit, from core `first` on.
std::string coreList(const char* format, uint32_t v, int first) {
    std::string cores[8];
    for (int b = 0; b < 8; ++b)
        if (v & (1u << b))
            cores[b] = printed(b < 7 ? "core %d/" : "core %d", first + b);
    return printed(format, cores[0].c_str(), cores[1].c_str(), cores[2].c_str(), cores[3].c_str(),
                   cores[4].c_str(), cores[5].c_str(), cores[6].c_str(), cores[7].c_str());
}

std::string coreText(uint32_t v) {
    return printed("Core %u to access", (v >> 1) & 0xF);
}

// The state of one report pass over the items.
class ApmlReportPass {
public:
    ApmlReportPass(paReportWriter* w, const DecodeDataSetting* context)
        : m_w(w), m_flags(context->displayFlags & 0xFF),
          m_radix(context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix),
          m_eightBit((uint32_t(context->settingWords[kWordOptions]) & kEightBit) != 0) {}

    void item(int64_t at, uint32_t code) {
        if (code == kWrite || code == kRead) {
            if (m_rmiAddressPending)
                rmiAddressRow(code == kRead);
            return;
        }
        if (m_rmiAddressPending)
            rmiAddressRow((m_rmiAddress & 1) != 0);
        if (code == kStart) {
            m_w->setTime(at);
            m_byte = 0;
            m_dataSinceStart = false;
            return;
        }
        if (code & 0x80000000u) {
            endOfSegment(code);
            return;
        }
        const uint32_t b = code & 0xFF;
        if (code & kAddress)
            address(at, b);
        else if (code & kCommand)
            command(at, b);
        else if (code & kPec)
            pec(b, (code & kPecBad) != 0);
        else if (code & kCount)
            count(at, b, (code & kCountInvalid) != 0);
        else if (code & kData)
            data(at, b);
    }

private:
    const std::string& value(uint32_t v) {
        v &= 0xFF;
        if (!m_formatted[v]) {
            char t[40];
            vqplugin::formatValueAscii(m_flags, v, m_radix, 8, t, sizeof t);
            m_texts[v] = t;
            m_formatted[v] = true;
        }
        return m_texts[v];
    }
    std::string labelled(const char* label, uint32_t v) { return std::string(label) + "(" + value(v) + ")"; }
    void cell(int column, const std::string& text) { m_w->setCell(column, text.c_str()); }
    void row() { m_w->writeRow(); }
    void info(const std::string& text) {
        cell(kColAddress, "");
        cell(kColValue, "");
        cell(kColDescription, text);
        row();
    }

    void endOfSegment(uint32_t code) {
        if (m_type == kSbTsi && !m_tsiPecError) {
            switch (code & 0x7FFFFFFFu) {
            case 807:
                if (const TsiRegister* r = tsiRegister(m_lastData)) {
                    cell(kColValue, labelled(r->shortName, m_lastData));
                    cell(kColDescription, r->longName);
                    m_pointer = m_lastData;
                    m_pointerSet = true;
                }
                break;
            case 811:
                if (m_pointerSet) {
                    tsiRegisterRows(m_pointer, m_lastData);
                    m_pointerSet = false;
                }
                break;
            case 887:
            case 1041:
                tsiRegisterRows(m_command, m_lastData);
                break;
            default:
                break;
            }
        }
        row();
        // A repeated START goes on with the transaction: the mailbox bytes
        // after it (status, read data) keep their numbers.
        if (code != kRestartGap) {
            m_byte = 0;
            m_kind = 0;
            m_commandSeen = false;
            m_type = kNoType;
        }
    }

    void address(int64_t at, uint32_t b) {
        m_type = addressType(b >> 1);
        const uint32_t v = m_eightBit ? b : b >> 1;
        if (m_type == kSbTsi) {
            cell(kColAddress, labelled("SB-TSI", v));
        } else if (m_type == kSbRmi) {
            m_w->setTime(at);
            cell(kColAddress, labelled("SB-RMI", v));
            m_w->setColumnColour(kColValue, 1);
            cell(kColValue, "");
            // With 7-bit addresses the direction is the R/W item after it.
            m_rmiAddress = b;
            m_rmiAddressPending = true;
            if (m_eightBit)
                rmiAddressRow((b & 1) != 0);
        }
    }

    void rmiAddressRow(bool read) {
        m_rmiAddressPending = false;
        cell(kColDescription, read ? "Read Address" : "Write Address");
        row();
    }

    void command(int64_t at, uint32_t b) {
        m_command = b;
        m_commandSeen = true;
        if (m_type == kSbTsi) {
            if (const TsiRegister* r = tsiRegister(b)) {
                m_w->setColumnColour(kColValue, 0);
                cell(kColValue, labelled(r->shortName, b));
                cell(kColDescription, r->longName);
                row();
            }
            return;
        }
        if (m_type != kSbRmi)
            return;
        m_w->setTime(at);
        cell(kColAddress, "");
        if (const RmiCommandFormat* f = rmiCommandFormat(b)) {
            cell(kColValue, labelled(f->shortName, b));
            cell(kColDescription, f->longName);
            row();
            m_mailbox = true;
            if (b == 0x72)
                m_kind = 3;
            else if (b == 0x71)
                m_kind = 4;
            return;
        }
        char name[64];
        rmiRegisterShortName(b, name, sizeof name);
        cell(kColValue, labelled(name, b));
        rmiRegisterLongName(b, name, sizeof name);
        cell(kColDescription, name);
        row();
        m_mailbox = false;
    }

    void data(int64_t at, uint32_t b) {
        ++m_byte;
        m_lastData = b;
        m_dataSinceStart = true;
        if (m_type == kSbTsi && !m_tsiPecError) {
            m_w->setColumnColour(kColValue, 6);
            if (!m_pointerSet && (m_commandSeen || m_byte != 1))
                m_w->setTime(at);
            return;
        }
        if (m_type != kSbRmi)
            return;
        m_w->setTime(at);
        m_w->setColumnColour(kColValue, 6);
        cell(kColAddress, "");
        std::string shown, description;
        if (m_mailbox) {
            mailboxByte(b, &shown, &description);
        } else if (m_command == 0x01) {
            controlRows(b);
            return;
        } else {
            rmiRegisterByte(b, &shown, &description);
        }
        cell(kColValue, shown);
        cell(kColDescription, description);
        row();
    }

    void count(int64_t at, uint32_t b, bool invalid) {
        m_w->setTime(at);
        m_w->setColumnColour(kColValue, 5);
        cell(kColValue, labelled(!m_mailbox         ? "Byte Count"
                                 : m_dataSinceStart ? "Read Data Length"
                                                    : "Write Data Length",
                                 b));
        cell(kColDescription, invalid ? "Invalid Byte Count: " + value(b) : value(b) + " byte(s) returned");
        row();
    }

    void pec(uint32_t b, bool bad) {
        if (m_type == kSbTsi) {
            if (bad) {
                info("PEC is not supported by SB-TSI");
                m_tsiPecError = true;
            }
        } else if (m_type == kSbRmi) {
            // Written with the next row.
            cell(kColValue, labelled("PEC", b));
            if (bad)
                cell(kColDescription, "Invalid PEC");
        }
    }

    // The SB-TSI register's contents: its value cell and description, or a
    // row and info rows for the registers of several fields.
    void tsiRegisterRows(uint32_t reg, uint32_t v) {
        const TsiRegister* r = tsiRegister(reg);
        if (!r) {
            cell(kColValue, value(v));
            return;
        }
        cell(kColValue, labelled(r->valueLabel, v));
        const double decimal = double((v >> 5) & 7) * 0.125;
        switch (reg) {
        case 0x01:
            cell(kColDescription, printed("CPU Integer temp. %d", int(v)));
            break;
        case 0x02:
            cell(kColDescription,
                 std::string("TempLowAlert:") +
                     ((v & 0x08) ? "CPU temperature is greater than the low temperature threshold"
                                 : "CPU temperature is less than or equal to the low temperature threshold"));
            row();
            info(std::string("TempHighAlert:") +
                 ((v & 0x10) ? "CPU temperature is greater than or equal to the high temperature threshold"
                             : "CPU temperature is less than the high temperature threshold"));
            break;
        case 0x03:
        case 0x09:
            cell(kColDescription, (v & 0x02) ? "AraDis:ARA response disabled" : "");
            row();
            info(std::string("ReadOrder:") +
                 ((v & 0x20) ? "Reading SBTSI_x10 causes the state of SBTSI_x01 to be latched"
                             : "Reading SBTSI_x01 causes the state of SBTSI_x10 to be latched"));
            info(std::string("RunStop:") +
                 ((v & 0x40) ? "Updates to SBTSI_x01 and SBTSI_x10 and the alert comparisons are disabled"
                             : "Updates to SBTSI_x01 and SBTSI_x10 and the alert comparisons are enabled"));
            info(std::string("AlertMask:") +
                 ((v & 0x80) ? "ALERT_L pin disabled and does not assert" : "ALERT_L pin enabled"));
            break;
        case 0x04: {
            static const char* const kRates[] = {"0.0625 Hz", "0.125 Hz", "0.25 Hz", "0.5 Hz", "1 Hz", "2 Hz",
                                                 "4 Hz",      "8 Hz",     "16 Hz",   "32 Hz",  "64Hz"};
            cell(kColDescription, v < 11 ? kRates[v] : "Reserved");
            break;
        }
        case 0x07:
            cell(kColDescription, printed("High temperature integer threshold %d", int(v)));
            break;
        case 0x08:
            cell(kColDescription, printed("Low temperature integer threshold %d", int(v)));
            break;
        case 0x10:
            cell(kColDescription, printed("Decimal CPU temp. value %f", decimal));
            break;
        case 0x11:
            cell(kColDescription, printed("CPU temp. integer offset %d", int(int8_t(uint8_t(v)))));
            break;
        case 0x12:
            cell(kColDescription, printed("CPU temp. decimal offset %f", decimal));
            break;
        case 0x13:
            cell(kColDescription, printed("High tempe. decimal threshold %f", decimal));
            break;
        case 0x14:
            cell(kColDescription, printed("Low temp. decimal threshold %f", decimal));
            break;
        case 0x22:
            cell(kColDescription, (v & 0x80) ? "SMBus defined timeout support enabled"
                                             : "SMBus defined timeout support disabled");
            break;
        case 0x2F:
            if (m_tsiRevision == 2) {
                cell(kColDescription,
                     printed("PstateLmtEn:%s%u",
                             (v & 1) ? "The P-state of all cores is limited to SBTSI_x2F[PstateLmt] = "
                                     : "The P-state of the cores is not limited by SBTSI_x2F[PstateLmt] = ",
                             (v >> 4) & 7));
                row();
                info(printed("PstateLmt:Specifies the P-state limit of all cores when activated by "
                             "SBTSI_x2F[PstateLmtEn] = %u",
                             v & 1));
            }
            break;
        case 0x32:
            cell(kColDescription,
                 (v & 7) == 0 ? std::string("1 Sample") : printed("%u Samples", (v & 7) + 1));
            break;
        case 0xBF:
            cell(kColDescription,
                 (v & 1) ? "SBTSI_x02[TempHighAlert] and SBTSI_x02[TempLowAlert] are read only"
                         : "SBTSI_x02[TempHighAlert] and SBTSI_x02[TempLowAlert] are read clear");
            break;
        case 0xFE:
            cell(kColDescription, printed("%X", v));
            break;
        case 0xFF: {
            static const char* const kRevisions[] = {
                "Family 10h Revision B and C. Family 11h", "Family 10h Revision D",
                "Family 12h. Family 14h Models 00h - 1Fh", "Family 15h Models 00h-0Fh"};
            m_tsiRevision = v;
            cell(kColDescription, v < 4 ? kRevisions[v] : "Reserved");
            break;
        }
        default:
            break;
        }
    }

    // SB-RMI control register 0x01: a row and five info rows.
    void controlRows(uint32_t v) {
        cell(kColValue, labelled("Data Byte", v));
        cell(kColDescription, std::string("AlertMask:") + ((v & 1) ? "Disable Alert_L" : "Assert Alert_L"));
        row();
        info(std::string("AraDis:") +
             ((v & 2) ? "Enable ARA response sending" : "Disable ARA response sending"));
        info(std::string("TimeoutDis:") + ((v & 4) ? "Disable timeouts" : ""));
        info(std::string("BlkRWEn:") + ((v & 8) ? "Block Rd/Wr protocol to access SB-RMI[4F:10]"
                                                : "Byte Rd/Wr protocol to access SB-RMI [4F:10]"));
        info(std::string("SwAlertMask:") + ((v & 0x10) ? "Disable Alert_L when SB-RMI 02SeAlertSts is set"
                                                       : "Enable Alert_L when SB-RMI 02SeAlertSts is set"));
        info(std::string("PECEn:") + ((v & 0x80) ? "Enable intermediate PEC" : "Disable intermediate PEC"));
    }

    void rmiRegisterByte(uint32_t v, std::string* shown, std::string* description) {
        const uint32_t reg = m_command;
        *shown = labelled("Data Byte", v);
        if (reg >= 0x10 && reg <= 0x3F) {
            *shown = labelled(printed("Data Byte%d", m_byte).c_str(), v);
            if (reg <= 0x1F) {
                if (v & 1)
                    *description = printed("MceStat:MCE occurred on core %d", int(reg) - 0x11 + m_byte);
            } else if (reg <= 0x2F) {
                if (v & 1)
                    *description = printed("MceAlertMsk:Alert signaling disabled for MCE from the core %d",
                                           int(reg) - 0x21 + m_byte);
            } else {
                *description = reg <= 0x37 ? "OutBndMsg" : "InBndMsg";
            }
            return;
        }
        switch (reg) {
        case 0x00:
            if (v == 2)
                *description = "SB-RMI Revision: 1.0.";
            break;
        case 0x02:
            *description = printed("AlertSts:%s;SwAlertSts:%s",
                                   (v & 1) ? "Alert event present in one of the SB-RMI 1[F:0]" : "",
                                   (v & 2) ? "Software generated alert event" : "");
            break;
        case 0x03:
            if (v == 0 || (v >= 33 && v <= 63)) {
                *description = "RdSize:Reserved";
            } else {
                char t[40];
                vqplugin::formatValueAscii(m_flags, v & 0x3F, m_radix, 6, t, sizeof t);
                *description = printed("RdSize:%s byte(s)", t);
            }
            break;
        case 0x04:
        case 0x05:
            *description = coreList("CoreEnStat:%s%s%s%s%s%s%s%s are(is) enabled", v, reg == 0x04 ? 0 : 8);
            break;
        case 0x06:
        case 0x07:
            *description = coreList("APICStat:%s%s%s%s%s%s%s%s are(is) enabled", v, reg == 0x06 ? 0 : 8);
            break;
        case 0x40:
            *description = std::string("SwInt") + ((v & 1) ? ":Processor interrupt generated" : "");
            break;
        case 0x41:
            *description = printed("CoreNum:core %u", v & 0xF);
            break;
        default:
            break;
        }
    }

    // A mailbox byte by its number after the command and the command's kind.
    void mailboxByte(uint32_t v, std::string* shown, std::string* description) {
        const int n = m_byte;
        if (n >= 1 && n <= 10)
            *shown = labelled(printed("WrData%d", n).c_str(), v);
        else if (n == 11)
            *shown = labelled("Status", v);
        else if (n >= 12 && n <= 19)
            *shown = labelled(printed("RdData%d", n - 11).c_str(), v);
        else
            *shown = value(v);
        static const char* const kRead[] = {"Register Data[7:0]",
                                            "Register Data[15:8] Optional",
                                            "Register Data[23:16] Optional",
                                            "Register Data[31:24] Optional",
                                            "Register Data[39:32] Optional",
                                            "Register Data[47:40] Optional",
                                            "Register Data[55:48] Optional",
                                            "Register Data[63:56] Optional"};
        static const char* const kCpuid[] = {"eax or ecx[7:0]",   "eax or ecx[15:8]", "eax or ecx[23:16]",
                                             "eax or ecx[31:24]", "ebx or edx[7:0]",  "ebx or edx[15:8]",
                                             "ebx or edx[23:16]", "ebx or edx[31:24]"};
        static const char* const kAddress[] = {"Register Address[7:0]", "Register Address[15:8]",
                                               "Register Address[23:16]", "Register Address[31:24]"};
        static const char* const kFunction[] = {"CPUID function[7:0]", "CPUID function[15:8]",
                                                "CPUID function[23:16]", "CPUID function[31:24]"};
        const int k = m_kind;
        switch (n) {
        case 1:
            if (k == 4) {
                if (v == 0x81) {
                    *description = "Load Address Command";
                } else if (v == 0x87) {
                    *description = "Write Register Command";
                    m_kind = 5;
                }
            } else {
                *description = value(v) + " byte(s) to read from register";
                if (k == 3)
                    m_byte = 10;
            }
            break;
        case 2:
            if (k == 4 || k == 5) {
                *description = printed(
                    "%s;%s", (v & 1) ? "Load address command targets all cores" : "Bits[4:1] select core",
                    (v & 1) ? "" : coreText(v).c_str());
            } else if (v == 0x86) {
                *description = "Read Register Command";
                m_kind = 1;
            } else if (v == 0x91) {
                *description = "Read CPUID Command";
                m_kind = 2;
            }
            break;
        case 3:
            if (k == 1 || k == 2)
                *description = coreText(v);
            else if (k == 4)
                *description = kAddress[0];
            else if (k == 5)
                *description = kRead[0];
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            if (k == 1)
                *description = kAddress[n - 4];
            else if (k == 2)
                *description = kFunction[n - 4];
            else if (k == 4 && n <= 6)
                *description = kAddress[n - 3];
            else if (k == 5)
                *description = kRead[n - 3];
            if ((k == 1 && n == 7) || (k == 4 && n == 6))
                m_byte = 10;
            break;
        case 8:
            if (k == 2) {
                *description = (v & 1) ? "Return edx:ecx" : "Return ebx:eax";
                m_byte = 10;
            } else if (k == 5) {
                *description = kRead[5];
            }
            break;
        case 9:
        case 10:
            if (k == 5)
                *description = kRead[n - 3];
            break;
        case 11:
            *description = mailboxStatusText(v);
            break;
        default:
            if (n >= 12 && n <= 19) {
                if (k == 1 || k == 3)
                    *description = (k == 3 && n == 12) ? "Register Data[7:0] Optional" : kRead[n - 12];
                else if (k == 2)
                    *description = kCpuid[n - 12];
            }
            break;
        }
    }

    paReportWriter* m_w;
    const uint32_t m_flags, m_radix;
    const bool m_eightBit;
    std::string m_texts[256];
    bool m_formatted[256] = {};

    int m_type = kNoType;
    uint32_t m_command = 0, m_lastData = 0;
    uint32_t m_pointer = 0;
    bool m_pointerSet = false;
    int m_kind = 0;
    int m_byte = 0;
    // Register access until the first SB-RMI command byte chooses.
    bool m_mailbox = false;
    bool m_tsiPecError = false;
    bool m_commandSeen = false;
    bool m_dataSinceStart = false;
    uint32_t m_tsiRevision = 0;
    bool m_rmiAddressPending = false;
    uint32_t m_rmiAddress = 0;
};

} // namespace

void VqAPMLAnalysis::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    static const char* const kNames[] = {"Address", "Value", "Description"};
    for (int c = 0; c < 3; ++c)
        w->setColumnName(c, kNames[c]);
    const uint32_t colours = uint32_t(context->settingWords[kWordColours]);
    for (int p = 0; p < 8; ++p) {
        const int index = p < 7 ? int((colours >> (4 * p)) & 0xF) : 7;
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColumnColour(kColAddress, 1);
    w->setColumnColour(kColValue, 6);
    w->setColumnColour(kColDescription, 7);
    w->writeHeader();
    const int64_t n = codes.count();
    if (n <= 0 && context->streamWord == 0)
        return;
    const int32_t step = vqplugin::reportProgressStep(int32_t(n));
    ApmlReportPass* pass = new (std::nothrow) ApmlReportPass(w, context);
    if (!pass)
        return;
    for (int64_t i = 0; reportContinues(context, i, n); ++i) {
        setProgressWord(context, int32_t(750 + i / step));
        pass->item(positions.at(i), uint32_t(codes.at(i)));
    }
    delete pass;
}
