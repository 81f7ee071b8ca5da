#pragma once
// The OEM field overlay: "mctp_oem.txt" names bit fields of vendor-defined
// message bodies (Vendor PCI 0x7E, Vendor IANA 0x7F); the report adds one row
// per matching packet with the fields' values. The file is user text shared
// with the protocol analyzer's MCTP module, so every bound is checked here.
#include "engine/protocols/mctp/MCTPOemFile.h"

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mctp {

struct OemFieldRule {
    int32_t startByte = 0; // from the byte after the message type byte
    int32_t bit = 0;       // 0..7
    int32_t width = 1;     // 1..32
    bool bigEndian = false;
    std::string fieldName;
};

constexpr const char* kOemFileName = kMCTPOemFileName;
// Bounds of what a reader takes from the file: longer lines are skipped,
// lines past the count are not read, rules past the total or past the count
// of one key are skipped.
constexpr int kOemFileMaxLine = 512;
constexpr int kOemFileMaxLines = 16384;
constexpr int kOemMaxRules = 1024;
constexpr int kOemMaxRulesPerKey = 64;
// Each piece of an overlay text is cut to this many bytes.
constexpr int kOemPieceMax = 79;

// The file's path in the working directory the host sent; empty without one.
QString oemFilePath();
// The one writer of the default file, shared with the MCTP module.
using ::writeDefaultOemFile;
// The field's value, when its bytes lie inside the body.
bool extractOemField(const OemFieldRule& rule, const uint8_t* body, int64_t length, uint32_t* value);

class OemOverlay {
public:
    typedef std::map<std::string, std::vector<OemFieldRule>> Rules;

    // Empties the rules and reads them from the file at `path` (the working
    // directory's file when not given); writes the default file when it cannot
    // be opened. Marks the rules loaded either way.
    void readOemFile(const QString& path);
    void readOemFile() { readOemFile(oemFilePath()); }
    // "OEM[ Name:HEX ... ]" of one packet, empty when no rule applies; reads
    // the file first when no read happened yet.
    std::string oemOverlayText(uint32_t messageType, const uint8_t* body, int64_t length);

    bool loaded() const { return m_loaded; }
    const Rules& rules() const { return m_rules; }

private:
    bool m_loaded = false;
    Rules m_rules;
};

} // namespace mctp
