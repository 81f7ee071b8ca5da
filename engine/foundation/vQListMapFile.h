#pragma once
// A list written through a temporary-file buffer and read back through a
// read-only mapping of that file, for captures larger than the memory budget.
// The file holds the elements' bytes, consecutive, and one zero byte at the end.
#include "engine/foundation/TempFileBuffer.h"
#include "engine/foundation/vQListBase.h"

template <typename T> class vQListMapFile final : public vQListBase<T> {
public:
    vQListMapFile() : m_buffer(new cTempFileBuffer(0x10000)) {}
    ~vQListMapFile() override {
        clear();
        delete m_buffer;
    }

    void clear() override {
        m_mapped = nullptr;
        m_readable = 0;
        m_count = 0;
        m_partDivisor = 1;
        m_terminated = false;
        m_buffer->unmapAndRemove();
    }

    void reserve(quint64 n) override {
        if (n > m_count)
            finish(1);
    }

    quint64 size() const override { return m_count / quint64(m_partDivisor); }
    quint64 count() const override { return m_count / quint64(m_partDivisor); }
    bool isEmpty() const override { return m_count == 0; }
    void idle() override {}

    // Appends after finish() are dropped: the file is closed and mapped.
    void append(const T* value) override {
        if (Q_LIKELY(!m_terminated) && m_buffer->append(reinterpret_cast<const char*>(value), int(sizeof(T))))
            ++m_count;
    }
    void appendMany(const T* values, int n) override {
        if (n > 0 && !m_terminated && n <= 0x7fffffff / int(sizeof(T)) &&
            m_buffer->append(reinterpret_cast<const char*>(values), n * int(sizeof(T))))
            m_count += quint64(n);
    }

    // Readable only after a successful finish(), and only the mapped part.
    T* at(quint64 i) const override { return Q_LIKELY(i < m_readable) ? m_mapped + i : nullptr; }
    const T* constAt(quint64 i) const override { return at(i); }
    const T* constRun(quint64 i, quint64* n) const override {
        if (i >= m_readable) {
            *n = 0;
            return nullptr;
        }
        *n = m_readable - i;
        return m_mapped + i;
    }

    int indexOf(const T* value, int from) const override {
        if (isEmpty() || from < 0)
            return -1;
        for (quint64 i = quint64(from); i < m_readable; ++i)
            if (m_mapped[i] == *value)
                return int(i);
        return -1;
    }

    int lastIndexOf(const T* value, int from) const override {
        if (isEmpty() || from < -1 || m_readable == 0)
            return -1;
        quint64 i = from == -1 ? m_readable - 1 : qMin(quint64(from), m_readable - 1);
        for (;; --i) {
            if (m_mapped[i] == *value)
                return int(i);
            if (i == 0)
                return -1;
        }
    }

    // Ends the file (once) and maps its first 1/divisor (all for 0); the
    // counts then show that part. False when the mapping fails or the file
    // lost bytes to a failed write.
    bool finish(int divisor) override {
        if (m_mapped && divisor == m_partDivisor)
            return true;
        if (divisor < 0)
            return false;
        if (!m_terminated) {
            m_buffer->append(nullptr, 0);
            m_terminated = true;
        }
        m_mapped = nullptr;
        m_readable = 0;
        m_partDivisor = divisor == 0 ? 1 : divisor;
        if (m_buffer->hasError())
            return false;
        m_mapped = reinterpret_cast<T*>(const_cast<uchar*>(m_buffer->map(divisor)));
        if (m_mapped)
            m_readable = qMin(count(), m_buffer->mappedSize() / sizeof(T));
        return m_mapped != nullptr;
    }

    // The temporary file behind the list, and why it failed if it did.
    const cTempFileBuffer* fileBuffer() const { return m_buffer; }

private:
    quint64 m_count = 0;
    int m_partDivisor = 1;
    T* m_mapped = nullptr;
    cTempFileBuffer* m_buffer;
    quint64 m_readable = 0; // elements that at() may reach
    bool m_terminated = false;
};

extern template class vQListMapFile<unsigned long long>;
extern template class vQListMapFile<unsigned char>;
