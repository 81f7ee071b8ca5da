// Port files: one text file per data port and per period between bank
// switches, read back by the WAV export and the audio display.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/soundwire/SoundWireAudio.h"
#include "plugins/soundwire/SoundWireSettings.h"
#include "plugins/soundwire/VkSoundWire.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace soundwire;

namespace {

// The order is shared by kPortKeys and by the values table in writePortFile; a key added or moved
// in one must be added or moved in all three.
enum PortKey {
    kKeySampleRate,
    kKeyBitCount,
    kKeyChCount,
    kKeyBank,
    kKeyDevice,
    kKeyDp,
    kKeyEnableCh,
    kKeySampleInterval,
    kKeyOffset1,
    kKeyOffset2,
    kKeyHStart,
    kKeyHStop,
    kKeyBlockPackMode,
    kKeyPortFlowMode,
    kKeyAudioFormat,
    kKeyCount
};
const char* const kPortKeys[kKeyCount] = {
    "[AUDIOINFO.SAMPLERATE]",        "[AUDIOINFO.BITCOUNT]",           "[AUDIOINFO.CHCOUNT]",
    "[SOUNDWIREINFO.BANK]",          "[SOUNDWIREINFO.DEVICE]",         "[SOUNDWIREINFO.DP]",
    "[SOUNDWIREINFO.ENABLECH]",      "[SOUNDWIREINFO.SAMPLEINTERVAL]", "[SOUNDWIREINFO.OFFSET1]",
    "[SOUNDWIREINFO.OFFSET2]",       "[SOUNDWIREINFO.HSTART]",         "[SOUNDWIREINFO.HSTOP]",
    "[SOUNDWIREINFO.BLOCKPACKMODE]", "[SOUNDWIREINFO.PORTFLOWMODE]",   "[SOUNDWIREINFO.AUDIOFORMAT]"};
const char kFileStart[] = "[SOUNDWIREDATA]";
const char kDataKey[] = "[SOUNDWIRE.DATA]";
const char kFileEnd[] = "[ENDDATA]";

// A decimal as atoi reads it, held to 32 bits.
int32_t toInt(const char* text) {
    const long long v = strtoll(text, nullptr, 10);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// Lines end in CR LF; readPortFile strips the CR again before it compares keys.
void appendLine(std::string& out, const char* text) {
    out += text;
    out += "\r\n";
}
void appendValue(std::string& out, long long v) {
    char t[32];
    snprintf(t, sizeof t, "%lld\r\n", v);
    out += t;
}

// What one port file holds.
struct PortFile {
    SoundWirePort header;
    std::vector<std::string> headerLines;
};

// Appends to *text. It fails only when the file cannot be opened; a read that stops early yields
// the text up to there. Binary mode keeps the line ends as written.
bool readWholeFile(const std::string& path, std::string* text) {
    FILE* f = nullptr;
    if (vqplugin::openFileUtf8(&f, path.c_str(), "rb") != 0 || !f)
        return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        text->append(buf, n);
    fclose(f);
    return true;
}

// Reads a port file: header values into `rec` (keys that are missing leave
// what it holds), data lines appended to its sample lists; `lines` gets the
// header lines the audio display shows. False when it cannot be opened.
bool readPortFile(const std::string& path, SoundWirePort& rec, std::vector<std::string>* lines) {
    std::string text;
    if (!readWholeFile(path, &text))
        return false;
    // The states follow each other: lines are ignored until the start line, then key and value
    // lines alternate, then data lines run to an empty line or the end key. A file without a start
    // line returns true and changes nothing.
    bool started = false, inData = false, firstData = true;
    int pendingKey = -1;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!started) {
            const size_t cut = line.find_first_of(" ,");
            started = line.compare(0, cut, kFileStart) == 0 &&
                      (cut == std::string::npos ? line.size() : cut) == strlen(kFileStart);
            if (started && lines)
                lines->push_back(kFileStart);
        } else if (inData) {
            if (line.empty() || line == kFileEnd) {
                inData = false;
                break;
            }
            const size_t comma = line.find(',');
            // writePortFile prints positions as unsigned 64-bit numbers; reading them the same way
            // and casting back restores a negative one, such as -1 from 18446744073709551615.
            const int64_t position = int64_t(strtoull(line.substr(0, comma).c_str(), nullptr, 10));
            // A line without a comma counts as a sample of value 0.
            const int32_t value = comma == std::string::npos ? 0 : toInt(line.c_str() + comma + 1);
            if (firstData && lines)
                lines->push_back(line.substr(0, comma));
            firstData = false;
            rec.samplePositions.push_back(position);
            rec.sampleValues.push_back(value);
        } else if (pendingKey >= 0) {
            // The line after a key is its value whatever it holds; for the numeric keys a blank or
            // non-numeric line reads as 0. Keys may come in any order ahead of the data, and a
            // repeated key overwrites.
            const int32_t v = toInt(line.c_str());
            switch (pendingKey) {
            case kKeySampleRate:
                rec.sampleRate = v;
                break;
            case kKeyBitCount:
                rec.wordLength = v;
                break;
            case kKeyChCount:
                break; // the channel list says how many
            case kKeyBank:
                rec.bank = v;
                break;
            case kKeyDevice:
                rec.device = v;
                break;
            case kKeyDp:
                rec.dataPort = v;
                break;
            case kKeyEnableCh: {
                // Replaced, not extended: several files read into one record append their samples
                // but must not pile up channels.
                rec.channelList.clear();
                memset(rec.channelEnabled, 0, sizeof rec.channelEnabled);
                size_t p = 0;
                while (p < line.size()) {
                    size_t q = line.find(',', p);
                    if (q == std::string::npos)
                        q = line.size();
                    if (q > p) {
                        const int32_t c = toInt(line.substr(p, q - p).c_str());
                        // Kept as read: a channel past 0-7 fails the record check.
                        rec.channelList.push_back(c);
                        if (c >= 0 && c <= 7)
                            rec.channelEnabled[c] = 1;
                    }
                    p = q + 1;
                }
                rec.hasChannels = rec.channelList.empty() ? 0 : 1;
                break;
            }
            case kKeySampleInterval:
                rec.sampleInterval = v;
                break;
            case kKeyOffset1:
                rec.offset1 = v;
                break;
            case kKeyOffset2:
                rec.offset2 = uint32_t(v);
                break;
            case kKeyHStart:
                rec.hStart = v;
                break;
            case kKeyHStop:
                rec.hStop = v;
                break;
            case kKeyBlockPackMode:
                rec.blockPackingMode = v;
                break;
            case kKeyPortFlowMode:
                rec.portFlowMode = v;
                break;
            case kKeyAudioFormat:
                rec.audioFormat = line == "PDM" ? 1 : 0;
                break;
            default:
                break;
            }
            // These five keys form the header handed out in `lines`, each followed by its value
            // line as read.
            if (lines &&
                (pendingKey == kKeySampleRate || pendingKey == kKeyBitCount || pendingKey == kKeyChCount ||
                 pendingKey == kKeyEnableCh || pendingKey == kKeySampleInterval)) {
                lines->push_back(kPortKeys[pendingKey]);
                lines->push_back(line);
            }
            pendingKey = -1;
        } else if (line == kDataKey) {
            inData = true;
            if (lines)
                lines->push_back(kDataKey);
        } else {
            for (int k = 0; k < kKeyCount; ++k)
                if (line == kPortKeys[k]) {
                    pendingKey = k;
                    break;
                }
        }
        if (last)
            break;
    }
    return true;
}

