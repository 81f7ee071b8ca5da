#pragma once
// The user's VDM definitions as the plug-in reads them from "USBPD_VDM.txt"
// in the host's working directory: the store and parser the PA module reads
// too, so the one file means the same to both.
#include "engine/protocols/usb_pd/VdmDefinitionStore.h"

#include <QString>

#include <memory>

namespace usb_pd {

// The definitions file in the directory the host sent (SetMsgInfo type 0);
// the name alone, in the current directory, when it sent none.
QString vdmFilePath();

class VdmDefinitionTable {
public:
    VdmDefinitionTable();

    // Empties the table, then reads and parses the file, opened for reading
    // only; false when it cannot be read or the table has no memory.
    bool load(const QString& path);

    // Null when there was no memory for the table.
    const VdmDefinitionStore* store() const { return m_store.get(); }
    // Completed definitions only: an unclosed section is not counted.
    int definitionCount() const;
    const VdmDefinition* definition(int index) const;

private:
    std::unique_ptr<VdmDefinitionStore> m_store;
};

} // namespace usb_pd
