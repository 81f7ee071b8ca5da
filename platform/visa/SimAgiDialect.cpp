/*
 * Plays the instrument's side of a SCPI conversation for a simulated oscilloscope. The constructor
 * hands its base class a handler that tries the channel commands first and then a chain of header
 * tests, writing any reply into out. Settings live in the State passed in, while the acquisition's
 * progress lives in the shared SimScpiScope. Some status queries also move that acquisition
 * forward, so the order in which a client polls matters.
 */
#include "platform/visa/SimAgiDialect.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// The line end is part of the format, so callers of number add none: 1.5 becomes
// "+1.500000E+00\n".
constexpr const char* kNumberFormat = "%+.6E\n";

} // namespace

SimAgiDialect::SimAgiDialect(SimScpiScope& scope)
    : SimScpiDialect(scope, [](SimScpiScope& s, const std::string& command, std::string& out, State& st) {
          using A = SimScpiScope::Acquisition;
          const auto is = headerTest(command);

          // ch counts from 0 while labels count from 1, so ch 0 answers "CH1" in quotes. Setting
          // the display takes "1" or "ON" as on, and any other argument turns the channel off.
          const auto onChannel = [&](const std::string& rest, Channel& c, int ch) {
              if (SimScpiScope::headerIs(rest, ":CHANnel:DISPlay?"))
                  out = c.displayed ? "1\n" : "0\n";
              else if (SimScpiScope::headerIs(rest, ":CHANnel:SCALe?"))
                  out = number(c.voltsPerDiv, kNumberFormat);
              else if (SimScpiScope::headerIs(rest, ":CHANnel:PROBe?"))
                  out = st.probeReply + "\n";
              else if (SimScpiScope::headerIs(rest, ":CHANnel:PROBe:ATTenuation?"))
                  out = "DIV" + st.probeReply + "\n";
              else if (SimScpiScope::headerIs(rest, ":CHANnel:LABel?"))
                  out = "\"CH" + std::to_string(ch + 1) + "\"\n";
              else if (SimScpiScope::headerIs(rest, ":CHANnel:DISPlay"))
                  c.displayed =
                      SimScpiScope::argumentOf(rest) == "1" || SimScpiScope::argumentOf(rest) == "ON";
          };
          if (takeChannelCommand(SimScpiScope::channelNode, command, st, onChannel))
              return true;
          if (is(":ACQuire:SRATe?") || is(":ACQuire:SRATe:ANALog?")) {
              out = number(st.sampleRate, kNumberFormat);
          } else if (is(":AER?")) {
              // The state is copied before it may change, so the reply describes the moment of the
              // query. An armed acquisition already answers 1, and with autoTrigger this same
              // query completes it.
              const A a = s.acquisition();
              out = a == A::Idle ? "0\n" : "1\n";
              if (a == A::Armed && st.autoTrigger)
                  s.setAcquisition(A::Done);
          } else if (is("*OPC?")) {
              out = "1\n";
              // Completes an armed acquisition as :AER? does. The condition query further down
              // only reads the state, so polling it alone leaves an armed acquisition at 8.
              if (s.acquisition() == A::Armed && st.autoTrigger)
                  s.setAcquisition(A::Done);
          } else if (is(":OPERegister:EVENt?")) {
              out = "0\n";
          } else if (is(":OPERegister:CONDition?")) {
              // Bit 3: running, until the armed acquisition has triggered.
              out = s.acquisition() == A::Armed ? "8\n" : "0\n";
          } else if (is(":TIMebase:DELay?") || is(":TIMebase:WINDow:DELay?") || is(":TIMebase:OFFSet?")) {
              out = number(st.delay, kNumberFormat);
          } else if (is(":TIMebase:RANGe?")) {
              out = number(st.range, kNumberFormat);
          } else if (is(":TIMebase:SCALe?")) {
              out = number(st.scale, kNumberFormat);
          } else if (is(":TIMebase:RANGe")) {
              // Range and scale are stored separately: setting one does not alter what the other
              // query answers. atof turns an argument that is not a number into 0.
              st.range = std::atof(SimScpiScope::argumentOf(command).c_str());
          } else if (is(":TIMebase:SCALe")) {
              st.scale = std::atof(SimScpiScope::argumentOf(command).c_str());
          } else if (is(":WAVeform:POINts?") || is(":ACQuire:POINts?") || is(":ACQuire:POINts:ANALog?")) {
              out = std::to_string(st.points) + "\n";
          } else if (is(":WAVeform:SOURce")) {
              std::string rest2;
              int c = -1;
              // An argument that names no channel below kChannels leaves the previous source in
              // place, so st.source stays a valid index for the waveform queries that follow.
              if (SimScpiScope::channelNode(SimScpiScope::argumentOf(command), &rest2, &c) && c >= 0 &&
                  c < kChannels)
                  st.source = c;
          } else if (is(":WAVeform:XINCrement?")) {
              // The time between samples: a rate of 1e9 gives +1.000000E-09. A rate of 0 or less
              // answers 0 instead of dividing by it.
              out = number(st.sampleRate > 0 ? 1.0 / st.sampleRate : 0.0, kNumberFormat);
          } else if (is(":WAVeform:XORigin?")) {
              // Puts time zero in the middle of the record: a range of 0.01 starts at
              // -5.000000E-03. The stored delay does not enter into it.
              out = number(-st.range / 2, kNumberFormat);
          } else if (is(":WAVeform:XREFerence?")) {
              out = "0\n";
          } else if (is(":WAVeform:YINCrement?")) {
              // The scaling follows the selected source, so a client must send :WAVeform:SOURce
              // before it asks for these values or the data.
              out = number(st.channels[st.source].yIncrement, kNumberFormat);
          } else if (is(":WAVeform:YORigin?")) {
              out = number(st.channels[st.source].yOrigin, kNumberFormat);
          } else if (is(":WAVeform:YREFerence?")) {
              out = "128\n";
          } else if (is(":WAVeform:DATA?")) {
              const Channel& c = st.channels[st.source];
              out = SimScpiScope::waveformReply(c.waveform(s), s.fault());
          } else if (is(":ACQuire:INTerpolate?")) {
              out = "1\n";
          } else {
              // Tells the caller that this dialect does not know the command; this branch leaves
              // out unchanged.
              return false;
          }
          return true;
      }) {}
