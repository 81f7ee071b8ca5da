#pragma once
// The machine's serial ports as the scope drivers number them ("COM1" is
// the first): USB serial adapters (ttyUSB, then ttyACM) and then on-board
// ports that have a UART behind them, each group in the order of its
// numbers; or, when VQ_SERIAL_PORTS is set, the device paths it lists
// (separated by ";"), as the tests point it at a pseudo-terminal. A line to
// one of them, with replies read to their line end and blocks read whole,
// each within a time limit.
#include "platform/visa/VisaIo.h"

#include <memory>
#include <string>
#include <vector>

namespace vqvisa {

std::vector<std::string> serialPortPaths();
// The device of "COM<n>" (n from 1); empty when there is no such port.
std::string comPortPath(int n);

class SerialLink {
public:
    SerialLink();
    ~SerialLink();
    // Opens COM<n> raw at `baud`, 8N1, no flow control, closing a line still
    // open; false when the port does not exist or cannot be opened.
    bool open(int n, unsigned baud);
    bool openPath(const std::string& path, unsigned baud);
    void close();
    bool isOpen() const { return m_channel != nullptr; }
    // Writes the whole text; false when the line is closed or the write failed.
    bool write(const std::string& text);
    // One reply up to and including its line end ("\n"), at most `max`
    // bytes, whatever pieces it arrives in; what came by the time limit
    // otherwise. Bytes after the line end wait for the next read.
    std::string readLine(int timeoutMs, size_t max = 4096);
    // Up to `n` bytes into `out` within the time limit: the count.
    size_t read(void* out, size_t n, int timeoutMs);
    // Drops what has arrived and not been read.
    void discardInput();

private:
    std::unique_ptr<Channel> m_channel;
    std::string m_pending;
};

} // namespace vqvisa
