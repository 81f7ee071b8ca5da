/*
 * Serves commands of the form "C<n>:..." from per-channel records and a few instrument-wide ones
 * from the shared State. The handler tries the channel form first, then INR, the trigger delay and
 * the single-shot mode; the rest goes on to the next dialect or the generic part. Arming and
 * completion are kept in the scope, and reading INR moves an armed scope to done while autoTrigger
 * is set. Waveform replies have their own builder because of the "DAT1," prefix, but follow the
 * scope's fault setting in the same way.
 */
#include "platform/visa/SimLeCroyDialect.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// "C2:TRACE?" → "TRACE?" and channel 1; false for a command that names no
// channel.
bool channelCommand(const std::string& command, std::string* rest, int* channel) {
    if (command.size() < 3 || std::toupper(static_cast<unsigned char>(command[0])) != 'C' ||
        !std::isdigit(static_cast<unsigned char>(command[1])))
        return false;
    size_t i = 1;
    while (i < command.size() && std::isdigit(static_cast<unsigned char>(command[i])))
        ++i;
    // The colon must follow the digits directly, so "C2X:" names no channel. "C0:" passes as
    // channel -1, which takeChannelCommand then takes without an answer.
    if (i >= command.size() || command[i] != ':')
        return false;
    *channel = std::atoi(command.substr(1, i - 1).c_str()) - 1;
    *rest = SimScpiScope::upper(command.substr(i + 1));
    return true;
}

// One field a line; the lines end in a carriage return alone, as the
// stand-in's socket ends a message at its first line feed.
std::string descriptor(const SimLeCroyDialect::Channel& c, long long points) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "\"\rDESCRIPTOR_NAME    : WAVEDESC\rCOMM_TYPE          : byte\r"
                  "PNTS_PER_SCREEN    : %lld\rVERTICAL_GAIN      : %.4E\r"
                  "VERTICAL_OFFSET    : %.4E\rHORIZ_INTERVAL     : %.4E\r"
                  "HORIZ_OFFSET       : %.4E\r\"\n",
                  points, c.verticalGain, c.verticalOffset, c.horizInterval, c.horizOffset);
    return text;
}

} // namespace

std::string SimLeCroyDialect::waveformReply(const std::string& data, SimScpiScope::Fault fault) {
    char head[32];
    // The count has nine digits whatever the size: 1000 bytes give "DAT1,#9000001000".
    std::snprintf(head, sizeof head, "DAT1,#9%09zu", data.size());
    const std::string block = head + data;
    // The header still states the full size: of 1000 bytes only the first 500 go out, and no line
    // feed ends the reply.
    if (fault == SimScpiScope::Fault::ShortBlock)
        return block.substr(0, block.size() - data.size() / 2);
    // The extra text follows the stated count, so a reader that stops at the count leaves it
    // unread.
    if (fault == SimScpiScope::Fault::OversizedBlock)
        return block + "OVERSIZED-BLOCK!\n";
    if (fault == SimScpiScope::Fault::MalformedBlock)
        return "DAT1,#X" + std::to_string(data.size()) + "\n";
    return block + "\n";
}

SimLeCroyDialect::SimLeCroyDialect(SimScpiScope& scope)
    : SimScpiDialect(scope, [](SimScpiScope& s, const std::string& command, std::string& out, State& st) {
          using A = SimScpiScope::Acquisition;
          const std::string text = SimScpiScope::upper(command);

          const auto onChannel = [&](const std::string& rest, Channel& c, int) {
              const std::string data = c.waveform(s);
              if (rest == "TRACE?") {
                  out = c.traced ? "ON\n" : "OFF\n";
              } else if (rest.compare(0, 8, "INSPECT?") == 0 && rest.find("WAVEDESC") != std::string::npos) {
                  out = descriptor(c, c.points >= 0 ? c.points : (long long)data.size());
              } else if (rest == "VOLT_DIV?") {
                  out = number(c.voltsPerDiv);
              } else if (rest == "OFST?") {
                  out = number(c.offset);
              } else if (rest == "ATTENUATION?") {
                  out = "1\n";
              } else if (rest == "WF? DAT1") {
                  out = waveformReply(data, s.fault());
              } else if (rest == "COUPLING A1M" || rest == "COUPLING D1M") {
                  // Nothing is answered; the setting is only kept, to be read back through
                  // state().
                  c.coupling = rest == "COUPLING A1M" ? 1 : 0;
              }
          };
          if (takeChannelCommand(channelCommand, command, st, onChannel))
              return true;
          if (text == "INR?") {
              const A a = s.acquisition();
              // The state was read before the change below, so the poll that completes the
              // acquisition still answers 8192 (0x2000) and the next one 1, with the default
              // values.
              out = std::to_string(a == A::Armed ? st.armedInr : a == A::Done ? st.doneInr : 0) + "\n";
              if (a == A::Armed && st.autoTrigger)
                  s.setAcquisition(A::Done);
          } else if (text == "TRIG_DELAY?") {
              out = number(st.triggerDelay);
          } else if (text == "TRIG_MODE SINGLE") {
              s.setAcquisition(A::Armed);
          } else {
              // Settings and STOP go on to the generic part.
              return false;
          }
          return true;
      }) {}
