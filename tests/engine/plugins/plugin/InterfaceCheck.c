/* Keeps the interface header plain C: this file is compiled by the C compiler. */
#include "engine/plugins/PluginInterface.h"

int vqPluginInterfaceRecordSize(void) { return (int)sizeof(DecodeDataSetting); }
