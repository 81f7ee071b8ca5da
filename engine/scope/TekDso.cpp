/*
 * Drives Tektronix scopes over VISA: the reply to the identification is matched against a fixed
 * table, and the family number of the row found picks the command dialect from then on. Arming and
 * reading stop without such a row, so identification comes first. armTrigger sets up an edge
 * trigger and starts a single acquisition, armState and isAcquisitionDone poll it, and
 * readWaveforms then fetches the time base and, for each displayed channel, its scale and samples.
 * Samples are stored as unsigned codes around 128, which computeLevelRange turns into microvolts.
 * m_serial marks a link found on a serial port, for which some exchanges are left out.
 */
#include "engine/scope/TekDso.h"

#include "platform/visa/SerialPorts.h"
#include "engine/scope/DsoSamples.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Holds what a row has to state itself; bandwidth and channel count are derived from the name when
// the table is built.
struct TekRow {
    const char* name;
    int family;
    int depth;
    qint64 rate;
};

using dsounit::G;
using dsounit::M;

// The table in four parts: the TDS2000C rows stand twice in it, and the
// first of each is the one a lookup finds.
const TekRow kRowsFirst[] = {
    {"TDS2024B", 0, 2500, 2 * G}, {"TDS2022B", 0, 2500, 2 * G}, {"TDS2014B", 0, 2500, G},
    {"TDS2012B", 0, 2500, G},     {"TDS2004B", 0, 2500, G},     {"TDS2002B", 0, 2500, G},
    {"TDS1012C", 0, 2500, G},     {"TDS1002C", 0, 2500, G},     {"TDS1001C", 0, 2500, 500 * M},
    {"TDS1012B", 0, 2500, G},     {"TDS1002B", 0, 2500, G},     {"TDS1001B", 0, 2500, 500 * M},
    {"TDS2024", 0, 2500, 2 * G},  {"TDS2022", 0, 2500, 2 * G},  {"TDS2014", 0, 2500, G},
    {"TDS2012", 0, 2500, G},      {"TDS2004", 0, 2500, G},      {"TDS2002", 0, 2500, G},
    {"TDS1012", 0, 2500, G},      {"TDS1002", 0, 2500, G},      {"TDS1001", 0, 2500, 500 * M},
};

// The seven TDS20x1C..TDS2024C rows, which the table holds twice.
const TekRow kTds2000C[] = {
    {"TDS2001C", 0, 2500, 500 * M}, {"TDS2002C", 0, 2500, G},     {"TDS2004C", 0, 2500, G},
    {"TDS2012C", 0, 2500, 2 * G},   {"TDS2014C", 0, 2500, 2 * G}, {"TDS2022C", 0, 2500, 2 * G},
    {"TDS2024C", 0, 2500, 2 * G},
};

