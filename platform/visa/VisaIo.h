#pragma once
// Byte channels of the VISA stand-in (TCP, serial, usbtmc) with a time
// limit on every transfer, and the reader that cuts one SCPI message out of
// a channel's bytes. Plain C++: the library carries no Qt.
#include "platform/visa/VisaApi.h"

#include <cstddef>
#include <memory>
#include <string>

namespace vqvisa {

class Channel {
public:
    virtual ~Channel();
    // Up to `n` bytes within `timeoutMs` (negative: no limit): the count, 0
    // when the time ran out, -1 when the peer is gone or the device failed.
    virtual long readSome(void* buffer, size_t n, int timeoutMs) = 0;
    // Writes all `n` bytes within `timeoutMs`; *written gets what went out.
    virtual ViStatus writeAll(const void* buffer, size_t n, int timeoutMs, size_t* written) = 0;
    // Drops input that has arrived and not been read.
    virtual void discardInput() {}
    // Applies a serial line speed; false where the channel has none.
    virtual bool setBaud(unsigned baud) { return false; }
};

// A TCP connection to host:port; null with *status set when none was made
// within `timeoutMs`.
std::unique_ptr<Channel> connectTcp(const std::string& host, int port, int timeoutMs, ViStatus* status);
// A serial device (or pseudo-terminal) in raw mode, 8N1 at `baud`.
std::unique_ptr<Channel> openSerial(const std::string& path, unsigned baud, ViStatus* status);
// A Linux usbtmc device node.
std::unique_ptr<Channel> openUsbtmc(const std::string& path, ViStatus* status);
// A channel over a file descriptor it owns (a socket or a terminal).
std::unique_ptr<Channel> fdChannel(int fd);

// Cuts messages out of a byte stream: a message ends at a line end, except
// inside an IEEE 488.2 definite-length block (#<n><length><bytes>), whose
// bytes pass as they are whatever they hold. Bytes read beyond what one read
// asked for wait for the next one.
class MessageReader {
public:
    // Up to `count` bytes of the current message into `out`: VI_SUCCESS when
    // its line end was delivered, VI_SUCCESS_MAX_CNT when `count` bytes came
    // first, VI_ERROR_TMO when the time ran out, VI_ERROR_CONN_LOST when the
    // peer went away; *got holds the bytes delivered in every case.
    ViStatus read(Channel& channel, ViByte* out, size_t count, size_t* got, int timeoutMs);
    // Forgets buffered bytes and any block in progress.
    void clear();

private:
    // Bytes of m_pending[m_at...] that belong to the message, up to `limit`;
    // *end is set when they include the message's line end.
    size_t scan(size_t limit, bool* end);

    enum class State { Text, Hash, Digits, Block };
    std::string m_pending;
    size_t m_at = 0;
    State m_state = State::Text;
    int m_digitsLeft = 0;
    unsigned long long m_blockLeft = 0;
};

// The IEEE 488.2 definite-length block of `data`: "#", the digit count, the
// byte count, the bytes.
std::string definiteBlock(const std::string& data);

} // namespace vqvisa
