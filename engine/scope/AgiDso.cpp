/*
 * Drives an oscilloscope with text commands over a VISA session and turns its byte waveforms into
 * sample records. identifyReply finds the table row for the connected model, and that row's family
 * number then picks the command spelling in most other methods, so identification has to come
 * first. After armTrigger has started a single acquisition, armState and isAcquisitionDone poll
 * the scope, and readWaveforms fetches the result. The methods share the model index, the sample
 * rate and period, the record length and the mask of shown channels, and readWaveforms rewrites
 * the last four from the scope's answers.
 */
#include "engine/scope/AgiDso.h"

#include "engine/scope/DsoSamples.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// One compact source row, which agiTable expands into a DsoModelRecord. The family selects the
// command dialect, and the depth is the ceiling to which readWaveforms cuts a length the scope
// reports.
struct AgiRow {
    const char* name;
    int family;
    int depth;
    int channels;
};

// Table order decides: the first row whose name the identity holds wins.
const AgiRow kAgiRows[] = {
    {"DSO5012A", 0, 8000000, 2},      {"DSO5014A", 0, 8000000, 4},      {"DSO5032A", 0, 8000000, 2},
    {"DSO5034A", 0, 8000000, 4},      {"DSO5052A", 0, 8000000, 2},      {"DSO5054A", 0, 8000000, 4},
    {"DSO6012A", 1, 8000000, 2},      {"DSO6014A", 1, 8000000, 4},      {"DSO6032A", 1, 8000000, 2},
    {"DSO6034A", 1, 8000000, 4},      {"DSO6052A", 1, 8000000, 2},      {"DSO6054A", 1, 8000000, 4},
    {"DSO6102A", 1, 8000000, 2},      {"DSO6104A", 1, 8000000, 4},      {"DSO6014L", 1, 8000000, 4},
    {"DSO6054L", 1, 8000000, 4},      {"DSO6104L", 1, 8000000, 4},      {"MSO6012A", 2, 8000000, 2},
    {"MSO6014A", 2, 8000000, 4},      {"MSO6032A", 2, 8000000, 2},      {"MSO6034A", 2, 8000000, 4},
    {"MSO6052A", 2, 8000000, 2},      {"MSO6054A", 2, 8000000, 4},      {"MSO6102A", 2, 8000000, 2},
    {"MSO6104A", 2, 8000000, 4},      {"DSO7012A", 3, 8000000, 2},      {"DSO7014A", 3, 8000000, 4},
    {"DSO7032A", 3, 8000000, 2},      {"DSO7034A", 3, 8000000, 4},      {"DSO7052A", 3, 8000000, 2},
    {"DSO7054A", 3, 8000000, 4},      {"DSO7104A", 3, 8000000, 4},      {"MSO7012A", 4, 8000000, 2},
    {"MSO7014A", 4, 8000000, 4},      {"MSO7032A", 4, 8000000, 2},      {"MSO7034A", 4, 8000000, 4},
    {"MSO7052A", 4, 8000000, 2},      {"MSO7054A", 4, 8000000, 4},      {"MSO7104A", 4, 8000000, 4},
    {"DSO7012B", 3, 8000000, 2},      {"DSO7014B", 3, 8000000, 4},      {"DSO7032B", 3, 8000000, 2},
    {"DSO7034B", 3, 8000000, 4},      {"DSO7052B", 3, 8000000, 2},      {"DSO7054B", 3, 8000000, 4},
    {"DSO7104B", 3, 8000000, 4},      {"MSO7012B", 4, 8000000, 2},      {"MSO7014B", 4, 8000000, 4},
    {"MSO7032B", 4, 8000000, 2},      {"MSO7034B", 4, 8000000, 4},      {"MSO7052B", 4, 8000000, 2},
    {"MSO7054B", 4, 8000000, 4},      {"MSO7104B", 4, 8000000, 4},      {"DSO-X 3012A", 5, 4000000, 2},
    {"DSO-X 3032A", 5, 4000000, 2},   {"DSO-X 3052A", 5, 4000000, 2},   {"DSO-X 3014A", 5, 4000000, 4},
    {"DSO-X 3024A", 5, 4000000, 4},   {"DSO-X 3034A", 5, 4000000, 4},   {"DSO-X 3054A", 5, 4000000, 4},
    {"DSO-X 3102A", 5, 4000000, 2},   {"DSO-X 3104A", 5, 4000000, 4},   {"MSO-X 3012A", 6, 4000000, 2},
    {"MSO-X 3032A", 6, 4000000, 2},   {"MSO-X 3052A", 6, 4000000, 2},   {"MSO-X 3014A", 6, 4000000, 4},
    {"MSO-X 3024A", 6, 4000000, 4},   {"MSO-X 3034A", 6, 4000000, 4},   {"MSO-X 3054A", 6, 4000000, 4},
    {"MSO-X 3102A", 5, 4000000, 2},   {"MSO-X 3104A", 5, 4000000, 4},   {"DSO-X 3012T", 5, 4000000, 2},
    {"DSO-X 3022T", 5, 4000000, 2},   {"DSO-X 3032T", 5, 4000000, 2},   {"DSO-X 3052T", 5, 4000000, 2},
    {"DSO-X 3102T", 5, 4000000, 2},   {"DSO-X 3014T", 5, 4000000, 4},   {"DSO-X 3024T", 5, 4000000, 4},
    {"DSO-X 3034T", 5, 4000000, 4},   {"DSO-X 3054T", 5, 4000000, 4},   {"DSO-X 3104T", 5, 4000000, 4},
    {"MSO-X 3012T", 6, 4000000, 2},   {"MSO-X 3022T", 6, 4000000, 2},   {"MSO-X 3032T", 6, 4000000, 2},
    {"MSO-X 3052T", 6, 4000000, 2},   {"MSO-X 3102T", 6, 4000000, 2},   {"MSO-X 3014T", 6, 4000000, 4},
    {"MSO-X 3024T", 6, 4000000, 4},   {"MSO-X 3034T", 6, 4000000, 4},   {"MSO-X 3054T", 6, 4000000, 4},
    {"MSO-X 3104T", 6, 4000000, 4},   {"DSO-X 2002A", 7, 100000, 2},    {"DSO-X 2004A", 7, 100000, 4},
    {"DSO-X 2012A", 7, 100000, 2},    {"DSO-X 2014A", 7, 100000, 4},    {"DSO-X 2022A", 7, 100000, 2},
    {"DSO-X 2024A", 7, 100000, 4},    {"MSO-X 2002A", 8, 100000, 2},    {"MSO-X 2004A", 8, 100000, 4},
    {"MSO-X 2012A", 8, 100000, 2},    {"MSO-X 2014A", 8, 100000, 4},    {"MSO-X 2022A", 8, 100000, 2},
    {"MSO-X 2024A", 8, 100000, 4},    {"DSO1024A", 9, 20000, 4},        {"DSO1022A", 9, 20000, 2},
    {"DSO1014A", 9, 20000, 4},        {"DSO1012A", 9, 20000, 2},        {"DSO1004A", 9, 20000, 4},
    {"DSO1002A", 9, 20000, 2},        {"DSO9404A", 10, 10000000, 4},    {"MSO9404A", 11, 10000000, 4},
    {"DSO9254A", 10, 10000000, 4},    {"MSO9254A", 11, 10000000, 4},    {"DSO9104A", 10, 10000000, 4},
    {"MSO9104A", 11, 10000000, 4},    {"DSO9064A", 10, 10000000, 4},    {"MSO9064A", 11, 10000000, 4},
    {"DSO91304A", 12, 20000000, 4},   {"DSO91204A", 12, 20000000, 4},   {"DSO90804A", 12, 20000000, 4},
    {"DSO90604A", 12, 20000000, 4},   {"DSO90404A", 12, 20000000, 4},   {"DSO90254A", 12, 20000000, 4},
    {"DSA91304A", 12, 20000000, 4},   {"DSA91204A", 12, 20000000, 4},   {"DSA90804A", 12, 20000000, 4},
    {"DSA90604A", 12, 20000000, 4},   {"DSA90404A", 12, 20000000, 4},   {"DSA90254A", 12, 20000000, 4},
    {"DSA-X93204A", 12, 20000000, 4}, {"DSA-X92804A", 12, 20000000, 4}, {"DSO-X92804A", 12, 20000000, 4},
    {"DSO-X92504A", 12, 20000000, 4}, {"DSA-X92504A", 12, 20000000, 4}, {"DSO-X92004A", 12, 20000000, 4},
    {"DSA-X92004A", 12, 20000000, 4}, {"DSO-X91604A", 12, 20000000, 4}, {"DSA-X91604A", 12, 20000000, 4},
    {"DSO-X 4022A", 13, 4000000, 2},  {"DSO-X 4024A", 13, 4000000, 4},  {"DSO-X 4032A", 13, 4000000, 2},
    {"DSO-X 4034A", 13, 4000000, 4},  {"DSO-X 4052A", 13, 4000000, 2},  {"DSO-X 4054A", 13, 4000000, 4},
    {"DSO-X 4104A", 13, 4000000, 4},  {"DSO-X 4154A", 13, 4000000, 4},  {"MSO-X 4022A", 13, 4000000, 2},
    {"MSO-X 4024A", 13, 4000000, 4},  {"MSO-X 4032A", 13, 4000000, 2},  {"MSO-X 4034A", 13, 4000000, 4},
    {"MSO-X 4052A", 13, 4000000, 2},  {"MSO-X 4054A", 13, 4000000, 4},  {"MSO-X 4104A", 13, 4000000, 4},
    {"MSO-X 4154A", 13, 4000000, 4},  {"DSO-X 6002A", 14, 4000000, 2},  {"DSO-X 6004A", 14, 4000000, 4},
    {"MSO-X 6002A", 14, 4000000, 2},  {"MSO-X 6004A", 14, 4000000, 4},  {"DSAZ634A", 12, 100000000, 4},
    {"DSOZ634A", 12, 50000000, 4},    {"DSAZ632A", 12, 100000000, 2},   {"DSOZ632A", 12, 50000000, 2},
    {"DSAZ594A", 12, 100000000, 4},   {"DSOZ594A", 12, 50000000, 4},    {"DSAZ592A", 12, 100000000, 2},
    {"DSOZ592A", 12, 50000000, 2},    {"DSAZ504A", 12, 100000000, 4},   {"DSOZ504A", 12, 50000000, 4},
    {"DSAZ334A", 12, 100000000, 4},   {"DSOZ334A", 12, 50000000, 4},    {"DSAZ254A", 12, 100000000, 4},
    {"DSOZ254A", 12, 50000000, 4},    {"DSAZ204A", 12, 100000000, 4},   {"DSOZ204A", 12, 50000000, 4},
    {"DSOS054A", 12, 50000000, 4},    {"DSOS104A", 12, 50000000, 4},    {"DSOS204A", 12, 50000000, 4},
    {"DSOS254A", 12, 50000000, 4},    {"DSOS404A", 12, 50000000, 4},    {"DSOS604A", 12, 50000000, 4},
    {"DSOS804A", 12, 50000000, 4},    {"MSOS054A", 12, 50000000, 4},    {"MSOS104A", 12, 50000000, 4},
    {"MSOS204A", 12, 50000000, 4},    {"MSOS254A", 12, 50000000, 4},    {"MSOS404A", 12, 50000000, 4},
    {"MSOS604A", 12, 50000000, 4},    {"MSOS804A", 12, 50000000, 4},    {"DSO-X 3012G", 5, 4000000, 2},
    {"DSO-X 3022G", 5, 4000000, 2},   {"DSO-X 3032G", 5, 4000000, 2},   {"DSO-X 3052G", 5, 4000000, 2},
    {"DSO-X 3102G", 5, 4000000, 2},   {"DSO-X 3014G", 5, 4000000, 4},   {"DSO-X 3024G", 5, 4000000, 4},
    {"DSO-X 3034G", 5, 4000000, 4},   {"DSO-X 3054G", 5, 4000000, 4},   {"DSO-X 3104G", 5, 4000000, 4},
    {"MSO-X 3012G", 6, 4000000, 2},   {"MSO-X 3022G", 6, 4000000, 2},   {"MSO-X 3032G", 6, 4000000, 2},
    {"MSO-X 3052G", 6, 4000000, 2},   {"MSO-X 3102G", 6, 4000000, 2},   {"MSO-X 3014G", 6, 4000000, 4},
    {"MSO-X 3024G", 6, 4000000, 4},   {"MSO-X 3034G", 6, 4000000, 4},   {"MSO-X 3054G", 6, 4000000, 4},
    {"MSO-X 3104G", 6, 4000000, 4},   {"DSA-X96204Q", 12, 50000000, 4}, {"DSO-X96204Q", 12, 20000000, 4},
    {"DSA-X95004Q", 12, 50000000, 4}, {"DSO-X95004Q", 12, 20000000, 4}, {"DSA-X93304Q", 12, 50000000, 4},
    {"DSO-X93304Q", 12, 20000000, 4}, {"DSA-X92504Q", 12, 50000000, 4}, {"DSO-X92504Q", 12, 20000000, 4},
    {"DSA-X92004Q", 12, 50000000, 4}, {"DSO-X92004Q", 12, 20000000, 4}, {"EXR404A", 15, 100000000, 4},
    {"EXR408A", 15, 100000000, 8},    {"EXR104A", 15, 100000000, 4},    {"EXR108A", 15, 100000000, 8},
};

