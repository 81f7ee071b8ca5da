#pragma once
// The boxes a decode or report wants shown. The engine side of a plug-in
// links Qt Core only and runs on the host's worker thread, so it hands the
// title and text to a hook that the plug-in's exports set (queued to the GUI
// thread there); without a hook, as in an engine's own tests, nothing shows.
namespace vqplugin {

typedef void (*DecodeMessageHook)(const char* title, const char* text);
void setDecodeMessageHook(DecodeMessageHook hook);
void showDecodeMessage(const char* title, const char* text);

} // namespace vqplugin