// The search takes the first name found inside the reply, and a short name is also found in a
// longer one. MSO2024B (family 6) therefore stands before MSO2024 (family 7); the other way round
// it would get the wrong dialect.
const TekRow kRowsMiddle[] = {
    {"TPS2024B", 0, 2500, 2 * G},
    {"TPS2014B", 0, 2500, G},
    {"TPS2012B", 0, 2500, G},
    {"TPS2024", 0, 2500, 2 * G},
    {"TPS2014", 0, 2500, G},
    {"TPS2012", 0, 2500, G},
    {"TDS3054C", 1, 10000, 5 * G},
    {"TDS3052C", 1, 10000, 5 * G},
    {"TDS3034C", 1, 10000, 2500 * M},
    {"TDS3032C", 1, 10000, 2500 * M},
    {"TDS3014C", 1, 10000, 1250 * M},
    {"TDS3012C", 1, 10000, 1250 * M},
    {"TDS3054B", 1, 10000, 5 * G},
    {"TDS3052B", 1, 10000, 5 * G},
    {"TDS3034B", 1, 10000, 2500 * M},
    {"TDS3032B", 1, 10000, 2500 * M},
    {"TDS3014B", 1, 10000, 1250 * M},
    {"TDS3012B", 1, 10000, 1250 * M},
    {"TDS3054", 1, 10000, 5 * G},
    {"TDS3052", 1, 10000, 5 * G},
    {"TDS3034", 1, 10000, 2500 * M},
    {"TDS3032", 1, 10000, 2500 * M},
    {"TDS3014", 1, 10000, 1250 * M},
    {"TDS3012", 1, 10000, 1250 * M},
    {"DPO2024B", 6, 1000000, G},
    {"MSO2024B", 6, 1000000, G},
    {"DPO2014B", 6, 1000000, G},
    {"MSO2014B", 6, 1000000, G},
    {"DPO2022B", 6, 1000000, G},
    {"MSO2022B", 6, 1000000, G},
    {"DPO2004B", 6, 1000000, G},
    {"MSO2004B", 6, 1000000, G},
    {"DPO2012B", 6, 1000000, G},
    {"MSO2012B", 6, 1000000, G},
    {"DPO2002B", 6, 1000000, G},
    {"MSO2002B", 6, 1000000, G},
    {"DPO2024", 6, 1000000, G},
    {"DPO2014", 6, 1000000, G},
    {"DPO2012", 6, 1000000, G},
    {"MSO2024", 7, 1000000, G},
    {"MSO2014", 7, 1000000, G},
    {"MSO2012", 7, 1000000, G},
    {"DPO3054", 8, 5000000, 2500 * M},
    {"DPO3052", 8, 5000000, 2500 * M},
    {"DPO3034", 8, 5000000, 2500 * M},
    {"DPO3032", 8, 5000000, 2500 * M},
    {"DPO3014", 8, 5000000, 2500 * M},
    {"DPO3012", 8, 5000000, 2500 * M},
    {"MSO3054", 2, 5000000, 2500 * M},
    {"MSO3052", 2, 5000000, 2500 * M},
    {"MSO3034", 2, 5000000, 2500 * M},
    {"MSO3032", 2, 5000000, 2500 * M},
    {"MSO3014", 2, 5000000, 2500 * M},
    {"MSO3012", 2, 5000000, 2500 * M},
    {"DPO4104B", 2, 20000000, 5 * G},
    {"DPO4054B", 2, 20000000, 2500 * M},
    {"DPO4034B", 2, 20000000, 2500 * M},
    {"DPO4104", 2, 10000000, 5 * G},
    {"DPO4054", 2, 10000000, 2500 * M},
    {"DPO4034", 2, 10000000, 2500 * M},
    {"MSO4104B", 4, 20000000, 5 * G},
    {"MSO4054B", 4, 20000000, 2500 * M},
    {"MSO4034B", 4, 20000000, 2500 * M},
    {"MSO4104", 4, 10000000, 5 * G},
    {"MSO4054", 4, 10000000, 2500 * M},
    {"MSO4034", 4, 10000000, 2500 * M},
    {"MSO4032", 4, 10000000, 2500 * M},
    {"MDO3012", 13, 10000000, 2500 * M},
    {"MDO3014", 12, 10000000, 2500 * M},
    {"MDO3022", 13, 10000000, 2500 * M},
    {"MDO3024", 12, 10000000, 2500 * M},
    {"MDO3032", 13, 10000000, 2500 * M},
    {"MDO3034", 12, 10000000, 2500 * M},
    {"MDO3052", 13, 10000000, 2500 * M},
    {"MDO3054", 12, 10000000, 2500 * M},
    {"MDO3102", 13, 10000000, 5 * G},
    {"MDO3104", 12, 10000000, 5 * G},
    {"MDO4054-3", 10, 20000000, 2500 * M},
    {"MDO4104-3", 10, 20000000, 5 * G},
    {"MDO4054-6", 10, 20000000, 2500 * M},
    {"MDO4104-6", 10, 20000000, 5 * G},
    {"DPO5034", 5, 12500000, 5 * G},
    {"DPO5054", 5, 12500000, 5 * G},
    {"DPO5104", 5, 12500000, 10 * G},
    {"DPO5204", 5, 12500000, 10 * G},
    {"MSO5034", 5, 25000000, 5 * G},
    {"MSO5054", 5, 25000000, 5 * G},
    {"MSO5104", 5, 25000000, 10 * G},
    {"MSO5204", 5, 25000000, 10 * G},
    {"TDS5104B", 3, 16000000, 5 * G},
    {"TDS5054B", 3, 16000000, 5 * G},
    {"TDS5034B", 3, 16000000, 5 * G},
    {"TDS5054BE", 3, 2000000, 5 * G},
    {"TDS5052B", 3, 4000000, 5 * G},
    {"TDS5032B", 3, 4000000, 5 * G},
    {"TDS5104", 3, 16000000, 5 * G},
    {"TDS5054", 3, 16000000, 5 * G},
    {"TDS5034", 3, 16000000, 5 * G},
    {"TDS7054", 11, 100000, 10 * G},
    {"TDS7104", 11, 100000, 10 * G},
    {"TDS7154", 11, 100000, 20 * G},
    {"TDS7254", 11, 100000, 20 * G},
    {"TDS7404", 11, 100000, 20 * G},
    {"DPO7054C", 5, 200000000, 40 * G},
    {"DPO7104C", 5, 200000000, 40 * G},
    {"DPO7254C", 5, 200000000, 40 * G},
    {"DPO7354C", 5, 200000000, 40 * G},
    {"DPO7354", 5, 400000000, 40 * G},
    {"DPO7254", 5, 400000000, 40 * G},
    {"DPO7104", 5, 400000000, 20 * G},
    {"DPO7054", 5, 400000000, 20 * G},
    {"DPO72004B", 9, 10000000, 50 * G},
    {"DPO71604B", 9, 10000000, 50 * G},
    {"DPO71254B", 9, 10000000, 50 * G},
    {"DPO70804B", 9, 10000000, 25 * G},
    {"DPO70604B", 9, 10000000, 25 * G},
    {"DPO70404B", 9, 10000000, 25 * G},
    {"DPO72004", 9, 10000000, 50 * G},
    {"DPO71604", 9, 10000000, 50 * G},
    {"DPO71254", 9, 10000000, 50 * G},
    {"DPO70804", 9, 10000000, 25 * G},
    {"DPO70604", 9, 10000000, 25 * G},
    {"DPO70404", 9, 10000000, 25 * G},
    {"DSA72004B", 9, 20000000, 50 * G},
    {"DSA71604B", 9, 20000000, 50 * G},
    {"DSA71254B", 9, 20000000, 50 * G},
    {"DSA70804B", 9, 20000000, 25 * G},
    {"DSA70604B", 9, 20000000, 25 * G},
    {"DSA70404B", 9, 20000000, 25 * G},
    {"DSA72004", 9, 20000000, 50 * G},
    {"DSA71604", 9, 20000000, 50 * G},
    {"DSA71254", 9, 20000000, 50 * G},
    {"DSA70804", 9, 20000000, 25 * G},
    {"DSA70604", 9, 20000000, 25 * G},
    {"DSA70404", 9, 20000000, 25 * G},
};

