#include "widgets/resources/LTPIProbePictures.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initLTPIProbeResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(LTPIProbe);
        return true;
    }();
    (void)once;
}
