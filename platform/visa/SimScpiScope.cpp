/*
 * Runs a simulated scope on a loopback TCP port or a pseudo-terminal, with a thread for the
 * listener and one for each open stream. A stream thread gathers bytes into a message, splits it
 * into commands, offers each command to the installed dialects in order and falls back to a small
 * generic command set. The replies of one message are joined and written together. Two locks
 * divide the shared state: m_lock covers the identity, waveform, fault, acquisition, dialects and
 * command log, and m_threadLock covers the thread list. Dialects run with m_lock released, since
 * they call back into the accessors that take it.
 */
#include "platform/visa/SimScpiScope.h"

#include "platform/visa/VisaIo.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string defaultWaveform() {
    // A ramp of 1000 codes; it holds line-end bytes, as real waveforms do.
    std::string w(1000, '\0');
    // Steps of 7 modulo 256 reach every byte value within 256 samples; index 38, for one, gives
    // 266 & 0xFF = 10, a line feed.
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = char((i * 7) & 0xFF);
    return w;
}

// Text of nothing but white space comes back empty, which handleCommand relies on to skip blank
// commands.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// One header node against its pattern node: the long form or the short form
// (the pattern's capitals), any case.
bool nodeIs(const std::string& node, const std::string& pattern) {
    std::string shortForm, longForm;
    for (char c : pattern) {
        // Characters that are not letters belong to both forms, so "SCALe?" gives "SCAL?" and
        // "SCALE?". A query therefore does not match a setting, and a partial spelling such as
        // "SCA?" matches neither form.
        if (std::isupper(static_cast<unsigned char>(c)) || !std::isalpha(static_cast<unsigned char>(c)))
            shortForm += c;
        longForm += char(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string n;
    for (char c : node)
        n += char(std::toupper(static_cast<unsigned char>(c)));
    return n == longForm || n == shortForm;
}

std::vector<std::string> nodes(std::string header) {
    // A leading colon is optional: ":TIM:RANG?" and "TIM:RANG?" both give the nodes "TIM" and
    // "RANG?". An empty header still gives one empty node.
    if (!header.empty() && header[0] == ':')
        header.erase(0, 1);
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t at = header.find(':', from);
        out.push_back(header.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 1;
    }
}

std::string headerOf(const std::string& command) {
    const std::string t = trim(command);
    size_t end = 0;
    while (end < t.size() && !std::isspace(static_cast<unsigned char>(t[end])))
        ++end;
    return t.substr(0, end);
}

} // namespace

SimScpiScope::SimScpiScope()
    : m_identity("VELQOR,SIM-SCPI-SCOPE,SIM0001,1.0"), m_waveform(defaultWaveform()) {}

// The server threads use this object, so they must have ended before its members go.
SimScpiScope::~SimScpiScope() {
    stop();
}

bool SimScpiScope::listen() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below writes the chosen one back into
    // the address.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor is stored before the thread starts, as serveTcp reads it from the member.
    m_listenFd = fd;
    m_port = ntohs(a.sin_port);
    std::lock_guard<std::mutex> lock(m_threadLock);
    m_threads.emplace_back([this] { serveTcp(); });
    return true;
}

std::string SimScpiScope::openPty() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return std::string();
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return std::string();
    }
    char name[128] = {};
    if (::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return std::string();
    }
    // Our own open end keeps the terminal alive between clients, raw so that
    // no byte is changed or echoed before a client sets it up.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Failing to open this end is tolerated: the master is served all the same, and -1 tells
    // stop() that there is nothing to close.
    if (slave >= 0) {
        termios t{};
        if (::tcgetattr(slave, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(slave, TCSANOW, &t);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    m_ptyMaster = master;
    m_ptySlave = slave;
    std::lock_guard<std::mutex> lock(m_threadLock);
    m_threads.emplace_back([this, master] { serveStream(master); });
    return name;
}

// Ends all servers and waits for them. The flag is set before the list is taken, so a connection
// accepted later sees it under m_threadLock and adds no thread. A second call finds no threads and
// no descriptors and does nothing. It must not run on a server thread, which would then join
// itself.
void SimScpiScope::stop() {
    m_stop = true;
    std::vector<std::thread> threads;
    {
        // The list is swapped out and joined without the lock; serveTcp may be waiting for that
        // same lock, and joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(m_threadLock);
        threads.swap(m_threads);
    }
    for (std::thread& t : threads)
        t.join();
    // Closed only after the join, because serveTcp polls this descriptor until it ends.
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_ptySlave >= 0)
        ::close(m_ptySlave);
    m_listenFd = m_ptySlave = m_ptyMaster = -1; // the master went with its server
}

void SimScpiScope::serveTcp() {
    while (!m_stop) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The 50 ms limit lets the loop look at m_stop again even when no client connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_threadLock);
        // Checked again under the lock: stop() may have taken the thread list since the loop test,
        // and a thread added after that would not be joined.
        if (m_stop) {
            ::close(fd);
            break;
        }
        m_threads.emplace_back([this, fd] { serveStream(fd); });
    }
}

