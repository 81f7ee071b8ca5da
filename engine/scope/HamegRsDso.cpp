/*
 * Drives HAMEG and Rohde & Schwarz scopes through VISA with text commands, from identification and
 * arming to reading the waveforms. The shared base class picks the command spelling by hameg() and
 * the family number of the identified model, so identifyReply has to find a model before the rest
 * can work. A read takes two passes over the channels: the first collects scales and record sizes,
 * the second fetches the sample bytes into the shared buffer. The two subclasses supply the model
 * table, the identity match and the reading of the status bits. Failures of a read are collected
 * in m_status, which decides its result.
 */
#include "engine/scope/HamegRsDso.h"

#include "engine/scope/DsoSamples.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using HamegRsRow = StackDsoBase::ModelEntry;

// The number after the channel count is the command family. It counts separately from the one in
// kRsRows: family 1 is the HMO1002 here and the RTE there, so code that tests a family must also
// know hameg().
const HamegRsRow kHamegRows[] = {
    {"HMO3032", 300, 2000000000, 8000000, 2, 0, 1}, {"HMO3034", 300, 2000000000, 4000000, 4, 0, 1},
    {"HMO3042", 400, 2000000000, 8000000, 2, 0, 1}, {"HMO3044", 400, 2000000000, 4000000, 4, 0, 1},
    {"HMO3052", 500, 2000000000, 8000000, 2, 0, 1}, {"HMO3054", 500, 2000000000, 4000000, 4, 0, 1},
    {"HMO2022", 200, 2000000000, 1000000, 2, 0, 1}, {"HMO2024", 200, 2000000000, 1000000, 4, 0, 1},
    {"HMO1002", 50, 512000000, 512000, 2, 1, 1},
};

