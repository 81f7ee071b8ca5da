/* Keeps the interface header plain C: this file is compiled by the C compiler. */
#include "plugins/framework/PluginInterface.h"

int vqPluginInterfaceRecordSize(void) { return (int)sizeof(DecodeDataSetting); }
