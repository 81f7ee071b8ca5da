#include "WiegandKit.h"
#include "plugins/wiegand/VkWiegand.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace wiegandtest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    const std::string cmd = std::string("python3 ") + WIEGAND_TRAFFIC_SCRIPT + " '" + path + "' " + tokens;
    return std::system(cmd.c_str()) == 0;
}

bool loadVcd(const std::string& path, int64_t scale) {
    std::ifstream in(path);
    std::string line, id0, id1;
    uint64_t levels = 3;
    int64_t t = -1;
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    while (std::getline(in, line)) {
        if (line.rfind("$var", 0) == 0) {
            std::istringstream w(line);
            std::string var, wire, size, id, name;
            w >> var >> wire >> size >> id >> name;
            (name == "d0" ? id0 : id1) = id;
        } else if (!line.empty() && line[0] == '#') {
            if (t >= 0 && (c.changes.empty() || c.changes.back().levels != levels))
                c.changes.push_back({t * scale, levels});
            t = std::stoll(line.substr(1));
        } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1')) {
            const uint64_t bit = line.substr(1) == id0 ? 1 : line.substr(1) == id1 ? 2 : 0;
            levels = line[0] == '1' ? levels | bit : levels & ~bit;
        }
    }
    c.tail = t * scale;
    return !c.changes.empty() && c.changes.front().position == 0;
}

bool install(const std::string& tokens, int64_t scale) {
    char path[] = "/tmp/wiegand_test_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    const bool ok = writeVcd(path, tokens) && loadVcd(path, scale);
    unlink(path);
    return ok;
}

void prepareContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate) {
    fakehost::initContext(ctx, abortWord);
    wiegand::writeDefaults(ctx);
    ctx->sampleRate = rate;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

std::vector<Item> decodeCapture(int64_t rate, bool abort, bool* ok) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    prepareContext(&ctx, &abortWord, rate);
    abortWord = abort ? 1 : 0;
    VkWiegand d;
    const bool done = d.decodeRun(&ctx);
    if (ok)
        *ok = done;
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string names(const std::vector<Item>& items) {
    using namespace wiegand;
    std::string s;
    char b[16];
    for (const Item& i : items) {
        const char* flag = (i.code & kParityFailed) ? "!" : "";
        if (i.code == kIdle)
            snprintf(b, sizeof b, "I");
        else if (i.code == kInvalid)
            snprintf(b, sizeof b, "U");
        else if ((i.code & 0xFFFF0000u) == kDataByte)
            snprintf(b, sizeof b, "D%02X", i.code & 0xFFu);
        else if ((i.code & ~(kParityFailed | 1u)) == kLeadingParity)
            snprintf(b, sizeof b, "L%u%s", i.code & 1u, flag);
        else if ((i.code & ~(kParityFailed | 1u)) == kTrailingParity)
            snprintf(b, sizeof b, "T%u%s", i.code & 1u, flag);
        else
            snprintf(b, sizeof b, "?%08X", i.code);
        s += s.empty() ? "" : " ";
        s += b;
    }
    return s;
}

} // namespace wiegandtest
