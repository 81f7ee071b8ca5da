#pragma once
// Aids of the tests that drive the RPC host: a free loopback port, and a
// client run beside the thread that serves the handlers.
#include "tests/common/TestSupport.h"
#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace rpctest {

// Whether a listener could take the port on 127.0.0.1 now.
inline bool loopbackPortFree(quint16 port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in lo{};
    lo.sin_family = AF_INET;
    lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    lo.sin_port = htons(port);
    const bool ok = ::bind(s, reinterpret_cast<sockaddr*>(&lo), sizeof lo) == 0;
    ::close(s);
    return ok;
}

// A port free on 127.0.0.1 a moment ago.
inline quint16 freeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in lo{};
    lo.sin_family = AF_INET;
    lo.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&lo), sizeof lo);
    socklen_t len = sizeof lo;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&lo), &len);
    ::close(s);
    return ntohs(lo.sin_port);
}

// Runs the client work on another thread and serves events here until it ends.
template <class F> auto serveWhile(F work) {
    auto result = std::async(std::launch::async, work);
    sxatest::waitFor([&] { return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                     30000);
    return result.get();
}

} // namespace rpctest
