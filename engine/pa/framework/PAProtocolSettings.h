#pragma once
// The settings of every protocol the window's instrument offers, kept while
// the user switches protocols and saved with a capture: per entry a settings
// blob, a filter blob per report and a copy of each statistics tree.
#include <QList>
#include <QString>

class PAProtocolInstance;
class vQDataStream;
struct PTC_STAT;

class PAProtocolSettings {
public:
    static constexpr int kMaxEntries = 50;

    PAProtocolSettings(PAProtocolInstance* instance, int count);
    PAProtocolSettings(PAProtocolInstance* instance, const PAProtocolSettings& other);
    ~PAProtocolSettings();
    PAProtocolSettings(const PAProtocolSettings&) = delete;
    PAProtocolSettings& operator=(const PAProtocolSettings&) = delete;

    void assign(const PAProtocolSettings& other);

    int count() const { return m_count; }
    void setCount(int count);
    int indexOf(int code) const;
    int code(int i) const;
    void setCode(int i, int code);
    QString protocolName(int i) const;
    void setProtocolName(int i, const QString& name);
    int deviceValue() const { return m_deviceValue; }
    void setDeviceValue(int v) { m_deviceValue = v; }
    PAProtocolInstance* instance() const { return m_instance; }

    void* paramBlob(int code) const;
    int paramSize(int code) const;
    bool hasParamBlob(int code) const;
    int copyFilterBlob(int code, void* out, int which) const;
    void* filterBlob(int code, int which) const;
    int filterSize(int code, int which) const;
    bool storedLAMode(int code) const;

    // Stamps the store's device value into blob, then keeps a copy. False for
    // a null blob, a size outside 1..40960, a blob whose own size field
    // exceeds size, or an unknown code.
    bool setParamBlob(int code, void* blob, int size);
    // The same for filter blob which (0 or 1), without the stamp.
    bool setFilterBlob(int code, const void* blob, int size, int which);
    void setStatList(int code, const QList<PTC_STAT>* list, int which);
    void statListInto(int code, QList<PTC_STAT>* list, int which) const;
    QList<PTC_STAT>* statList(int code, int which) const;
    // Gives an entry the blobs and statistics it lacks, sized after the
    // instance's current protocol.
    void ensureEntry(int code);
    void clearStatLists(int i);

    bool save(vQDataStream& s) const;
    // Nothing changes unless the whole block reads well; error says why.
    bool load(vQDataStream& s, QString* error = nullptr);

private:
    void clearEntry(int i);
    void storeParam(int i, const void* blob, int size);
    void storeFilter(int i, const void* blob, int size, int which);

    int m_count = 0;
    int m_codes[kMaxEntries] = {};
    QString m_names[kMaxEntries];
    int m_deviceValue = 0;
    void* m_paramBlob[kMaxEntries] = {};
    int m_paramSize[kMaxEntries] = {};
    void* m_filterBlob[2][kMaxEntries] = {};
    int m_filterSize[2][kMaxEntries] = {};
    QList<PTC_STAT>* m_statList[2][kMaxEntries] = {};
    PAProtocolInstance* m_instance;
};

// Codes of protocols that were renumbered; other codes as they are.
int paRenamedProtocolCode(int code);