void SimScpiScope::serveStream(int fd) {
    std::unique_ptr<vqvisa::Channel> channel = vqvisa::fdChannel(fd);
    vqvisa::MessageReader reader;
    std::string message;
    while (!m_stop) {
        ViByte chunk[65536];
        size_t got = 0;
        const ViStatus st = reader.read(*channel, chunk, sizeof chunk, &got, 50);
        // Whatever arrived is kept even when the read did not finish, so a message may build up
        // over several rounds; only VI_SUCCESS hands it on.
        message.append(reinterpret_cast<const char*>(chunk), got);
        if (st == VI_ERROR_CONN_LOST)
            return;
        if (st != VI_SUCCESS)
            continue;
        std::string out;
        handleMessage(message, out);
        message.clear();
        size_t written = 0;
        // A message without replies writes nothing, and a failed write ends this stream only.
        if (!out.empty() && channel->writeAll(out.data(), out.size(), 5000, &written) < 0)
            return;
    }
}

void SimScpiScope::handleMessage(const std::string& message, std::string& out) {
    // Commands are split at ";" outside quotes and blocks.
    std::string command;
    // Holds the quote character that opened the text, so the other kind may stand inside it. A
    // quote left open takes the rest of the message into one command.
    char quote = 0;
    for (size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '#' && i + 1 < message.size() && message[i + 1] >= '1' && message[i + 1] <= '9') {
            const size_t digits = size_t(message[i + 1] - '0');
            const size_t length = size_t(std::strtoull(message.substr(i + 2, digits).c_str(), nullptr, 10));
            // For "#15a;b;c" there is 1 digit and a length of 5, so the end is 8 characters on and
            // both semicolons stay in the data. The minimum cuts off a block that states more than
            // the message holds.
            const size_t end = std::min(message.size(), i + 2 + digits + length);
            command += message.substr(i, end - i);
            // The loop's own increment then lands on the first character after the block.
            i = end - 1;
            continue;
        } else if (c == ';') {
            handleCommand(command, out);
            command.clear();
            continue;
        }
        command += c;
    }
    // The last command has no semicolon after it; an empty one is dropped by handleCommand.
    handleCommand(command, out);
}

void SimScpiScope::handleCommand(const std::string& raw, std::string& out) {
    const std::string command = trim(raw);
    if (command.empty())
        return;
    std::vector<Dialect> dialects;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Logged before the fault is looked at, so a silenced scope still shows what it was sent.
        m_commands.push_back(command);
        if (m_fault == Fault::Silence)
            return;
        // Dialects are copied and called without the lock: they use waveform(), fault() and
        // setAcquisition(), which lock the same non-recursive mutex and would deadlock.
        dialects = m_dialects;
    }
    Reply reply;
    // The first dialect to return true decides the reply, even an empty one, and keeps the command
    // from the generic part.
    for (const Dialect& d : dialects) {
        if (d(*this, command, reply)) {
            out += reply.bytes;
            return;
        }
    }
    // From here the members are used directly; calling an accessor such as acquisition() with this
    // lock held would deadlock.
    std::lock_guard<std::mutex> lock(m_lock);
    if (headerIs(command, "*IDN?")) {
        out += (m_fault == Fault::UnknownIdentity ? std::string("ACME,XYZ-0,0,0") : m_identity) + "\n";
    } else if (headerIs(command, "*OPC?")) {
        out += "1\n";
    } else if (headerIs(command, "*RST") || headerIs(command, ":RUN") || headerIs(command, ":STOP")) {
        m_acquisition = Acquisition::Idle;
    } else if (headerIs(command, ":SINGle") || headerIs(command, ":DIGitize")) {
        m_acquisition = Acquisition::Armed;
    } else if (headerIs(command, ":TRIGger:STATe?")) {
        // The generic part does not move Armed to Done by itself, so this answers WAIT until
        // setAcquisition() is called, as a dialect does on a status poll.
        out += m_acquisition == Acquisition::Armed  ? "WAIT\n"
               : m_acquisition == Acquisition::Done ? "STOP\n"
                                                    : "RUN\n";
    } else if (headerIs(command, ":ACQuire:SRATe?")) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6E\n", m_sampleRate);
        out += text;
    } else if (headerIs(command, ":WAVeform:DATA?") || headerIs(command, "CURVe?")) {
        out += waveformReply(m_waveform, m_fault);
    }
    // Anything else is taken without an answer, as a scope ignores what it
    // does not know apart from its error queue.
}

