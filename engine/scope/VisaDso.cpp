/*
 * Carries commands, replies and binary blocks between a scope driver and its instrument over one
 * VISA session, after finding that instrument. connectResource() loads the library, opens the
 * resource manager and a session, and lets the derived driver's identifyReply() judge the answer
 * to "*idn?". From then on the write, query and block functions share m_session and fail while it
 * is zero. The reads rest on one rule: VI_SUCCESS_MAX_CNT means that the buffer filled before the
 * message ended, so more is waiting.
 */
#include "engine/scope/VisaDso.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kIdentityBytes = 4096;

// VISA errors are negative; zero and positive codes are completions, so VI_SUCCESS_MAX_CNT counts
// as success here.
bool failed(ViStatus s) {
    return s < 0;
}

} // namespace

// Cuts the text to fit and terminates it: ten bytes into a field of eight keep seven and a '\0'.
void copyConnectField(char* field, size_t size, const QByteArray& text) {
    if (!field || size == 0)
        return;
    const size_t n = qMin(size - 1, size_t(text.size()));
    std::memcpy(field, text.constData(), n);
    field[n] = '\0';
}

VisaDso::VisaDso(const DsoModelRecord* models, int sampleBytes, QStringList libraries,
                 quint32 requiredFunctions, ViUInt32 timeoutMs)
    : StackDsoBase(models, sampleBytes), m_libraries(std::move(libraries)), m_required(requiredFunctions),
      m_timeoutMs(timeoutMs) {}

VisaDso::~VisaDso() {
    closeSessions();
}

// The session goes before the resource manager it was opened from. Zeroing both handles lets this
// run again without closing anything twice, as after a failed connect followed by the destructor.
void VisaDso::closeSessions() {
    if (m_visa.viClose) {
        if (m_session)
            m_visa.viClose(m_session);
        if (m_rm)
            m_visa.viClose(m_rm);
    }
    m_session = 0;
    m_rm = 0;
}

bool VisaDso::write(const QByteArray& command) {
    if (!m_session || !m_visa.viWrite)
        return false;
    QByteArray text = command;
    if (!text.endsWith('\n'))
        text += '\n';
    ViUInt32 done = 0;
    return !failed(m_visa.viWrite(m_session, reinterpret_cast<const ViByte*>(text.constData()),
                                  ViUInt32(text.size()), &done));
}

bool VisaDso::writeChannelSetting(int channel, int (&store)[kMaxChannels], int value, const char* format) {
    if (!channelInRange(channel))
        return false;
    // The value is stored before the command is sent and stays stored when the write fails.
    store[channel] = value;
    return write(channelCommand(format, channel));
}

// The reply is emptied first, so after a failure it never holds an older answer. A null reply
// still reads the answer off the instrument.
bool VisaDso::query(const QByteArray& command, QByteArray* reply, int max) {
    if (reply)
        reply->clear();
    if (!write(command) || !m_visa.viRead)
        return false;
    QByteArray buffer(qMax(1, max), '\0');
    ViUInt32 got = 0;
    const ViStatus st =
        m_visa.viRead(m_session, reinterpret_cast<ViByte*>(buffer.data()), ViUInt32(buffer.size()), &got);
    if (failed(st))
        return false;
    // An answer longer than max is cut, and its rest must be read away or it would be taken for
    // the next query's reply.
    if (st == VI_SUCCESS_MAX_CNT)
        drainMessage();
    buffer.truncate(int(qMin<ViUInt32>(got, ViUInt32(buffer.size()))));
    if (reply)
        *reply = buffer;
    return true;
}

bool VisaDso::queryNumber(const QByteArray& command, double* value, int max) {
    QByteArray reply;
    if (!query(command, &reply, max))
        return false;
    double v = 0;
    // The result of the parse is not checked: true means that a reply arrived, not that it held a
    // number.
    leadingNumber(reply, &v);
    if (value)
        *value = v;
    return true;
}

