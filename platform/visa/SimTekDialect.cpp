/*
 * Answers Tektronix-style text commands for a simulated scope by installing one handler through
 * the `SimScpiDialect` base. A command that names a channel is split into a channel index and a
 * remainder and goes to `onChannel`; the others run through a chain of header tests. Settings come
 * from the shared `State`, while the acquisition state and the fault are read from the
 * `SimScpiScope` itself. `DATA:SOURCE` must come before the queries that depend on it, since
 * `CURVe?` uses the last source chosen.
 */
#include "platform/visa/SimTekDialect.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// "CH2:OFFSet?" → "OFFSET?" and channel 1;
// "SELECT:CH2?" → "SELECT?" and 1; false for a command naming no channel.
bool tekChannelCommand(const std::string& command, std::string* rest, int* channel) {
    // The whole command is upper-cased here, so the remainder is too, and `onChannel` can compare
    // it with plain capital strings.
    const std::string u = SimScpiScope::upper(command);
    size_t at = 0;
    std::string prefix;
    if (u.compare(0, 2, "CH") == 0 && u.size() > 2 && std::isdigit(static_cast<unsigned char>(u[2]))) {
        at = 2;
    } else {
        for (const char* p : {"SELECT:CH", "SEL:CH", "DATA:SOURCE CH", "DATA:SOU CH", "DAT:SOU CH"}) {
            const std::string w(p);
            if (u.compare(0, w.size(), w) == 0 && u.size() > w.size() &&
                std::isdigit(static_cast<unsigned char>(u[w.size()]))) {
                // Starting the search three characters before the end skips the "CH" and strips
                // the separator: "DATA:SOURCE CH" becomes "DATA:SOURCE". For "SELECT:CH2?" the
                // prefix is "SELECT" and the text after the digits is "?", which gives "SELECT?".
                prefix = w.substr(0, w.find_last_not_of(" :", w.size() - 3) + 1);
                at = w.size();
                break;
            }
        }
        // Zero can stand for "no match" because both matching paths set `at` to 2 or more.
        if (!at)
            return false;
    }
    size_t i = at;
    while (i < u.size() && std::isdigit(static_cast<unsigned char>(u[i])))
        ++i;
    *channel = std::atoi(u.substr(at, i - at).c_str()) - 1;
    *rest = prefix.empty() ? u.substr(i < u.size() && u[i] == ':' ? i + 1 : i) : prefix + u.substr(i);
    return true;
}

} // namespace

// `armedOnce` is held by a shared pointer so that copies of the handler see one flag, and so that
// the non-mutable lambda can change it.
SimTekDialect::SimTekDialect(SimScpiScope& scope)
    : SimScpiDialect(scope, [armedOnce = std::make_shared<bool>(false)](
                                SimScpiScope& s, const std::string& command, std::string& out, State& st) {
          using A = SimScpiScope::Acquisition;
          const auto is = headerTest(command);

          const auto onChannel = [&](const std::string& rest, Channel& c, int ch) {
              if (rest == "SELECT?" || rest == "SEL?") {
                  out = c.selected ? "1\n" : "0\n";
              } else if (rest == "DATA:SOURCE" || rest == "DATA:SOU" || rest == "DAT:SOU") {
                  st.source = ch;
              } else if (rest == "OFFSET?" || rest == "OFFS?") {
                  out = number(c.offset);
              } else if (rest == "POSITION?" || rest == "POS?") {
                  out = number(c.position);
              } else if (rest == "SCALE?" || rest == "SCAL?") {
                  out = number(c.scale);
              } else if (rest == "PROBE?" || rest == "PROBEFUNC:EXTATTEN?") {
                  out = number(c.probe);
              } else if (rest == "PROBE:GAIN?") {
                  out = number(1.0 / c.probe);
              } else if (rest == "LABEL?" || rest == "LABEL:NAME?") {
                  out = "\"\"\n";
              }
          };
          if (takeChannelCommand(tekChannelCommand, command, st, onChannel))
              return true;
          if (is("TRIGger:STATE?")) {
              const A a = s.acquisition();
              // With `reportsArmed` and `autoTrigger` on, polls after "STATE RUN" read ARMED,
              // READY, SAVE: the READY answer itself completes the acquisition.
              if (a == A::Armed && st.reportsArmed && !*armedOnce) {
                  *armedOnce = true;
                  out = "ARMED\n";
              } else if (a == A::Armed) {
                  out = "READY\n";
                  if (st.autoTrigger)
                      s.setAcquisition(A::Done);
              } else {
                  out = a == A::Done ? "SAVE\n" : "AUTO\n";
              }
          } else if (is("BUSY?")) {
              out = s.acquisition() == A::Armed ? "1\n" : "0\n";
          } else if (is("ACQuire:STATE?")) {
              // Idle counts as still acquiring here, though `BUSY?` answers 0 for it; only Done
              // gives 0.
              out = s.acquisition() == A::Done ? "0\n" : "1\n";
          } else if (is("STATE") && SimScpiScope::argumentOf(command) == "RUN") {
              s.setAcquisition(A::Armed);
              *armedOnce = false;
          } else if (is("HORizontal:RECOrdlength?")) {
              // A length of 0 is a real setting; only a negative one falls back to the byte size
              // of the selected source's waveform.
              const long long n = st.recordLength >= 0 ? st.recordLength
                                                       : (long long)st.channels[st.source].waveform(s).size();
              out = std::to_string(n) + "\n";
          } else if (is("HORizontal:MAIn:SAMPLERate?") || is("HORizontal:SAMPLERate?")) {
              out = number(st.sampleRate);
          } else if (is("WFMPre:XINcr?") || is("WFMOutpre:XINcr?")) {
              out = number(st.xIncrement);
          } else if (is("WFMPre:YOFf?") || is("WFMOutpre:YOFf?")) {
              out = number(st.yOffset);
          } else if (is("WFMPre:YMUlt?") || is("WFMOutpre:YMUlt?")) {
              out = number(st.yMultiplier);
          } else if (is("HORizontal:DELay:MODe?") || is("HORizontal:DELay:STATE?")) {
              out = st.delayOn ? "1\n" : "0\n";
          } else if (is("HORizontal:DELay:TIMe?")) {
              out = number(st.delayTime);
          } else if (is("HORizontal:POSition?") || is("HORizontal:TRIGger:POSition?")) {
              out = number(st.position);
          } else if (is("HORizontal:SCAle?") || is("HORizontal:MAIn:SCAle?")) {
              out = number(st.horizontalScale);
          } else if (is("CURVe?")) {
              out = SimScpiScope::waveformReply(st.channels[st.source].waveform(s), s.fault());
          } else {
              // Returning false leaves the command to the scope's generic part.
              return false;
          }
          return true;
      }) {}
