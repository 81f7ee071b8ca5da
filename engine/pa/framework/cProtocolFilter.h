#pragma once
// The record filter of one report of a protocol. Its blob starts with the
// whole blob's size and the enable flag; the protocol's filter fields follow.
// Subclasses keep the blob inline. The instance deletes a filter through this
// base, so the destructor is virtual.
#include "engine/pa/framework/PABlobLayout.h"

#include <QtGlobal>

class PAProtocolInstance;
class QMutex;
class cPAFWData;
class PAReportRecord;
template <typename T> class vQListBase;

struct PAFilterHeader {
    qint32 size;
    qint32 enable; // non-zero: the filter is active
};
static_assert(sizeof(PAFilterHeader) == 8, "the filter header is 8 bytes");

// Largest filter blob any reader takes (the buffer the callers pass).
constexpr int kPAMaxFilterBlobSize = 2048;

class cProtocolFilter {
public:
    cProtocolFilter(PAProtocolInstance* instance, void* blob);
    virtual ~cProtocolFilter() = default;
    cProtocolFilter(const cProtocolFilter&) = delete;
    cProtocolFilter& operator=(const cProtocolFilter&) = delete;

    // Base rule (which ignored): the blob is copied only when it has the
    // current size; subclasses reset the filter for a null blob.
    virtual bool setFilter(const void* blob, int which);
    virtual bool prepare(int which) = 0;
    // True keeps the record.
    virtual bool match(int recordIndex, int which) = 0;
    // For a caller that walks list itself, holding the list's lock: true when
    // this filter can judge a record handed to it as match() would judge the
    // same row of list. matchListed() must then take no list lock.
    virtual bool canMatchListed(const vQListBase<PAReportRecord>* list, int which) const;
    virtual bool matchListed(const PAReportRecord& record, int which) const;
    // The walker's call, with the record's row (rows come in ascending
    // order): for filters whose decision follows earlier rows.
    virtual bool matchListedRow(const PAReportRecord& record, quint64 row, int which) const;

    // The whole blob; 0 (nothing copied) without a blob or with a buffer
    // smaller than it.
    int getBlob(void* out, int len) const;
    // Zero-fills size bytes and writes size into the first field.
    void resetBlob(int size);
    // Asked of every row by the hide worker: here, to be inlined.
    bool isEnabled() const { return m_blob && static_cast<const PAFilterHeader*>(m_blob)->enable != 0; }
    // Switches the filter off, keeping its conditions: the low byte of the
    // enable word becomes 0 (the panels store only 0 or 1 there).
    void disable();
    int blobSize() const;
    PAProtocolInstance* instance() const { return m_instance; }

protected:
    void* m_blob;
    PAProtocolInstance* m_instance;
};

// A filter that judges row recordIndex of its decoder's main list (or the
// list judgedList() names), looked up under that list's lock, with
// matchRecord(); a null blob resets it.
class cDecoderListFilter : public cProtocolFilter {
public:
    cDecoderListFilter(PAProtocolInstance* instance, void* blob, int blobSize, cPAFWData* decoder);

    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int recordIndex, int which) override;
    bool canMatchListed(const vQListBase<PAReportRecord>* list, int which) const override;
    bool matchListed(const PAReportRecord& record, int which) const override;
    // The test on one record: true keeps it.
    virtual bool matchRecord(const PAReportRecord& record) const = 0;
    // The same test where the record's place in the list matters; match()
    // asks this one.
    virtual bool matchRecordAt(const PAReportRecord& record, int) const { return matchRecord(record); }

protected:
    // The list the filter judges and the lock it is read under; null
    // without a decoder.
    virtual vQListBase<PAReportRecord>* judgedList() const;
    virtual QMutex* judgedListLock() const;

private:
    cPAFWData* m_listDecoder;
    int m_resetSize;
};

// A list filter with its blob inline, zeroed and sized on construction.
template <class Blob> class cDecoderListFilterOf : public cDecoderListFilter {
public:
    Blob& blob() { return m_filter; }

protected:
    cDecoderListFilterOf(PAProtocolInstance* instance, cPAFWData* decoder)
        : cDecoderListFilter(instance, &m_filter, int(sizeof(Blob)), decoder) {
        resetBlob(int(sizeof(Blob)));
    }

    Blob m_filter;
};