constexpr int kRowCount = int(sizeof kAgiRows / sizeof kAgiRows[0]);
// The build stops when a row is lost or added by accident, so a deliberate change to the table
// must change this number too.
static_assert(kRowCount == 222, "the Agilent and Keysight table has 222 models");

const std::vector<DsoModelRecord>& agiTable() {
    // Built on the first call and kept for the life of the program, so pointers from data() stay
    // valid for the constructor and models(). identifyReply walks the rows up to one named "End",
    // which kAgiRows does not contain, so modelTable has to supply it.
    static const std::vector<DsoModelRecord> rows =
        StackDsoBase::modelTable(kAgiRows, StackDso::CodeAgi, [](const AgiRow& r, DsoModelRecord& m) {
            m.memoryDepth = r.depth;
            m.channelCount = r.channels;
            // The family goes into words[0]; changing the slot means changing whatever reads the
            // family back.
            m.words[0] = r.family;
            m.words[2] = 1;
        });
    return rows;
}

// Reads the answer to a display query: "1" with or without a line end counts as shown, while an
// empty reply or the word "ON" counts as hidden.
bool startsWithOne(const QByteArray& reply) {
    return reply.startsWith('1');
}

// The reply up to its line end (any byte of value 13 or less).
QByteArray lineOf(const QByteArray& reply) {
    int n = 0;
    // The cast keeps bytes from 0x80 up from comparing as negative where char is signed, which
    // would end the line too early.
    while (n < reply.size() && quint8(reply[n]) > 13)
        ++n;
    return reply.left(n);
}

} // namespace

