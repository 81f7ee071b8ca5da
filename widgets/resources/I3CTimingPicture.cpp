#include "widgets/resources/I3CTimingPicture.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initI3CTimingResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(I3CTiming);
        return true;
    }();
    (void)once;
}
