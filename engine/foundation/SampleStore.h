#pragma once
// The samples of one LA capture (a 64-bit picosecond timestamp and one record
// of channel bits per stored sample), the per-10000-sample overview the zoom
// window paints, and the variable-width sample word of value searches.
#include "engine/foundation/vQListBase.h"

class vQDataStream;

class cSampleStore {
public:
    // Starts with empty RAM lists.
    cSampleStore();
    ~cSampleStore();
    cSampleStore(const cSampleStore&) = delete;
    cSampleStore& operator=(const cSampleStore&) = delete;

    // Replace both lists by empty ones of the kind named.
    void allocateRamLists();
    void allocateMapFileLists();
    // Ends and maps map-file lists, with their first half or quarter when the
    // whole does not map; true at once for RAM lists.
    bool finishAndMap();

    // Samples readable in both lists.
    quint64 sampleCount() const;
    // Copies the recordWidth bytes of record i; false (and zeros) past the end.
    bool valueAt(quint64 i, void* out) const;
    // Appends up to n samples of 10-byte records (8-byte little-endian
    // timestamp, 2 record bytes) read from the stream; the store must hold
    // 2-byte records. Advances *progress by about 3000 over the whole load.
    // Returns the samples appended: fewer than n when the data ends early.
    quint64 loadFromStream(qint64 n, vQDataStream* stream, int* progress);

    vQListBase<unsigned long long>* timestamps = nullptr;
    vQListBase<unsigned char>* values = nullptr;
    quint16 channelBits = 16;
    quint16 recordWidth = 2;
    quint64 lastTimestamp = ~quint64(0); // none yet

private:
    void deleteLists();
};

class cSampleOverview {
public:
    static constexpr quint64 kBlockSamples = 10000;

    cSampleOverview();
    ~cSampleOverview();
    cSampleOverview(const cSampleOverview&) = delete;
    cSampleOverview& operator=(const cSampleOverview&) = delete;

    // Clears the lists and appends, for every block of 10000 samples of the
    // store (the last partial block too), the block's first timestamp and the
    // OR and the AND of its records. The store must be readable (finished).
    void rebuild(const cSampleStore& store);

    vQListBase<unsigned long long>* timestamps;
    vQListBase<unsigned char>* orValues;
    vQListBase<unsigned char>* andValues;
    quint16 channelBits = 16;
    quint16 recordWidth = 2;
};

class BitValue {
public:
    explicit BitValue(int width = 0, const void* bytes = nullptr);
    BitValue(const BitValue& other);
    BitValue& operator=(const BitValue& other);
    ~BitValue();

    // data &= mask.data over the bytes both values have.
    void andWith(const BitValue& mask);

    unsigned char* data = nullptr;
    int width = 0;
};
