#include "QiKit.h"
#include "plugins/qi/VkQi.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace qitest {

bool writeVcd(const std::string& path, const std::string& tokens) {
    const std::string cmd = std::string("python3 ") + QI_TRAFFIC_SCRIPT + " '" + path + "' " + tokens;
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
    char path[] = "/tmp/qi_test_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return false;
    close(fd);
    const bool ok = writeVcd(path, tokens) && loadVcd(path);
    unlink(path);
    return ok;
}

void initQiContext(DecodeDataSetting* ctx, int32_t* abortWord, int64_t rate) {
    fakehost::initContext(ctx, abortWord);
    qi::writeDefaults(ctx);
    ctx->sampleRate = rate;
    ctx->PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx->captureEnd = fakehost::capture().tail + 1;
}

std::vector<Item> decodeCapture(uint32_t options, int64_t rate, bool abort) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    initQiContext(&ctx, &abortWord, rate);
    ctx.settingWords[qi::kWordOptions] = int32_t(options);
    abortWord = abort ? 1 : 0;
    VkQi d;
    d.resetArrays();
    d.decodeRun(&ctx);
    std::vector<Item> out;
    for (int64_t i = 0; i < d.codes.count(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::string itemNames(const std::vector<Item>& items) {
    std::string s;
    char b[16];
    size_t i = 0;
    for (; i + 1 < items.size(); i += 2) {
        const uint32_t v = items[i + 1].code;
        switch (items[i].code) {
        case qi::kPreamble:
            snprintf(b, sizeof b, "PRE");
            break;
        case qi::kHeader:
            snprintf(b, sizeof b, "H%02X", v);
            break;
        case qi::kMessage:
            snprintf(b, sizeof b, "M%02X", v);
            break;
        case qi::kCheckSum:
            snprintf(b, sizeof b, "C%02X", v);
            break;
        case qi::kCheckSumError:
            snprintf(b, sizeof b, "X%02X", v);
            break;
        case qi::kStart:
            snprintf(b, sizeof b, "s%u", v);
            break;
        case qi::kParity:
            snprintf(b, sizeof b, "p%u", v);
            break;
        case qi::kStop:
            snprintf(b, sizeof b, "t%u", v);
            break;
        case qi::kIdle:
            snprintf(b, sizeof b, "I");
            break;
        default:
            snprintf(b, sizeof b, "?%u", items[i].code);
            break;
        }
        s += s.empty() ? "" : " ";
        s += b;
    }
    if (i < items.size())
        s += items[i].code == qi::kIdle ? " |" : " ?";
    return s;
}

} // namespace qitest
