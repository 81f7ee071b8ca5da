#pragma once
// The record numbers a statistics item counted. Decoders append one for
// nearly every value they count, so a large list lives in pages of its own
// that grow by remapping instead of being copied, and pages are touched only
// as numbers are written.
#include <QList>
#include <QVector>

#include <initializer_list>

class PAStatRecords {
public:
    PAStatRecords() = default;
    PAStatRecords(std::initializer_list<int> values);
    PAStatRecords(const PAStatRecords& other);
    PAStatRecords(PAStatRecords&& other) noexcept;
    PAStatRecords& operator=(const PAStatRecords& other);
    PAStatRecords& operator=(PAStatRecords&& other) noexcept;
    ~PAStatRecords();

    void append(int value) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    void reserve(int n) {
        if (n > m_capacity)
            grow(n);
    }
    int at(int i) const { return m_data[i]; }
    int operator[](int i) const { return m_data[i]; }
    int& operator[](int i) { return m_data[i]; }
    int last() const { return m_data[m_size - 1]; }
    const int* begin() const { return m_data; }
    const int* end() const { return m_data + m_size; }
    int* begin() { return m_data; }
    int* end() { return m_data + m_size; }
    QList<int> toList() const;
    QVector<int> toVector() const;

    friend bool operator==(const PAStatRecords& a, const PAStatRecords& b);
    friend bool operator!=(const PAStatRecords& a, const PAStatRecords& b) { return !(a == b); }
    friend bool operator==(const PAStatRecords& a, const QVector<int>& b);
    friend bool operator==(const QVector<int>& a, const PAStatRecords& b) { return b == a; }

private:
    void grow(int atLeast);

    int* m_data = nullptr;
    int m_size = 0;
    int m_capacity = 0;
};
