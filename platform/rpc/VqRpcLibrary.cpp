// The RPC transport library: a gRPC server whose calls go straight to the
// handlers the program installed. It holds no state of the remote-control
// server beyond the handler pointers.
#include "VqRpcApi.h"

#include "vqrpc.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define VQRPC_EXPORT __attribute__((visibility("default")))

namespace {

// One pointer per slot, in the order write, read, status, JSON push, JSON request. They are atomic
// rather than under g_lock, so an RPC thread takes its handler without waiting for Start or Close.
std::atomic<void*> g_handlers[5] = {};
std::mutex g_lock; // start, close and the texts below
std::unique_ptr<grpc::Server> g_server;
std::string g_address = "127.0.0.1";
std::string g_error;
int g_port = 0;

// F has to be the signature that belongs to the slot, because the stored void* carries no type to
// check. Each RPC loads its slot once and tests and calls that copy, so a concurrent SetHandler
// cannot change the pointer between the null test and the call. A call that has already loaded the
// old handler still runs it.
template <class F> F handler(int slot) {
    return reinterpret_cast<F>(g_handlers[slot].load());
}

int64_t boundedCapacity(int64_t capacity) {
    return capacity < 0 ? 0 : (capacity > vqrpc::kMaxAnswerBytes ? vqrpc::kMaxAnswerBytes : capacity);
}

// Calls a read-like handler into a buffer of the asked capacity (plus room
// for a terminating NUL) and answers the bytes it reports.
template <class Call> void readInto(int64_t capacity, vqrpc::DataReply* reply, Call call) {
    const int64_t cap = boundedCapacity(capacity);
    std::vector<char> buffer(size_t(cap) + 1, '\0');
    int64_t length = 0;
    const int code = call(buffer.data(), cap, &length);
    reply->set_code(code);
    // Only a zero code carries data, and the reported length is cut to the buffer: with a capacity
    // of 10 and a reported length of 25, 10 bytes are sent. A negative capacity became 0, so its
    // answer holds no bytes.
    if (code == 0 && length > 0)
        reply->set_data(buffer.data(), size_t(length < cap ? length : cap));
}

class Service final : public vqrpc::VqRpc::Service {
    grpc::Status Write(grpc::ServerContext*, const vqrpc::WriteRequest* req,
                       vqrpc::WriteReply* reply) override {
        // The id stays 0 unless the handler sets it. A handler's own failure travels in the
        // reply's code while the gRPC status stays OK, as in the other calls here.
        auto h = handler<VqRpcWriteHandler>(0);
        uint32_t id = 0;
        reply->set_code(h ? h(&id, req->command().c_str()) : vqrpc::kNoHandler);
        reply->set_job_id(id);
        return grpc::Status::OK;
    }
    grpc::Status Read(grpc::ServerContext*, const vqrpc::ReadRequest* req, vqrpc::DataReply* reply) override {
        auto h = handler<VqRpcReadHandler>(1);
        if (!h) {
            reply->set_code(vqrpc::kNoHandler);
            return grpc::Status::OK;
        }
        const uint32_t id = req->job_id();
        readInto(req->capacity(), reply, [&](char* b, int64_t c, int64_t* l) { return h(&id, b, c, l); });
        return grpc::Status::OK;
    }
    grpc::Status Status(grpc::ServerContext*, const vqrpc::StatusRequest*, vqrpc::CodeReply* reply) override {
        auto h = handler<VqRpcStatusHandler>(2);
        reply->set_code(h ? h() : vqrpc::kNoHandler);
        return grpc::Status::OK;
    }
    grpc::Status PushJson(grpc::ServerContext*, const vqrpc::JsonPushRequest* req,
                          vqrpc::CodeReply* reply) override {
        auto h = handler<VqRpcJsonPushHandler>(3);
        const uint32_t id = req->job_id();
        reply->set_code(h ? h(&id, req->json().c_str()) : vqrpc::kNoHandler);
        return grpc::Status::OK;
    }
    grpc::Status RequestJson(grpc::ServerContext*, const vqrpc::JsonRequest* req,
                             vqrpc::DataReply* reply) override {
        auto h = handler<VqRpcJsonRequestHandler>(4);
        if (!h) {
            reply->set_code(vqrpc::kNoHandler);
            return grpc::Status::OK;
        }
        const uint32_t id = req->job_id();
        const int32_t type = req->config_type();
        readInto(req->capacity(), reply,
                 [&](char* b, int64_t c, int64_t* l) { return h(&id, type, b, c, l); });
        return grpc::Status::OK;
    }
};

// A gRPC service must outlive the server it is registered with, so this one is static and every
// Start registers it again.
Service g_service;

std::string endpoint(const std::string& address, uint16_t port) {
    const bool v6 = address.find(':') != std::string::npos;
    return (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

} // namespace

extern "C" {

VQRPC_EXPORT void SetAddress(const char* address) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_address = address && *address ? address : "127.0.0.1";
}

VQRPC_EXPORT bool Start(uint16_t port) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_server) {
        g_error = "already listening";
        return false;
    }
    // Receives the port actually bound, which differs from the requested one when that is 0 and
    // the system chooses. It stays 0 when binding fails.
    int bound = 0;
    grpc::ServerBuilder builder;
    builder.AddListeningPort(endpoint(g_address, port), grpc::InsecureServerCredentials(), &bound);
    builder.SetMaxReceiveMessageSize(vqrpc::kMaxRequestBytes);
    builder.SetMaxSendMessageSize(int(vqrpc::kMaxAnswerBytes) + 1024);
    builder.RegisterService(&g_service);
    std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
    if (!server || bound == 0) {
        if (server)
            server->Shutdown();
        g_error = "cannot listen on " + endpoint(g_address, port);
        return false;
    }
    g_server = std::move(server);
    g_port = bound;
    g_error.clear();
    return true;
}

VQRPC_EXPORT void Close() {
    // The server is moved out under the lock but shut down after its release, so a handler still
    // running can call IsListening or GetPort without waiting for the shutdown. Both already
    // report a closed server by then.
    std::unique_ptr<grpc::Server> server;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        server = std::move(g_server);
        g_port = 0;
    }
    if (server) {
        // Calls still running get a short grace, then are cancelled.
        server->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(500));
        server->Wait();
    }
}

VQRPC_EXPORT bool IsListening() {
    std::lock_guard<std::mutex> lock(g_lock);
    return bool(g_server);
}

VQRPC_EXPORT uint16_t GetPort() {
    std::lock_guard<std::mutex> lock(g_lock);
    return uint16_t(g_port);
}

VQRPC_EXPORT const char* GetError() {
    std::lock_guard<std::mutex> lock(g_lock);
    // The returned pointer stays valid when another thread changes g_error; it lasts until the
    // same thread calls GetError again or ends.
    thread_local std::string copy;
    copy = g_error;
    return copy.c_str();
}

VQRPC_EXPORT void SetHandler(int32_t slot, void* h) {
    // A null pointer empties the slot, whose calls then answer kNoHandler. Slot numbers outside 0
    // to 4 are ignored.
    if (slot >= 0 && slot < 5)
        g_handlers[slot].store(h);
}

VQRPC_EXPORT const char* get_version_string() {
    return "VqRPC64 1.0 (gRPC " GRPC_CPP_VERSION_STRING ")";
}

} // extern "C"
