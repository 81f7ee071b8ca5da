#pragma once
// A simulated SCPI oscilloscope for the tests of the VISA stand-in and the
// scope drivers: it listens on 127.0.0.1 (a free port) and, on request, on a
// pseudo-terminal, answers text commands line by line, and fails on demand.
// The generic part knows identity, arming, state and waveform queries; a
// brand's dialect is added as a handler that sees every command first.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimScpiScope {
public:
    enum class Fault {
        None,
        Silence,         // commands are taken, nothing is answered
        ShortBlock,      // a waveform block ends before its stated length
        OversizedBlock,  // a waveform block carries more than its stated length
        UnknownIdentity, // *IDN? names a model no driver knows
        MalformedBlock,  // a waveform reply without a block header
    };
    enum class Acquisition { Idle, Armed, Done };

    // What a handler answers; empty for a command without a reply.
    struct Reply {
        std::string bytes;
    };
    // Sees one command (a header and its arguments, without separators)
    // before the generic part; true when it handled it.
    using Dialect = std::function<bool(SimScpiScope& scope, const std::string& command, Reply& reply)>;

    SimScpiScope();
    ~SimScpiScope();
    SimScpiScope(const SimScpiScope&) = delete;
    SimScpiScope& operator=(const SimScpiScope&) = delete;

    // Listens on 127.0.0.1 at a free port; false when no socket was had.
    bool listen();
    int port() const { return m_port; }
    // Serves a pseudo-terminal too; its device path, empty on failure.
    std::string openPty();
    // Stops serving and closes every connection.
    void stop();

    void setIdentity(const std::string& identity);
    std::string identity() const;
    void setWaveform(const std::string& bytes);
    std::string waveform() const;
    void setSampleRate(double hertz);
    void setFault(Fault fault);
    Fault fault() const;
    Acquisition acquisition() const;
    void setAcquisition(Acquisition state);
    void addDialect(Dialect dialect);
    // Every command received, in order.
    std::vector<std::string> commands() const;
    // Waits up to `ms` until `n` commands have arrived.
    bool waitForCommands(size_t n, int ms) const;

    // SCPI header match: `pattern` in long form with its short form in
    // capitals (":WAVeform:DATA?") against a command's header, either form,
    // any case, the leading colon optional.
    static bool headerIs(const std::string& command, const char* pattern);
    // The command's text after its header, blanks trimmed.
    static std::string argumentOf(const std::string& command);
    // A command whose first node names a channel (":CHAN2:SCALe?",
    // "CHANNEL2:…"): the command with the number taken out (":CHANnel:SCALe?")
    // and the channel, 0-based; false for any other command.
    static bool channelNode(const std::string& command, std::string* rest, int* channel);
    // The reply to a waveform query carrying `data`, as the fault set asks
    // (cut short, overlong, without its header, or whole).
    static std::string waveformReply(const std::string& data, Fault fault);
    // A number in a brand's printf form ("%.6E\n").
    static std::string number(double v, const char* format);
    static std::string upper(std::string text);

private:
    void serveTcp();
    void serveStream(int fd);
    void handleMessage(const std::string& message, std::string& out);
    void handleCommand(const std::string& command, std::string& out);

    mutable std::mutex m_lock;
    std::string m_identity;
    std::string m_waveform;
    double m_sampleRate = 1e9;
    Fault m_fault = Fault::None;
    Acquisition m_acquisition = Acquisition::Idle;
    std::vector<Dialect> m_dialects;
    std::vector<std::string> m_commands;

    std::atomic<bool> m_stop{false};
    int m_listenFd = -1;
    int m_port = 0;
    int m_ptyMaster = -1;
    int m_ptySlave = -1;
    std::vector<std::thread> m_threads;
    std::mutex m_threadLock;
};
