#pragma once
// The C entry points of the RPC transport library (libVqRPC64.so) and the
// handler signatures it calls, slot by slot.
#include <cstdint>

extern "C" {
typedef int (*VqRpcWriteHandler)(uint32_t* jobId, const char* command);
typedef int (*VqRpcReadHandler)(const uint32_t* jobId, char* buffer, int64_t capacity, int64_t* length);
typedef int (*VqRpcStatusHandler)();
typedef int (*VqRpcJsonPushHandler)(const uint32_t* jobId, const char* json);
typedef int (*VqRpcJsonRequestHandler)(const uint32_t* jobId, int32_t configType, char* buffer,
                                       int64_t capacity, int64_t* length);

// The address Start listens on; null or empty means 127.0.0.1. Kept for
// later starts.
void SetAddress(const char* address);
bool Start(uint16_t port);
void Close();
bool IsListening();
uint16_t GetPort();
const char* GetError();
// Slots 0 write, 1 read, 2 status, 3 JSON push, 4 JSON request.
void SetHandler(int32_t slot, void* handler);
const char* get_version_string();
}

namespace vqrpc {
// The code a call answers when no handler is installed in its slot.
constexpr int kNoHandler = 1000;
// The largest request the server accepts, like the stream transports' limit
// on one command frame.
constexpr int kMaxRequestBytes = (1 << 20) + 1024;
// The largest read or JSON answer a client may ask for.
constexpr int64_t kMaxAnswerBytes = 64 << 20;
} // namespace vqrpc
