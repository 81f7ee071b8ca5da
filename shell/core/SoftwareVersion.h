#pragma once
// The program's version as capture files record it.
#include <QString>

// "1.8.57" packed a byte per field from the left: 0x00010839.
quint32 softwareVersionNumber();
quint32 packVersionText(const QString& dotted);