const TekRow kRowsLast[] = {
    {"MSO72004C", 9, 20000000, 100 * G},    {"MDO32", 17, 10000000, 2500 * M},
    {"MDO34", 18, 10000000, 2500 * M},      {"MSO54", 14, 62500000, 6250 * M},
    {"MSO56", 15, 62500000, 6250 * M},      {"MSO58", 16, 62500000, 6250 * M},
    {"MSO64", 14, 62500000, 25 * G},        {"MDO4014B-3", 10, 20000000, 2500 * M},
    {"MDO4034B-3", 10, 20000000, 2500 * M}, {"MDO4054B-3", 10, 20000000, 2500 * M},
    {"MDO4054B-6", 10, 20000000, 2500 * M}, {"MDO4104B-3", 10, 20000000, 5 * G},
    {"MDO4104B-6", 10, 20000000, 5 * G},    {"MDO4024C", 10, 20000000, 2500 * M},
    {"MDO4034C", 10, 20000000, 2500 * M},   {"MDO4054C", 10, 20000000, 2500 * M},
    {"MDO4104C", 10, 20000000, 5 * G},      {"MSO54B", 14, 62500000, 6250 * M},
    {"MSO56B", 15, 62500000, 6250 * M},     {"MSO58B", 16, 62500000, 6250 * M},
    {"MSO44B", 19, 62500000, 6250 * M},     {"MSO46B", 19, 62500000, 6250 * M},
    {"MSO44", 19, 62500000, 6250 * M},      {"MSO46", 19, 62500000, 6250 * M},
};

// The channel count the name says: the last digit of its number, a 1
// standing for the two channels of the 40 MHz models.
int channelsOf(const char* name) {
    // Stopping at '-' keeps the option digit of "MDO4104-3" out, so the 4 before it counts.
    // "MSO58" gives 8, and a name without digits gives 2.
    int last = 0;
    for (const char* p = name; *p && *p != '-'; ++p)
        if (*p >= '0' && *p <= '9')
            last = *p - '0';
    return last <= 2 ? 2 : last;
}

