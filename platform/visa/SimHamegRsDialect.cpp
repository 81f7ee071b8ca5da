/*
 * Plays the brand's status, timebase and channel queries out of a shared State, while the
 * acquisition state itself lives in the scope. A command is first tried as a channel command, then
 * against the instrument-wide headers; what matches neither is handed back as false for the next
 * dialect or the generic part. Polling the condition register can complete an acquisition, so that
 * query has a side effect. RUN arms the scope here, where the generic part would make it idle.
 */
#include "platform/visa/SimHamegRsDialect.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {} // namespace

SimHamegRsDialect::SimHamegRsDialect(SimScpiScope& scope)
    : SimScpiDialect(scope, [](SimScpiScope& s, const std::string& command, std::string& out, State& st) {
          using A = SimScpiScope::Acquisition;
          const auto is = headerTest(command);

          const auto onChannel = [&](const std::string& rest, const Channel& c, int) {
              const auto at = [&rest](const char* pattern) { return SimScpiScope::headerIs(rest, pattern); };
              // Reading the waveform takes the scope's own lock, which works because handleCommand
              // releases it before it calls the dialects.
              const std::string data = c.waveform(s);
              if (at(":CHANnel:STATe?")) {
                  out = c.shown ? "1\n" : "0\n";
              } else if (at(":CHANnel:DATA:HEADer?")) {
                  const long long points = c.points >= 0 ? c.points : (long long)data.size();
                  out = "-5.0E-07,5.0E-07," + std::to_string(points) + (c.widthField ? ",1\n" : "\n");
              } else if (at(":CHANnel:DATA:XINCrement?")) {
                  out = number(st.xIncrement);
              } else if (at(":CHANnel:DATA:XORigin?")) {
                  // The record is centred on zero: a range of 1e-6 starts at -5e-7.
                  out = number(-st.range / 2);
              } else if (at(":CHANnel:DATA:YINCrement?")) {
                  out = number(c.yIncrement);
              } else if (at(":CHANnel:DATA:YORigin?")) {
                  out = number(c.yOrigin);
              } else if (at(":CHANnel:DATA:YRESolution?")) {
                  out = "8\n";
              } else if (at(":CHANnel:SCALe?")) {
                  out = number(c.voltsPerDiv);
              } else if (at(":CHANnel:POSition?")) {
                  out = number(c.position);
              } else if (at(":CHANnel:OFFSet?")) {
                  out = number(c.offset);
              } else if (at(":CHANnel:DATA?")) {
                  out = SimScpiScope::waveformReply(data, s.fault());
              }
              // Settings (coupling, bandwidth, points) are taken silently.
          };
          // True for any numbered CHANnel header, even one that onChannel leaves unanswered, so
          // such a command does not reach the generic part.
          if (takeChannelCommand(SimScpiScope::channelNode, command, st, onChannel))
              return true;
          if (is(":STATus:OPERation:EVENt?")) {
              out = "0\n";
          } else if (is(":STATus:OPERation:CONDition?")) {
              // The reply uses the state read before the change below, so with autoTrigger the
              // first poll reports armed and the next done: 16 then 32 with mxoRegisters, 8 then 0
              // without.
              const A a = s.acquisition();
              if (st.mxoRegisters)
                  out = a == A::Armed ? "16\n" : a == A::Done ? "32\n" : "0\n";
              else
                  out = a == A::Armed ? "8\n" : "0\n";
              if (a == A::Armed && st.autoTrigger)
                  s.setAcquisition(A::Done);
          } else if (is(":TIMebase:POSition?") || is(":TIMebase:HORizontal:POSition?")) {
              out = number(st.position);
          } else if (is(":TIMebase:ZOOM:STATe?")) {
              out = st.zoom ? "1\n" : "0\n";
          } else if (is(":TIMebase:RANGe?")) {
              out = number(st.range);
          } else if (is(":TIMebase:REFerence?")) {
              out = number(st.reference);
          } else if (is(":ACQuire:SRATe?")) {
              out = number(st.sampleRate);
          } else if (is(":ACQuire:RESolution?")) {
              // A rate of zero or less answers 0 instead of being divided by; 1e9 gives 1e-9.
              out = number(st.sampleRate > 0 ? 1.0 / st.sampleRate : 0.0);
          } else if (is("RUN")) {
              // The handheld's start after its single-shot mode.
              s.setAcquisition(A::Armed);
          } else {
              return false;
          }
          return true;
      }) {}
