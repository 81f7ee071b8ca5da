/*
 * Ties the SPI protocol code to its parameter, settings page, filter and filter panel types in one
 * paRegisterWidgetsRow call, which is also handed registerSPIOps.
 */
#include "widgets/pa/protocols/spi/SPIWidgetsRow.h"

#include "engine/pa/protocols/spi/SPIOpsRow.h"
#include "engine/pa/protocols/spi/cSPIFilter.h"
#include "engine/pa/protocols/spi/cSPIParam.h"
#include "widgets/pa/framework/PAWidgetsRow.h"
#include "widgets/pa/protocols/spi/SPIFilterWidget.h"
#include "widgets/pa/protocols/spi/cSPISetDlg.h"

void registerSPIWidgets() {
    paRegisterWidgetsRow<cSPIParam, cSPISetDlg, cSPIFilter, SPIFilterWidget>(kSPIProtocolCode,
                                                                             registerSPIOps);
}