void SimScpiScope::setIdentity(const std::string& identity) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_identity = identity;
}

std::string SimScpiScope::identity() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_identity;
}

void SimScpiScope::setWaveform(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_waveform = bytes;
}

// Returns a copy, so the caller can go on using the bytes after another thread has replaced them.
std::string SimScpiScope::waveform() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_waveform;
}

void SimScpiScope::setSampleRate(double hertz) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_sampleRate = hertz;
}

void SimScpiScope::setFault(Fault fault) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_fault = fault;
}

SimScpiScope::Fault SimScpiScope::fault() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_fault;
}

SimScpiScope::Acquisition SimScpiScope::acquisition() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_acquisition;
}

void SimScpiScope::setAcquisition(Acquisition state) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_acquisition = state;
}

// Each command works on its own copy of the list, so a dialect added while one is being handled
// counts from the next command on.
void SimScpiScope::addDialect(Dialect dialect) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dialects.push_back(std::move(dialect));
}

std::vector<std::string> SimScpiScope::commands() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_commands;
}

// Waits until at least n commands have been logged in total, not n new ones. The count is checked
// before the deadline, so a wait of 0 ms still makes one test.
bool SimScpiScope::waitForCommands(size_t n, int ms) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_commands.size() >= n)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // The lock is free during the sleep, or the server threads could not log the commands
        // being waited for.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Compares headers only, node by node, and ignores arguments: "chan:scal 2" matches
// ":CHANnel:SCALe". The number of nodes must be equal, so a shorter path does not match as a
// prefix.
bool SimScpiScope::headerIs(const std::string& command, const char* pattern) {
    const std::vector<std::string> have = nodes(headerOf(command));
    const std::vector<std::string> want = nodes(pattern);
    if (have.size() != want.size())
        return false;
    for (size_t i = 0; i < have.size(); ++i) {
        // A trailing "?" belongs to the last node in both.
        if (!nodeIs(have[i], want[i]))
            return false;
    }
    return true;
}

std::string SimScpiScope::waveformReply(const std::string& data, Fault fault) {
    const std::string block = vqvisa::definiteBlock(data);
    // Half the data is cut from the end and the line feed left out: 1000 bytes lose their last
    // 500, while the block's header stays as built for all of them.
    if (fault == Fault::ShortBlock)
        return block.substr(0, block.size() - data.size() / 2);
    if (fault == Fault::OversizedBlock)
        return block + "OVERSIZED-BLOCK!" + "\n";
    if (fault == Fault::MalformedBlock)
        return "#X" + std::to_string(data.size()) + "\n";
    return block + "\n";
}

std::string SimScpiScope::argumentOf(const std::string& command) {
    const std::string t = trim(command);
    // ":TIM:SCAL 1e-3" gives "1e-3"; a command without an argument gives an empty string.
    return trim(t.substr(headerOf(t).size()));
}

// Takes the channel number out so that one headerIs pattern fits all channels: ":chan2:scal?"
// gives channel 1 and ":CHANnel:scal?". The outputs are written only on success. "CHAN0" succeeds
// with -1, so callers must check the range.
bool SimScpiScope::channelNode(const std::string& command, std::string* rest, int* channel) {
    size_t at = command.find_first_not_of(" \t");
    if (at == std::string::npos)
        return false;
    if (command[at] == ':')
        ++at;
    std::string word;
    size_t i = at;
    while (i < command.size() && std::isalpha(static_cast<unsigned char>(command[i])))
        word += char(std::toupper(static_cast<unsigned char>(command[i++])));
    if (word != "CHAN" && word != "CHANNEL")
        return false;
    const size_t digits = i;
    while (i < command.size() && std::isdigit(static_cast<unsigned char>(command[i])))
        ++i;
    // A header without a number, such as ":CHAN:SCAL?", is not taken as a channel command.
    if (i == digits)
        return false;
    *channel = std::atoi(command.substr(digits, i - digits).c_str()) - 1;
    *rest = ":CHANnel" + command.substr(i);
    return true;
}

// The format must take exactly one double; text beyond 63 characters is cut off.
std::string SimScpiScope::number(double v, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string SimScpiScope::upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
