#pragma once
#include "pa/window/PAReportRecord.h"
