/*
 * Parses a JSON text into a RapidJSON tree and answers questions about it through light views.
 * Document owns the tree, and each view holds an untyped pointer into it that V() casts back. The
 * accessors check the kind and index before they touch the tree, because RapidJSON itself only
 * asserts on a wrong kind.
 */
#include "engine/foundation/JsonDoc.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace vqjson {

namespace {
const rapidjson::Value* V(const void* p) {
    return static_cast<const rapidjson::Value*>(p);
}

// Deepest nesting of arrays and objects, counted outside strings, so that a
// hostile text is refused before any tree is built for it.
int nestingDepth(const char* s, size_t n) {
    int depth = 0, most = 0;
    bool inString = false;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            most = std::max(most, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return most;
}
} // namespace

// Views point into this tree, so those taken before another parse() must not be used after it.
struct Document::Impl {
    rapidjson::Document doc;
};

Document::Document() : d(new Impl) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Document::~Document() = default;

bool Document::parse(const char* text, size_t length) {
    // Everything is reset first, so a failed parse leaves no earlier result behind. The offset
    // stays 0 unless the parser itself reports an error.
    d->doc.SetNull();
    m_ok = false;
    m_error.clear();
    m_errorOffset = 0;
    if (!text) {
        m_error = QStringLiteral("JSON error at offset 0: no text");
        return false;
    }
    if (nestingDepth(text, length) > kMaxDepth) {
        m_error = QStringLiteral("JSON error: nested deeper than %1 levels").arg(kMaxDepth);
        return false;
    }
    // Iterative parsing: no recursion on the machine stack whatever the text.
    d->doc.Parse<rapidjson::kParseIterativeFlag>(text, length);
    if (d->doc.HasParseError()) {
        m_errorOffset = d->doc.GetErrorOffset();
        m_error = QStringLiteral("JSON error at offset %1: %2")
                      .arg(m_errorOffset)
                      .arg(QString::fromUtf8(rapidjson::GetParseError_En(d->doc.GetParseError())));
        d->doc.SetNull();
        return false;
    }
    m_ok = true;
    return true;
}

// After a failed parse the view is invalid, whereas the text "null" gives a valid view whose
// isNull() is true.
Value Document::root() const {
    return m_ok ? Value(&d->doc) : Value();
}

bool Value::isNull() const {
    return m_v && V(m_v)->IsNull();
}
bool Value::isBool() const {
    return m_v && V(m_v)->IsBool();
}
bool Value::isNumber() const {
    return m_v && V(m_v)->IsNumber();
}
bool Value::isString() const {
    return m_v && V(m_v)->IsString();
}
bool Value::isArray() const {
    return m_v && V(m_v)->IsArray();
}
bool Value::isObject() const {
    return m_v && V(m_v)->IsObject();
}

bool Value::toBool() const {
    return isBool() && V(m_v)->GetBool();
}

double Value::toDouble() const {
    return isNumber() ? V(m_v)->GetDouble() : 0.0;
}

qint64 Value::toInt64() const {
    if (!isNumber())
        return 0;
    const rapidjson::Value* v = V(m_v);
    // Holds for numbers written without fraction or exponent that fit 64 signed bits. 3.0 is
    // stored as a double and gives 0, as does 9223372036854775808.
    if (v->IsInt64())
        return v->GetInt64();
    return 0;
}

QByteArray Value::toBytes() const {
    if (!isString())
        return QByteArray();
    return QByteArray(V(m_v)->GetString(), static_cast<int>(V(m_v)->GetStringLength()));
}

QString Value::toString() const {
    return QString::fromUtf8(toBytes());
}

int Value::size() const {
    if (isArray())
        return static_cast<int>(V(m_v)->Size());
    if (isObject())
        return static_cast<int>(V(m_v)->MemberCount());
    return 0;
}

Value Value::at(int i) const {
    if (!isArray() || i < 0 || i >= size())
        return Value();
    return Value(&(*V(m_v))[static_cast<rapidjson::SizeType>(i)]);
}

QByteArray Value::memberName(int i) const {
    if (!isObject() || i < 0 || i >= size())
        return QByteArray();
    const auto& m = V(m_v)->MemberBegin()[i];
    return QByteArray(m.name.GetString(), static_cast<int>(m.name.GetStringLength()));
}

Value Value::memberValue(int i) const {
    if (!isObject() || i < 0 || i >= size())
        return Value();
    return Value(&V(m_v)->MemberBegin()[i].value);
}

Value Value::member(const char* name) const {
    if (!isObject() || !name)
        return Value();
    const size_t len = std::strlen(name);
    // A linear scan, so each lookup costs time in proportion to the member count. With
    // {"a":1,"a":2} the name "a" finds 1.
    for (auto it = V(m_v)->MemberBegin(); it != V(m_v)->MemberEnd(); ++it) {
        if (it->name.GetStringLength() == len && std::memcmp(it->name.GetString(), name, len) == 0)
            return Value(&it->value);
    }
    return Value();
}

} // namespace vqjson