using dsounit::G;
// The family number after the channel count steers the commands and the status logic: 5 and 6 use
// the ":TRIGger:A" forms, 7 is timed instead of asked for its status, and 8 and 9 use other status
// bits. A new row needs a key in kRsKeys, or identifyReply cannot reach it.
const HamegRsRow kRsRows[] = {
    {"RTO1002", 600, 10 * G, 20000000, 2, 0, 1},
    {"RTO1004", 600, 10 * G, 20000000, 4, 0, 1},
    {"RTO1012", 1000, 10 * G, 20000000, 2, 0, 1},
    {"RTO1014", 1000, 10 * G, 20000000, 4, 0, 1},
    {"RTO1022", 2000, 10 * G, 20000000, 2, 0, 1},
    {"RTO1024", 2000, 10 * G, 20000000, 4, 0, 1},
    {"RTO1044", 4000, 10 * G, 20000000, 4, 0, 1},
    {"RTE1022", 200, 5 * G, 10000000, 2, 1, 1},
    {"RTE1024", 200, 5 * G, 10000000, 4, 1, 1},
    {"RTE1032", 350, 5 * G, 10000000, 2, 1, 1},
    {"RTE1034", 350, 5 * G, 10000000, 4, 1, 1},
    {"RTE1052", 500, 5 * G, 10000000, 2, 1, 1},
    {"RTE1054", 500, 5 * G, 10000000, 4, 1, 1},
    {"RTE1102", 1000, 5 * G, 10000000, 2, 1, 1},
    {"RTE1104", 1000, 5 * G, 10000000, 4, 1, 1},
    {"RTE1152", 1500, 5 * G, 10000000, 2, 1, 1},
    {"RTE1154", 1500, 5 * G, 10000000, 4, 1, 1},
    {"RTE1202", 2000, 5 * G, 10000000, 2, 1, 1},
    {"RTE1204", 2000, 5 * G, 10000000, 4, 1, 1},
    {"RTO2002", 600, 10 * G, 2000000000, 2, 2, 1},
    {"RTO2004", 600, 10 * G, 2000000000, 4, 2, 1},
    {"RTO2012", 1000, 10 * G, 2000000000, 2, 2, 1},
    {"RTO2014", 1000, 10 * G, 2000000000, 4, 2, 1},
    {"RTO2022", 2000, 10 * G, 2000000000, 2, 2, 1},
    {"RTO2024", 2000, 10 * G, 2000000000, 4, 2, 1},
    {"RTO2032", 3000, 10 * G, 2000000000, 2, 2, 1},
    {"RTO2034", 3000, 10 * G, 2000000000, 4, 2, 1},
    {"RTO2044", 4000, 20 * G, 2000000000, 4, 2, 1},
    {"RTO2064", 6000, 20 * G, 2000000000, 4, 2, 1},
    {"RTP044", 4000, 40 * G, 2000000000, 4, 3, 1},
    {"RTP064", 6000, 40 * G, 2000000000, 4, 3, 1},
    {"RTP084", 8000, 40 * G, 2000000000, 4, 3, 1},
    {"RTP134", 8000, 40 * G, 2000000000, 4, 3, 1},
    {"RTP164", 8000, 40 * G, 2000000000, 4, 3, 1},
    {"RTO64", 6000, 20 * G, 2000000000, 4, 4, 1},
    {"RTB2002", 70, 2500000000, 20000000, 2, 5, 1},
    {"RTB2004", 70, 2500000000, 20000000, 4, 5, 1},
    {"RTM3002", 100, 5 * G, 80000000, 2, 6, 4},
    {"RTM3002+RTM-B222", 200, 5 * G, 80000000, 2, 6, 4},
    {"RTM3002+RTM-B223", 350, 5 * G, 80000000, 2, 6, 4},
    {"RTM3002+RTM-B225", 500, 5 * G, 80000000, 2, 6, 4},
    {"RTM3002+RTM-B2210", 1000, 5 * G, 80000000, 2, 6, 4},
    {"RTM3004", 100, 5 * G, 80000000, 4, 6, 4},
    {"RTM3004+RTM-B242", 200, 5 * G, 80000000, 4, 6, 4},
    {"RTM3004+RTM-B243", 350, 5 * G, 80000000, 4, 6, 4},
    {"RTM3004+RTM-B245", 500, 5 * G, 80000000, 4, 6, 4},
    {"RTM3004+RTM-B2410", 1000, 5 * G, 80000000, 4, 6, 4},
    {"RTH1002", 500, 5 * G, 2000000, 2, 7, 1},
    {"RTH1004", 500, 5 * G, 2000000, 4, 7, 1},
    {"MXO54", 2000, 5 * G, 1000000000, 4, 8, 1},
    {"MXO58", 2000, 5 * G, 1000000000, 8, 8, 1},
    {"MXO44", 1500, 2500000000, 200000000, 4, 9, 1},
};

