/*
 * Finds serial devices, numbers them as COM ports and runs a buffered text line over one of them.
 * The number given to SerialLink::open is turned into a path by comPortPath, and openPath then
 * gets the Channel that does the actual I/O. Bytes that arrive beyond a reply's end stay in
 * m_pending, which readLine and read both use up before they touch the channel. Closing drops the
 * channel and those bytes together.
 */
#include "platform/visa/SerialPorts.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vqvisa {

namespace {

// Names of /dev starting with `prefix` followed by a number, in the order
// of the numbers.
std::vector<std::string> numbered(const char* prefix) {
    // Sorting on the number first puts ttyUSB2 before ttyUSB10, which sorting by name would not.
    std::vector<std::pair<long, std::string>> found;
    DIR* dir = ::opendir("/dev");
    if (!dir)
        return {};
    const size_t len = std::strlen(prefix);
    while (dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, prefix, len) != 0)
            continue;
        char* end = nullptr;
        const long n = std::strtol(e->d_name + len, &end, 10);
        // The whole rest of the name must be digits that strtol took: "ttyS" alone and "ttyUSB0x"
        // are both left out.
        if (end != e->d_name + len && end && *end == '\0')
            found.emplace_back(n, std::string("/dev/") + e->d_name);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& f : found)
        out.push_back(f.second);
    return out;
}

// An on-board port node with a UART behind it (most ttyS nodes have none).
bool hasUart(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the process's controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    const bool uart = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return uart;
}

int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline gives 0, never a negative timeout.
    return int(std::max<long long>(0, left.count()));
}

} // namespace

std::vector<std::string> serialPortPaths() {
    std::vector<std::string> out;
    // A variable that is set but empty means no ports at all: the scan of /dev is still skipped.
    // Empty items are dropped, so "a;;b" lists two ports.
    if (const char* env = std::getenv("VQ_SERIAL_PORTS")) {
        std::string rest = env;
        while (!rest.empty()) {
            const size_t end = rest.find(';');
            const std::string item = rest.substr(0, end);
            rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
            if (!item.empty())
                out.push_back(item);
        }
        return out;
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& p : numbered(prefix))
            out.push_back(p);
    for (const std::string& p : numbered("ttyS"))
        if (hasUart(p))
            out.push_back(p);
    return out;
}

std::string comPortPath(int n) {
    // The number is a position in a list built afresh on each call, not the device's own number.
    // With ttyUSB0, ttyUSB3 and ttyS0 present, COM2 is ttyUSB3; plugging in ttyUSB1 makes COM2
    // that one.
    const std::vector<std::string> ports = serialPortPaths();
    return n >= 1 && size_t(n) <= ports.size() ? ports[size_t(n - 1)] : std::string();
}

SerialLink::SerialLink() = default;
SerialLink::~SerialLink() = default;

bool SerialLink::open(int n, unsigned baud) {
    close();
    const std::string path = comPortPath(n);
    return !path.empty() && openPath(path, baud);
}

bool SerialLink::openPath(const std::string& path, unsigned baud) {
    close();
    ViStatus status = VI_SUCCESS;
    m_channel = openSerial(path, baud, &status);
    if (!m_channel)
        return false;
    // Drops input that was waiting before the open, so it is not taken for the first reply.
    m_channel->discardInput();
    return true;
}

void SerialLink::close() {
    m_channel.reset();
    m_pending.clear();
}

bool SerialLink::write(const std::string& text) {
    if (!m_channel)
        return false;
    size_t done = 0;
    // A write cut short by the 1000 ms limit counts as a failure, though part of the text may
    // already have gone out.
    return m_channel->writeAll(text.data(), text.size(), 1000, &done) >= 0 && done == text.size();
}

std::string SerialLink::readLine(int timeoutMs, size_t max) {
    // One deadline covers all pieces, so a slow trickle of bytes cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t end = m_pending.find('\n');
        if (end != std::string::npos || m_pending.size() >= max) {
            // With "A\nBC" pending, the call returns "A\n" and keeps "BC". With "ABCDE" and max 3
            // it returns "ABC", so a reply without a line end at its close is either cut at max or
            // incomplete.
            const size_t n = std::min(max, end == std::string::npos ? m_pending.size() : end + 1);
            std::string line = m_pending.substr(0, n);
            m_pending.erase(0, n);
            return line;
        }
        if (!m_channel)
            break;
        char chunk[4096];
        const long got = m_channel->readSome(chunk, sizeof chunk, remainingMs(deadline));
        if (got <= 0)
            break;
        m_pending.append(chunk, size_t(got));
    }
    // The swap empties m_pending as well, so a partial reply is handed out once and not repeated
    // in front of the next one.
    std::string line;
    line.swap(m_pending);
    return line;
}

size_t SerialLink::read(void* out, size_t n, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Bytes left over from readLine come first, since they arrived earlier than anything still in
    // the channel.
    size_t got = std::min(n, m_pending.size());
    std::memcpy(out, m_pending.data(), got);
    m_pending.erase(0, got);
    while (got < n && m_channel) {
        const long r = m_channel->readSome(static_cast<char*>(out) + got, n - got, remainingMs(deadline));
        if (r <= 0)
            break;
        got += size_t(r);
    }
    return got;
}

void SerialLink::discardInput() {
    m_pending.clear();
    if (m_channel)
        m_channel->discardInput();
}

} // namespace vqvisa