// Stops at the first status other than VI_SUCCESS_MAX_CNT, which covers both the message's end and
// an error. The bound is 4096 reads of 256 bytes, 1 MiB.
void VisaDso::drainMessage() {
    if (!m_session || !m_visa.viRead)
        return;
    // Bounded: a message that never ends stops at the time-out.
    for (int i = 0; i < 4096; ++i) {
        ViByte chunk[256];
        ViUInt32 got = 0;
        if (m_visa.viRead(m_session, chunk, sizeof chunk, &got) != VI_SUCCESS_MAX_CNT)
            return;
    }
}

void VisaDso::discardInput() {
    if (!m_session)
        return;
    // viClear also clears the instrument's side, while viFlush only discards what is buffered
    // here, so it is the fallback.
    if (m_visa.viClear)
        m_visa.viClear(m_session);
    else if (m_visa.viFlush)
        m_visa.viFlush(m_session, 0x4); // VI_READ_BUF_DISCARD
}

// Reads '#', one digit giving the number of length digits, then the length: "#41000" announces
// four digits and 1000 bytes. "#0", a block of unknown length, is refused. On success the data
// itself is still unread, so readBlock() or skipBlock() has to follow before another query.
bool VisaDso::readBlockHeader(qint64* length) {
    if (length)
        *length = 0;
    if (!m_session || !m_visa.viRead)
        return false;
    char head[2] = {};
    ViUInt32 got = 0;
    ViStatus st = m_visa.viRead(m_session, reinterpret_cast<ViByte*>(head), 2, &got);
    if (failed(st) || got != 2 || head[0] != '#' || head[1] < '1' || head[1] > '9') {
        // What follows a bad header cannot be told apart from later replies.
        discardInput();
        return false;
    }
    const int digits = head[1] - '0';
    // At most nine digits arrive, so the buffer holds them and the sum stays far below the range
    // of qint64.
    char count[10] = {};
    st = m_visa.viRead(m_session, reinterpret_cast<ViByte*>(count), ViUInt32(digits), &got);
    if (failed(st) || int(got) != digits)
        return false;
    qint64 n = 0;
    for (int i = 0; i < digits; ++i) {
        if (count[i] < '0' || count[i] > '9') {
            discardInput();
            return false;
        }
        n = n * 10 + (count[i] - '0');
    }
    if (length)
        *length = n;
    return true;
}

// `out` needs room for count bytes, and `got` must not be null. A short block shows as *got below
// count, not necessarily as an error status. VI_SUCCESS_MAX_CNT after a full count means that the
// message goes on, usually with its line end, which the caller has to drain.
ViStatus VisaDso::readBlock(quint8* out, qint64 count, qint64* got) {
    *got = 0;
    if (!m_session || !m_visa.viRead)
        return VI_ERROR_INV_OBJECT;
    ViStatus st = VI_SUCCESS;
    // In pieces, so that a count beyond 32 bits cannot wrap.
    while (*got < count) {
        // Pieces are at most 16 MiB: a block of 40 MiB takes reads of 16, 16 and 8.
        const ViUInt32 want = ViUInt32(qMin<qint64>(count - *got, 1 << 24));
        ViUInt32 n = 0;
        st = m_visa.viRead(m_session, out + *got, want, &n);
        *got += qMin(n, want);
        // Any status but VI_SUCCESS_MAX_CNT means that the message is over or broken, so another
        // read could only wait for data that is not coming.
        if (failed(st) || n == 0 || st != VI_SUCCESS_MAX_CNT)
            break;
    }
    return st;
}

// Reads the block into a buffer that is overwritten each time: 100000 bytes go as 65536 and then
// 34464.
void VisaDso::skipBlock(qint64 count) {
    std::unique_ptr<quint8[]> sink(new quint8[1 << 16]);
    while (count > 0) {
        qint64 got = 0;
        const ViStatus st = readBlock(sink.get(), qMin<qint64>(count, 1 << 16), &got);
        count -= got;
        if (failed(st) || got == 0)
            return;
        // The block's end leaves its line end unread: it would answer the
        // next query.
        if (count <= 0 && st == VI_SUCCESS_MAX_CNT)
            drainMessage();
    }
}