// Searched in order: the first key the identity reply holds names the model.
const struct {
    // The part before the "k" matters as much as the digits after it: "k02" follows 1317.2500 for
    // an RTE1102 but 1329.7002 for an RTO2002.
    const char* key;
    // Has to equal a name in kRsRows exactly, since it is compared with strcmp; a key whose model
    // has no row leaves the scope unidentified.
    const char* model;
} kRsKeys[] = {
    {"1000k02", "RTO1002"},
    {"1000k04", "RTO1004"},
    {"1000k12", "RTO1012"},
    {"1000k14", "RTO1014"},
    {"1000k22", "RTO1022"},
    {"1000k24", "RTO1024"},
    {"1000k44", "RTO1044"},
    {"1326.2000k22", "RTE1022"},
    {"1317.2500k22", "RTE1022"},
    {"1326.2000k24", "RTE1024"},
    {"1317.2500k24", "RTE1024"},
    {"1326.2000k32", "RTE1032"},
    {"1317.2500k32", "RTE1032"},
    {"1326.2000k34", "RTE1034"},
    {"1317.2500k34", "RTE1034"},
    {"1326.2000k52", "RTE1052"},
    {"1317.2500k52", "RTE1052"},
    {"1326.2000k54", "RTE1054"},
    {"1317.2500k54", "RTE1054"},
    {"1326.2000k62", "RTE1102"},
    {"1317.2500k02", "RTE1102"},
    {"1326.2000k64", "RTE1104"},
    {"1317.2500k04", "RTE1104"},
    {"1326.2000k72", "RTE1152"},
    {"1326.2000k74", "RTE1154"},
    {"1326.2000k82", "RTE1202"},
    {"1326.2000k84", "RTE1204"},
    {"1329.7002k02", "RTO2002"},
    {"1329.7002k04", "RTO2004"},
    {"1329.7002k12", "RTO2012"},
    {"1329.7002k14", "RTO2014"},
    {"1329.7002k22", "RTO2022"},
    {"1329.7002k24", "RTO2024"},
    {"1329.7002k32", "RTO2032"},
    {"1329.7002k34", "RTO2034"},
    {"1329.7002k44", "RTO2044"},
    {"1329.7002k64", "RTO2064"},
    {"1803.7000k04", "RTP044"},
    {"1803.7000k06", "RTP064"},
    {"1803.7000k08", "RTP084"},
    {"1803.7000k13", "RTP134"},
    {"1803.7000k16", "RTP164"},
    {"1802.0001k04", "RTO64"},
    {"1333.1005k02", "RTB2002"},
    {"1333.1005k04", "RTB2004"},
    {"1335.8794k02", "RTM3002"},
    {"1335.8794k22", "RTM3002+RTM-B222"},
    {"1335.8794k32", "RTM3002+RTM-B223"},
    {"1335.8794k52", "RTM3002+RTM-B225"},
    {"1335.8794k62", "RTM3002+RTM-B2210"},
    {"1335.8794k04", "RTM3004"},
    {"1335.8794k24", "RTM3004+RTM-B242"},
    {"1335.8794k34", "RTM3004+RTM-B243"},
    {"1335.8794k54", "RTM3004+RTM-B245"},
    {"1335.8794k64", "RTM3004+RTM-B2410"},
    {"1317.5000k02", "RTH1002"},
    {"1317.5000k04", "RTH1004"},
    {"1802.1008k04", "MXO54"},
    {"1802.1008k08", "MXO58"},
    {"1335.5050k04", "MXO44"},
};

const std::vector<DsoModelRecord>& hamegTable() {
    static const std::vector<DsoModelRecord> t = StackDsoBase::modelTable(kHamegRows, StackDso::CodeHameg);
    return t;
}

const std::vector<DsoModelRecord>& rsTable() {
    static const std::vector<DsoModelRecord> t = StackDsoBase::modelTable(kRsRows, StackDso::CodeRs);
    return t;
}

// A comma-separated field of a reply as an integer; -1 when missing.
qint64 field(const QByteArray& reply, int index) {
    const QList<QByteArray> parts = reply.trimmed().split(',');
    if (index >= parts.size())
        return -1;
    double v = 0;
    if (!StackDsoBase::leadingNumber(parts[index], &v))
        return -1;
    return StackDsoBase::truncated(v);
}

// The value of VISA's VI_SUCCESS_MAX_CNT: the read ended because the requested count was reached,
// so the message may still hold bytes.
constexpr ViStatus kMoreData = 0x3FFF0006;

} // namespace

HamegRsDso::HamegRsDso(const DsoModelRecord* models)
    : VisaDso(models, 1, {QStringLiteral("VISA64")}, VisaBinding::kCommon & ~quint32(VisaBinding::FnSetBuf),
              45000) {}

// Sends the commands in order and stops at the first that fails; those already sent stay in effect
// on the scope.
bool HamegRsDso::writeAll(std::initializer_list<const char*> commands) {
    for (const char* c : commands)
        if (!write(c))
            return false;
    return true;
}

// Sends nothing to the scope: the rate follows from the sample period that the last waveform read
// left behind, and is 0 while there is none.
qint64 HamegRsDso::querySampleRate() {
    // Rounded: the reciprocal of a period of 1 ns is not exactly 10^9.
    return m_samplePeriod > 0.0 ? truncated(std::round(1.0 / m_samplePeriod)) : 0;
}

// The scope gets four significant digits while m_position keeps the full value: 0.00123456 s is
// sent as 0.001235. The member changes only after the command went out.
bool HamegRsDso::setHorizontalPosition(const double* seconds) {
    if (!seconds)
        return false;
    const QByteArray command =
        !hameg() && inFamilies({5, 6}) ? ":TIMebase:POSition " : ":TIMebase:HORizontal:POSition ";
    if (!write(command + QByteArray::number(*seconds, 'g', 4)))
        return false;
    m_position = *seconds;
    return true;
}

