#pragma once
// The program's version, as shown and as capture files record it.
#include <QString>

// The dotted version the program shows: "1.8.57".
QString softwareVersionText();
// The same packed a byte per field from the left: 0x00010839.
quint32 softwareVersionNumber();
quint32 packVersionText(const QString& dotted);
