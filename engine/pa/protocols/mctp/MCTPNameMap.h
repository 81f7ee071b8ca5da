#pragma once
// A constant code-to-name table of the payload decoders: filled once from
// literals, then only read, so its texts are shared and never copied out.
#include "engine/protocols/mctp/MctpValueName.h"

#include <QHash>
#include <QString>
#include <initializer_list>

struct MCTPNamed {
    int key;
    const char* name;
};

using MCTPNameMap = QHash<int, QString>;

inline MCTPNameMap mctpNameMap(std::initializer_list<MCTPNamed> entries) {
    MCTPNameMap m;
    m.reserve(int(entries.size()));
    for (const MCTPNamed& e : entries)
        m.insert(e.key, QString::fromLatin1(e.name));
    return m;
}

// The short names of a vocabulary table (it ends at a null short name).
inline MCTPNameMap mctpNameMap(const mctp::MctpValueName* table) {
    MCTPNameMap m;
    for (const mctp::MctpValueName* e = table; e->shortName; ++e)
        m.insert(int(e->code), QString::fromLatin1(e->shortName));
    return m;
}