// The table is a function static, so its pointer can be handed to the base class before the
// members of this class exist.
AgiDso::AgiDso()
    : VisaDso(agiTable().data(), 1, {QStringLiteral("AGVISA32")}, VisaBinding::kCommon | VisaBinding::FnClear,
              10000) {
    // Every function but viSetBuf is needed.
    m_required &= ~quint32(VisaBinding::FnSetBuf);
}

const DsoModelRecord* AgiDso::models() {
    return agiTable().data();
}

// Rounding to 4 digits affects what the scope is told: 0.004 goes out as "0.004", but 123456 goes
// out as "1.235e+05".
QByteArray AgiDso::formatValue(double value) {
    return QByteArray::number(value, 'g', 4);
}

// Searches the identity for a model name, then puts the candidate to the test with a sample rate
// query. The index is set before that query because inFamilies needs it to choose the command, and
// it is taken back if a later step fails.
bool AgiDso::identifyReply(const QByteArray& reply) {
    m_modelIndex = -1;
    for (int i = 0; std::strcmp(agiTable()[size_t(i)].name, "End") != 0; ++i) {
        const QByteArray name(agiTable()[size_t(i)].name);
        // Some identities may separate the prefix from the number, so "DSO5012A" is also looked
        // for as "DSO 5012A".
        const QByteArray key = name.left(3) + ' ' + name.mid(3);
        if (reply.contains(name) || reply.contains(key)) {
            m_modelIndex = i;
            break;
        }
    }
    if (m_modelIndex < 0)
        return false;
    QByteArray rate;
    query(inFamilies({10, 11, 12}) ? ":Acquire:SRATe:ANALog?" : ":Acquire:SRATe?", &rate, 64);
    double value = 0;
    leadingNumber(rate, &value);
    // The rate has to be a multiple of 1000: 2000000000 passes, while 1234567 leaves 567 and the
    // identification fails with ErrorDriver.
    m_rateUsable = truncated(value) % 1000 == 0;
    bool ok = m_rateUsable;
    if (!m_rateUsable)
        m_error = ErrorDriver;
    // Family 9 gets its key lock released here, and a failed write rejects the model;
    // readWaveforms sends the same command again after a readout.
    if (ok && family() == 9 && !write(":KEY:LOCK DISable"))
        ok = false;
    // A rejected scope must not keep its row, since later calls choose commands by it.
    if (!ok)
        m_modelIndex = -1;
    return ok;
}

