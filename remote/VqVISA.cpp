/*
 * Keeps the answer bytes of each job under its id; a later answer for the same id replaces the
 * earlier one, whichever slot brings it.
 */
#include "remote/VqVISA.h"

VqVISA::VqVISA() : QObject(nullptr) {}

VqVISA::~VqVISA() = default;

void VqVISA::storeResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QByteArray baResponse) {
    m_responses.insert(uiJobId, baResponse);
}

void VqVISA::storeJSONResponse(uint uiJobId, uint uiCmdResult, uint uiStatus, QString strConfigType,
                               QByteArray baResponse) {
    m_responses.insert(uiJobId, baResponse);
}
