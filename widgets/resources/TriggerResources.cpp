#include "widgets/resources/TriggerResources.h"

#include "widgets/resources/MainIcons.h"

#include <QtGlobal>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initTriggerQrc() {
    Q_INIT_RESOURCE(trigger);
}

void initTriggerResources() {
    static const bool done = (initTriggerQrc(), true);
    Q_UNUSED(done);
    initMainIconResources(); // the close mark VAV_BTN_CANCEL
}