// Once viOpen has succeeded, the session stays open on every return, also on failure, and the
// caller must close it or keep it. kNotSupportedDevice means that the instrument answered but its
// model is unknown.
ViStatus VisaDso::openAndIdentify(const char* name, ViSession* session, StackConnectRecord* record) {
    *session = 0;
    ViStatus st = m_visa.viOpen(m_rm, name, 0, 0, session);
    if (failed(st))
        return st;
    ViUInt32 n = 0;
    st = m_visa.viWrite(*session, reinterpret_cast<const ViByte*>("*idn?\n"), 6, &n);
    if (failed(st))
        return st;
    QByteArray reply(kIdentityBytes, '\0');
    n = 0;
    st = m_visa.viRead(*session, reinterpret_cast<ViByte*>(reply.data()), ViUInt32(reply.size()) - 1, &n);
    if (failed(st))
        return st;
    reply.truncate(int(n));
    copyConnectField(record->reply, sizeof record->reply, reply);
    // The identity is looked up with the new session current, as the rate
    // query of a lookup goes to it.
    const ViSession previous = m_session;
    m_session = *session;
    const bool known = identifyReply(reply);
    // Restored because the caller decides which session to keep; a USB search may go on to other
    // instruments.
    m_session = previous;
    return known ? VI_SUCCESS : kNotSupportedDevice;
}

// By default a failed search only leaves a record for the report. An override that returns true
// must hand back an open session through the second parameter; connectResource() adopts it without
// calling openAndIdentify().
bool VisaDso::usbSearchFailed(ViStatus status, ViSession*, std::vector<StackConnectRecord>* records) {
    records->emplace_back();
    StackConnectRecord& r = records->back();
    std::memset(&r, 0, sizeof r);
    r.status = status;
    r.searched = 1;
    return false;
}

