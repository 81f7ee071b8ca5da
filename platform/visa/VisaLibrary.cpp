// The VISA stand-in: the functions the scope drivers call, speaking raw SCPI
// to instruments over TCP (INSTR resources on port 5025, SOCKET resources on
// their own port), Linux usbtmc nodes and serial lines. VQ_VISA_INSTR_PORT
// moves the INSTR port; VQ_VISA_ALIASES ("NAME=host:port;…") adds resources,
// USB ones included, that stand for a TCP address. VQ_VISA_MAX_TMO_MS caps
// every session's time limit, so that tests of a silent instrument need not
// wait the drivers' full time-outs.
#include "platform/visa/VisaApi.h"
#include "platform/visa/VisaIo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

// C linkage gives the functions plain names, and default visibility exports them even if the
// library is built with symbols hidden.
#define VQ_VISA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using vqvisa::Channel;
using vqvisa::MessageReader;

// Limits the connection attempt in openResource and is also the transfer limit a new session
// starts with.
constexpr ViUInt32 kDefaultTimeoutMs = 2000;
constexpr unsigned kDefaultBaud = 9600;

// What a handle stands for. One struct serves three kinds: a manager uses little more than `kind`,
// an instrument has the channel and reader, a find list has `found` and `next`. find checks the
// kind, so code holding a session can rely on the fields that belong to it.
struct Session {
    enum class Kind { Manager, Instrument, FindList } kind = Kind::Manager;
    // Handle of the manager it was opened through, by which closeOne finds the children; 0 in a
    // manager itself.
    ViSession manager = 0;
    std::string name;
    // Becomes null when the session is closed, perhaps while another thread still holds the
    // session, so test it after taking `io`.
    std::unique_ptr<Channel> channel;
    MessageReader reader;
    ViUInt32 timeoutMs = kDefaultTimeoutMs;
    unsigned baud = kDefaultBaud;
    std::vector<std::string> found;
    // Index in `found` of the name that viFindNext hands out next.
    size_t next = 0;
    // Held for a whole transfer, which may block for the full time limit. Being per session, it
    // lets a slow instrument hold up only its own callers.
    std::mutex io;
};

// Guards the table and the handle counter for short moments only. No code here waits for a
// session's `io` while holding it; doing so would stall calls on every other session.
std::mutex g_lock;
// Shared ownership keeps a session alive for a call in progress after closeOne has taken it out of
// the table.
std::map<ViObject, std::shared_ptr<Session>> g_sessions;
ViObject g_nextHandle = 0x100;

std::shared_ptr<Session> find(ViObject handle, Session::Kind kind) {
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = g_sessions.find(handle);
    // A handle of the wrong kind looks the same as an unknown one, so callers answer
    // VI_ERROR_INV_OBJECT for both.
    if (it == g_sessions.end() || it->second->kind != kind)
        return nullptr;
    return it->second;
}

ViObject add(std::shared_ptr<Session> s) {
    std::lock_guard<std::mutex> lock(g_lock);
    ViObject h = g_nextHandle++;
    // 0 is never handed out: viClose takes it as the null object, and a manager's `manager` field
    // uses it for "none".
    if (g_nextHandle == 0)
        g_nextHandle = 0x100;
    g_sessions[h] = std::move(s);
    return h;
}

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> split(const std::string& s, const std::string& sep) {
    // Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty string gives one empty
    // piece, so callers may use the first and last without a check. `sep` must not be empty, or
    // the search would never advance.
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(sep, from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + sep.size();
    }
}

bool parseHostPort(const std::string& text, std::string* host, int* port) {
    // The last colon separates the port, so a host that contains colons itself stays whole:
    // "scope:5025" gives "scope" and 5025.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    char* end = nullptr;
    const long p = std::strtol(text.c_str() + colon + 1, &end, 10);
    // Trailing characters are refused, and an empty port reads as 0 and fails the range test. The
    // outputs are written only on success.
    if (!end || *end || p <= 0 || p > 65535)
        return false;
    *host = text.substr(0, colon);
    *port = int(p);
    return true;
}

