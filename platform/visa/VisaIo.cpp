/*
 * Moves bytes to and from instruments over sockets, serial lines and usbtmc nodes, and cuts what
 * arrives into SCPI messages. The open functions turn a host or path into a descriptor owned by
 * one of two channel classes: FdChannel waits in poll before it transfers, UsbtmcChannel leaves
 * the waiting to the kernel driver. MessageReader::read pulls chunks from a channel, lets scan
 * find how far the message reaches, and keeps surplus bytes and parse state for its next call. A
 * reader must therefore stay with one channel, and as nothing here locks, callers have to
 * serialize use of the pair.
 */
#include "platform/visa/VisaIo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace vqvisa {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`; -1 for no limit.
int msLeft(bool limited, Clock::time_point deadline) {
    if (!limited)
        return -1;
    // The cast drops fractions, so 0.9 ms left counts as 0. The cap keeps a distant deadline
    // within the int that poll takes.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(std::min<long long>(left, 0x7FFFFFFF)) : 0;
}

// Waits for `events` on `fd`: 1 ready, 0 time out, -1 error or hang-up
// without data.
int waitFd(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return r;
        // Tested before giving up on a hang-up: poll can report POLLIN and POLLHUP together, and
        // the last bytes of a closed peer must still be read. Error and hang-up bits arrive even
        // though `events` does not ask for them.
        if (p.revents & events)
            return 1;
        return -1;
    }
}

// Owns its descriptor from construction on, so a caller that has handed one in must not close it
// as well.
class FdChannel : public Channel {
public:
    explicit FdChannel(int fd) : m_fd(fd) {}
    ~FdChannel() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    long readSome(void* buffer, size_t n, int timeoutMs) override {
        const int w = waitFd(m_fd, POLLIN, timeoutMs);
        if (w <= 0)
            return w;
        for (;;) {
            const ssize_t r = ::read(m_fd, buffer, n);
            if (r > 0)
                return long(r);
            if (r < 0 && errno == EINTR)
                continue;
            // Readiness can be gone by the time of the read. 0 means "nothing yet" here, and
            // MessageReader::read then waits again for what is left of its own limit.
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return 0;
            return -1; // end of stream or a device error
        }
    }

    ViStatus writeAll(const void* buffer, size_t n, int timeoutMs, size_t* written) override {
        const bool limited = timeoutMs >= 0;
        // One deadline covers the whole buffer, so a peer that takes it in many small pieces
        // cannot stretch the limit. A negative limit is raised to 0 only to keep the sum sane, as
        // msLeft then ignores the deadline.
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        size_t done = 0;
        const char* p = static_cast<const char*>(buffer);
        ViStatus status = VI_SUCCESS;
        while (done < n) {
            const int w = waitFd(m_fd, POLLOUT, msLeft(limited, deadline));
            if (w == 0) {
                status = VI_ERROR_TMO;
                break;
            }
            if (w < 0) {
                status = VI_ERROR_CONN_LOST;
                break;
            }
            const ssize_t r = sendOrWrite(p + done, n - done);
            if (r > 0) {
                done += size_t(r);
            } else if (r < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Nothing was sent, so `done` stays put and the same bytes are tried again after
                // another wait on the remaining time.
                continue;
            } else {
                status = VI_ERROR_CONN_LOST;
                break;
            }
        }
        if (written)
            *written = done;
        return status;
    }

    void discardInput() override {
        char scratch[4096];
        // A zero time limit makes this a drain of what is already there; it never waits for more.
        while (waitFd(m_fd, POLLIN, 0) > 0) {
            const ssize_t r = ::read(m_fd, scratch, sizeof scratch);
            if (r <= 0)
                break;
        }
    }

    bool setBaud(unsigned baud) override {
        termios t{};
        // Fails on a socket, which is how a TCP channel comes to answer false.
        if (::tcgetattr(m_fd, &t) != 0)
            return false;
        const speed_t s = speedOf(baud);
        // B0 doubles as the mark for a speed not in the table. It must not reach the line, where
        // it means hang up.
        if (s == B0)
            return false;
        ::cfsetispeed(&t, s);
        ::cfsetospeed(&t, s);
        return ::tcsetattr(m_fd, TCSANOW, &t) == 0;
    }

    static speed_t speedOf(unsigned baud) {
        switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        case 460800:
            return B460800;
        case 921600:
            return B921600;
        default:
            return B0;
        }
    }