bool VisaDso::connectResource(const QString& resource, int type) {
    m_error = ErrorNotFound;
    if (!m_visa.load(m_libraries) || !m_visa.resolve(m_required)) {
        m_error = ErrorLibrary;
        return false;
    }
    // Earlier handles are closed before viOpenDefaultRM() overwrites m_rm, or they could no longer
    // be released.
    closeSessions();
    m_modelIndex = -1;
    std::vector<StackConnectRecord> records;
    const auto newRecord = [&records]() -> StackConnectRecord& {
        records.emplace_back();
        std::memset(&records.back(), 0, sizeof(StackConnectRecord));
        return records.back();
    };

    m_status = m_visa.viOpenDefaultRM(&m_rm);
    // Zeroed so that closeSessions() does not close a handle that was never opened.
    if (failed(m_status))
        m_rm = 0;
    bool opened = false;
    if (!failed(m_status)) {
        if (type == ConnectUsb) {
            ViFindList list = 0;
            ViUInt32 count = 0;
            char name[VI_FIND_BUFLEN] = {};
            // The first match comes back in `name` and the total in `count`; later matches come
            // from viFindNext().
            m_status = m_visa.viFindRsrc(m_rm, "USB?*INSTR", &list, &count, name);
            if (failed(m_status)) {
                ViSession s = 0;
                if (usbSearchFailed(m_status, &s, &records)) {
                    m_status = VI_SUCCESS;
                    m_session = s;
                    opened = true;
                }
            } else {
                ViSession chosen = 0;
                int chosenModel = -1;
                // Every match is tried even after one is chosen, so that the report can list them
                // all. The first known model wins, and its index is saved because identifying a
                // later instrument may change m_modelIndex.
                for (ViUInt32 i = 0; i < count; ++i) {
                    StackConnectRecord& r = newRecord();
                    r.searched = 1;
                    ViSession s = 0;
                    m_status = openAndIdentify(name, &s, &r);
                    if (m_status == VI_SUCCESS || m_status == kNotSupportedDevice) {
                        r.session = s;
                        copyConnectField(r.resource, sizeof r.resource, QByteArray(name));
                    }
                    r.status = m_status;
                    if (m_status == VI_SUCCESS && !chosen) {
                        chosen = s;
                        chosenModel = m_modelIndex;
                    } else if (s) {
                        // Only the chosen instrument keeps its session.
                        m_visa.viClose(s);
                    }
                    if (i + 1 < count && failed(m_visa.viFindNext(list, name)))
                        break;
                }
                if (list)
                    m_visa.viClose(list);
                if (chosen) {
                    // The last instrument tried may have failed, so its status must not hide the
                    // one chosen.
                    m_status = VI_SUCCESS;
                    m_session = chosen;
                    m_modelIndex = chosenModel;
                    opened = true;
                }
            }
        } else if (type == ConnectTcpIp && !resource.trimmed().isEmpty()) {
            const QByteArray text = tcpipResource(resource.trimmed().toLatin1());
            StackConnectRecord& r = newRecord();
            ViSession s = 0;
            m_status = openAndIdentify(text.constData(), &s, &r);
            r.status = m_status;
            // A failed write or read records its status only.
            if (!s || m_status == VI_SUCCESS || m_status == kNotSupportedDevice)
                copyConnectField(r.resource, sizeof r.resource, text);
            if (m_status == VI_SUCCESS || m_status == kNotSupportedDevice)
                r.session = s;
            if (m_status == VI_SUCCESS) {
                m_session = s;
                opened = true;
            } else if (s) {
                m_visa.viClose(s);
            }
        } else if (type == ConnectAny) {
            // The first instrument found, but only one that names a model we
            // know: a driver without a model cannot arm or read anything.
            ViFindList list = 0;
            ViUInt32 count = 0;
            char name[VI_FIND_BUFLEN] = {};
            m_status = m_visa.viFindRsrc(m_rm, "?*INSTR", &list, &count, name);
            // Only the first name is used, so the list can be closed before the instrument is
            // opened.
            if (list)
                m_visa.viClose(list);
            if (!failed(m_status)) {
                // This record is not added to `records`, so a failure on this path shows no
                // report.
                StackConnectRecord scratch;
                std::memset(&scratch, 0, sizeof scratch);
                ViSession s = 0;
                m_status = openAndIdentify(name, &s, &scratch);
                if (m_status == VI_SUCCESS) {
                    m_session = s;
                    opened = true;
                } else if (s) {
                    m_visa.viClose(s);
                }
            }
        } else {
            // An empty TCP/IP address or an unknown type: nothing to try.
            m_status = kNotSupportedDevice;
        }
    }

    // prepareSession() runs only on an opened session. The mask then has one bit per channel: four
    // channels give 0xF.
    if (opened && prepareSession()) {
        m_enabledMask = (1 << channelCount()) - 1;
        m_status = m_visa.viSetAttribute(m_session, VI_ATTR_TMO_VALUE, m_timeoutMs);
    } else if (opened && !failed(m_status)) {
        // A failed preparation may leave a good status behind; an error is put in its place so
        // that the test below refuses the connection.
        m_status = VI_ERROR_IO;
    }
    if (!failed(m_status) && opened) {
        m_error = ErrorNone;
        return true;
    }
    if (!records.empty())
        showStackConnectReport(records.data(), int(records.size()));
    closeSessions();
    if (m_error == ErrorNone)
        m_error = ErrorNotFound;
    return false;
}

// Repeats the identity query on the current session. Unlike openAndIdentify(), it reports through
// m_status and opens nothing.
bool VisaDso::identify() {
    if (!m_session || !m_visa.viWrite || !m_visa.viRead)
        return false;
    ViUInt32 n = 0;
    m_status = m_visa.viWrite(m_session, reinterpret_cast<const ViByte*>("*idn?\n"), 6, &n);
    if (failed(m_status))
        return false;
    QByteArray reply(kIdentityBytes, '\0');
    m_status =
        m_visa.viRead(m_session, reinterpret_cast<ViByte*>(reply.data()), ViUInt32(reply.size()) - 1, &n);
    if (failed(m_status))
        return false;
    reply.truncate(int(n));
    if (identifyReply(reply))
        return true;
    // The exchange itself succeeded, so the status is replaced to tell an unknown model from a
    // good answer.
    m_status = kNotSupportedDevice;
    return false;
}