// The struct's defaults of 96 slots and 1 bit would pass for values read from a file; with zeros a
// missing key does not look like a real setting.
SoundWirePort zeroRecord() {
    SoundWirePort r;
    r.sampleInterval = 0;
    r.wordLength = 0;
    return r;
}

// Decides in writeWavGroups whether two files join into one WAV. A port that went from 48000 to
// 96000 Hz between bank switches has to start a new one, since a WAV header holds a single sample
// rate.
bool sameHeader(const SoundWirePort& a, const SoundWirePort& b) {
    return a.sampleRate == b.sampleRate && a.wordLength == b.wordLength && a.bank == b.bank &&
           a.device == b.device && a.dataPort == b.dataPort && a.channelList.size() == b.channelList.size() &&
           a.sampleInterval == b.sampleInterval && a.offset1 == b.offset1 && a.offset2 == b.offset2 &&
           a.hStart == b.hStart && a.hStop == b.hStop && a.blockPackingMode == b.blockPackingMode &&
           a.portFlowMode == b.portFlowMode && a.audioFormat == b.audioFormat;
}

// Bank, device, data port and counter from the decimal digits of the name's
// parts after "Soundwire" (the folder, which may hold "_", left out).
void portOfName(const std::string& path, int out[4]) {
    const size_t slash = path.find_last_of('/');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    out[0] = out[1] = out[2] = out[3] = 0;
    // For Soundwire_Bank0_Device3_DP1_12.tmp the parts are Bank0, Device3, DP1 and 12.tmp, giving
    // 0, 3, 1 and 12. Missing parts stay 0.
    size_t p = name.find('_');
    for (int i = 0; i < 4 && p != std::string::npos; ++i) {
        const size_t q = name.find('_', p + 1);
        const std::string part = name.substr(p + 1, q == std::string::npos ? std::string::npos : q - p - 1);
        long long v = 0;
        // The bound is tested before the multiplication, so v stays below 1000000000 and fits an
        // int; further digits are dropped.
        for (char c : part)
            if (c >= '0' && c <= '9' && v < 100000000)
                v = v * 10 + (c - '0');
        out[i] = int(v);
        p = q;
    }
}

} // namespace

