#pragma once
// The program's JSON reader: a parsed document and read-only views of its
// values. The parser stays out of this header.
#include <QByteArray>
#include <QString>
#include <memory>

namespace vqjson {

// A view of one value inside a Document; valid while the Document lives. A
// view of nothing (a missing member, an index out of range) answers false,
// 0 or empty to every question.
class Value {
public:
    Value() = default;
    bool isValid() const { return m_v != nullptr; }
    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool toBool() const;
    double toDouble() const;
    qint64 toInt64() const; // whole numbers only; 0 otherwise
    // String bytes (UTF-8, may hold zero bytes) and as text.
    QByteArray toBytes() const;
    QString toString() const;

    // Arrays: element count and elements; objects: member count and members in
    // document order.
    int size() const;
    Value at(int i) const;
    QByteArray memberName(int i) const;
    Value memberValue(int i) const;
    // The first member with exactly this name, in document order.
    Value member(const char* name) const;

private:
    friend class Document;
    explicit Value(const void* v) : m_v(v) {}
    const void* m_v = nullptr;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses the text; false with errorString() set when it is not one JSON
    // value, or nests deeper than kMaxDepth.
    bool parse(const char* text, size_t length);
    bool parse(const QByteArray& text) { return parse(text.constData(), static_cast<size_t>(text.size())); }
    bool isOk() const { return m_ok; }
    // "JSON error at offset N: reason"; empty after a good parse.
    QString errorString() const { return m_error; }
    size_t errorOffset() const { return m_errorOffset; }
    Value root() const;

    static constexpr int kMaxDepth = 512;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_ok = false;
    QString m_error;
    size_t m_errorOffset = 0;
};

} // namespace vqjson
