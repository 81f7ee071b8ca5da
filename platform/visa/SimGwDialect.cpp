/*
 * Answers a scope's commands from a State held under the dialect's lock, so the replies can be
 * changed between commands. The handler upper-cases the command and walks one chain of
 * comparisons: a match fills the reply or changes the state and returns true, anything else
 * returns false and goes on to the next dialect or the scope's generic part. The chain compares
 * plain text instead of using headerIs, so only the short spellings match.
 */
#include "platform/visa/SimGwDialect.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kGwNumberFormat = "%.3E\n";

// "<prefix><n><rest>": n (1-based) when the command has that shape.
bool numbered(const std::string& command, const char* prefix, const char* rest, int* n) {
    const size_t len = std::strlen(prefix);
    if (command.compare(0, len, prefix) != 0)
        return false;
    size_t i = len;
    while (i < command.size() && std::isdigit(static_cast<unsigned char>(command[i])))
        ++i;
    // At least one digit is needed and the tail must match to the end: ":CHAN2:DISP?" gives 2,
    // while ":CHAN:DISP?" fails.
    if (i == len || command.substr(i) != rest)
        return false;
    *n = std::atoi(command.substr(len, i - len).c_str());
    return true;
}

// The stated count is separate from the data, so a block can announce another size than it
// carries; 2008 becomes "#42008".
std::string block(const std::string& data, long long announced) {
    const std::string count = std::to_string(announced);
    return "#" + std::to_string(count.size()) + count + data;
}

} // namespace

SimGwDialect::SimGwDialect(SimScpiScope& scope)
    : SimScpiDialect(scope, [](SimScpiScope&, const std::string& command, std::string& out, State& st) {
          const std::string c = SimScpiScope::upper(command);
          st.received.push_back(command);
          int n = 0;
          if (c == ":TIM:SCAL?") {
              out = number(st.timebaseScale, kGwNumberFormat);
          } else if (c.compare(0, 10, ":TIM:SCAL ") == 0) {
              st.timebaseScale = std::atof(c.c_str() + 10);
          } else if (c == ":TIM:DEL?") {
              out = number(st.delay, kGwNumberFormat);
          } else if (c == ":ACQ:LENG?") {
              out = std::to_string(st.length) + "\n";
          } else if (c == ":ACQ:RECO?") {
              out = number(double(st.record), kGwNumberFormat);
          } else if (c.compare(0, 10, ":ACQ:RECO ") == 0) {
              st.record = std::atoll(c.c_str() + 10);
          } else if (numbered(c, ":CHAN", ":DISP?", &n)) {
              // The range test comes first so that the shift count stays valid; mask 0x3 shows
              // channels 1 and 2.
              out = (n >= 1 && n <= kChannels && (st.displayed >> (n - 1)) & 1) ? "ON\n" : "OFF\n";
          } else if (numbered(c, ":CHAN", ":SCAL?", &n)) {
              out = number(st.voltsPerDiv, kGwNumberFormat);
          } else if (numbered(c, ":ACQ", ":MEM?", &n)) {
              // A channel outside 1 to 4 is taken without a reply, which also keeps the index
              // below in range.
              if (n < 1 || n > kChannels)
                  return true;
              std::string samples;
              for (int16_t v : st.samples[n - 1]) {
                  // Going through uint16_t keeps the sign out of the shift: -2 is 0xFFFE and goes
                  // out as FF FE.
                  samples += char(uint16_t(v) >> 8);
                  samples += char(uint16_t(v) & 0xFF);
              }
              if (st.textHeader) {
                  char text[128];
                  std::snprintf(text, sizeof text, "Sampling Period,%.3E\nTrigger Address,%ld\n",
                                double(st.period), st.triggerAddress);
                  out = text + block(samples, (long long)samples.size() + st.announceExtra) + "\n";
              } else {
                  uint32_t bits = 0;
                  std::memcpy(&bits, &st.period, sizeof bits);
                  std::string head;
                  // Shifting from the top byte down gives big-endian order on any host: 1.0f is
                  // 0x3F800000 and goes out as 3F 80 00 00.
                  for (int s = 24; s >= 0; s -= 8)
                      head += char((bits >> s) & 0xFF);
                  head += std::string(4, '\0');
                  const std::string data = head + samples;
                  out = block(data, (long long)data.size() + st.announceExtra) + "\n";
              }
          } else {
              return false;
          }
          return true;
      }) {}
