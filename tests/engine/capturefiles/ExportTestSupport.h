/*
 * Supplies both ends of an export test: sample stores built from literal records, and a reader
 * that parses the exported VCD text back into values to compare. makeStore fills a store from the
 * records, and craftedCapture uses it for one fixed capture. readVcd splits the text into tokens,
 * reads the declarations, then collects each variable's changes with times converted to
 * picoseconds. It stops at the first error and reports it in the returned VcdDump, so check ok
 * before using the rest.
 */
#pragma once
// Captures built in memory for the export tests and a small VCD reader of
// our own that knows nothing of the exporter.
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/vQListBase.h"
#include "engine/capturefiles/LaExport.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace exporttest {

struct Record {
    quint64 time;
    std::vector<unsigned char> bytes;
};

// A store of `width`-byte records.
inline std::unique_ptr<cSampleStore> makeStore(int width, const std::vector<Record>& records) {
    auto s = std::make_unique<cSampleStore>();
    s->recordWidth = quint16(width);
    s->channelBits = quint16(width * 8);
    for (const Record& r : records) {
        const unsigned long long t = r.time;
        s->timestamps->append(&t);
        std::vector<unsigned char> b = r.bytes;
        // Brings each record to exactly width bytes: short ones are padded with zeros, longer ones
        // lose their tail. The append below reads width bytes from this buffer.
        b.resize(size_t(width), 0);
        s->values->appendMany(b.data(), width);
    }
    if (!records.empty())
        s->lastTimestamp = records.back().time;
    return s;
}

constexpr quint64 kCraftedRate = 100000000; // 10 ns

// The capture of tests/fixtures/la/export/README.md.
inline std::unique_ptr<cSampleStore> craftedCapture() {
    // Each record after the first changes just one of the two bytes, and the gaps between times
    // are uneven (10000, 20000, 10000, 30000).
    return makeStore(2, {{0, {0x01, 0x00}},
                         {10000, {0x01, 0x01}},
                         {30000, {0xA8, 0x01}},
                         {40000, {0xA8, 0x00}},
                         {70000, {0xF9, 0x00}}});
}

using ExportFn = LaExportResult (*)(const LaExportJob&, QIODevice*);
using FileExportFn = LaExportResult (*)(const LaExportJob&, const QString&);

inline LaExportLabel label(const char* name, int kind, std::vector<int> channels, int format = 0) {
    LaExportLabel l;
    l.name = QString::fromUtf8(name);
    l.kind = kind;
    l.channels = std::move(channels);
    l.displayFormat = format;
    return l;
}

// One variable of a dump: its declared width and name, and its values with
// their times in ps.
struct VcdVar {
    int width = 0;
    std::string name;
    std::vector<std::pair<quint64, std::string>> changes;
};

// ok stays false until the whole text has been read; after a failure the other fields hold
// whatever was parsed before it. The map sorts by identifier, so order is needed to check the
// sequence of declarations.
struct VcdDump {
    bool ok = false;
    std::string error;
    quint64 unitPs = 0;
    quint64 lastTime = 0;               // ps of the last time line
    std::map<std::string, VcdVar> vars; // by identifier
    std::vector<std::string> order;     // identifiers in declaration order
};

