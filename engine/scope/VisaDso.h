#pragma once
// What the VISA scope drivers share: the library binding, the resource
// manager and instrument sessions, the connection attempt with its report
// records, and the SCPI exchanges (commands, queries into a fixed buffer,
// numbers in replies, definite-length blocks). A brand driver supplies its
// model lookup and what follows a successful open.
#include "engine/scope/StackConnectRecord.h"
#include "engine/scope/StackDsoBase.h"
#include "engine/scope/VisaBinding.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

class VisaDso : public StackDsoBase {
public:
    ~VisaDso() override;

    // Type 0 searches USB instruments, 1 opens "TCPIP::<resource>::inst0::INSTR",
    // 2 the first instrument of any kind; each must name a supported model.
    bool connectResource(const QString& resource, int type) override;
    // Asks the open instrument for its identity again and looks it up.
    bool identify() override;

    // The VISA status of the last connection step or identification; -1 for
    // a reply that names no supported model.
    ViStatus status() const { return m_status; }

protected:
    VisaDso(const DsoModelRecord* models, int sampleBytes, QStringList libraries, quint32 requiredFunctions,
            ViUInt32 timeoutMs);

    // Looks the identity reply up: sets the model index (-1 when none) and
    // returns true for a supported model.
    virtual bool identifyReply(const QByteArray& reply) = 0;
    // Runs on a freshly identified instrument before the time-out is set;
    // false (with m_status negative) fails the connection.
    virtual bool prepareSession() { return true; }
    // Runs when the USB search failed with `status`: may find the instrument
    // elsewhere (its session in *session, m_modelIndex set) and return true;
    // otherwise adds what the report shows to `records` and returns false.
    virtual bool usbSearchFailed(ViStatus status, ViSession* session,
                                 std::vector<StackConnectRecord>* records);
    // The resource that names a TCP/IP instrument at `address`.
    virtual QByteArray tcpipResource(const QByteArray& address) const {
        return "TCPIP::" + address + "::inst0::INSTR";
    }

    // Writes one command; a line end is added when the text has none, since
    // the instrument's socket or serial line ends a message there.
    bool write(const QByteArray& command);
    // Keeps a channel's setting in store[channel] and sends the format with
    // the channel's number; false for a channel the model lacks.
    bool writeChannelSetting(int channel, int (&store)[kMaxChannels], int value, const char* format);
    // Writes a query and reads its reply, at most `max` bytes (a longer reply
    // is drained so that it cannot answer the next query). False on a failed
    // write or read; *reply is then empty.
    bool query(const QByteArray& command, QByteArray* reply, int max = 64);
    // A query whose reply's leading number goes to *value.
    bool queryNumber(const QByteArray& command, double* value, int max = 64);
    // Reads a definite-length block header ("#", digit count, byte count);
    // false on a failed read or a malformed header.
    bool readBlockHeader(qint64* length);
    // Reads up to `count` bytes of a block into `out`; *got holds what came.
    ViStatus readBlock(quint8* out, qint64 count, qint64* got);
    // Reads and drops `count` bytes of a block (what did not fit the buffer),
    // then the rest of the message.
    void skipBlock(qint64 count);
    // Reads and drops what is left of the current message.
    void drainMessage();
    // Drops replies that wait unread (a device clear where the library has it).
    void discardInput();

    void closeSessions();

    VisaBinding m_visa;
    QStringList m_libraries;
    quint32 m_required;
    ViUInt32 m_timeoutMs;
    ViSession m_rm = 0;
    ViSession m_session = 0;
    ViStatus m_status = 0;

    // Opens `name`, asks its identity and looks it up; VI_SUCCESS for a
    // supported model, kNotSupportedDevice for another, else the VISA status.
    ViStatus openAndIdentify(const char* name, ViSession* session, StackConnectRecord* record);
};

// Copies `text` into a NUL-terminated field, cut to fit.
void copyConnectField(char* field, size_t size, const QByteArray& text);