// Sends a VISA device clear before the session is used, except to families 5, 7 and 13, which
// count as ready without it.
bool AgiDso::prepareSession() {
    if (inFamilies({5, 7, 13}))
        return true;
    m_status = m_visa.viClear(m_session);
    // VISA reports errors as negative values and completion codes or warnings as zero or more, so
    // a warning does not fail the session.
    return m_status >= 0;
}

// Returns 0 when the query fails and then leaves m_sampleRate at its last value. m_samplePeriod is
// not updated here; readWaveforms derives it from its own rate query.
qint64 AgiDso::querySampleRate() {
    double v = 0;
    if (!queryNumber(inFamilies({10, 11, 12}) ? ":Acquire:SRATe:ANALog?" : ":ACQuire:SRATe?", &v))
        return 0;
    m_sampleRate = truncated(v);
    return m_sampleRate;
}

bool AgiDso::setCoupling(int channel, int coupling) {
    // Families 10 to 12 hold the coupling under the channel's probe commands. Any nonzero coupling
    // selects AC, and the %d stays in the text for writeChannelSetting.
    const char* format = inFamilies({10, 11, 12})
                             ? (coupling ? ":CHANnel%d:PROBe:COUPling AC" : ":CHANnel%d:PROBe:COUPling DC")
                             : (coupling ? ":CHANnel%d:COUPling AC" : ":CHANnel%d:COUPling DC");
    return writeChannelSetting(channel, m_coupling, coupling, format);
}

