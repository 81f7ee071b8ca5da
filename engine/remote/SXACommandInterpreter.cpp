#include "engine/remote/SXACommandInterpreter.h"

#include "platform/devrt/InstrumentModels.h"
#include "engine/remote/RemoteCommandTable.h"
#include "engine/remote/JsonSchemaTable.h"

SXACommandInterpreter::SXACommandInterpreter(RemoteCommandHost* host, QObject* parent)
    : QObject(parent), m_host(host) {
    m_handlers.insert(4097, [this](const QStringList&, RemoteReply& reply) { return identify(reply); });
}

SXACommandInterpreter::~SXACommandInterpreter() = default;

void SXACommandInterpreter::setHandler(uint fnpIndex, RemoteHandler handler) {
    m_handlers.insert(fnpIndex, std::move(handler));
}

uint SXACommandInterpreter::checkRemotePreconditions(uint uiFlag) {
    const int kind = m_host->remoteActiveWindowKind();
    const bool window = kind != 0;
    const bool adding = m_host->remotePageBeingAdded();
    if ((uiFlag & (PRE_NEED_WINDOW | PRE_LA_WINDOW | PRE_PA_WINDOW)) && !window)
        return adding ? 1004 : 1002;
    if ((uiFlag & PRE_PAGE_LIMIT) && m_host->remoteSubWindowCount() >= 4)
        return 1003;
    if ((uiFlag & PRE_LA_WINDOW) && kind != 1)
        return 1005;
    if ((uiFlag & PRE_PA_WINDOW) && kind != 2)
        return 1006;
    if ((uiFlag & PRE_NOT_BUSY) &&
        (adding || m_host->remoteModalWindowOpen() || (window && m_host->remoteActiveWindowBusy())))
        return 1004;
    const uint viewBits = PRE_DECODE_VIEW | PRE_VIEW_4 | PRE_TRANSITION_VIEW | PRE_MEASUREMENT_VIEW;
    if (uiFlag & viewBits) {
        if (!window)
            return adding ? 1004 : 1002;
        if (kind != 1)
            return 1005;
        static const struct {
            uint bit;
            int view;
            uint status;
        } kViews[] = {{PRE_DECODE_VIEW, 2, 1007},
                      {PRE_VIEW_4, 4, 1008},
                      {PRE_TRANSITION_VIEW, 1, 1018},
                      {PRE_MEASUREMENT_VIEW, 3, 1019}};
        for (const auto& v : kViews) {
            if (uiFlag & v.bit)
                return m_host->remoteActiveReportView() == v.view ? 0 : v.status;
        }
    }
    return 0;
}

int SXACommandInterpreter::dispatch(uint uiFnpIndex, const QStringList& iaPara, RemoteReply& reply) {
    switch (uiFnpIndex) {
    case 4100: // *FILE:LOADLOG commands
    case 4101:
    case 4102:
    case 4103:
        return 1000;
    case 4105:
    case 8202: // *LA:I_CAPTURE:CHANNELWIDTH?
        return 2;
    default:
        break;
    }
    const auto it = m_handlers.constFind(uiFnpIndex);
    if (it == m_handlers.constEnd())
        return 9998; // unknown paths, group rows and commands without a handler
    return it.value()(iaPara, reply);
}

void SXACommandInterpreter::receivedCommand(uint uiJobId, uint uiFnpIndex, uint uiFlag, QStringList iaPara,
                                            QStringList iaRegExpStr) {
    Q_UNUSED(iaRegExpStr);
    const uint failed = checkRemotePreconditions(uiFlag);
    if (failed != 0) {
        emit storeResponse(uiJobId, 2, failed, QByteArray());
        return;
    }
    RemoteReply reply;
    const int code = dispatch(uiFnpIndex, iaPara, reply);
    if (code == 0)
        emit storeResponse(uiJobId, 0, 0, QByteArray());
    else if (code == 1)
        emit storeResponse(uiJobId, 1, 0, reply.text.toUtf8());
    else if (code == 129)
        emit storeResponse(uiJobId, 129, 0, reply.binary);
    else
        emit storeResponse(uiJobId, 2, uint(code), QByteArray());
}

void SXACommandInterpreter::receivedJSONFile(uint uiJobId, QByteArray szPayload) {
    // The schema table reads up to the first zero byte.
    const QByteArray text(szPayload.constData(),
                          int(qstrnlen(szPayload.constData(), uint(szPayload.size()))));
    char name[260] = {};
    const int type = m_host->remoteSchemaTable().importSchemaOf(text.constData(), name);
    emit storeJSONResponse(uiJobId, 2, type == 2 ? 1000 : 9995, QString::fromUtf8(name), QByteArray());
}

void SXACommandInterpreter::requestJSONFile(uint uiJobId, int iConfigType, qlonglong i64Count) {
    Q_UNUSED(i64Count);
    emit storeJSONResponse(uiJobId, 2, 9995,
                           QString::fromUtf8(m_host->remoteSchemaTable().nameOf(iConfigType)), QByteArray());
}

int SXACommandInterpreter::identify(RemoteReply& reply) {
    QList<int> codes;
    QStringList serials;
    if (!m_host->remoteActiveDevices(&codes, &serials))
        return 1002;
    QStringList parts;
    for (int i = 0; i < serials.size(); ++i) {
        if (serials.at(i).isEmpty()) {
            parts << QStringLiteral("Model: Demo, Serial No.: Demo;");
            continue;
        }
        const InstrumentModel* model = findInstrumentModel(codes.value(i));
        parts << QStringLiteral("Model: %1, Serial No.: %2;")
                     .arg(model ? QString::fromUtf8(model->name) : QString(), serials.at(i));
    }
    reply.text = parts.join(QLatin1Char(' '));
    return 1;
}