// Any nonzero coupling means AC, zero means DC. The HAMEG name for AC is ACLimit, the other scopes
// take plain AC.
bool HamegRsDso::setCoupling(int channel, int coupling) {
    // The channel must exist: a number one past the last names none.
    const char* ac = hameg() ? ":CHANnel%d:COUPling ACLimit" : ":CHANnel%d:COUPling AC";
    return writeChannelSetting(channel, m_coupling, coupling, coupling ? ac : ":CHANnel%d:COUPling DCLimit");
}

// Family 3, the RTP models, is refused before anything is sent. For the rest a nonzero value
// selects the B20 limit and zero the full bandwidth.
bool HamegRsDso::setBandwidthLimit(int channel, int on) {
    if (!hameg() && family() == 3)
        return false;
    return writeChannelSetting(channel, m_bandwidthLimit, on,
                               on ? ":CHANnel%d:BANDwidth B20" : ":CHANnel%d:BANDwidth FULL");
}

// Sets up a rising-edge trigger and then starts a single acquisition. The start command comes last
// so that the scope does not begin with half of the settings, and a failed write returns before it
// is reached. The families differ in the command tree: 5 and 6 use ":TRIGger:A", 7 has no number
// after TRIGger, and the others mostly use ":TRIGger1".
bool HamegRsDso::armTrigger(void*) {
    if (hameg())
        return writeAll({":TRIGger:A:TYPE EDGE", ":TRIGger:A:SOURce EXTernanalog",
                         ":TRIGger:EXTern:COUPling DC", ":TRIGger:A:EDGE:SLOPe POSitive",
                         ":TRIGger:A:LEVel 5, 1.4", ":TRIGger:A:MODE NORMal", ":SINGle"});
    const int f = family();
    const bool ab = f == 5 || f == 6;
    const bool rth = f == 7;
    const bool mxo = f == 8 || f == 9;
    if (!write(ab ? ":TRIGger:A:TYPE EDGE" : rth ? ":TRIGger:TYPE EDGE" : ":TRIGger1:TYPE EDGE"))
        return false;
    if (f == 3 || f == 4) {
        if (!writeAll({":TRIGger1:SOURce EXTernanalog", ":TRIGger1:LEVel5 1.4"}))
            return false;
    } else if (ab) {
        if (!writeAll({":TRIGger:A:SOURce EXTernanalog", ":TRIGger:A:LEVel5 1.4"}))
            return false;
    } else if (rth) {
        if (!write(":TRIGger:LEVel1:VALue 1.4"))
            return false;
    } else if (mxo) {
        if (!writeAll({":TRIGger:EVENt1:SOURce EXTernanalog", ":TRIGger:ANEDge:LEVel 1.4"}))
            return false;
    }
    if (!write(f == 3 ? ":TRIGger1:ANEDge:COUPling DC"
               : ab   ? ":TRIGger:A:COUPling DC"
               : mxo  ? ":TRIGger:ANEDge:COUPling DCLimit"
                      : ":TRIGger1:ANEDge:COUPling DCLimit"))
        return false;
    if (!write(ab    ? ":TRIGger:A:EDGE:SLOPe POSitive"
               : rth ? ":TRIGger:EDGE:SLOPe POSitive"
                     : ":TRIGger1:EDGE:SLOPe POSitive"))
        return false;
    if (!write(ab ? ":TRIGger:A:MODE NORMal" : rth ? ":TRIGger:MODE SINGle" : ":TRIGger1:MODE NORMal"))
        return false;
    // Family 7 is started with RUN in single mode instead of the ":SINGle" command.
    if (rth)
        return writeAll({":TRIGger:MODE SINGle", "RUN"});
    return write(":SINGle");
}