// Writes one port to a new file and lists its name for readPortFiles, writeWavGroups and
// deletePortFiles. It does not check the record itself; writeActivePorts runs checkPortRecord
// first. False when creating, writing or closing fails.
bool VkSoundWire::writePortFile(const SoundWirePort& p) {
    char folder[4096];
    vqplugin::tempDirectory(folder, sizeof folder);
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // Without a working directory from the host the system's temporary
    // folder serves as it is, with no folder of ours made in it.
    char working[260] = {};
    vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, working);
    // With m_saveTxt the files go directly into the folder instead of Temp, and deletePortFiles
    // leaves them there.
    if (!m_saveTxt && working[0]) {
        dir += "Temp/";
        mkdir(dir.c_str(), 0777); // an existing folder is fine
    }
    const bool selected =
        p.bank == m_selectedBank && p.device == m_selectedDevice && p.dataPort == m_selectedPort;
    // The first free counter; a name that exists, a planted link included,
    // takes the next one.
    std::string name;
    int fd = -1;
    for (int counter = 0; counter < 100000; ++counter) {
        char base[96];
        snprintf(base, sizeof base, "Soundwire_Bank%d_Device%d_DP%d_%d.%s", p.bank, p.device, p.dataPort,
                 counter, m_saveTxt ? "txt" : "tmp");
        name = dir + base;
        // O_EXCL makes the test and the creation one step, so two programs cannot take the same
        // name. An error other than EEXIST, such as a missing folder, ends the search, as a higher
        // counter would not cure it.
        fd = vqplugin::createFileUtf8(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    // Listed before the creation is checked: a name that cannot be opened later ends the group in
    // writeWavGroups, so samples on either side of the gap are not joined.
    writtenPortFiles.push_back(name);
    if (selected)
        selectedPortFiles.push_back(name);
    if (fd < 0)
        return false;

    std::string out;
    out.reserve(600 + p.sampleValues.size() * 20);
    appendLine(out, kFileStart);
    // Indexed by PortKey. The zeros for the channel list and the audio format are placeholders, as
    // the loop writes these two as text.
    const long long values[kKeyCount] = {p.sampleRate,
                                         p.wordLength,
                                         (long long)p.channelList.size(),
                                         p.bank,
                                         p.device,
                                         p.dataPort,
                                         0,
                                         p.sampleInterval,
                                         p.offset1,
                                         p.offset2,
                                         p.hStart,
                                         p.hStop,
                                         p.blockPackingMode,
                                         p.portFlowMode,
                                         0};
    for (int k = 0; k < kKeyCount; ++k) {
        appendLine(out, kPortKeys[k]);
        if (k == kKeyEnableCh) {
            for (int32_t c : p.channelList) {
                char t[16];
                snprintf(t, sizeof t, "%d,", c);
                out += t;
            }
            out += "\r\n";
        } else if (k == kKeyAudioFormat) {
            appendLine(out, p.audioFormat == 1 ? "PDM" : "PCM");
        } else {
            appendValue(out, values[k]);
        }
    }
    appendLine(out, kDataKey);
    // Values are added as samples complete and positions at the interval's end, so the lists can
    // differ in length; entries without a partner are left out.
    const size_t n = std::min(p.sampleValues.size(), p.samplePositions.size());
    for (size_t i = 0; i < n; ++i) {
        char t[48];
        snprintf(t, sizeof t, "%" PRIu64 ",%d\r\n", uint64_t(p.samplePositions[i]), p.sampleValues[i]);
        out += t;
    }
    out += kFileEnd;
    const char* data = out.data();
    size_t left = out.size();
    bool ok = true;
    // write may take only part of the data or be interrupted by a signal, so the loop carries on
    // from where it stopped. A result of 0 counts as failure, which keeps the loop from running
    // forever.
    while (left > 0) {
        const ssize_t w = write(fd, data, left);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        data += w;
        left -= size_t(w);
    }
    // close stands first so that the descriptor is released even after a failed write; with ok
    // first, && would skip it. An error from close can report a late write failure, so it counts
    // too.
    return close(fd) == 0 && ok;
}

// Joins the selected port's files in the order they were written. Samples append while header
// values are overwritten, which leaves those of the last file. The first file that cannot be
// opened ends the reading, with everything before it kept.
void VkSoundWire::readPortFiles(SoundWirePort& p) {
    p = zeroRecord();
    std::vector<std::string> lines;
    for (const std::string& name : selectedPortFiles)
        if (!readPortFile(name, p, &lines))
            break;
    portHeaderLines = std::move(lines);
}

// Builds one WAV per run of consecutive files of a port with matching headers. Files at 48000,
// 48000 and 96000 Hz give two: the first two joined, then the third.
void VkSoundWire::writeWavGroups() {
    struct Entry {
        int port[4];
        size_t order;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < writtenPortFiles.size(); ++i) {
        Entry e;
        portOfName(writtenPortFiles[i], e.port);
        e.order = i;
        entries.push_back(e);
    }
    // Stable, because the counter is not compared: files of one port must keep the order they were
    // written in for their samples to join in that order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.port[0] != b.port[0])
            return a.port[0] < b.port[0];
        if (a.port[1] != b.port[1])
            return a.port[1] < b.port[1];
        return a.port[2] < b.port[2];
    });
    // A PDM stream takes the PDM clock (kHz) and audio rate of the settings,
    // as playback does: port files carry no PDM clock.
    const uint32_t pdmClockKHz = uint32_t(m_context->settingWords[kPdmRateAndPort]) & 0xFFFF;
    const uint32_t audioRate = uint32_t(m_context->settingWords[kAudioSampleRate]) & 0xFFFFFF;
    SoundWirePort group;
    bool open = false;
    // Saves the open group, if there is one, and closes it. A failed save adds its message to
    // wavFailures, and the groups after it are still handled.
    const auto save = [&] {
        if (!open)
            return;
        open = false;
        SoundWireAudio audio(m_context);
        // The conversion keeps the bit pattern, so a stored -1 becomes 0xFFFFFFFF.
        std::vector<uint32_t> values(group.sampleValues.begin(), group.sampleValues.end());
        std::vector<int> channels(group.channelList.begin(), group.channelList.end());
        const uint32_t rate =
            group.audioFormat == 1 ? audioRate : uint32_t(group.sampleRate < 0 ? 0 : group.sampleRate);
        if (!audio.saveWav(std::move(values), group.samplePositions, group.wordLength, rate, pdmClockKHz,
                           std::move(channels), group.audioFormat, m_wavFullScale, group.dataPort,
                           group.device, group.bank))
            wavFailures.push_back(audio.message());
    };
    for (const Entry& e : entries) {
        // A fresh record for each file, since readPortFile appends to the sample lists it is
        // given.
        SoundWirePort file = zeroRecord();
        if (!readPortFile(writtenPortFiles[e.order], file, nullptr)) {
            save();
            continue;
        }
        if (open && sameHeader(group, file)) {
            group.sampleValues.insert(group.sampleValues.end(), file.sampleValues.begin(),
                                      file.sampleValues.end());
            group.samplePositions.insert(group.samplePositions.end(), file.samplePositions.begin(),
                                         file.samplePositions.end());
            continue;
        }
        // The previous group must be saved before the move overwrites it.
        save();
        group = std::move(file);
        open = true;
    }
    // No later file triggers the save of the last group, so it happens here.
    save();
}

// Belongs after readPortFiles and writeWavGroups, which open the files by name. With m_saveTxt
// both the files and the list stay.
void VkSoundWire::deletePortFiles() {
    if (m_saveTxt)
        return;
    for (const std::string& name : writtenPortFiles)
        vqplugin::deleteFileUtf8(name.c_str());
    writtenPortFiles.clear();
}