// Resources named by VQ_VISA_ALIASES, in their order.
std::vector<std::pair<std::string, std::string>> aliases() {
    std::vector<std::pair<std::string, std::string>> list;
    // Read anew on each call, so a change to the variable takes effect at the next search or open.
    const char* env = std::getenv("VQ_VISA_ALIASES");
    if (!env)
        return list;
    for (const std::string& item : split(env, ";")) {
        const size_t eq = item.find('=');
        // Entries without '=' or with an empty name are skipped. The address is not checked here;
        // a malformed one shows up when openResource parses it.
        if (eq != std::string::npos && eq > 0)
            list.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    return list;
}

std::string readLine(const std::string& path) {
    // A file that cannot be opened gives an empty string, so a device without a serial number
    // still gets a name, with that field empty.
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

// usbtmc nodes with the USB resource name of their device.
std::vector<std::pair<std::string, std::string>> usbtmcDevices() {
    std::vector<std::pair<std::string, std::string>> list;
    DIR* dir = ::opendir("/sys/class/usbmisc");
    if (!dir)
        return list;
    std::vector<std::string> nodes;
    while (dirent* e = ::readdir(dir))
        if (std::strncmp(e->d_name, "usbtmc", 6) == 0)
            nodes.push_back(e->d_name);
    ::closedir(dir);
    // readdir promises no order; sorting keeps search results stable. It goes by text, so usbtmc10
    // comes before usbtmc2.
    std::sort(nodes.begin(), nodes.end());
    for (const std::string& node : nodes) {
        // The node's `device` link leads to the USB interface; the ids and the serial number are
        // kept one level up, with the USB device.
        const std::string dev = "/sys/class/usbmisc/" + node + "/device/../";
        const std::string vendor = readLine(dev + "idVendor");
        const std::string product = readLine(dev + "idProduct");
        const std::string serial = readLine(dev + "serial");
        char name[VI_FIND_BUFLEN];
        // Ids 1234 and ab12 with serial S1 give "USB0::0x1234::0xAB12::S1::INSTR". A name too long
        // for the buffer is cut. openResource compares against this same text, so its form must
        // not change in one place only.
        std::snprintf(name, sizeof name, "USB0::0x%s::0x%s::%s::INSTR", upper(vendor).c_str(),
                      upper(product).c_str(), serial.c_str());
        list.emplace_back(name, "/dev/" + node);
    }
    return list;
}

// USB-serial adapters; built-in ports are not offered, as no search should
// wait on a line that nothing may be connected to.
std::vector<std::string> serialPorts() {
    std::vector<std::string> list;
    DIR* dir = ::opendir("/dev");
    if (!dir)
        return list;
    // A node ttyUSB0 is listed as "ASRL/dev/ttyUSB0::INSTR", the form whose path openResource can
    // open directly.
    while (dirent* e = ::readdir(dir))
        if (std::strncmp(e->d_name, "ttyUSB", 6) == 0 || std::strncmp(e->d_name, "ttyACM", 6) == 0)
            list.push_back(std::string("ASRL/dev/") + e->d_name + "::INSTR");
    ::closedir(dir);
    std::sort(list.begin(), list.end());
    return list;
}

// A VISA search expression as a regular expression: "?" one character,
// "*" and "+" repeat what precedes them, "[…]" a set; case does not matter.
bool searchRegex(const std::string& expr, std::regex* out) {
    // "USB?*INSTR" becomes "USB.*INSTR". The result is meant for a match of the whole name, so no
    // anchors are added.
    std::string re;
    for (size_t i = 0; i < expr.size(); ++i) {
        const char c = expr[i];
        if (c == '?') {
            re += '.';
        } else if (c == '*' || c == '+') {
            // Nothing precedes it that could be repeated.
            if (i == 0)
                return false;
            re += c;
        } else if (c == '[') {
            const size_t close = expr.find(']', i + 1);
            if (close == std::string::npos)
                return false;
            // The set is copied unchanged, brackets included, and `i` moves to the closing one so
            // that its characters are not translated.
            re += expr.substr(i, close - i + 1);
            i = close;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_') {
            // These go in without a backslash, as one before a letter or digit could turn it into
            // a class or a back reference. Other characters are escaped and match only themselves.
            re += c;
        } else {
            re += '\\';
            re += c;
        }
    }
    // Sets are not checked above, so one like "[z-a]" fails only here. The exception has to stop
    // here, because the caller is a C function.
    try {
        *out = std::regex(re, std::regex::ECMAScript | std::regex::icase);
    } catch (const std::regex_error&) {
        return false;
    }
    return true;
}

void copyName(ViChar* out, const std::string& name) {
    if (!out)
        return;
    // `out` must have room for VI_FIND_BUFLEN characters; longer names are cut to leave space for
    // the terminator. Callers pass optional outputs straight through, hence the null test.
    const size_t n = std::min<size_t>(name.size(), VI_FIND_BUFLEN - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

// Opens the channel that a resource name stands for.
std::unique_ptr<Channel> openResource(const std::string& name, unsigned baud, ViStatus* status) {
    *status = VI_ERROR_INV_RSRC_NAME;
    const std::string key = upper(name);
    // Aliases come first, so one may take the place of any other resource name. If its address
    // does not parse, the open fails and the name is not tried as an ordinary resource.
    for (const auto& a : aliases()) {
        if (upper(a.first) == key) {
            std::string host;
            int port = 0;
            if (!parseHostPort(a.second, &host, &port))
                return nullptr;
            return vqvisa::connectTcp(host, port, int(kDefaultTimeoutMs), status);
        }
    }
    // Splits the name as given and not `key`, since device paths are case-sensitive; only the
    // parts compared with keywords are raised to upper case. "TCPIP0::scope::5555::SOCKET" gives
    // four parts.
    const std::vector<std::string> parts = split(name, "::");
    if (parts.size() < 2)
        return nullptr;
    const std::string kind = upper(parts.back());
    const std::string iface = upper(parts[0]);
    if (iface.compare(0, 5, "TCPIP") == 0) {
        if (kind == "SOCKET" && parts.size() == 4) {
            char* end = nullptr;
            const long port = std::strtol(parts[2].c_str(), &end, 10);
            if (!end || *end || port <= 0 || port > 65535)
                return nullptr;
            return vqvisa::connectTcp(parts[1], int(port), int(kDefaultTimeoutMs), status);
        }
        // Both "TCPIP0::scope::INSTR" and the form with a device name,
        // "TCPIP0::scope::inst0::INSTR", are taken; the device name has no effect on a raw
        // connection.
        if (kind == "INSTR" && (parts.size() == 3 || parts.size() == 4)) {
            int port = 5025;
            // A value that is no number becomes 0, which connectTcp refuses as resource not found.
            if (const char* env = std::getenv("VQ_VISA_INSTR_PORT"))
                port = std::atoi(env);
            return vqvisa::connectTcp(parts[1], port, int(kDefaultTimeoutMs), status);
        }
        return nullptr;
    }
    if (iface.compare(0, 3, "USB") == 0 && kind == "INSTR") {
        // "USB::…" names the first board, as "USB0::…" does.
        const std::string wanted = key.compare(0, 5, "USB::") == 0 ? "USB0" + key.substr(3) : key;
        // Both sides are compared in upper case, since serial numbers may hold small letters. The
        // nodes are listed afresh, so a device plugged in after the last search is found.
        for (const auto& d : usbtmcDevices())
            if (upper(d.first) == wanted)
                return vqvisa::openUsbtmc(d.second, status);
        *status = VI_ERROR_RSRC_NFOUND;
        return nullptr;
    }
    if (iface.compare(0, 4, "ASRL") == 0 && kind == "INSTR" && parts.size() == 2) {
        // Three outcomes: "ASRL/dev/ttyUSB0" holds a path, "ASRL3" means /dev/ttyS2, and the rest,
        // "ASRL0" included, is an invalid name.
        const std::string rest = parts[0].substr(4);
        std::string path;
        if (!rest.empty() && rest[0] == '/') {
            path = rest;
        } else if (!rest.empty() && std::all_of(rest.begin(), rest.end(), ::isdigit) &&
                   std::atoi(rest.c_str()) > 0) {
            path = "/dev/ttyS" + std::to_string(std::atoi(rest.c_str()) - 1); // ASRL1 is the first port
        } else {
            return nullptr;
        }
        return vqvisa::openSerial(path, baud, status);
    }
    return nullptr;
}

// Works in two steps. Under g_lock the handles leave the table, so no new call can find them;
// then, with g_lock released, it takes each `io` in turn, which waits for a running transfer, and
// closes the channel. A call that had found the session but not yet locked it then meets a null
// channel.
ViStatus closeOne(ViObject handle) {
    std::shared_ptr<Session> s;
    std::vector<std::shared_ptr<Session>> children;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        const auto it = g_sessions.find(handle);
        if (it == g_sessions.end())
            return VI_ERROR_INV_OBJECT;
        s = it->second;
        g_sessions.erase(it);
        // Closing a resource manager closes what was opened through it.
        if (s->kind == Session::Kind::Manager) {
            for (auto c = g_sessions.begin(); c != g_sessions.end();) {
                // Matches instruments and find lists alike. Other managers carry 0 here and are
                // never touched.
                if (c->second->manager == handle) {
                    children.push_back(c->second);
                    c = g_sessions.erase(c);
                } else {
                    ++c;
                }
            }
        }
    }
    for (auto& c : children) {
        std::lock_guard<std::mutex> io(c->io);
        // Does nothing for a find list, which has no channel.
        c->channel.reset();
    }
    std::lock_guard<std::mutex> io(s->io);
    s->channel.reset();
    return VI_SUCCESS;
}

int timeoutOf(const Session& s) {
    // VI_TMO_INFINITE turns into the -1 that channels take for no limit; other values are clamped
    // to fit an int.
    int ms = s.timeoutMs == VI_TMO_INFINITE ? -1 : int(std::min<ViUInt32>(s.timeoutMs, 0x7FFFFFFF));
    if (const char* env = std::getenv("VQ_VISA_MAX_TMO_MS")) {
        const int cap = std::atoi(env);
        // With a cap of 300, a limit of 5000 and an infinite one both become 300, while 100 stays.
        // A cap of 0 or one that is no number is ignored.
        if (cap > 0 && (ms < 0 || ms > cap))
            ms = cap;
    }
    return ms;
}

// One whole message into `text` (line end included), for the formatted reads.
// A session closed on another thread since it was found has no channel.
ViStatus readMessage(Session& s, std::string* text) {
    text->clear();
    if (!s.channel)
        return VI_ERROR_CONN_LOST;
    for (;;) {
        ViByte chunk[4096];
        size_t got = 0;
        // Only a full chunk goes round again: a message of 10000 bytes arrives as 4096, 4096 and
        // 1808. The time limit starts anew for each chunk. After an error `text` holds what had
        // arrived.
        const ViStatus st = s.reader.read(*s.channel, chunk, sizeof chunk, &got, timeoutOf(s));
        text->append(reinterpret_cast<const char*>(chunk), got);
        if (st != VI_SUCCESS_MAX_CNT)
            return st;
    }
}

ViStatus writeText(Session& s, const std::string& text) {
    if (!s.channel)
        return VI_ERROR_CONN_LOST;
    size_t done = 0;
    return s.channel->writeAll(text.data(), text.size(), timeoutOf(s), &done);
}

// viRead and viWrite: io(session, &bytes moved) on an instrument session's
// channel under its lock, after the checks both make.
template <typename Io>
ViStatus transfer(ViSession session, const void* buffer, ViUInt32 count, ViUInt32* returned, Io io) {
    // Cleared before the checks, so the caller sees 0 for a call that is refused.
    if (returned)
        *returned = 0;
    const auto s = find(session, Session::Kind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    // A null buffer is accepted when there is nothing to move.
    if (!buffer && count)
        return VI_ERROR_USER_BUF;
    std::lock_guard<std::mutex> lock(s->io);
    // Must follow the lock: closeOne resets the channel under it, so the pointer stays valid for
    // the whole of `io`.
    if (!s->channel)
        return VI_ERROR_CONN_LOST;
    size_t moved = 0;
    const ViStatus st = io(*s, &moved);
    // Set on failure too, so that a caller can tell how much went through before a time out.
    if (returned)
        *returned = ViUInt32(moved);
    return st;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and the original is left for the real
    // pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    // One byte more for the terminator that vsnprintf writes; the resize below drops it again.
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), fmt, args);
    out.resize(size_t(n));
    return out;
}

} // namespace

VQ_VISA_EXPORT ViStatus viOpenDefaultRM(ViSession* rm) {
    if (!rm)
        return VI_ERROR_USER_BUF;
    // Each call makes a manager of its own, and closing it leaves sessions opened through another
    // one alone.
    auto s = std::make_shared<Session>();
    s->kind = Session::Kind::Manager;
    *rm = add(std::move(s));
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viFindRsrc(ViSession rm, const ViChar* expr, ViFindList* list, ViUInt32* count,
                                   ViChar* first) {
    if (count)
        *count = 0;
    if (list)
        *list = 0;
    // The outputs are emptied before the checks, so a failed search leaves no old name or handle
    // with the caller.
    copyName(first, std::string());
    if (!find(rm, Session::Kind::Manager))
        return VI_ERROR_INV_OBJECT;
    std::regex re;
    if (!expr || !searchRegex(expr, &re))
        return VI_ERROR_INV_EXPR;
    std::vector<std::string> candidates;
    for (const auto& a : aliases())
        candidates.push_back(a.first);
    for (const auto& d : usbtmcDevices())
        candidates.push_back(d.first);
    for (const std::string& p : serialPorts())
        candidates.push_back(p);
    auto s = std::make_shared<Session>();
    s->kind = Session::Kind::FindList;
    s->manager = rm;
    // regex_match has to cover the entire name. A device that an alias names in exactly the same
    // way is listed once, in the alias's place, since aliases were gathered first.
    for (const std::string& c : candidates)
        if (std::regex_match(c, re) && std::find(s->found.begin(), s->found.end(), c) == s->found.end())
            s->found.push_back(c);
    if (s->found.empty())
        return VI_ERROR_RSRC_NFOUND;
    copyName(first, s->found[0]);
    // The first name is handed out right here, so viFindNext starts with the second.
    s->next = 1;
    if (count)
        *count = ViUInt32(s->found.size());
    // Comes after the count is taken, because the move leaves `s` empty.
    const ViObject h = add(std::move(s));
    if (list)
        *list = h;
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viFindNext(ViFindList list, ViChar* next) {
    const auto s = find(list, Session::Kind::FindList);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    // Keeps two threads that share a list from getting the same name.
    std::lock_guard<std::mutex> io(s->io);
    // The index does not move at the end, so further calls give the same answer.
    if (s->next >= s->found.size()) {
        copyName(next, std::string());
        return VI_ERROR_RSRC_NFOUND;
    }
    copyName(next, s->found[s->next++]);
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viOpen(ViSession rm, const ViChar* name, ViAccessMode mode, ViUInt32 timeout,
                               ViSession* session) {
    if (session)
        *session = 0;
    if (!find(rm, Session::Kind::Manager))
        return VI_ERROR_INV_OBJECT;
    if (!name)
        return VI_ERROR_INV_RSRC_NAME;
    if (!session)
        return VI_ERROR_USER_BUF;
    ViStatus status = VI_SUCCESS;
    // Runs without a lock, as connecting can take up to two seconds. The session enters the table
    // only once its channel is open, so a failed open leaves no handle behind.
    std::unique_ptr<Channel> channel = openResource(name, kDefaultBaud, &status);
    if (!channel)
        return status;
    auto s = std::make_shared<Session>();
    s->kind = Session::Kind::Instrument;
    s->manager = rm;
    // Kept as the caller wrote it; viGetAttribute returns this text and not the matched device's
    // own name.
    s->name = name;
    s->channel = std::move(channel);
    *session = add(std::move(s));
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viClose(ViObject object) {
    if (object == VI_NULL)
        return VI_WARN_NULL_OBJECT;
    return closeOne(object);
}

VQ_VISA_EXPORT ViStatus viSetAttribute(ViObject object, ViAttr attr, ViAttrState value) {
    const auto s = find(object, Session::Kind::Instrument);
    if (!s)
        return find(object, Session::Kind::Manager) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
    std::lock_guard<std::mutex> io(s->io);
    switch (attr) {
    case VI_ATTR_TMO_VALUE:
        // Takes effect with the next transfer, since timeoutOf reads it each time.
        s->timeoutMs = ViUInt32(value);
        return VI_SUCCESS;
    case VI_ATTR_ASRL_BAUD:
        if (!s->channel)
            return VI_ERROR_CONN_LOST;
        // Refused for an unknown speed and for channels without one. The session records the speed
        // only after the line has accepted it, so viGetAttribute does not report a rejected value.
        if (!s->channel->setBaud(unsigned(value)))
            return VI_ERROR_NSUP_ATTR_STATE;
        s->baud = unsigned(value);
        return VI_SUCCESS;
    case VI_ATTR_TERMCHAR:
    case VI_ATTR_TERMCHAR_EN:
        return VI_SUCCESS; // reads always end at a line end outside a block
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

VQ_VISA_EXPORT ViStatus viGetAttribute(ViObject object, ViAttr attr, void* value) {
    const auto s = find(object, Session::Kind::Instrument);
    if (!s)
        return find(object, Session::Kind::Manager) ? VI_ERROR_NSUP_ATTR : VI_ERROR_INV_OBJECT;
    if (!value)
        return VI_ERROR_USER_BUF;
    std::lock_guard<std::mutex> io(s->io);
    // The attribute decides what `value` must point to: a ViUInt32 for the two numbers, a buffer
    // of VI_FIND_BUFLEN characters for the name. The limit is returned as set, without the cap
    // that timeoutOf applies.
    switch (attr) {
    case VI_ATTR_TMO_VALUE:
        *static_cast<ViUInt32*>(value) = s->timeoutMs;
        return VI_SUCCESS;
    case VI_ATTR_ASRL_BAUD:
        *static_cast<ViUInt32*>(value) = s->baud;
        return VI_SUCCESS;
    case VI_ATTR_RSRC_NAME:
        copyName(static_cast<ViChar*>(value), s->name);
        return VI_SUCCESS;
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

VQ_VISA_EXPORT ViStatus viRead(ViSession session, ViByte* buffer, ViUInt32 count, ViUInt32* returned) {
    // When `count` is reached before the line end, the result is VI_SUCCESS_MAX_CNT and the next
    // call goes on with the same message.
    return transfer(session, buffer, count, returned, [&](Session& s, size_t* got) {
        return s.reader.read(*s.channel, buffer, count, got, timeoutOf(s));
    });
}

VQ_VISA_EXPORT ViStatus viWrite(ViSession session, const ViByte* buffer, ViUInt32 count, ViUInt32* returned) {
    // Bytes go out unchanged and no line end is added; the caller has to supply the one its
    // instrument expects.
    return transfer(session, buffer, count, returned, [&](Session& s, size_t* done) {
        return s.channel->writeAll(buffer, count, timeoutOf(s), done);
    });
}

// The formatted calls take C printf/scanf formats; the VISA-only
// conversions (%b, %t, …) are not offered.
VQ_VISA_EXPORT ViStatus viPrintf(ViSession session, const ViChar* fmt, ...) {
    const auto s = find(session, Session::Kind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!fmt)
        return VI_ERROR_USER_BUF;
    va_list args;
    va_start(args, fmt);
    // Formatting is done before the lock is taken, so `io` covers just the transfer.
    const std::string text = format(fmt, args);
    va_end(args);
    std::lock_guard<std::mutex> io(s->io);
    return writeText(*s, text);
}

VQ_VISA_EXPORT ViStatus viScanf(ViSession session, const ViChar* fmt, ...) {
    const auto s = find(session, Session::Kind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!fmt)
        return VI_ERROR_USER_BUF;
    std::string text;
    ViStatus st;
    {
        std::lock_guard<std::mutex> io(s->io);
        st = readMessage(*s, &text);
    }
    // Errors are negative, while success and warning codes are not. Nothing has been stored
    // through the caller's pointers at this point.
    if (st < 0)
        return st;
    va_list args;
    va_start(args, fmt);
    // The message is already complete, so the lock is not needed while it is parsed. Parsing ends
    // at a zero byte, which makes this unfit for binary blocks.
    std::vsscanf(text.c_str(), fmt, args);
    va_end(args);
    return VI_SUCCESS;
}

// The write format takes no arguments: every argument belongs to the read.
VQ_VISA_EXPORT ViStatus viQueryf(ViSession session, const ViChar* writeFmt, const ViChar* readFmt, ...) {
    const auto s = find(session, Session::Kind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!writeFmt || !readFmt)
        return VI_ERROR_USER_BUF;
    std::string text;
    {
        // Held from the command to the end of its reply, so that another thread on this session
        // cannot slip in and take the answer.
        std::lock_guard<std::mutex> io(s->io);
        std::string command;
        for (const char* p = writeFmt; *p; ++p) {
            command += *p;
            // "%%" stands for one percent sign, as in printf: "LEV 50%%" is sent as "LEV 50%". Any
            // other '%' goes out as written.
            if (p[0] == '%' && p[1] == '%')
                ++p;
        }
        ViStatus st = writeText(*s, command);
        if (st < 0)
            return st;
        st = readMessage(*s, &text);
        if (st < 0)
            return st;
    }
    va_list args;
    // va_start needs the last named parameter, and the arguments after it are the targets of
    // `readFmt`.
    va_start(args, readFmt);
    std::vsscanf(text.c_str(), readFmt, args);
    va_end(args);
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viFlush(ViSession session, uint16_t mask) {
    const auto s = find(session, Session::Kind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    // VI_READ_BUF (1) and VI_READ_BUF_DISCARD (4) drop what waits to be read;
    // writes are never buffered here.
    if (mask & (0x1 | 0x4)) {
        std::lock_guard<std::mutex> io(s->io);
        // Drops what the reader has already taken from the channel, along with a half-read block.
        // Bytes still waiting in the channel stay; viClear removes those as well.
        s->reader.clear();
    }
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viSetBuf(ViSession session, uint16_t mask, ViUInt32 size) {
    // Only the handle is checked. The reader's chunk size is fixed and writes go straight to the
    // channel, so there is no buffer to resize.
    return find(session, Session::Kind::Instrument) ? VI_SUCCESS : VI_ERROR_INV_OBJECT;
}

// A raw socket has no device clear; dropping the replies that wait is what
// a caller of viClear relies on.
VQ_VISA_EXPORT ViStatus viClear(ViSession session) {
    const auto s = find(session, Session::Kind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    std::lock_guard<std::mutex> io(s->io);
    // Waiting replies can sit in two places, the reader's buffer and the channel, and both are
    // emptied. The parse state has to go too, or the next reply would be taken for the rest of a
    // dropped block.
    s->reader.clear();
    if (s->channel)
        s->channel->discardInput();
    return VI_SUCCESS;
}

VQ_VISA_EXPORT ViStatus viStatusDesc(ViObject object, ViStatus status, ViChar* text) {
    if (!text)
        return VI_ERROR_USER_BUF;
    // The text depends on the status alone; `object` is not looked up, so this also works for a
    // handle that failed to open.
    const char* name = visaStatusName(status);
    if (name) {
        copyName(text, name);
        return VI_SUCCESS;
    }
    char unknown[64];
    // A status of -1 reads "Unknown status 0xFFFFFFFF". The caller gets this text together with a
    // warning, not an error.
    std::snprintf(unknown, sizeof unknown, "Unknown status 0x%08X", unsigned(status));
    copyName(text, unknown);
    return VI_WARN_UNKNOWN_STATUS;
}