// Takes the record length from the third field of a channel's data header. A missing or unreadable
// field arrives as -1 and becomes 0, and without a model the limit is 0 as well. With a depth of
// 1000000, a header that states 5000000 gives 1000000. Only a length beyond the current record or
// capacity goes through restride; a shorter one just lowers the length, which all channels share.
bool HamegRsDso::sizeFromHeader(const QByteArray& header) {
    const DsoModelRecord* m = model();
    // The header is outside data: never more than the model holds. A
    // missing sample-width field changes nothing, the samples are bytes.
    const qint64 length = qBound<qint64>(0, field(header, 2), m ? m->memoryDepth : 0);
    if (length > m_recordLength || length > m_capacity)
        return restride(0, int(length));
    m_recordLength = int(length);
    return true;
}

// Returns the condition register, the present state. With fAfterEvents the event register is
// queried first and its reply dropped, because reading it clears it under SCPI rules. On failure
// *bits is left untouched.
bool HamegRsDso::operationBits(bool fAfterEvents, qint64* bits) {
    double v = 0;
    if (fAfterEvents && !query(":STATus:OPERation:EVENt?", nullptr, 32))
        return false;
    if (!queryNumber(":STATus:OPERation:CONDition?", &v, 32))
        return false;
    *bits = truncated(v);
    return true;
}

// Reads the block that the scope sends after a DATA query into channel k's area, and leaves the
// input at the end of that message so that the next query reads its own reply. *announced gets the
// size the block header states, which may be more than was stored; readWaveforms needs that figure
// for zoomed records.
bool HamegRsDso::readChannelBlock(int k, qint64* announced) {
    *announced = 0;
    if (!readBlockHeader(announced))
        return false;
    const DsoModelRecord* m = model();
    const int old = m_recordLength;
    // The block may be longer than the data header said. The record then grows, at most to the
    // model's memory depth, before the area pointer is fetched, as growing may move the buffer.
    if (*announced > old && m) {
        const int target = int(qMin<qint64>(*announced, m->memoryDepth));
        if (target > old)
            restride(k, target);
    }
    // Never more than the record holds. If 1200000 bytes are announced and the record stops at
    // 1000000, then 1000000 are read and 200000 skipped below.
    const qint64 take = qMin<qint64>(*announced, m_recordLength);
    quint8* area = static_cast<quint8*>(samples(k));
    qint64 got = 0;
    // Starts as "count reached" so that an empty block, for which no read is made, still has the
    // rest of its message drained below.
    ViStatus st = VI_SUCCESS_MAX_CNT;
    if (take > 0 && area)
        st = readBlock(area, take, &got);
    else if (take > 0)
        return false;
    if (st < 0) {
        // A block cut short leaves the stream unknown.
        m_status = st;
        discardInput();
        return false;
    }
    if (*announced > take)
        skipBlock(*announced - take);
    else if (st == kMoreData)
        drainMessage();
    // A block that ended before its stated length is a failed read, though
    // the samples that came are kept.
    if (got < take) {
        m_status = VI_ERROR_IO;
        return false;
    }
    return true;
}

