#pragma once
// A control named as a designer form names it: the dialogs connect their
// slots by it and the tests find the control by it.
#include <QString>

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