// Bandwidth from the number's middle digits, as the names carry it.
qint64 bandwidthOf(const char* name) {
    QByteArray digits;
    for (const char* p = name; *p && *p != '-'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    if (digits.size() >= 4)
        return digits.mid(1, digits.size() - 2).toLongLong() * 10 * M;
    return 0;
}

// Joins the parts in the order they are searched. m_modelIndex is an index into this order, so the
// second copy of kTds2000C also shifts the rows after it.
std::vector<TekRow> tableRows() {
    std::vector<TekRow> rows;
    const auto append = [&rows](const auto& part) {
        rows.insert(rows.end(), std::begin(part), std::end(part));
    };
    append(kRowsFirst);
    append(kTds2000C);
    append(kRowsMiddle);
    append(kTds2000C);
    append(kRowsLast);
    return rows;
}

// Built on first use and kept for the life of the process, since the driver holds a bare pointer
// to its rows.
const std::vector<DsoModelRecord>& tekTable() {
    static const std::vector<DsoModelRecord> t =
        StackDsoBase::modelTable(tableRows(), StackDso::CodeTek, [](const TekRow& r, DsoModelRecord& m) {
            m.bandwidth = bandwidthOf(r.name);
            m.sampleRate = r.rate;
            m.memoryDepth = r.depth;
            m.channelCount = channelsOf(r.name);
            m.words[0] = r.family;
            m.words[1] = 10000;
            m.words[2] = 1;
        });
    return t;
}

// Compares the start alone, without regard to case or surrounding blanks: "READY\n" matches "rea".
bool startsWithNoCase(const QByteArray& reply, const char* word) {
    return reply.trimmed().toUpper().startsWith(QByteArray(word).toUpper());
}

// Some families trigger on a separate EXT or AUX input, others on their highest analog channel.
// suffixOf shows that channel to the user, so a family's entry must be changed in both switches
// together.
const char* triggerSource(int f) {
    switch (f) {
    case 0:
        return "TRIGGER:MAIN:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC";
    case 1:
    case 2:
    case 4:
    case 8:
        return "TRIGGER:A:EDGE:SOURCE EXT;SLOPE RISE;COUPLING DC";
    case 6:
    case 7:
        return "TRIGGER:A:EDGE:SOURCE AUX;SLOPE RISE;COUPLING DC";
    case 10:
    case 12:
    case 14:
    case 18:
        return "TRIGGER:A:EDGE:SOURCE CH4;SLOPE RISE;COUPLING DC";
    case 13:
    case 17:
        return "TRIGGER:A:EDGE:SOURCE CH2;SLOPE RISE;COUPLING DC";
    case 15:
        return "TRIGGER:A:EDGE:SOURCE CH6;SLOPE RISE;COUPLING DC";
    case 16:
        return "TRIGGER:A:EDGE:SOURCE CH8;SLOPE RISE;COUPLING DC";
    default:
        return "TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC";
    }
}

// The text is empty for families whose source in triggerSource is EXT or AUX.
const char* suffixOf(int f) {
    switch (f) {
    case 10:
    case 12:
    case 14:
    case 18:
        return ",TrigIn @ CH4";
    case 13:
    case 17:
        return ",TrigIn @ CH2";
    case 15:
        return ",TrigIn @ CH6";
    case 16:
        return ",TrigIn @ CH8";
    default:
        return "";
    }
}

// After a semicolon the scope stays under the same header, so STATE here means ACQUIRE:STATE.
// STOPAFTER SEQUENCE makes the run end after one acquisition, which isAcquisitionDone waits for.
const char* const kRun = "ACQUIRE:STOPAFTER SEQUENCE;STATE STOP;STATE RUN";
// NORMAL makes the scope wait for a real trigger; in automatic mode it would run without one.
const char* const kLevelTtl = "TRIGGER:A:LEVEL TTL;MODE NORMAL";
const char* const kAuxSource = "TRIGGER:A:EDGE:SOURCE AUXiliary;SLOPE RISE;COUPLING DC";

// A text longer than 63 characters is cut rather than written past the array.
QByteArray printed(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

} // namespace

TekDso::TekDso()
    : VisaDso(tekTable().data(), 1, {QStringLiteral("tkVISA64"), QStringLiteral("VISA64")},
              VisaBinding::kCommon & ~quint32(VisaBinding::FnSetBuf), 10000) {
    // Values for the time before the first read: 1e-8 s is the period of 100 MS/s, a scale of
    // 1000000 is 1 V per code and a probe of 1 is no attenuation. The position already carries the
    // bias that readWaveforms subtracts.
    m_sampleRate = 100000000;
    m_samplePeriod = 1e-8;
    m_position = -m_positionBias;
    for (double& s : m_scale)
        s = 1000000.0;
    for (double& p : m_probe)
        p = 1.0;
}

// *CLS clears the scope's status and error queue. It is sent from this destructor because the
// session must still be open.
TekDso::~TekDso() {
    if (m_session)
        write("*CLS");
}

const DsoModelRecord* TekDso::models() {
    return tekTable().data();
}

// Stops at the first failed write, so a scope that missed one step is not sent the steps that
// build on it.
bool TekDso::writeAll(std::initializer_list<QByteArray> commands) {
    for (const QByteArray& c : commands)
        if (!write(c))
            return false;
    return true;
}

// Sets period and rate together, so they describe the same time base; an unusable reply leaves
// both alone. A period of 1e-8 s gives about 100 MS/s.
void TekDso::takePeriod(double period) {
    if (!std::isfinite(period) || period <= 0.0)
        return;
    m_samplePeriod = period;
    m_sampleRate = truncated(1.0 / period);
}

// The search starts at index 1 because the maker's name comes before the model in the reply. The
// name is also tried with a blank after its three letters, so "TDS 2024B" finds the row TDS2024B.
// Without a match no model remains, even if one was known before.
bool TekDso::identifyReply(const QByteArray& reply) {
    m_modelIndex = -1;
    // The zeroed "End" row stops the loop; a real row has at least 2 channels from channelsOf.
    for (int i = 0; tekTable()[size_t(i)].channelCount != 0; ++i) {
        const QByteArray name(tekTable()[size_t(i)].name);
        if (reply.indexOf(name, 1) >= 1 || reply.indexOf(name.left(3) + ' ' + name.mid(3), 1) >= 1) {
            m_modelIndex = i;
            break;
        }
    }
    return m_modelIndex >= 0;
}

bool TekDso::connectResource(const QString& resource, int type) {
    // Cleared before each attempt so that an earlier serial link does not mark a new USB or
    // network one; usbSearchFailed sets it when a serial port answers.
    m_serial = false;
    return VisaDso::connectResource(resource, type);
}

// Falls back to the serial ports. The first one where a scope identifies itself wins, and its
// session is handed over open. If none does, a single record with the last status is added and the
// result is false.
bool TekDso::usbSearchFailed(ViStatus status, ViSession* session, std::vector<StackConnectRecord>* records) {
    // The serial ports the machine has, in their numbering; a port that is
    // not there is not waited on.
    ViStatus last = status;
    // Ports are numbered from 1, and the first number without a path ends the search.
    for (int n = 1; n <= 255; ++n) {
        const std::string path = vqvisa::comPortPath(n);
        if (path.empty())
            break;
        const QByteArray name = "ASRL" + QByteArray::fromStdString(path) + "::INSTR";
        // A fresh scratch record per port keeps the failed tries out of `records`.
        StackConnectRecord scratch;
        std::memset(&scratch, 0, sizeof scratch);
        ViSession s = 0;
        last = openAndIdentify(name.constData(), &s, &scratch);
        if (last == VI_SUCCESS) {
            *session = s;
            m_serial = true;
            return true;
        }
        // A port can open and still fail to identify; left open, it would stay occupied.
        if (s)
            m_visa.viClose(s);
    }
    records->emplace_back();
    StackConnectRecord& r = records->back();
    std::memset(&r, 0, sizeof r);
    // When no port was there to try, this is still the status passed in.
    r.status = last;
    r.searched = 1;
    return false;
}

// The base checks the model first, so family() is valid when the suffix is added. MDO3014 reads
// "MDO3014,TrigIn @ CH4", so the result is for display and does not equal the table name.
bool TekDso::modelName(QString* name) {
    if (!StackDsoBase::modelName(name))
        return false;
    *name += QLatin1String(suffixOf(family()));
    return true;
}

// readWaveforms fills m_offsetB for these families alone.
double TekDso::channelOffsetB(int channel) {
    return inFamilies({14, 15, 16, 19}) && anyChannel(channel) ? m_offsetB[channel] : 0.0;
}

// Takes ModeDouble and Mode8Bit; the curve transfers here carry one byte per sample, and 16 bits
// are refused.
bool TekDso::setMode(int mode) {
    if (mode != 0 && mode != 1)
        return false;
    m_mode = mode;
    return true;
}

int TekDso::modeBit() {
    switch (m_mode) {
    case 0:
        return 8;
    case 2:
        return 2;
    case 3:
        return 4;
    default:
        return 1;
    }
}

int TekDso::probeFactor(int, bool) {
    return 1;
}

// Any value other than 0 asks for AC.
bool TekDso::setCoupling(int channel, int coupling) {
    return writeChannelSetting(channel, m_coupling, coupling, coupling ? "CH%d:COUP AC" : "CH%d:COUP DC");
}

// TWE is the scope's 20 MHz limit and FUL its full bandwidth.
bool TekDso::setBandwidthLimit(int channel, int on) {
    return writeChannelSetting(channel, m_bandwidthLimit, on, on ? "CH%d:BAN TWE" : "CH%d:BAN FUL");
}

double TekDso::queryProbeAttenuation(int channel) {
    if (!channelInRange(channel))
        return 1.0;
    const bool plain = inFamilies({0, 1});
    double v = 0;
    if (!queryNumber(channelCommand(plain ? "CH%d:PRObe?" : "CH%d:PROBE:GAIN?", channel), &v, 64))
        return 1.0;
    // A gain of 0 names no attenuation: the probe counts as 1×.
    m_probe[channel] = plain ? v : (v != 0.0 && std::isfinite(v) ? 1.0 / v : 1.0);
    return m_probe[channel];
}

// Mirrors the query: 10 goes out as "10" to families 0 and 1 and as a gain of 0.100000 to the
// others. The former get a whole number, with any fraction cut. The result does not tell whether
// the scope accepted it.
bool TekDso::setProbeAttenuation(int channel, double factor) {
    if (!channelInRange(channel))
        return true;
    if (inFamilies({0, 1}))
        write(channelCommand("CH%d:PRObe ", channel) + QByteArray::number(truncated(factor)));
    else if (factor != 0.0 && std::isfinite(factor))
        write(channelCommand("CH%d:PRObe:GAIN ", channel) + printed("%f", 1.0 / factor));
    return true;
}

// The label itself is not kept; true means that the scope answered. Families 0 and 1 are not asked
// and count as a success.
bool TekDso::queryChannelLabel(int channel) {
    if (!channelInRange(channel))
        return false;
    if (inFamilies({0, 1}))
        return true;
    const char* format =
        inFamilies({3, 5, 9, 11, 14, 15, 16, 17, 18, 19}) ? "CH%d:LABel:NAMe?" : "CH%d:LABel?";
    return query(channelCommand(format, channel), nullptr, 64);
}

// Unlike in the base class, the offset is in codes and comes off before scaling, to suit the YOFF
// and YMULT values readChannelScale stores. With offset 10 and scale 40000, code 178 gives (50 -
// 10) × 40000 = 1600000 microvolts.
void TekDso::computeLevelRange() {
    const int n = recordLength(1);
    for (int i = 0; i < channelCount(); ++i) {
        const quint8* p = static_cast<const quint8*>(samples(i));
        if (!p || n <= 0)
            continue;
        const double o = m_offset[i], s = m_scale[i];
        // Starting from the opposite extremes lets the first sample set both.
        qint64 high = std::numeric_limits<qint64>::min(), low = std::numeric_limits<qint64>::max();
        for (int j = 0; j < n; ++j) {
            // Takes off the 128 that curveTransfer put on the signed codes.
            const qint64 v = truncated((double(int(p[j]) - 128) - o) * s);
            high = qMax(high, v);
            low = qMin(low, v);
        }
        const auto clamp = [](qint64 v) {
            return qint32(
                qBound<qint64>(std::numeric_limits<qint32>::min(), v, std::numeric_limits<qint32>::max()));
        };
        maxLevel[i] = clamp(high);
        minLevel[i] = clamp(low);
        queryProbeAttenuation(i);
    }
}

// Takes a percentage of the record, with 50 as its middle, where the interface speaks of seconds.
bool TekDso::setHorizontalPosition(const double* percent) {
    if (!percent)
        return false;
    const double p = *percent;
    const int f = family();
    if (f == 0) {
        // On a serial link the position is left alone and reported as done.
        if (m_serial)
            return true;
        double scale = 0;
        if (!queryNumber("HORIZONTAL:MAIN:SCALE?", &scale, 64))
            return false;
        // The screen is ten divisions wide, so 10 percent is one division. At 1 ms per division,
        // 20 percent gives 0.001 × (50 - 20) / 10 = 0.003 s.
        return write("HORizontal:POSition " + printed("%e", scale * (50.0 - p) / 10.0));
    }
    // Delay goes off first in all the sequences below, since the percentage describes the
    // trigger's place when no delay is in use. The families taking this command get a whole
    // percentage, the last branch one with decimals.
    const QByteArray trigger = "HORIZONTAL:TRIGGER:POSITION " + QByteArray::number(truncated(p));
    if (f == 1 || f == 3)
        return writeAll({"HORIZONTAL:DELAY:STATE OFF", trigger});
    if (inFamilies({5, 6, 7, 9, 11}))
        return writeAll({"HORizontal:DELay:MODe OFF", trigger});
    return writeAll({"HORizontal:DELay:MODe OFF", "HORizontal:POSition " + printed("%f", p)});
}

// Each branch picks trigger source, level and NORMAL mode before it starts the run, so the scope
// cannot trigger on its old settings. Apart from the HORIZONTAL:VIEW command, a failed exchange
// ends the method with false and leaves the scope partly set up.
bool TekDso::armTrigger(void* scratch) {
    // The first int set to 1 keeps the scope's own horizontal set-up.
    if (scratch)
        *static_cast<qint32*>(scratch) = 1;
    const DsoModelRecord* m = model();
    // Without headers the replies are bare values, as the number parsing and the comparisons of
    // their first characters need them.
    if (!m || !write("HEADER OFF"))
        return false;
    const int f = familyOf(*m);
    // Holds the remembered rate to the model's highest; nothing is sent to the scope.
    const auto limitRate = [this, m] { m_sampleRate = qMin(m_sampleRate, m->sampleRate); };
    if (f == 0) {
        write("HORIZONTAL:VIEW MAIN");
        limitRate();
        double period = 0;
        // WFMPRE describes the waveform DATA:SOURCE names, so the source has to be set first.
        if (!write("DATA:SOURCE CH1") || !queryNumber("WFMPRE:XINCR?", &period, 64))
            return false;
        takePeriod(period);
        // 1.4 V is the threshold the TTL preset stands for in the other branches.
        if (!writeAll({triggerSource(0), "TRIGGER:MAIN:LEVEL 1.4;MODE NORMAL", kRun}))
            return false;
    } else if (f == 1) {
        limitRate();
        if (!writeAll({triggerSource(1), kLevelTtl, kRun}))
            return false;
    } else if (inFamilies({3, 5, 9, 11})) {
        // Roll mode goes off before the run because a rolling display does not wait for a trigger.
        // Family 11 is not sent the AUXIN gain.
        if (!writeAll({kAuxSource, kLevelTtl}) || (f != 11 && !write("AUXIN:PROBE:GAIN 1")) ||
            !writeAll({"HORizontal:ROLL OFF", kRun}))
            return false;
    } else if (f == 6 || f == 7) {
        limitRate();
        if (!query("HORIZONTAL:RECORDLENGTH?", nullptr, 64) ||
            !writeAll({triggerSource(f), kLevelTtl, "AUXIN:PROBE:GAIN 1",
                       "ACQUIRE:STOPAFTER SEQUENCE;STATE OFF;STATE RUN"}))
            return false;
    } else {
        if (!write(triggerSource(f)))
            return false;
        // These families keep a level for each source, so the channel named here must be the one
        // triggerSource gives for the family. The others get null and rely on kLevelTtl below.
        const char* level = f == 14 || f == 18 ? "TRIGGER:A:LEVEL:CH4 1.4;MODE NORMAL"
                            : f == 15          ? "TRIGGER:A:LEVEL:CH6 1.4;MODE NORMAL"
                            : f == 16          ? "TRIGGER:A:LEVEL:CH8 1.4;MODE NORMAL"
                            : f == 17          ? "TRIGGER:A:LEVEL:CH2 1.4;MODE NORMAL"
                            : f == 19          ? "TRIGger:AUXLevel TTL;MODE NORMAL"
                                               : nullptr;
        if ((level && !write(level)) || (f != 19 && !write(kLevelTtl)) || !write(kRun))
            return false;
        // Families from 14 on go through a second round that ends on the AUXiliary source and a
        // new run. Its three pauses add 1.5 s during which the calling thread is blocked.
        if (f >= 14) {
            if ((f == 14 || f == 18) && !write(triggerSource(f)))
                return false;
            dsoSleep(500);
            if (!writeAll({kAuxSource, f == 19 ? "TRIGger:AUXLevel TTL;MODE NORMAL" : kLevelTtl}))
                return false;
            dsoSleep(500);
            if (!write(kRun))
                return false;
            dsoSleep(500);
        }
    }
    // Polls up to 20 times, 100 ms apart, thus about 2 s plus the query times. Running out of
    // tries is no failure: ARMED lasts just while the pretrigger samples are gathered, and a fast
    // scope may already have gone on to READY, which armState looks for.
    for (int i = 0; i < 20; ++i) {
        QByteArray reply;
        if (!query("TRIGGER:STATE?", &reply, 64))
            return false;
        if (startsWithNoCase(reply, "armed"))
            break;
        dsoSleep(100);
    }
    return true;
}

// BUSY? comes first, where 0 means that no acquisition runs and the trigger state need not be
// asked. A failed query also gives 0, so the caller cannot tell it from a scope that is not armed.
// Family 19 is judged by its trigger state alone.
int TekDso::armState() {
    QByteArray reply;
    if (family() == 19) {
        if (!query("TRIGGER:STATE?", &reply, 32))
            return 0;
        return startsWithNoCase(reply, "READY") || startsWithNoCase(reply, "SAVE") ? kArmedBit : 0;
    }
    if (!query("BUSY?", &reply, 32) || reply.trimmed().startsWith('0'))
        return 0;
    if (!query("TRIGGER:STATE?", &reply, 32))
        return 0;
    return startsWithNoCase(reply, "rea") ? kArmedBit : 0;
}

// The state turns 0 when the single acquisition started by kRun has ended. A failed query counts
// as not done, so a polling caller needs its own time limit.
bool TekDso::isAcquisitionDone() {
    QByteArray reply;
    if (!query("ACQUIRE:STATE?", &reply, 32))
        return false;
    return reply.trimmed().startsWith('0') || startsWithNoCase(reply, "SAVE");
}

// Family 1 is asked twice and the second reply counts. *shown is written on success alone.
bool TekDso::querySelected(int channel, bool* shown, const char* format) {
    QByteArray reply;
    if (!query(channelCommand(format, channel), &reply, 16))
        return false;
    if (family() == 1 && !query(channelCommand(format, channel), &reply, 16))
        return false;
    *shown = reply.trimmed().startsWith('1');
    return true;
}

// Reads the curve of the channel chosen by DATA:SOURCE into the area of channel k. Source and
// encoding must be set before, with one byte per sample, so that byte counts and sample counts are
// the same. The whole message is consumed, as leftover bytes would be taken for the reply to the
// next query.
bool TekDso::curveTransfer(int k) {
    if (!writeAll({"DATA:START 1", "DATA:STOP " + QByteArray::number(m_recordLength), "CURVE?"}))
        return false;
    qint64 announced = 0;
    if (!readBlockHeader(&announced))
        return false;
    quint8* area = static_cast<quint8*>(samples(k));
    // Never more than the area holds; without an area nothing is taken and the whole block is
    // skipped below.
    const qint64 take = area ? qMin<qint64>(announced, m_recordLength) : 0;
    qint64 got = 0;
    // VI_SUCCESS_MAX_CNT says that the count was reached before the end of the message, so its end
    // is still waiting. The same value stands in when nothing was read.
    const ViStatus st = take > 0 ? readBlock(area, take, &got) : VI_SUCCESS_MAX_CNT;
    // VISA errors are negative, while warnings and partial reads are not.
    if (st < 0) {
        m_status = st;
        discardInput();
        return false;
    }
    // What lies past the block, and the message's end, is read and dropped.
    if (announced > take)
        skipBlock(announced - take);
    else if (st == VI_SUCCESS_MAX_CNT)
        drainMessage();
    // RIBINARY delivers signed codes. Subtracting 128 modulo 256 makes them unsigned around 128:
    // -128 becomes 0, 0 becomes 128 and 127 becomes 255.
    for (int j = 0; area && j < m_recordLength; ++j)
        area[j] = quint8(area[j] - 128);
    // A block that ends early is an error even though VISA reported none.
    if (got < take) {
        m_status = VI_ERROR_IO;
        return false;
    }
    return true;
}

// Asks about the waveform last chosen by DATA:SOURCE, so that command must come before. `outpre`
// picks the header name the family understands. Offset and scale are stored after every exchange
// has succeeded, which keeps them a matching pair. The last write sets the signed one-byte format
// that curveTransfer expects.
bool TekDso::readChannelScale(int k, bool outpre, bool withPosition) {
    double y = 0, mult = 0;
    if (!queryNumber(outpre ? "WFMOUTPRE:YOFF?" : "WFMPRE:YOFF?", &y, 64) ||
        !queryNumber(outpre ? "WFMOutpre:YMULT?" : "WFMPRE:YMULT?", &mult, 64) ||
        (withPosition && !queryNumber(channelCommand("CH%d:POSition?", k), &m_position2[k], 64)) ||
        !write("DATA:ENCDG RIBINARY;WIDTH 1;CURVE BLOCK"))
        return false;
    m_offset[k] = y;
    // From volts to microvolts per code: 0.04 V becomes 40000.
    m_scale[k] = mult * 1000000.0;
    return true;
}

// The order matters: the record length decides the buffer and its stride, the time base follows,
// and each channel's source is chosen before its scale and curve are asked for. With no channel
// displayed the result is false.
bool TekDso::readWaveforms() {
    const DsoModelRecord* m = model();
    if (!m)
        return false;
    const int f = familyOf(*m);
    const int channels = channelCount();
    m_stateFlags = 1;
    double length = 0;
    if (!write("HEADER OFF") || !queryNumber("HORIZONTAL:RECORDLENGTH?", &length, 64))
        return false;
    // The scope's figure, never beyond what the model holds.
    int records = int(qBound<qint64>(0, truncated(length), m->memoryDepth));
    if (m_serial)
        records += 1;
    // Stays 0 if the allocation fails, so no length of an earlier record is left standing without
    // a buffer.
    m_recordLength = 0;
    if (records > m_capacity && !allocateSamples(records))
        return false;
    m_recordLength = records;

    // Collects the offsets of the displayed channels in m_factor. A failed exchange ends just this
    // loop, and the waveforms are still read.
    if (!m_serial) {
        for (int k = 0; k < channels; ++k) {
            bool shown = false;
            double offset = 0;
            if (!querySelected(k, &shown, "SELect:CH%d?"))
                break;
            if (shown) {
                if (!queryNumber(channelCommand("CH%d:OFFSet?", k), &offset, 16))
                    break;
                m_factor[k] = offset;
            }
        }
    }

    bool last = false;
    if (f == 0) {
        // Assumed until the first displayed channel reports its real period.
        m_samplePeriod = double(float(1e-9));
        m_sampleRate = 1000000000;
        double position = 0;
        if (!queryNumber("HORIZONTAL:POSITION?", &position, 64))
            return false;
        m_position = -position - m_positionBias;
        bool first = true;
        for (int k = 0; k < channels; ++k) {
            bool shown = false;
            if (!querySelected(k, &shown))
                return false;
            if (!shown)
                continue;
            double period = 0;
            if (!write(channelCommand("DATA:SOURCE CH%d", k)))
                return false;
            // All channels share one time base, so the period is asked once.
            if (first && !queryNumber("WFMPRE:XINCR?", &period, 64))
                return false;
            if (first)
                takePeriod(period);
            first = false;
            if (!readChannelScale(k, false, false))
                return false;
            last = curveTransfer(k);
        }
        return last;
    }

    // The two sets do not overlap; families 1, 2, 4, 6, 7 and 8 are in neither. They decide the
    // spelling of the commands below, so a new family has to be placed here as well.
    const bool branchC = inFamilies({3, 5, 9, 11});
    const bool late = inFamilies({10, 12, 13, 14, 15, 16, 17, 18, 19});
    double v = 0;
    if (branchC || late || inFamilies({2, 4, 8})) {
        if (!queryNumber(late ? "HORIZONTAL:SAMPLERATE?" : "HORIZONTAL:MAIN:SAMPLERATE?", &v, 64))
            return false;
        m_sampleRate = truncated(v);
        if (v > 0 && std::isfinite(v))
            m_samplePeriod = 1.0 / v;
    } else {
        // Families 1, 6 and 7 are not asked for a rate; their XINCR reply further down replaces
        // these values.
        m_sampleRate = 1000000000;
        m_samplePeriod = 1e-9;
    }

    QByteArray mode;
    // That leaves DELAY:STATE? to families 1, 2, 4 and 8.
    const bool modeQuery = branchC || late || f == 6 || f == 7;
    if (!query(modeQuery ? "HORIZONTAL:DELAY:MODE?" : "HORIZONTAL:DELAY:STATE?", &mode, 64))
        return false;
    const bool delayOff = branchC ? mode.trimmed().startsWith('0')
                                  : mode.trimmed().startsWith('0') || startsWithNoCase(mode, "OFF");
    // With delay on, the position is the negated delay time; with it off, the scope gives a
    // percentage that has to be converted.
    if (!delayOff) {
        if (!queryNumber(branchC ? "HORIZONTAL:DELAY:TIME?" : "HOR:DEL:TIM?", &v, 64))
            return false;
        m_position = -v - m_positionBias;
    } else {
        double x = 0, h = 0;
        if (!queryNumber(branchC || late ? "HORIZONTAL:POSITION?" : "HOR:TRIG:POS?", &x, 64) ||
            !queryNumber(branchC ? "HORIZONTAL:SCALE?" : "HOR:SCA?", &h, 64))
            return false;
        // The record spans ten divisions with 50 percent as its middle. At 20 percent and 1 ms per
        // division this is -30 × 0.01 / 100 = -0.003 s, before the bias.
        m_position = (x - 50.0) * (h * 10.0) / 100.0 - m_positionBias;
    }

    // Rebuilt from what the scope displays; the transfer loop below follows it, and
    // enabledChannels reports it afterwards.
    m_enabledMask = 0;
    for (int k = 0; k < channels; ++k) {
        bool shown = false;
        if (!querySelected(k, &shown, branchC ? "SELect:CH%d?" : "SELECT:CH%d?"))
            return false;
        if (shown) {
            m_enabledMask |= 1 << k;
        } else if (!branchC) {
            // A hidden channel still has an area in the buffer, which would otherwise show samples
            // of an earlier capture.
            if (quint8* area = static_cast<quint8*>(samples(k)))
                std::memset(area, 0, size_t(m_recordLength));
            m_offset[k] = 0.0;
            m_scale[k] = 1000000.0;
        }
    }
    // The other families pass here, but `last` then stays false.
    if (branchC && m_enabledMask == 0)
        return false;

    bool first = true;
    for (int k = 0; k < channels; ++k) {
        if (!(m_enabledMask & (1 << k)))
            continue;
        if (!write(channelCommand(branchC ? "DATA:SOUrCe CH%d" : "DATA:SOURCE CH%d", k)))
            return false;
        // Asked after DATA:SOURCE, since the reply describes the chosen waveform, and for the
        // first channel alone because the period is shared.
        if (first && inFamilies({1, 6, 7, 14, 15, 16, 17, 18, 19})) {
            double period = 0;
            if (!queryNumber(inFamilies({1, 6, 7}) ? "WFMPRE:XINCR?" : "WFMOutpre:XINcr?", &period, 64))
                return false;
            takePeriod(period);
        }
        first = false;
        if (inFamilies({14, 15, 16, 19})) {
            double q = 0, mult = 0, k2 = 0;
            // The replies to OFFS? and EXTAtten? are read but not kept.
            if (!query(channelCommand("CH%d:OFFS?", k), nullptr, 16) ||
                !queryNumber(channelCommand("CH%d:POSition?", k), &q, 16) ||
                !queryNumber("WFMOutpre:YMULT?", &mult, 16) ||
                !query(channelCommand("CH%d:PROBEFunc:EXTAtten?", k), nullptr, 16) ||
                !queryNumber(channelCommand("CH%d:SCAL?", k), &k2, 16) ||
                !write("DATA:ENCDG RIBINARY;WIDTH 1"))
                return false;
            m_offset[k] = 0.0;
            // The position in divisions becomes microvolts with its sign turned: 2 divisions at
            // 0.5 V give -1000000. It goes to m_offsetB because m_offset is in codes and is
            // subtracted before scaling.
            m_offsetB[k] = k2 * q * -1000000.0;
            m_scale[k] = mult * 1000000.0;
        } else {
            // Families 17 and 18 use the WFMOUTPRE names and also have their position read into
            // m_position2.
            const bool positioned = f == 17 || f == 18;
            if (!readChannelScale(k, branchC || positioned, positioned))
                return false;
        }
        last = curveTransfer(k);
    }
    return last;
}
