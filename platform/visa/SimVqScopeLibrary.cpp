// Our stand-in for the maker's two closed scope libraries ("VqVisa64" and
// "VqRM7QVisa64", one source built twice; only the first has
// viSelectAppType). Each answers the in-house scope driver's text commands
// from a simulated scope that the environment variable VQ_SIM_VQSCOPE
// selects; without it no scope is found. Its value is a list of
// "key=value" items separated by ";":
//   idn=<identity reply>  (required; e.g. "Velqor RM584A,SN0001,1.0")
//   channels=<n>          channel count (default 4)
//   library=1|2|both      which library reaches the scope (default 1)
//   error=<code>          viErrCode after a failed open (default 1)
//   apptype=refuse        viSelectAppType answers 0
//   stuck=1               the scope never leaves its run state
//   trigger=0             an armed scope is never triggered
//   length=<n>            the record length it reports (default 10000)
//   xincr=<ps>            picoseconds per sample (default 10000)
//   status=<n>            *STB? always answers n
//   log=<path>            every command received is appended there
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

// C linkage keeps the exported names unmangled, so a lookup by plain name finds them. Default
// visibility keeps them exported even when the library is built with hidden symbols.
#define VQ_SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#ifdef VQ_SIM_FIRST_LIBRARY
// `viOpenRM` compares this number, as text, with the `library` item, so one environment value can
// give different results in the two builds.
constexpr int kLibrary = 1;
#else
constexpr int kLibrary = 2;
#endif

constexpr int kMaxChannels = 12;

struct Config {
    // Derived from `idn` at the end of parsing, not from a key of its own.
    bool present = false;
    std::string idn;
    int channels = 4;
    std::string library = "1";
    int error = 1;
    bool refuseAppType = false;
    bool stuck = false;
    bool trigger = true;
    long length = 10000;
    long xincr = 10000;
    // Negative means no override; from 0 up, the value replaces the answer to `*STB?` but leaves
    // the simulated state alone.
    int status = -1;
    std::string log;
};

// Parses the environment afresh on each call, so a test can change the variable between opens.
// Unknown keys are ignored, a repeated key takes its last value, and numbers that do not parse
// become 0 through `atoi` and `atol`.
Config readConfig() {
    Config c;
    const char* env = std::getenv("VQ_SIM_VQSCOPE");
    if (!env || !*env)
        return c;
    std::string rest = env;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string item = rest.substr(0, end);
        // Without a further separator the remainder becomes empty, which ends the loop after the
        // last item.
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        const size_t eq = item.find('=');
        if (eq == std::string::npos)
            continue;
        // The split is at the first "=", so a value may contain more of them, but it can't contain
        // ";".
        const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        if (key == "idn")
            c.idn = value;
        else if (key == "channels")
            c.channels = std::atoi(value.c_str());
        else if (key == "library")
            c.library = value;
        else if (key == "error")
            c.error = std::atoi(value.c_str());
        else if (key == "apptype")
            c.refuseAppType = value == "refuse";
        else if (key == "stuck")
            c.stuck = value == "1";
        else if (key == "trigger")
            c.trigger = value != "0";
        else if (key == "length")
            c.length = std::atol(value.c_str());
        else if (key == "xincr")
            c.xincr = std::atol(value.c_str());
        else if (key == "status")
            c.status = std::atoi(value.c_str());
        else if (key == "log")
            c.log = value;
    }
    c.present = !c.idn.empty();
    return c;
}

// Converts ASCII letters only, whatever the locale.
std::string upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return s;
}

struct Channel {
    long millivolts = 100;
    long probe = 10;
    std::string bandwidth = "FULL";
    std::string coupling = "DC";
};

// The whole simulated instrument: settings, run state and one pending reply. `viOpenRM` replaces
// it with a fresh one when the library was closed or the identity changed.
struct Scope {
    Config config;
    bool open = false;
    int error = 0;
    // Status bits: low four 4 running, 2 stopped, 0 armed, 1 acquiring; bit 7
    // a finished acquisition.
    int status = 4;
    // Counts `*STB?` polls since the last arming; it stands in for the time until a trigger.
    int armedReads = 0;
    std::string method = "EDGE FALLING", mode = "0", source = "CH1";
    Channel channels[kMaxChannels];
    long recordLength = 10000;
    double position = 50.0;
    int dataSource = 0;
    std::string reply;
    // Tells `viRead` whether to reserve room for a terminating zero; sample data gets none.
    bool binary = false;
};

// Each exported function takes this lock and the helpers rely on it being held. It is not
// recursive, so an exported function must not call another one.
std::mutex g_lock;
Scope g_scope;

std::string number(long long v) {
    return std::to_string(v);
}

// Channel k's samples: a triangle around mid-scale, a different one per channel.
std::string waveform(int k, long length) {
    // Two bytes per sample, low byte first, so a record of 10000 samples takes 20000 bytes.
    std::string out(size_t(length) * 2, '\0');
    // Period and height both grow with the channel. Channel index 0 repeats every 200 samples and
    // runs from 31768 to 33768; index 1 repeats every 250 and runs from 30768 to 35768.
    const long period = 200 + 50 * k;
    for (long i = 0; i < length; ++i) {
        const long phase = i % period;
        const long tri = phase < period / 2 ? phase : period - phase;
        const uint16_t v = uint16_t(32768 - 1000 * (k + 1) + tri * 20 * (k + 1));
        out[size_t(2 * i)] = char(v & 0xFF);
        out[size_t(2 * i + 1)] = char(v >> 8);
    }
    return out;
}

