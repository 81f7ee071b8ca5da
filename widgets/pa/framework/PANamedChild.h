#pragma once
// The hand-built forms of the PA dialogs name every child (connections by
// name and the tests find them so) and most place it by fixed geometry.
#include <QLatin1String>
#include <QRect>
#include <QWidget>

template <class W> W* paNamedChild(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

template <class W> W* paNamedChild(QWidget* parent, const char* name, const QRect& geometry) {
    W* w = paNamedChild<W>(parent, name);
    w->setGeometry(geometry);
    return w;
}
