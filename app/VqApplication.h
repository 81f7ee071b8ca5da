#pragma once
// The program's application object: the single-instance check of its base,
// then the remote-control server, the instance marker and the schema table.
#include "app/SingleApplication.h"

class JsonSchemaTable;
class VqApplicationPrivate;
class VqVISA;

class VqApplication : public SingleApplication {
    Q_OBJECT
public:
    VqApplication(int& argc, char** argv);
    ~VqApplication() override;

    VqVISA* visa() const;
    JsonSchemaTable* jsonSchemaTable() const;
    // The running application object; null when there is none of this kind.
    static VqApplication* instance();

private:
    VqApplicationPrivate* d;
};
