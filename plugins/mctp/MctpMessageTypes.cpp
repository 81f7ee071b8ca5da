// Field rows and value tables of the message types beyond MCTP control
// (PLDM, NC-SI and Ethernet, NVMe-MI, CXL, vendor-defined).
#include "plugins/mctp/mctpFieldTable.h"

namespace mctp {

const MctpValueName kNvmeMiMessageTypes[] = {{0, nullptr, nullptr}};
const MctpValueName kNvmeMiOpcodes[] = {{0, nullptr, nullptr}};
const MctpValueName kNvmeMiControlPrimitives[] = {{0, nullptr, nullptr}};
const MctpValueName kNvmeMiPcieOpcodes[] = {{0, nullptr, nullptr}};
const MctpValueName kNvmeMiStatus[] = {{0, nullptr, nullptr}};
const MctpValueName kNcsiAenTypes[] = {{0, nullptr, nullptr}};

void addPldmRows(std::vector<MctpFieldRow>&) {}
void addNcsiEthernetRows(std::vector<MctpFieldRow>&) {}
void addNvmeCxlVendorRows(std::vector<MctpFieldRow>&) {}

} // namespace mctp