// "CH<n>:<rest>": the channel (0-based) and the upper-cased rest.
bool channelCommand(const std::string& cmd, int* k, std::string* rest) {
    // "CH2:VOLTS 200" gives index 1 and "VOLTS 200". Without digits or a following colon the
    // result is false and the outputs stay untouched.
    const std::string u = upper(cmd);
    if (u.compare(0, 2, "CH") != 0)
        return false;
    size_t i = 2;
    while (i < u.size() && u[i] >= '0' && u[i] <= '9')
        ++i;
    if (i == 2 || i >= u.size() || u[i] != ':')
        return false;
    *k = std::atoi(u.substr(2, i - 2).c_str()) - 1;
    *rest = u.substr(i + 1);
    return true;
}

// Takes everything after the first blank in its original case; callers that want capitals convert
// it themselves.
std::string argument(const std::string& cmd) {
    const size_t blank = cmd.find(' ');
    return blank == std::string::npos ? std::string() : cmd.substr(blank + 1);
}

void answer(Scope& s, const std::string& text) {
    s.reply = text;
    s.binary = false;
}

// Runs one command against the scope with `g_lock` held. Setters leave the reply empty, as do
// unknown commands, so a following `viRead` returns 0.
void handle(Scope& s, const std::string& cmd) {
    const Config& c = s.config;
    // The log is opened and closed for each command, so its lines are written out before the
    // command takes effect. A log that can't be opened is skipped silently.
    if (!c.log.empty()) {
        if (FILE* f = std::fopen(c.log.c_str(), "a")) {
            std::fprintf(f, "%s\n", cmd.c_str());
            std::fclose(f);
        }
    }
    const std::string u = upper(cmd);
    int k = -1;
    std::string rest;
    if (channelCommand(cmd, &k, &rest)) {
        // A channel outside the configured count is swallowed without an answer: with four
        // channels, CH5 has index 4 and stops here.
        if (k < 0 || k >= c.channels)
            return;
        Channel& ch = s.channels[k];
        if (rest == "PROBETYPE?")
            answer(s, "VOLTAGE");
        else if (rest == "PROBE?")
            answer(s, number(ch.probe));
        else if (rest.compare(0, 6, "PROBE ") == 0)
            ch.probe = std::atol(argument(cmd).c_str());
        else if (rest == "VOLTS?")
            answer(s, number(ch.millivolts));
        else if (rest.compare(0, 6, "VOLTS ") == 0)
            ch.millivolts = std::atol(argument(cmd).c_str());
        else if (rest == "BWLIMIT?")
            answer(s, ch.bandwidth);
        else if (rest.compare(0, 8, "BWLIMIT ") == 0)
            ch.bandwidth = upper(argument(cmd));
        else if (rest == "COUPLING?")
            answer(s, ch.coupling);
        else if (rest.compare(0, 9, "COUPLING ") == 0)
            ch.coupling = upper(argument(cmd));
        else if (rest == "OFFSET?")
            answer(s, "0");
        else if (rest == "POSITION?")
            answer(s, std::to_string(-0.5 * (k + 1)));
        return;
    }
    if (u == "*NUMCHS?") {
        answer(s, number(c.channels));
    } else if (u == "*IDN?") {
        answer(s, c.idn);
    } else if (u == "*STB?") {
        // Only an armed scope counts polls. The first two answer 0 and the third already answers
        // 130 (0x82). With `trigger=0` the test stops before the increment, so the scope stays
        // armed.
        if ((s.status & 0xF) == 0 && !(s.status & 0x80) && c.trigger && ++s.armedReads > 2)
            s.status = 0x82; // the analyzer's trigger arrived: done, stopped
        answer(s, number(c.status >= 0 ? c.status : s.status));
    } else if (u == "RUNSTOP") {
        // One command steps through the states: stopped to running, running to armed, armed to
        // stopped. A finished scope (0x82) has low bits 2, so it needs two commands to be armed
        // again, and the first of them clears bit 7.
        const int low = s.status & 0xF;
        if (c.stuck)
            s.status = 4;
        else if (low == 2)
            s.status = 4; // starting
        else if (low == 4)
            s.status = 0, s.armedReads = 0; // single acquisition armed
        else
            s.status = 2;
    } else if (u == "TRIGGER:A:METHOD?") {
        answer(s, s.method);
    } else if (u.compare(0, 17, "TRIGGER:A:METHOD ") == 0) {
        s.method = argument(cmd);
    } else if (u == "TRIGGER:A:MODE?") {
        answer(s, s.mode);
    } else if (u == "TRIGGER:A:MODE SINGLE") {
        s.mode = "2";
    } else if (u == "TRIGGER:A:SOURCE?") {
        answer(s, s.source);
    } else if (u.compare(0, 17, "TRIGGER:A:SOURCE ") == 0) {
        s.source = argument(cmd);
    } else if (u == "HORIZONTAL:RECORDLENGTH?") {
        answer(s, number(s.recordLength));
    } else if (u.compare(0, 24, "HORIZONTAL:RECORDLENGTH ") == 0) {
        s.recordLength = std::atol(argument(cmd).c_str());
    } else if (u == "HORIZONTAL:TRIGGER:POSITION?") {
        char text[64];
        std::snprintf(text, sizeof text, "%f", s.position);
        answer(s, text);
    } else if (u.compare(0, 28, "HORIZONTAL:TRIGGER:POSITION ") == 0) {
        s.position = std::atof(argument(cmd).c_str());
    } else if (u.compare(0, 14, "DATA:SOURCE:CH") == 0) {
        // Stored without a range check, which is left to `WAVEFORM?`; "DATA:SOURCE:CH3" stores 2.
        s.dataSource = std::atoi(u.c_str() + 14) - 1;
    } else if (u == "WAVEFORM?") {
        // A source outside the configured channels gives an empty reply, which `viRead` reports as
        // 0.
        s.reply =
            s.dataSource >= 0 && s.dataSource < c.channels ? waveform(s.dataSource, s.recordLength) : "";
        s.binary = true;
    } else if (u == "WFMPRE:XOFS?") {
        answer(s, "1200");
    } else if (u == "WFMPRE:XINCR?") {
        answer(s, number(c.xincr));
    } else if (u == "WFMPRE:YMUL?") {
        // The factor follows the selected source, so `DATA:SOURCE` has to be sent first: CH2
        // answers "60.000000".
        answer(s, std::to_string(30.0 * (s.dataSource + 1)));
    } else if (u == "WFMPRE:YOFSA?") {
        answer(s, "32768");
    } else if (u == "WFMPRE:YOFSB?") {
        answer(s, "0.5");
    } else if (u == "MEASUREMENT:VPP?") {
        // The three measurements agree, though only two carry a unit: 0.2 V minus -50 mV is 250
        // mV.
        answer(s, "250mV");
    } else if (u == "MEASUREMENT:VHIGH?") {
        answer(s, "0.2");
    } else if (u == "MEASUREMENT:VLOW?") {
        answer(s, "-50mV");
    }
    // Anything else is taken without an answer.
}

} // namespace

