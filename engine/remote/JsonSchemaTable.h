#pragma once
// The import schemas that remote clients name in the "importSchema" member of
// their JSON files.
#include <QString>
#include <QtGlobal>

struct JsonSchemaRow {
    qint32 id;
    const char* name;
};

class JsonSchemaTable {
public:
    void init(const JsonSchemaRow* rows, int count);
    // Name of the first row with the id; "Unknown" when none.
    const char* nameOf(int id) const;
    // Id of the first row whose name equals name byte for byte; 0 when none.
    int idOf(const char* name) const;
    // Copies the root object's first "importSchema" string into out (cut to
    // whole UTF-8 characters within 259 bytes, NUL-ended) and returns its id;
    // 0 for text that is not JSON, a root that is not an object, a missing or
    // non-string member, or an unknown name. error, when given, says which.
    int importSchemaOf(const char* jsonText, char out[260], QString* error = nullptr) const;

    // The rows the main window installs.
    static const JsonSchemaRow* builtinRows();
    static int builtinRowCount();

private:
    const JsonSchemaRow* m_rows = nullptr;
    int m_count = 0;
};