// Pass one notes which channels are on, with their scales, offsets and lengths; pass two transfers
// the samples and shifts them. Keeping the passes apart settles the record length from the headers
// before sample data arrives. A failure breaks out of its loop only, and the code after the loop
// still runs. Without a model nothing is sent.
bool HamegRsDso::readWaveforms() {
    const DsoModelRecord* m = model();
    if (!m)
        return false;
    const int f = familyOf(*m);
    m_stateFlags = 1;
    m_status = VI_SUCCESS;
    double value = 0;
    bool zoom = false;
    if (hameg()) {
        QByteArray reply;
        if (!queryNumber(":TIMebase:POSition?", &value) || !query(":TIMebase:ZOOM:STATe?", &reply, 64) ||
            !query(":TIMebase:RANGe?", nullptr, 64))
            return false;
        m_position = -value;
        zoom = reply.startsWith('1');
    } else {
        // Family 4 has its position worked out from the reference point, a percentage of the
        // screen: with a range of 0.001 s and a reference of 20 the result is -((50 - 20) / 100 *
        // 0.001) = -0.0003 s. A reference of 50 gives zero.
        if (f == 4) {
            double range = 0, ref = 0;
            if (!queryNumber(":TIMebase:RANGe?", &range) || !queryNumber(":TIMebase:REFerence?", &ref))
                return false;
            m_position = -((50.0 - ref) / 100.0 * range);
        } else {
            if (!queryNumber(f == 5 || f == 6 ? ":TIMebase:POSition?" : ":TIMebase:HORizontal:POSition?",
                             &value))
                return false;
            m_position = -value;
        }
        if (!query(":TIMebase:RANGe?", nullptr, 64))
            return false;
    }

    // Keeps an error code that a lower call has already stored and supplies a general one
    // otherwise, so that a reply that came but could not be used also makes the read fail.
    const auto fail = [this] {
        if (m_status >= 0)
            m_status = VI_ERROR_IO;
    };
    const int channels = channelCount();
    m_enabledMask = 0;
    for (int k = 0; k < channels; ++k) {
        QByteArray reply;
        if (!query(channelCommand(":CHANnel%d:STATe?", k), &reply, 64)) {
            fail();
            break;
        }
        if (reply.startsWith('0'))
            continue;
        // One bit for each displayed channel, channel index 0 lowest: indices 0 and 2 on give 5.
        // Pass two goes by this mask and does not ask the scope again.
        m_enabledMask |= 1 << k;
        bool ok = true;
        if (hameg()) {
            double xInc = 0, xOrigin = 0, yInc = 0, yOrigin = 0, yRes = 0;
            ok = write(channelCommand(":CHANnel%d:DATA:POINts MAXimum", k)) &&
                 queryNumber(channelCommand(":CHANnel%d:DATA:XINCrement?", k), &xInc) &&
                 queryNumber(channelCommand(":CHANnel%d:DATA:XORigin?", k), &xOrigin) &&
                 queryNumber(channelCommand(":CHANnel%d:DATA:YINCrement?", k), &yInc) &&
                 queryNumber(channelCommand(":CHANnel%d:DATA:YORigin?", k), &yOrigin) &&
                 queryNumber(channelCommand(":CHANnel%d:DATA:YRESolution?", k), &yRes) &&
                 query(channelCommand(":CHANnel%d:DATA:HEADer?", k), &reply, 64);
            if (ok) {
                m_xIncrement[k] = xInc;
                if (xInc > 0 && std::isfinite(xInc))
                    m_samplePeriod = xInc;
                m_xOrigin[k] = xOrigin;
                // Millionths of a volt per sample step: a step of 0.01 V gives 10000.
                m_scale[k] = yInc * 1000000.0;
                // The origin in sample steps: -1.28 V at 0.01 V a step gives -128. A zero scale
                // would divide by zero, so the offset is 0 then.
                m_offset[k] = m_scale[k] != 0.0 ? yOrigin * 1000000.0 / m_scale[k] : 0.0;
                m_resolution[k] = double(truncated(yRes));
            }
        } else {
            QByteArray header, rate;
            double voltsPerDiv = 0;
            ok = query(channelCommand(":CHANnel%d:DATA:HEADer?", k), &header, 64) &&
                 query(f == 5 || f == 6 ? ":ACQuire:SRATe?" : ":ACQuire:RESolution?", &rate, 64) &&
                 queryNumber(channelCommand(":CHANnel%d:SCALe?", k), &voltsPerDiv);
            if (ok) {
                // From here both branches have the data header in reply, where sizeFromHeader
                // looks for it.
                reply = header;
                double v = 0;
                leadingNumber(rate, &v);
                // Families 5 and 6 answered with a rate, the others with the time between samples.
                // A rate of 2.5e9 becomes a period of 4e-10 s. A zero, negative or infinite answer
                // keeps the earlier period.
                if (v > 0 && std::isfinite(v))
                    m_samplePeriod = f == 5 || f == 6 ? 1.0 / v : v;
                m_xIncrement[k] = m_samplePeriod;
                m_xOrigin[k] =
                    rate.contains(',') && leadingNumber(rate.left(rate.indexOf(',')), &v) ? v : -1.0;
                m_offset[k] = 0.0;
                m_resolution[k] = 0.0;
                // Equals 1000000 / 25, so 25 sample steps make one division: at 0.1 V per division
                // a step is 4000 millionths of a volt.
                m_scale[k] = voltsPerDiv * 40000.0;
            }
        }
        if (!ok) {
            fail();
            break;
        }
        if (!sizeFromHeader(reply)) {
            fail();
            break;
        }
    }
    if (m_samplePeriod > 0.0)
        m_sampleRate = truncated(std::round(1.0 / m_samplePeriod));

    for (int k = 0; k < channels; ++k) {
        if (!(m_enabledMask & (1 << k)))
            continue;
        double s = 0, d = 0, o = 0;
        if (hameg()) {
            if (!write(":FORMat UINTeger, 8")) {
                fail();
                break;
            }
        } else if (!write(f == 5 || f == 6 ? ":FORMat UINT, 8" : ":FORMat INT, 8") ||
                   !queryNumber(channelCommand(":CHANnel%d:SCALe?", k), &s) ||
                   !queryNumber(channelCommand(":CHANnel%d:POSition?", k), &d) ||
                   !queryNumber(channelCommand(":CHANnel%d:OFFSet?", k), &o)) {
            fail();
            break;
        }
        // Sent after the format and the scale queries because the sample block is the next thing
        // the scope returns; a query placed between this and the read would take block bytes for
        // its reply.
        if (!write(channelCommand(":CHANnel%d:DATA?", k))) {
            fail();
            break;
        }
        // Taken before the block can enlarge the record, and anew for each channel, since the zoom
        // correction compares the two lengths.
        const int before = m_recordLength;
        qint64 announced = 0;
        if (!readChannelBlock(k, &announced)) {
            fail();
            break;
        }
        // A zoomed HAMEG record holds more samples over the same span.
        if (hameg() && zoom && announced > before && before > 0)
            m_samplePeriod /= double(announced) / double(before);
        quint8* area = static_cast<quint8*>(samples(k));
        if (hameg()) {
            // The offset goes into the samples themselves. The byte arithmetic wraps modulo 256,
            // so taking off 128 equals adding it: with a shift of -128, a byte of 130 becomes -126
            // and is stored as 130. A sample that the shift brings to 0 is stored as 128.
            const int shift = int(truncated(m_offset[k]));
            for (int j = 0; area && j < m_recordLength; ++j)
                area[j] = quint8(area[j] + shift - 128);
            // Already contained in the bytes; left in place it would count twice.
            m_offset[k] = 0.0;
        } else {
            // Format 4 records keep the bytes as the scope sent them, and RSDso::computeLevelRange
            // treats them apart for that reason.
            if (formatOf(*m) != 4)
                for (int j = 0; area && j < m_recordLength; ++j)
                    area[j] = quint8(area[j] - 128);
            // Dividing the offset in volts by the volts per division puts it in divisions, the
            // unit of the position taken from it. A scale of zero gives no offset.
            m_offset[k] = s != 0.0 ? (o / s - d) * 24.0 * m_scale[k] : 0.0;
        }
    }
    // Worked out again because a zoomed record may have shortened the period in the second pass.
    if (m_samplePeriod > 0.0)
        m_sampleRate = truncated(std::round(1.0 / m_samplePeriod));
    return m_status >= 0;
}

