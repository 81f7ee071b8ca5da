#pragma once
// Small operations that several protocol modules share.
#include <QString>

class PAProtocolInstance;

// The bits of value from low to high inclusive (the bounds in either order),
// shifted down to bit 0; bounds 0 and 31 give the whole value, a bound above
// 31 stands for 31, a negative bound gives -1.
int extractBits(int value, int low, int high);

// The GetRecordTypeName slot of rows whose records have no type names: an
// empty text for every type.
QString protocolEmptyTypeName(PAProtocolInstance* instance, int type);
