/*
 * Maps import schema ids to names and back by searching rows that the caller supplies, and
 * resolves the schema that a JSON text names. init() keeps the pointer without copying, so the
 * rows have to outlive their use here; before it runs, lookups find nothing. Id 0 stands for not
 * found, so no row can use it.
 */
#include "engine/remote/JsonSchemaTable.h"

#include "engine/foundation/JsonDoc.h"

#include <cstring>

namespace {
const JsonSchemaRow kBuiltin[] = {{1, "Electrical Validation"}, {2, "Power Sequence"}};

// Bytes of s that fit in n bytes without splitting a UTF-8 character.
int utf8Prefix(const QByteArray& s, int n) {
    if (s.size() <= n)
        return s.size();
    // Steps back while the first byte left out is a continuation byte. "abé" has 4 bytes; with n =
    // 3 the cut moves to 2 and drops the whole é.
    int k = n;
    while (k > 0 && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80)
        --k;
    return k;
}
} // namespace

void JsonSchemaTable::init(const JsonSchemaRow* rows, int count) {
    m_rows = rows;
    m_count = rows && count > 0 ? count : 0;
}

const char* JsonSchemaTable::nameOf(int id) const {
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].id == id)
            return m_rows[i].name;
    }
    return "Unknown";
}

int JsonSchemaTable::idOf(const char* name) const {
    if (!name)
        return 0;
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].name && std::strcmp(m_rows[i].name, name) == 0)
            return m_rows[i].id;
    }
    return 0;
}

int JsonSchemaTable::importSchemaOf(const char* jsonText, char out[260], QString* error) const {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return 0;
    };
    if (out)
        out[0] = '\0';
    if (error)
        error->clear();
    if (!jsonText)
        return fail(QStringLiteral("No JSON text"));
    vqjson::Document doc;
    if (!doc.parse(jsonText, std::strlen(jsonText)))
        return fail(doc.errorString());
    const vqjson::Value root = doc.root();
    if (!root.isObject())
        return fail(QStringLiteral("The JSON root is not an object"));
    const vqjson::Value schema = root.member("importSchema");
    if (!schema.isValid())
        return fail(QStringLiteral("No \"importSchema\" member"));
    if (!schema.isString())
        return fail(QStringLiteral("\"importSchema\" is not a string"));
    const QByteArray name = schema.toBytes();
    // Copied before the lookup, so an unknown schema returns 0 yet leaves its name in out.
    if (out) {
        const int n = utf8Prefix(name, 259);
        std::memcpy(out, name.constData(), static_cast<size_t>(n));
        out[n] = '\0';
    }
    const int id = idOf(name.constData());
    // The length test catches a NUL inside the name: "Power Sequence", a NUL and "x" make 16
    // bytes, but strcmp() sees only the first 14 and would match.
    if (id == 0 || static_cast<int>(std::strlen(name.constData())) != name.size())
        return fail(QStringLiteral("Unknown import schema"));
    return id;
}

const JsonSchemaRow* JsonSchemaTable::builtinRows() {
    return kBuiltin;
}

int JsonSchemaTable::builtinRowCount() {
    return static_cast<int>(sizeof kBuiltin / sizeof kBuiltin[0]);
}