bool AgiDso::setBandwidthLimit(int channel, int on) {
    return writeChannelSetting(channel, m_bandwidthLimit, on,
                               on ? ":CHANnel%d:BWLimit ON" : ":CHANnel%d:BWLimit OFF");
}

// Sends the bias plus the wanted position and records the position only after the write succeeded,
// so a failure keeps the old value. The scope gets 4 digits, 0.001235 for 0.00123456, while
// m_position keeps the full number.
bool AgiDso::setHorizontalPosition(const double* seconds) {
    if (!seconds)
        return false;
    const QByteArray command = family() == 9              ? ":TIMebase:OFFSet"
                               : inFamilies({10, 11, 12}) ? ":TIMebase:WINDow:DELay"
                                                          : ":TIMebase:DELay";
    if (!write(command + ' ' + formatValue(m_positionBias + *seconds)))
        return false;
    m_position = *seconds;
    return true;
}

// Sets up a rising-edge trigger on the external input and starts one acquisition. The first failed
// write ends the sequence, and the settings already sent stay in the scope.
bool AgiDso::armTrigger(void*) {
    // This set includes family 15, unlike the {10, 11, 12} used for coupling and position, so the
    // two sets are not interchangeable.
    const bool aux = inFamilies({10, 11, 12, 15});
    if (!write(":TRIGger:MODE EDGE"))
        return false;
    if (!write(aux ? ":TRIGger:EDGE:SOURce AUX" : ":TRIGger:EDGE:SOURce EXT"))
        return false;
    if (!write("TRIGger:EDGE:SLOPe POSITIVE"))
        return false;
    // Families 3 and 4 are not sent the trigger coupling command.
    if (!inFamilies({3, 4}) && !write(":TRIGger:EDGE:COUPling DC"))
        return false;
    // The AUX input takes its level as "AUX,0.6" and a single sweep; the EXT input gets 1.4 and a
    // normal sweep, whose command in family 9 sits under the edge trigger.
    if (aux) {
        if (!write(":TRIGger:LEVel AUX,0.6") || !write(":TRIGger:SWEep SINGle"))
            return false;
    } else {
        if (!write(":TRIGger:EDGE:LEVel 1.4, EXT"))
            return false;
        if (!write(family() == 9 ? ":TRIGger:EDGE:SWEep NORMAL" : ":TRIGger:SWEep NORMAL"))
            return false;
    }
    // Asks for the deepest record in the family's own way: a points mode, a fixed count of
    // 8000000, or no command at all for the AUX families.
    if (inFamilies({0, 7, 8, 9, 14})) {
        if (!write(":WAVeform:POINts:MODE MAXimum"))
            return false;
    } else if (!aux) {
        if (!write(":ACQuire:POINts 8000000"))
            return false;
    }
    if (!write(aux ? ":TIMebase:VIEW MAIN" : ":TIMebase:MODE MAIN"))
        return false;
    // Has to come last, because it starts the acquisition with the settings sent above.
    return write(":SINGle");
}

// Reports whether the scope has armed, and blocks while doing so: 100 ms for family 9, 2000 ms for
// the others once their queries have answered. A failed query counts as not armed.
int AgiDso::armState() {
    double n = 0;
    if (family() == 9) {
        if (!queryNumber("*OPC?", &n, 32))
            return 0;
        dsoSleep(100);
        // Bit 0 of the answer decides, so "1" is armed and "0" is not.
        return (truncated(n) & 1) ? kArmedBit : 0;
    }
    // The two operation register replies are dropped; reading an event register clears it in SCPI.
    // Only the :AER? number decides the result.
    if (!query(":OPER:EVENT?", nullptr, 32) || !query(":OPER:COND?", nullptr, 32) ||
        !queryNumber(":AER?", &n, 32))
        return 0;
    // The return values are unused here, but querySampleRate also refreshes m_sampleRate.
    recordLength(0);
    channelCount();
    querySampleRate();
    // The pause follows the register read, so the result describes the scope as it was before the
    // wait.
    dsoSleep(2000);
    return truncated(n) == 1 ? kArmedBit : 0;
}

