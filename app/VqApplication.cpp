/*
 * Adds to the single-instance application the objects that live as long as it does, held in a
 * private object. The base constructor runs first, so the instance check and its warning come
 * before they are built. The accessors lend out pointers that the application goes on owning.
 */
#include "app/VqApplication.h"

#include "engine/remote/VqVISA.h"
#include "engine/remote/JsonSchemaTable.h"

#include <QSharedMemory>

class VqApplicationPrivate : public QObject {
public:
    explicit VqApplicationPrivate(VqApplication* q) : q(q) {
        visa = new VqVISA();
        // A marker left by a crashed instance is cleaned like the instance segment.
        instanceMarker = SingleApplication::claimSegment(QStringLiteral("Velqor_SXA"));
        schemaTable = new JsonSchemaTable();
    }
    ~VqApplicationPrivate() override {
        // Null when claimSegment could not take the segment; deleting null does nothing.
        delete instanceMarker;
        delete schemaTable;
        delete visa;
    }

    VqApplication* q;
    VqVISA* visa = nullptr;
    QSharedMemory* instanceMarker = nullptr;
    JsonSchemaTable* schemaTable = nullptr;
};

VqApplication::VqApplication(int& argc, char** argv)
    : SingleApplication(argc, argv), d(new VqApplicationPrivate(this)) {}

VqApplication::~VqApplication() {
    delete d;
}

VqVISA* VqApplication::visa() const {
    return d->visa;
}

JsonSchemaTable* VqApplication::jsonSchemaTable() const {
    return d->schemaTable;
}

VqApplication* VqApplication::instance() {
    // The cast gives null both before an application exists and when it is of another class.
    return qobject_cast<VqApplication*>(QCoreApplication::instance());
}
