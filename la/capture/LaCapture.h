/*
 * Declares the object whose summary step the converter calls after converting.
 */
#pragma once
#include <QObject>
class LaCapture : public QObject {
    Q_OBJECT
public:
    void rebuildActivitySummary();
};
