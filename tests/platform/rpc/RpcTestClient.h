/*
 * Wraps the generated stub so that a test makes one blocking call per method, with the request
 * built from plain arguments. The returned status tells whether the call itself went through; the
 * handler's own code is in the reply, so a test has to check both.
 */
#pragma once
// A gRPC client of the RPC transport library, as another program would be one.
#include "vqrpc.grpc.pb.h"

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>

class RpcTestClient {
public:
    // Creating the channel does not connect yet. A wrong endpoint therefore shows up as a failed
    // status of the first call, not here.
    explicit RpcTestClient(const std::string& endpoint)
        : m_stub(vqrpc::VqRpc::NewStub(grpc::CreateChannel(endpoint, grpc::InsecureChannelCredentials()))) {}

    grpc::Status write(const std::string& command, vqrpc::WriteReply* reply) {
        vqrpc::WriteRequest req;
        req.set_command(command);
        auto ctx = context();
        return m_stub->Write(ctx.get(), req, reply);
    }
    grpc::Status read(uint32_t jobId, int64_t capacity, vqrpc::DataReply* reply) {
        vqrpc::ReadRequest req;
        req.set_job_id(jobId);
        req.set_capacity(capacity);
        auto ctx = context();
        return m_stub->Read(ctx.get(), req, reply);
    }
    grpc::Status status(vqrpc::CodeReply* reply) {
        auto ctx = context();
        return m_stub->Status(ctx.get(), vqrpc::StatusRequest(), reply);
    }
    grpc::Status pushJson(uint32_t jobId, const std::string& json, vqrpc::CodeReply* reply) {
        vqrpc::JsonPushRequest req;
        req.set_job_id(jobId);
        req.set_json(json);
        auto ctx = context();
        return m_stub->PushJson(ctx.get(), req, reply);
    }
    grpc::Status requestJson(uint32_t jobId, int32_t type, int64_t capacity, vqrpc::DataReply* reply) {
        vqrpc::JsonRequest req;
        req.set_job_id(jobId);
        req.set_config_type(type);
        req.set_capacity(capacity);
        auto ctx = context();
        return m_stub->RequestJson(ctx.get(), req, reply);
    }

private:
    // gRPC allows a ClientContext for one call only and it cannot be copied, so each method gets a
    // fresh one and holds it until its call returns. The deadline turns a server that does not
    // answer into a failed status after 30 seconds instead of a hanging test.
    std::unique_ptr<grpc::ClientContext> context() {
        auto ctx = std::make_unique<grpc::ClientContext>();
        ctx->set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(30));
        return ctx;
    }
    std::unique_ptr<vqrpc::VqRpc::Stub> m_stub;
};