bool AgiDso::isAcquisitionDone() {
    double n = 0;
    if (family() == 9) {
        if (!queryNumber("*OPC?", &n, 32))
            return false;
        dsoSleep(100);
        return (truncated(n) & 1) != 0;
    }
    if (!queryNumber(":OPER:COND?", &n, 32))
        return false;
    // The bit of value 8 is set while the scope runs: a reply of 40 contains it and means still
    // busy, 32 does not and means done. A failed query above counts as not done, so the caller can
    // ask again.
    return (truncated(n) & 8) == 0;
}

// Works in four stages: read rate, position and time span; find the record length; narrow the span
// to that length and read each shown channel as a block of bytes; put the changed settings back.
// Inside the channel loop errors use break instead of return, so that the stage which restores the
// settings is still reached.
bool AgiDso::readWaveforms() {
    const DsoModelRecord* m = model();
    if (!m)
        return false;
    const int fam = familyOf(*m);
    const bool analog = inFamilies({10, 11, 12, 15});
    m_stateFlags = 1;

    QByteArray interpolation;
    if (fam == 15) {
        query(":ACQuire:INTerpolate?", &interpolation, 9);
        // The reply is put into a command again at the end, so its line end must go or it would
        // split that command.
        interpolation = lineOf(interpolation);
        write(":ACQuire:INTerpolate 0");
    }

    double value = 0;
    // For these families a failed rate query counts as 0 and the readout goes on; for the others
    // it ends here.
    if (analog) {
        write(":ACQuire:MODE RTIME");
        if (!queryNumber(":ACQuire:SRATe:ANALog?", &value))
            value = 0;
    } else if (!queryNumber(":ACQuire:SRATe?", &value)) {
        return false;
    }
    m_sampleRate = truncated(value);
    // A rate of 0 has no period; the last one stays.
    if (m_sampleRate > 0)
        m_samplePeriod = 1.0 / double(m_sampleRate);

    const QByteArray positionQuery = analog     ? ":TIMebase:WINDow:DELay?"
                                     : fam == 9 ? ":TIMebase:OFFSet?"
                                                : ":TIMebase:DELay?";
    if (!queryNumber(positionQuery, &value))
        return false;
    // The scope's delay is stored with its sign turned: with a zero bias, a reply of 0.002 gives
    // -0.002.
    m_position = -value - m_positionBias;

    const QByteArray spanCommand = fam == 9 ? ":TIMebase:SCALe" : ":TIMebase:RANGe";
    QByteArray span;
    if (!query(spanCommand + '?', &span, 64))
        return false;
    // The span is kept as the scope's own text, so restoring it later adds no rounding.
    span = lineOf(span);

    qint64 length = 0;
    const int channels = channelCount();
    if (fam == 0) {
        // This mask is provisional; the channel loop below clears it and builds it again.
        m_enabledMask = 0;
        QByteArray reply;
        for (int i = 0; i < channels; ++i) {
            if (!query(channelCommand(":CHANnel%d:DISPlay?", i), &reply))
                break;
            if (startsWithOne(reply))
                m_enabledMask |= 1 << i;
        }
        if (!queryNumber(":WAVeform:POINts?", &value))
            return false;
        length = qMin<qint64>(truncated(value), m->memoryDepth);
    } else if (fam == 3 || fam == 4) {
        bool shown[4] = {};
        QByteArray reply;
        for (int i = 0; i < channels && i < 4; ++i)
            shown[i] = query(channelCommand(":CHANnel%d:DISPlay?", i), &reply) && startsWithOne(reply);
        // The length depends on channels 1 and 2, or 3 and 4, being shown together: channels 1 and
        // 3 still allow 8000000 samples, but 1 and 2 leave 4000000.
        length = (shown[0] && shown[1]) || (shown[2] && shown[3]) ? 4000000 : 8000000;
    } else {
        const QByteArray pointsQuery = fam == 7 || fam == 8 || fam == 9 ? ":WAVeform:POINts?"
                                       : analog                         ? ":ACQuire:POINts:ANALog?"
                                                                        : ":ACQuire:POINts?";
        if (!queryNumber(pointsQuery, &value))
            return false;
        length = truncated(value);
    }
    // The scope's answer is outside data: never more than the model holds.
    length = qBound<qint64>(0, length, m->memoryDepth);

    // The span becomes the record length times the sample period: 8000000 samples at 5e-10 s are
    // sent as 0.004.
    if (!write(spanCommand + ' ' + formatValue(double(length) * m_samplePeriod)))
        return false;
    // The first argument is the number of leading channels whose samples must survive the change;
    // nothing has been read yet, so it is 0.
    if (!restride(0, int(length)))
        return false;

    m_enabledMask = 0;
    for (int i = 0; i < channels; ++i) {
        QByteArray reply;
        if (!query(channelCommand(":CHANnel%d:DISPlay?", i), &reply))
            break;
        // A hidden channel is skipped, whereas a failed query ends the loop for the channels after
        // it as well.
        if (!startsWithOne(reply))
            continue;
        m_enabledMask |= 1 << i;
        // The source is selected first because the waveform queries and the data block below refer
        // to the selected channel. BYTE format makes one byte one sample, so block lengths can be
        // compared with record lengths directly.
        write(channelCommand(":WAVeform:SOURce CHAN%d", i));
        if (!write(":WAVeform:FORMat BYTE"))
            break;
        // The answers are collected in locals, so a query that fails midway leaves the channel's
        // stored values untouched.
        double xInc = 0, xOrigin = 0, xRef = 0, yInc = 0, yOrigin = 0, voltsPerDiv = 0, yRef = 0;
        if (!queryNumber(":WAVeform:XINCrement?", &xInc) || !queryNumber(":WAVeform:XORigin?", &xOrigin) ||
            !queryNumber(":WAVeform:XREFerence?", &xRef) || !queryNumber(":WAVeform:YINCrement?", &yInc) ||
            !queryNumber(":WAVeform:YORigin?", &yOrigin) ||
            !queryNumber(channelCommand(":CHANnel%d:SCALe?", i), &voltsPerDiv) ||
            !queryNumber(":WAVeform:YREFerence?", &yRef))
            break;
        m_xIncrement[i] = xInc;
        m_xOrigin[i] = xOrigin;
        m_xReference[i] = double(truncated(xRef));
        // Scales the increment by a million: 0.04 becomes 40000.
        m_scale[i] = yInc * 1000000.0;
        const double k = fam == 15 ? -30.0 : -24.0;
        // An origin of one division gives k itself; an origin of 1 at 0.5 per division gives -48,
        // or -60 in family 15. The test avoids a division by zero.
        m_offset[i] = voltsPerDiv != 0.0 ? yOrigin * (k / voltsPerDiv) : 0.0;
        m_yReference[i] = double(truncated(yRef));
        if (!analog && !write(fam == 9 ? ":WAVeform:POINts:MODE Maximum" : ":WAVeform:POINts Maximum"))
            break;
        // The data query alone: the block that answers it follows directly.
        if (!write(":WAVeform:DATA?"))
            break;
        qint64 announced = 0;
        if (!readBlockHeader(&announced))
            break;

        // Taken before restride can change m_recordLength, since the rate correction needs the
        // earlier length.
        const int old = m_recordLength;
        if (announced > old) {
            // More than expected: the record grows within the model's depth,
            // the channels already read keep their samples; beyond the depth
            // (or the memory to be had) the block is cut.
            if (fam != 9 && old > 0 && m_samplePeriod > 0) {
                // More samples in the same time mean a higher rate: 1000 samples at 1e-9 s with
                // 2000 announced give a period of 5e-10 s, or about 2000000000 per second.
                const qint64 rate = truncated(1.0 / (double(old) * m_samplePeriod / double(announced)));
                if (rate > 0) {
                    m_sampleRate = rate;
                    m_samplePeriod = 1.0 / double(rate);
                }
            }
            // The 64-bit count is limited to the model's depth before it is narrowed to int.
            const int target = int(qMin<qint64>(announced, m->memoryDepth));
            if (target > old)
                restride(i, target);
        }
        // Uses the record length as it stands now, so if the record did not grow the read still
        // stays inside the buffer.
        const qint64 take = qMin<qint64>(announced, m_recordLength);
        // Fetched after the resize, because the buffer may have moved.
        quint8* area = static_cast<quint8*>(samples(i));
        if (!area && m_recordLength > 0)
            break;
        // The pattern must be in place before the read; afterwards dsoFillTailLength finds by it
        // the part that no sample reached.
        dsoFillAlternating(area, m_recordLength);
        qint64 got = 0;
        // With nothing to take, no read is made and the status is that of a read whose count was
        // filled, so the code below goes on as usual.
        const ViStatus st = take > 0 ? readBlock(area, take, &got) : VI_SUCCESS_MAX_CNT;
        // In VISA, VI_SUCCESS means the message ended within the read, while a filled count is
        // reported as VI_SUCCESS_MAX_CNT. This channel loop goes on only for other statuses than
        // the former.
        if (st == VI_SUCCESS)
            break;
        if (st >= 0) {
            // The cut part of the block and the end of the message must leave the stream, or the
            // next query would take sample bytes for its reply.
            if (announced > take)
                skipBlock(announced - take);
            drainMessage();
        }

        // Must run before the bytes are converted below, which would change the pattern. If 3 of
        // 10 bytes still follow it, the record shrinks to 7 for the channels kept so far, this one
        // included, hence i + 1.
        const qint64 tail = dsoFillTailLength(area, m_recordLength);
        if (tail > 0)
            restride(i + 1, int(m_recordLength - tail));
        area = static_cast<quint8*>(samples(i));
        if (area && analog) {
            // Moves signed bytes into the unsigned range: -128 becomes 0, 0 becomes 128 and 127
            // becomes 255.
            for (int j = 0; j < m_recordLength; ++j)
                area[j] = quint8(area[j] + 128);
        } else if (area && fam == 9) {
            // Turns the family 9 values upside down: 128 becomes 100 and 228 becomes 0. Values
            // above 228 wrap, so 240 becomes 244.
            for (int j = 0; j < m_recordLength; ++j)
                area[j] = quint8(228 - area[j]);
        }
        // A block cut short by a failed read leaves the stream unknown.
        if (st < 0) {
            discardInput();
            break;
        }
    }

    // Also reached after a break in the channel loop, so the user's time span returns even when a
    // channel could not be read.
    if (!write(spanCommand + ' ' + span))
        return false;
    if (fam == 9 && !write(":KEY:LOCK DISable"))
        return false;
    if (fam == 15)
        write(":ACQuire:INTerpolate " + interpolation);
    // The VISA status decides; a channel loop that ended early does not by itself make the result
    // false.
    return m_status >= 0;
}