HAMEGDso::HAMEGDso() : HamegRsDso(hamegTable().data()) {}

const DsoModelRecord* HAMEGDso::models() {
    return hamegTable().data();
}

// Accepts a name with or without a space after its first three letters, so "HMO3032" and "HMO
// 3032" both match. The first match wins, and the loop ends at the closing row, which has no
// channels. No match leaves the model index at -1.
bool HAMEGDso::identifyReply(const QByteArray& reply) {
    m_modelIndex = -1;
    for (int i = 0; hamegTable()[size_t(i)].channelCount != 0; ++i) {
        const QByteArray name(hamegTable()[size_t(i)].name);
        if (reply.contains(name) || reply.contains(name.left(3) + ' ' + name.mid(3))) {
            m_modelIndex = i;
            break;
        }
    }
    return m_modelIndex >= 0;
}

// Done once the bit of value 8 is clear. A failed query counts as not done, so a polling caller
// just goes on asking.
bool HAMEGDso::isAcquisitionDone() {
    qint64 bits = 0;
    return operationBits(false, &bits) && (bits & 8) == 0;
}

// Family 0 counts as armed with the bit of value 8 set or with no bit at all, family 1 only with
// no bit at all. A failed query reports not armed.
int HAMEGDso::armState() {
    qint64 bits = 0;
    if (!operationBits(true, &bits))
        return 0;
    const int f = family();
    if (f == 0)
        return (bits & 8) || bits == 0 ? kArmedBit : 0;
    if (f == 1)
        return bits == 0 ? kArmedBit : 0;
    return 0;
}

