#include "UfcsKit.h"

#include "plugins/ufcs/VkUFCS.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ufcstest {

bool writeVcd(const std::string& path, const std::string& args) {
    const std::string cmd = std::string("python3 ") + UFCS_TRAFFIC_SCRIPT + " '" + path + "' " + args;
    return std::system(cmd.c_str()) == 0;
}

bool loadVcd(const std::string& path) {
    std::ifstream in(path);
    std::string line, ids[2];
    uint64_t levels = 3;
    int64_t t = -1;
    int vars = 0;
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    while (std::getline(in, line)) {
        if (line.rfind("$var", 0) == 0) {
            std::istringstream w(line);
            std::string var, wire, size, id, name;
            w >> var >> wire >> size >> id >> name;
            if (vars < 2)
                ids[name == "rx" ? 1 : 0] = id;
            ++vars;
        } else if (!line.empty() && line[0] == '#') {
            if (t >= 0 && (c.changes.empty() || c.changes.back().levels != levels))
                c.changes.push_back({t, levels});
            t = std::stoll(line.substr(1));
        } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1')) {
            for (int k = 0; k < 2; ++k)
                if (line.substr(1) == ids[k])
                    levels = line[0] == '1' ? levels | (uint64_t(1) << k) : levels & ~(uint64_t(1) << k);
        }
    }
    c.tail = t;
    return !c.changes.empty() && c.changes.front().position == 0;
}

bool install(const std::string& args) {
    char path[] = "/tmp/ufcs_test_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    const bool ok = writeVcd(path, args) && loadVcd(path);
    unlink(path);
    return ok;
}

void initContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate) {
    fakehost::initContext(ctx, abortWord);
    ctx->sampleRate = rate;
    ctx->roleCount = 2;
    ctx->roleChannels[0] = 0;
    ctx->roleChannels[1] = 1;
    ctx->settingWords[ufcs::kWordColour] = ufcs::kDefaultColours;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

Decoded decode(int64_t rate, uint32_t word0, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initContext(&ctx, &abortWord, rate);
    ctx.settingWords[ufcs::kWordRange] = int32_t(word0);
    abortWord = abort ? 1 : 0;
    VkUFCS d;
    Decoded out;
    out.count = d.run(&ctx);
    for (int s = 0; s < 2; ++s)
        for (int64_t i = 0; i < d.slotCodes(s).count(); ++i)
            out.slot[s].push_back({d.slotPositions(s).at(i), d.slotCodes(s).at(i)});
    return out;
}

std::string describe(const std::vector<Item>& items) {
    std::string s;
    char b[24];
    for (const Item& i : items) {
        const uint32_t c = i.code, v = c & 0xFFu, k = (c >> 8) & 0xFFu;
        switch (c >> 24) {
        case 0x80:
            snprintf(b, sizeof b, "S");
            break;
        case 0x40:
            snprintf(b, sizeof b, "H%u=%02X", k, v);
            break;
        case 0x20:
            snprintf(b, sizeof b, "C=%02X", v);
            break;
        case 0x10:
            snprintf(b, sizeof b, "D%u=%02X", k, v);
            break;
        case 0x08:
            snprintf(b, sizeof b, "U%u=%02X", k, v);
            break;
        case 0x04:
            snprintf(b, sizeof b, "R%u=%02X", k, v);
            break;
        case 0x02:
            snprintf(b, sizeof b, "K=%02X", v);
            break;
        default:
            snprintf(b, sizeof b, c == 0 ? "I" : "?%08X", c);
            break;
        }
        if (!s.empty())
            s += ' ';
        s += b;
    }
    return s;
}

} // namespace ufcstest