private:
    ssize_t sendOrWrite(const char* p, size_t n) {
        // MSG_NOSIGNAL keeps a closed peer from killing the process; a
        // terminal is no socket and takes a plain write.
        const ssize_t r = ::send(m_fd, p, n, MSG_NOSIGNAL);
        if (r < 0 && errno == ENOTSOCK)
            return ::write(m_fd, p, n);
        return r;
    }

    int m_fd;
};

// usbtmc nodes do not poll for data: every transfer blocks under the
// driver's own time limit, set before each one.
class UsbtmcChannel : public Channel {
public:
    explicit UsbtmcChannel(int fd) : m_fd(fd) {}
    ~UsbtmcChannel() override { ::close(m_fd); }

    long readSome(void* buffer, size_t n, int timeoutMs) override {
        limit(timeoutMs);
        const ssize_t r = ::read(m_fd, buffer, n);
        if (r > 0)
            return long(r);
        // Only the driver's time-out maps to 0. An empty read counts as failure, like other
        // errors.
        if (r < 0 && errno == ETIMEDOUT)
            return 0;
        return -1;
    }

    ViStatus writeAll(const void* buffer, size_t n, int timeoutMs, size_t* written) override {
        limit(timeoutMs);
        // Sent with a single call, with no loop for the rest: a short count is reported through
        // `written` and ends as VI_ERROR_IO.
        const ssize_t r = ::write(m_fd, buffer, n);
        if (written)
            *written = r > 0 ? size_t(r) : 0;
        if (r == ssize_t(n))
            return VI_SUCCESS;
        return r < 0 && errno == ETIMEDOUT ? VI_ERROR_TMO : VI_ERROR_IO;
    }

    void discardInput() override { ::ioctl(m_fd, USBTMC_IOCTL_CLEAR); }

private:
    void limit(int timeoutMs) {
        // The driver refuses limits under 100 ms, so 20 becomes 100 and a read may outlast a
        // shorter limit. No limit becomes the largest value the field holds.
        unsigned int ms = timeoutMs < 0 ? 0xFFFFFFFFu : unsigned(std::max(timeoutMs, 100));
        ::ioctl(m_fd, USBTMC_IOCTL_SET_TIMEOUT, &ms);
    }
    int m_fd;
};

} // namespace

Channel::~Channel() = default;

std::unique_ptr<Channel> fdChannel(int fd) {
    return std::make_unique<FdChannel>(fd);
}

std::unique_ptr<Channel> connectTcp(const std::string& host, int port, int timeoutMs, ViStatus* status) {
    *status = VI_ERROR_RSRC_NFOUND;
    if (host.empty() || port <= 0 || port > 65535)
        return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list)
        return nullptr;
    // Shared by all addresses tried below: if the first uses up the time, a later one gets only an
    // immediate check.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    int fd = -1;
    for (addrinfo* a = list; a && fd < 0; a = a->ai_next) {
        // Non-blocking, so that connect returns at once and the wait for it can be bounded by
        // poll. The descriptor stays that way for FdChannel.
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        int r = ::connect(s, a->ai_addr, a->ai_addrlen);
        if (r != 0 && errno == EINPROGRESS) {
            if (waitFd(s, POLLOUT, msLeft(timeoutMs >= 0, deadline)) > 0) {
                // Writable only says that the attempt has ended; SO_ERROR tells whether it
                // succeeded. On a time out r keeps its failure value and the socket is closed.
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
                r = err == 0 ? 0 : -1;
            }
        }
        if (r == 0) {
            fd = s;
        } else {
            ::close(s);
        }
    }
    ::freeaddrinfo(list);
    if (fd < 0)
        return nullptr;
    // Commands are short and wait for a reply, so they should leave at once instead of being held
    // back to be merged with later data.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    *status = VI_SUCCESS;
    return std::make_unique<FdChannel>(fd);
}

std::unique_ptr<Channel> openSerial(const std::string& path, unsigned baud, ViStatus* status) {
    *status = VI_ERROR_RSRC_NFOUND;
    // O_NOCTTY keeps the line from becoming the process's controlling terminal; O_NONBLOCK keeps
    // open from waiting for a carrier signal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        ::close(fd);
        *status = VI_ERROR_INV_RSRC_NAME; // not a serial line
        return nullptr;
    }
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem control lines, which a simple cable may not carry; CREAD switches
    // the receiver on.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
    auto channel = std::make_unique<FdChannel>(fd);
    channel->setBaud(baud);
    *status = VI_SUCCESS;
    return channel;
}

