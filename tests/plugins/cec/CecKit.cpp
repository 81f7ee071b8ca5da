#include "CecKit.h"
#include "plugins/cec/VqCEC_Analysis.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace cectest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    const std::string cmd = std::string("python3 ") + CEC_TRAFFIC_SCRIPT + " '" + path + "' " + tokens;
    return std::system(cmd.c_str()) == 0;
}

bool loadVcd(const std::string& path) {
    std::ifstream in(path);
    std::string line, id;
    uint64_t levels = 1;
    int64_t t = -1;
    fakehost::Capture& c = fakehost::capture();
    c = fakehost::Capture();
    while (std::getline(in, line)) {
        if (line.rfind("$var", 0) == 0) {
            std::istringstream w(line);
            std::string var, wire, size, name;
            w >> var >> wire >> size >> id >> name;
        } else if (!line.empty() && line[0] == '#') {
            if (t >= 0 && (c.changes.empty() || c.changes.back().levels != levels))
                c.changes.push_back({t, levels});
            t = std::stoll(line.substr(1));
        } else if (line.size() >= 2 && (line[0] == '0' || line[0] == '1') && line.substr(1) == id) {
            levels = line[0] == '1' ? 1 : 0;
        }
    }
    c.tail = t;
    return !c.changes.empty() && c.changes.front().position == 0;
}

bool install(const std::string& tokens) {
    char path[] = "/tmp/cec_test_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    const bool ok = writeVcd(path, tokens) && loadVcd(path);
    unlink(path);
    return ok;
}

std::vector<Item> decodeCapture(uint32_t format, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    ctx.sampleRate = kRate;
    ctx.settingWords[cec::kWordFormat] = int32_t(format);
    ctx.settingWords[cec::kWordRange] = 0;
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    abortWord = abort ? 1 : 0;
    VqCEC_Analysis d;
    d.resetArrays();
    d.decodeRun(&ctx);
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string describe(const std::vector<Item>& items) {
    std::string s;
    char b[48];
    for (const Item& i : items) {
        snprintf(b, sizeof b, "%lld:%08X ", (long long)i.pos, i.code);
        s += b;
    }
    return s;
}

} // namespace cectest
