#include "widgets/resources/SPIFrameGuardPicture.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initSPIFrameGuardResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(SPIFrameGuard);
        return true;
    }();
    (void)once;
}
