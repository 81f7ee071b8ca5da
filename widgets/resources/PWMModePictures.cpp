#include "widgets/resources/PWMModePictures.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initPWMModeResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(PWMModes);
        return true;
    }();
    (void)once;
}