#ifdef VQ_SIM_FIRST_LIBRARY
// Needs no open scope. It reads the environment itself and accepts 101 alone.
VQ_SIM_EXPORT int viSelectAppType(int type) {
    std::lock_guard<std::mutex> lock(g_lock);
    return readConfig().refuseAppType ? 0 : (type == 101 ? 1 : 0);
}
#endif

VQ_SIM_EXPORT int viOpenRM(void*) {
    std::lock_guard<std::mutex> lock(g_lock);
    Config c = readConfig();
    const bool here = c.library == "both" || c.library == std::to_string(kLibrary);
    if (!c.present || !here || c.channels < 0) {
        g_scope.open = false;
        // The configured code applies when a scope is described but can't be opened here; with no
        // scope described the code is 1.
        g_scope.error = c.present ? c.error : 1;
        return 0;
    }
    // Opening again without a close keeps settings, run state and any unread reply. The new
    // configuration still applies, except `length`, which is copied only into a fresh scope.
    if (!g_scope.open || g_scope.config.idn != c.idn) {
        g_scope = Scope();
        g_scope.recordLength = c.length;
    }
    g_scope.config = c;
    g_scope.open = true;
    g_scope.error = 0;
    return 1;
}

// Only marks the scope closed; its contents stay until the next successful open replaces them.
// Closing twice does no harm and also returns 1.
VQ_SIM_EXPORT int viCloseRM() {
    std::lock_guard<std::mutex> lock(g_lock);
    g_scope.open = false;
    return 1;
}

VQ_SIM_EXPORT int viWrite(const char* text) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_scope.open || !text)
        return 0;
    // A reply not yet read is dropped, so each query must be read before the next write. The
    // return value 1 means the command was taken, not that it was understood.
    g_scope.reply.clear();
    handle(g_scope, text);
    return 1;
}

VQ_SIM_EXPORT int viRead(void* buffer, int size) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_scope.open || !buffer || size <= 0 || g_scope.reply.empty())
        return 0;
    // Text gives up one byte for the terminator: "10000" read with size 4 arrives as "100" and a
    // zero. What doesn't fit is lost, because the reply is cleared below. The byte count isn't
    // returned, so a reader of samples must work it out from the record length.
    const size_t room = size_t(size) - (g_scope.binary ? 0 : 1);
    const size_t n = std::min(room, g_scope.reply.size());
    std::memcpy(buffer, g_scope.reply.data(), n);
    if (!g_scope.binary)
        static_cast<char*>(buffer)[n] = '\0';
    g_scope.reply.clear();
    return 1;
}

// Set by `viOpenRM` alone: failed reads and writes don't change it, and a successful open resets
// it to 0.
VQ_SIM_EXPORT int viErrCode() {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_scope.error;
}
