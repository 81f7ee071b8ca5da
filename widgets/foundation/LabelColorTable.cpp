/*
 * Defines the fixed palette that labelColor reads by position, so reordering the entries changes
 * the colour behind every index already in use.
 */
#include "widgets/foundation/LabelColorTable.h"

const QRgb LabelColorTable[kLabelColorCount] = {
    qRgb(255, 255, 255), qRgb(155, 155, 155), qRgb(237, 28, 36),  qRgb(255, 127, 39),  qRgb(255, 242, 0),
    qRgb(24, 234, 2),    qRgb(0, 162, 232),   qRgb(255, 60, 151), qRgb(163, 73, 164),  qRgb(255, 174, 201),
    qRgb(255, 201, 14),  qRgb(239, 228, 176), qRgb(181, 230, 29), qRgb(153, 217, 234), qRgb(112, 146, 190),
    qRgb(200, 191, 231), qRgb(0, 0, 0)};
