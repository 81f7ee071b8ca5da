#pragma once
// What every trigger object's editor (condition, counter, timer) shows
// itself as: a widget that the dialog places into its object area.
#include "engine/triggers/cTrigObj.h"

#include <QWidget>

class TrigObjEditorPane : public QWidget, public cTrigObjEditor {
public:
    // Placed at the top left of host when that is a widget, then shown.
    void showIn(QObject* host) override {
        if (auto* w = qobject_cast<QWidget*>(host)) {
            if (parentWidget() != w)
                setParent(w);
            move(0, 0);
        }
        show();
    }
    void hideEditor() override { hide(); }

protected:
    explicit TrigObjEditorPane(QWidget* parent) : QWidget(parent) {}
};
