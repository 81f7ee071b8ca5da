// An RPC library of the right version that cannot take the server's
// handlers: every entry point but SetHandler.
#include <cstdint>
#include <cstdlib>

namespace {
bool g_listening = false;
} // namespace

extern "C" {
__attribute__((visibility("default"))) bool Start(uint16_t) {
    // Tells the test that the program called it.
    setenv("VQRPC_NO_HANDLER_STARTED", "1", 1);
    g_listening = true;
    return true;
}
__attribute__((visibility("default"))) void Close() {
    g_listening = false;
}
__attribute__((visibility("default"))) bool IsListening() {
    return g_listening;
}
__attribute__((visibility("default"))) const char* get_version_string() {
    return "no-handler";
}
}