// Reports success whether or not the command could be sent.
bool AgiDso::stop() {
    write(":Stop");
    return true;
}

// Returns 0.0 in either case; the check only protects the array from a bad index.
double AgiDso::clearChannelFactor(int channel) {
    if (anyChannel(channel))
        m_factor[channel] = 0.0;
    return 0.0;
}

// The factor is 1 for every channel, because attenuation is handled by the two methods below.
int AgiDso::probeFactor(int, bool) {
    return 1;
}

// Asks for the probe factor and strips the family's notation from the reply. Each failure returns
// 1.0 and leaves m_probe as it was.
double AgiDso::queryProbeAttenuation(int channel) {
    if (!channelInRange(channel))
        return 1.0;
    const int fam = family();
    const bool division = fam >= 10 && fam <= 12;
    QByteArray reply;
    if (!query(channelCommand(division ? ":CHANnel%d:PROBe:ATTenuation?" : ":CHANnel%d:PROBe?", channel),
               &reply, 64))
        return 1.0;
    if (fam == 9) {
        // Family 9 may write the factor as "10X"; the text is cut at the X, leaving "10".
        const int x = reply.indexOf('X');
        if (x >= 0)
            reply.truncate(x);
    } else if (division) {
        const int at = reply.toUpper().indexOf("DIV");
        if (at < 0)
            return 1.0;
        // For "DIV10" the search gives 0, so the text from position 3 on, "10", is parsed.
        reply = reply.mid(at + 3);
    }
    double value = 0;
    if (!leadingNumber(reply, &value))
        return 1.0;
    m_probe[channel] = value;
    return value;
}

// Write failures are not reported, and a channel out of range is ignored with a true result.
// m_probe does not change here; queryProbeAttenuation fills it.
bool AgiDso::setProbeAttenuation(int channel, double factor) {
    if (!channelInRange(channel))
        return true;
    const int fam = family();
    if (fam == 9)
        write(channelCommand(":CHANnel%d:PROBe ", channel) + QByteArray::number(factor, 'f', 6) + 'X');
    else if (fam >= 10 && fam <= 12)
        write(channelCommand(factor == 10.0 ? ":CHANnel%d:PROBe:ATTenuation DIV10"
                                            : ":CHANnel%d:PROBe:ATTenuation DIV1",
                             channel));
    else
        write(channelCommand(":CHANnel%d:PROBe ", channel) + QByteArray::number(factor, 'f', 6));
    return true;
}

// The label text itself is dropped; the result only says whether the query succeeded. Family 9 is
// not asked.
bool AgiDso::queryChannelLabel(int channel) {
    if (family() == 9 || !channelInRange(channel))
        return false;
    return query(channelCommand(":CHANnel%d:LABel?", channel), nullptr, 64);
}
