/*
 * Locates the user's definitions file, loads it into a store the table owns and hands out
 * definitions by index. Without a store the count is 0, so each lookup gives null.
 */
#include "plugins/usb_pd/VdmDefinitionTable.h"

#include "engine/protocols/usb_pd/VdmDefinitionFile.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <new>

namespace usb_pd {

QString vdmFilePath() {
    char wd[264] = {};
    if (!vqplugin::getMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd) || !wd[0])
        return QString::fromLatin1(kVdmDefinitionFileName);
    // Guarantees a terminator for fromUtf8, should the host have filled the buffer to its last
    // byte.
    wd[sizeof wd - 1] = 0;
    return vdmDefinitionFilePath(QString::fromUtf8(wd));
}

VdmDefinitionTable::VdmDefinitionTable() : m_store(new (std::nothrow) VdmDefinitionStore) {
    if (m_store)
        m_store->clear();
}

bool VdmDefinitionTable::load(const QString& path) {
    if (!m_store)
        return false;
    m_store->clear();
    return m_store->load(path);
}

int VdmDefinitionTable::definitionCount() const {
    if (!m_store)
        return 0;
    const int n = m_store->definitionCount;
    // Clamps the count so that definition() cannot index past the array.
    return n < 0 ? 0 : n > VdmDefinitionStore::kMaxDefinitions ? VdmDefinitionStore::kMaxDefinitions : n;
}

const VdmDefinition* VdmDefinitionTable::definition(int index) const {
    return index >= 0 && index < definitionCount() ? &m_store->definitions[index] : nullptr;
}

} // namespace usb_pd
