#pragma once
// Row 117 ("Modbus") of the protocol operations table. Its settings page
// and filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

class QByteArray;

PA_MODULE_ROW_ENTRIES(modbus, MODBUS);
QString modbusRecordTypeName(PAProtocolInstance* instance, int type);
bool modbusGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                           const QModelIndex* index, QString* out);

// The Detail text of a data block: "[Data Block]" and its hex dump, eight
// bytes a line, as markup (the captured bytes escaped).
QString modbusRecordDetailText(const QByteArray& data);
