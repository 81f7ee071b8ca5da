/*
 * Keeps one process-wide hook in an atomic, so one thread can set it while another shows a
 * message; null texts arrive empty.
 */
#include "engine/plugins/DecodeMessage.h"

#include <atomic>

namespace vqplugin {

namespace {
std::atomic<DecodeMessageHook> g_decodeMessageHook{nullptr};
} // namespace

void setDecodeMessageHook(DecodeMessageHook hook) {
    g_decodeMessageHook.store(hook);
}

void showDecodeMessage(const char* title, const char* text) {
    if (DecodeMessageHook hook = g_decodeMessageHook.load())
        hook(title ? title : "", text ? text : "");
}

} // namespace vqplugin
