#pragma once
#include "pa/report/PAReportRecord.h"