RSDso::RSDso() : HamegRsDso(rsTable().data()) {}

const DsoModelRecord* RSDso::models() {
    return rsTable().data();
}

// Goes from the reply to a key, from the key to a model name and from the name to a row. The
// search ends at the first key found, even if its name has no row; the index then stays -1.
bool RSDso::identifyReply(const QByteArray& reply) {
    m_modelIndex = -1;
    for (const auto& k : kRsKeys) {
        if (!reply.contains(k.key))
            continue;
        for (int i = 0; rsTable()[size_t(i)].channelCount != 0; ++i)
            if (std::strcmp(rsTable()[size_t(i)].name, k.model) == 0)
                m_modelIndex = i;
        break;
    }
    return m_modelIndex >= 0;
}

// Stands in for a status query on family 7: it blocks the calling thread for three seconds and
// returns true. Other families get false at once and are asked for their status. Both callers try
// this first, so arming and completion each cost that wait.
bool RSDso::handheldWaited() {
    if (family() != 7)
        return false;
    dsoSleep(3000);
    return true;
}

bool RSDso::isAcquisitionDone() {
    if (handheldWaited())
        return true;
    qint64 bits = 0;
    if (!operationBits(false, &bits))
        return false;
    const int f = family();
    // For families 8 and 9 the bit of value 16 means not done, even together with 32: 48 gives
    // false. With both clear, another bit among the low eight counts as done, while 0 does not,
    // unlike the rule for the other families.
    if (f == 8 || f == 9) {
        if (bits & 16)
            return false;
        if (bits & 32)
            return true;
        return (bits & 0xFF) != 0;
    }
    return (bits & 8) == 0;
}

// Armed is the bit that isAcquisitionDone takes for "not done": 16 for families 8 and 9, 8 for the
// rest.
int RSDso::armState() {
    if (handheldWaited())
        return kArmedBit;
    qint64 bits = 0;
    if (!operationBits(true, &bits))
        return 0;
    const int f = family();
    return (bits & (f == 8 || f == 9 ? 16 : 8)) ? kArmedBit : 0;
}

// Handles only format 4 records itself and leaves the others to the base class. A channel without
// samples keeps its earlier levels.
void RSDso::computeLevelRange() {
    const DsoModelRecord* m = model();
    if (!m || formatOf(*m) != 4) {
        StackDsoBase::computeLevelRange();
        return;
    }
    const int n = recordLength(1);
    for (int i = 0; i < channelCount(); ++i) {
        const quint8* p = static_cast<const quint8*>(samples(i));
        if (!p || n <= 0)
            continue;
        // Starting from the opposite extremes lets the first sample set both. The search runs in
        // 64 bits and the result is clamped, since a large scale could pass the 32-bit range of
        // the level fields.
        qint64 high = std::numeric_limits<qint64>::min(), low = std::numeric_limits<qint64>::max();
        for (int j = 0; j < n; ++j) {
            const qint64 v = truncated((int(p[j]) - 512) * m_scale[i] + m_offset[i]);
            high = qMax(high, v);
            low = qMin(low, v);
        }
        maxLevel[i] = qint32(
            qBound<qint64>(std::numeric_limits<qint32>::min(), high, std::numeric_limits<qint32>::max()));
        minLevel[i] = qint32(
            qBound<qint64>(std::numeric_limits<qint32>::min(), low, std::numeric_limits<qint32>::max()));
    }
}
