#pragma once
// What the brands' dialects of the simulated SCPI scope share: a state that
// the tests change and read under one lock, and a handler installed on the
// scope that sees each command with that state locked.
#include "platform/visa/SimScpiScope.h"

#include <memory>
#include <mutex>
#include <string>

// What the brands' channels share: the channel's waveform bytes, the scope's
// own waveform while they are empty.
struct SimScpiChannel {
    std::string data;
    std::string waveform(const SimScpiScope& scope) const { return data.empty() ? scope.waveform() : data; }
};
// What the brands' states share: an armed scope triggers once it has been
// asked whether it is armed or done, as it would on the analyzer's trigger
// output.
struct SimScpiState {
    bool autoTrigger = true;
};

template <typename Dialect> class SimScpiDialect {
public:
    // Changes the state under the dialect's lock.
    template <typename F> void edit(F change) {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        change(m_shared->state);
    }
    auto state() const {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        return m_shared->state;
    }

    // is(pattern): whether `command`'s header is the pattern's.
    static auto headerTest(const std::string& command) {
        return [&command](const char* pattern) { return SimScpiScope::headerIs(command, pattern); };
    }

    // A channel command, as `node` splits it into its channel and the rest of
    // its header, goes to onChannel(rest, channel record, channel index); one
    // for a channel the dialect does not have is taken without an answer.
    // False when the command names no channel.
    using ChannelNode = bool (*)(const std::string& command, std::string* rest, int* channel);
    template <typename State, typename OnChannel>
    static bool takeChannelCommand(ChannelNode node, const std::string& command, State& st,
                                   OnChannel onChannel) {
        std::string rest;
        int ch = -1;
        if (!node(command, &rest, &ch))
            return false;
        if (ch >= 0 && ch < Dialect::kChannels)
            onChannel(rest, st.channels[ch], ch);
        return true;
    }

    // A number in the brand's printf form.
    static std::string number(double v, const char* format = "%.6E\n") {
        return SimScpiScope::number(v, format);
    }

protected:
    // handler(scope, command, reply bytes, state) is true when it took the
    // command; the scope's generic part answers the others.
    template <typename Handler>
    SimScpiDialect(SimScpiScope& scope, Handler handler) : m_shared(std::make_shared<Shared>()) {
        std::shared_ptr<Shared> shared = m_shared;
        scope.addDialect(
            [shared, handler](SimScpiScope& s, const std::string& command, SimScpiScope::Reply& reply) {
                std::lock_guard<std::mutex> lock(shared->lock);
                return handler(s, command, reply.bytes, shared->state);
            });
    }

private:
    struct Shared {
        std::mutex lock;
        typename Dialect::State state;
    };
    std::shared_ptr<Shared> m_shared;
};