// Reads a dump the way a strict reader does: tokens separated by white
// space, declarations up to $enddefinitions, then #time, 0/1/x/z + id and
// b<bits> id. Times must not go back; values must fit their variable.
inline VcdDump readVcd(const QByteArray& text) {
    VcdDump d;
    std::vector<std::string> tok;
    std::string cur;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // Runs of white space add no empty tokens, so the value loop can look at t[0] without
            // a length check.
            if (!cur.empty())
                tok.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        tok.push_back(cur);
    // Returns a copy of the dump, so that each error is a single return statement.
    auto fail = [&](const std::string& why) {
        d.ok = false;
        d.error = why;
        return d;
    };
    size_t i = 0;
    bool defs = true;
    // If the tokens run out first, defs stays true and the check after the loop fails the dump.
    while (defs && i < tok.size()) {
        const std::string t = tok[i++];
        if (t == "$enddefinitions") {
            if (i >= tok.size() || tok[i++] != "$end")
                return fail("$enddefinitions without $end");
            defs = false;
        } else if (t == "$timescale") {
            // Number, unit and $end must be three separate tokens: "1 ns $end" passes, "1ns $end"
            // does not.
            if (i + 2 >= tok.size() || tok[i + 2] != "$end")
                return fail("timescale form");
            const std::string n = tok[i], u = tok[i + 1];
            i += 3;
            if (n != "1" && n != "10" && n != "100")
                return fail("timescale number " + n);
            // Femtoseconds map to 0 because a whole number of picoseconds cannot hold them; the
            // test below refuses them like an unknown unit.
            static const std::map<std::string, quint64> units = {{"fs", 0},          {"ps", 1},
                                                                 {"ns", 1000},       {"us", 1000000},
                                                                 {"ms", 1000000000}, {"s", 1000000000000ull}};
            auto it = units.find(u);
            if (it == units.end() || it->second == 0)
                return fail("timescale unit " + u);
            // "10 ns" gives 10 * 1000 = 10000 ps a unit.
            d.unitPs = std::stoull(n) * it->second;
        } else if (t == "$var") {
            // The four tokens are type, width, identifier and name; the type is not checked. $end
            // must follow the name directly, so a separate bit range such as "[7:0]" is refused.
            if (i + 4 >= tok.size() || tok[i + 4] != "$end")
                return fail("$var form");
            VcdVar v;
            v.width = std::stoi(tok[i + 1]);
            const std::string id = tok[i + 2];
            v.name = tok[i + 3];
            i += 5;
            if (v.width < 1)
                return fail("width");
            for (char c : v.name)
                if (!(isalnum((unsigned char)c) || c == '_'))
                    return fail("name " + v.name);
            // Two variables sharing one identifier are refused, as their changes would land in a
            // single entry.
            if (d.vars.count(id))
                return fail("identifier used twice: " + id);
            d.vars[id] = v;
            d.order.push_back(id);
        } else if (t == "$version" || t == "$scope" || t == "$upscope" || t == "$comment" || t == "$date") {
            // The contents are skipped, so scopes are not tracked and variables form one flat
            // list. A missing $end runs to the end of the text, which then fails for want of
            // $enddefinitions.
            while (i < tok.size() && tok[i] != "$end")
                ++i;
            ++i;
        } else {
            return fail("unexpected " + t);
        }
    }
    if (defs || d.unitPs == 0)
        return fail("no definitions or timescale");
    quint64 now = 0;
    bool timeSeen = false;
    while (i < tok.size()) {
        const std::string t = tok[i++];
        if (t[0] == '#') {
            // With a unit of 10000 ps, "#5" becomes 50000 ps.
            const quint64 v = std::stoull(t.substr(1)) * d.unitPs;
            // Equal times pass; only a step backwards fails.
            if (timeSeen && v < now)
                return fail("time goes back");
            now = v;
            timeSeen = true;
        } else if (t[0] == 'b') {
            if (i >= tok.size() || !d.vars.count(tok[i]))
                return fail("vector without a known identifier");
            VcdVar& v = d.vars[tok[i++]];
            // "b101" for a variable of width 8 is stored as "00000101", so vector values can be
            // compared at full width.
            const std::string bits = t.substr(1);
            if (int(bits.size()) > v.width || bits.find_first_not_of("01xz") != std::string::npos)
                return fail("vector value " + bits);
            // Left-extend with zeros as the standard does.
            v.changes.emplace_back(now, std::string(size_t(v.width) - bits.size(), '0') + bits);
        } else if (t[0] == '0' || t[0] == '1' || t[0] == 'x' || t[0] == 'z') {
            // A scalar joins value and identifier in one token: "1!" sets "!" to 1.
            const std::string id = t.substr(1);
            if (!d.vars.count(id))
                return fail("scalar without a known identifier " + id);
            d.vars[id].changes.emplace_back(now, t.substr(0, 1));
        } else if (t == "$dumpvars" || t == "$end") {
        } else {
            return fail("unexpected token " + t);
        }
        // Runs after every token, so even $dumpvars must come after the first time line.
        if (!timeSeen)
            return fail("value before the first time");
    }
    // Also counts a closing time line with no changes after it, so a test can check where the dump
    // ends.
    d.lastTime = now;
    d.ok = true;
    return d;
}

} // namespace exporttest
