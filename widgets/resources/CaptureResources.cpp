#include "widgets/resources/CaptureResources.h"

#include "widgets/resources/MainIcons.h"

#include <QtCore/qglobal.h>

// Outside any namespace: Q_INIT_RESOURCE names a global function.
static void initCaptureQrc() {
    Q_INIT_RESOURCE(capture);
}

void initCaptureResources() {
    static const bool done = (initCaptureQrc(), true);
    Q_UNUSED(done);
    initMainIconResources(); // the OK and cancel button icons
}
