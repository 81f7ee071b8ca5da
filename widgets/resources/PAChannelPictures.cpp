#include "widgets/resources/PAChannelPictures.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initPAChannelResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(PAChannel);
        return true;
    }();
    (void)once;
}