std::unique_ptr<Channel> openUsbtmc(const std::string& path, ViStatus* status) {
    // Opened blocking, unlike the other two kinds, since UsbtmcChannel relies on the driver to
    // wait.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *status = errno == EBUSY ? VI_ERROR_RSRC_BUSY : VI_ERROR_RSRC_NFOUND;
        return nullptr;
    }
    *status = VI_SUCCESS;
    return std::make_unique<UsbtmcChannel>(fd);
}

// ---- messages ----

size_t MessageReader::scan(size_t limit, bool* end) {
    *end = false;
    size_t i = 0;
    while (i < limit) {
        const unsigned char c = static_cast<unsigned char>(m_pending[m_at + i]);
        switch (m_state) {
        // The block may reach past `limit`; m_blockLeft then carries the remainder into the next
        // call. It is above 0 whenever this state is entered, so the loop moves forward.
        case State::Block: {
            const size_t take = size_t(std::min<unsigned long long>(m_blockLeft, limit - i));
            i += take;
            m_blockLeft -= take;
            if (m_blockLeft == 0)
                m_state = State::Text;
            continue;
        }
        case State::Hash:
            // For "#15hello" and a line end: '1' announces one length digit, '5' sets m_blockLeft
            // to 5, "hello" passes uninspected, and the line end closes the message, 9 bytes in
            // all.
            if (c >= '1' && c <= '9') {
                m_digitsLeft = c - '0';
                m_blockLeft = 0;
                m_state = State::Digits;
                ++i;
                continue;
            }
            m_state = State::Text; // "#0", "#H…" and the like are text
            break;
        case State::Digits:
            if (c >= '0' && c <= '9') {
                m_blockLeft = m_blockLeft * 10 + (c - '0');
                ++i;
                // An empty block, "#10", goes straight back to text.
                if (--m_digitsLeft == 0)
                    m_state = m_blockLeft ? State::Block : State::Text;
                continue;
            }
            m_state = State::Text; // a broken header: the rest is text
            break;
        case State::Text:
            break;
        }
        // Reached by text and by a byte that broke a header, so that a line end there still ends
        // the message and a second '#' starts a new header.
        ++i;
        if (c == '\n') {
            *end = true;
            break;
        }
        if (c == '#')
            m_state = State::Hash;
    }
    return i;
}

ViStatus MessageReader::read(Channel& channel, ViByte* out, size_t count, size_t* got, int timeoutMs) {
    *got = 0;
    const bool limited = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    while (*got < count) {
        // The channel is asked only once the buffer is used up, so bytes left by an earlier call
        // are delivered even with a limit of 0.
        if (m_at >= m_pending.size()) {
            m_pending.clear();
            m_at = 0;
            char chunk[65536];
            const long n = channel.readSome(chunk, sizeof chunk, msLeft(limited, deadline));
            if (n < 0)
                return VI_ERROR_CONN_LOST;
            if (n == 0) {
                // A channel may return 0 early, so the deadline decides. On a time out the parse
                // state is kept and a later call resumes the same message.
                if (limited && msLeft(true, deadline) == 0)
                    return VI_ERROR_TMO;
                continue;
            }
            m_pending.assign(chunk, size_t(n));
        }
        bool end = false;
        const size_t take = scan(std::min(count - *got, m_pending.size() - m_at), &end);
        std::memcpy(out + *got, m_pending.data() + m_at, take);
        *got += take;
        m_at += take;
        // Checked before the loop condition: a line end that exactly fills `out` yields
        // VI_SUCCESS, not VI_SUCCESS_MAX_CNT.
        if (end) {
            m_state = State::Text;
            return VI_SUCCESS;
        }
    }
    return VI_SUCCESS_MAX_CNT;
}

void MessageReader::clear() {
    m_pending.clear();
    m_at = 0;
    m_state = State::Text;
    m_digitsLeft = 0;
    m_blockLeft = 0;
}

std::string definiteBlock(const std::string& data) {
    // "hello" becomes "#15hello" and empty data "#10". The digit count has room for one digit, so
    // data must stay below 1,000,000,000 bytes.
    const std::string length = std::to_string(data.size());
    return "#" + std::to_string(length.size()) + length + data;
}

} // namespace vqvisa
