#include "widgets/resources/Pictures.h"

#include <QtGlobal>

// Outside any namespace, as Qt requires.
void initPictureResources() {
    static const bool once = [] {
        Q_INIT_RESOURCE(Pictures);
        return true;
    }();
    (void)once;
}
