#pragma once
// The list interface of every large capture and report container. Callers hold
// a vQListBase<T>* and do not know whether the elements are in RAM chunks or in
// a mapped temporary file.
#include <QtGlobal>

template <typename T> class vQListBase {
public:
    virtual ~vQListBase() = default;

    virtual void clear() = 0;
    virtual void reserve(quint64 n) = 0;
    virtual quint64 size() const = 0;
    virtual quint64 count() const = 0;
    virtual void append(const T* value) = 0;
    // Null for an index at or past the readable end.
    virtual T* at(quint64 i) const = 0;
    virtual void idle() = 0;
    virtual bool isEmpty() const = 0;
    virtual int indexOf(const T* value, int from) const = 0;
    virtual int lastIndexOf(const T* value, int from) const = 0;

    virtual bool beginAccess() { return false; }
    virtual void endAccess() {}
    virtual T* accessAt(quint64 i) { return at(i); }
    virtual bool beginUpdate() { return false; }
    virtual void endUpdate() {}
    virtual T* updateAt(quint64 i) { return at(i); }

    virtual const T* constAt(quint64 i) const = 0;
    virtual bool finish(int divisor) {
        Q_UNUSED(divisor);
        return true;
    }
    virtual void appendMany(const T* values, int n) {
        for (int k = 0; k < n; ++k)
            append(values + k);
    }

    // Element i and the number of elements that follow it contiguously in
    // memory (at least 1), so that a reader behind a base pointer pays one call
    // per run instead of one per element. Null and 0 past the readable end.
    virtual const T* constRun(quint64 i, quint64* n) const = 0;

protected:
    vQListBase() = default;
    vQListBase(const vQListBase&) = delete;
    vQListBase& operator=(const vQListBase&) = delete;
};

// The element counts that one list can hold.
constexpr int kVqListChunkShift = 20;
constexpr quint64 kVqListChunkSize = quint64(1) << kVqListChunkShift;
constexpr quint64 kVqListChunkMask = kVqListChunkSize - 1;
constexpr quint64 kVqListMaxChunks = 0x180000;
