#pragma once
// A CSV cell as a CSV reader splits it back: a text holding a comma, a double
// quote or a line break is put between double quotes with its quotes doubled;
// any other text stays as it is.
#include <QString>

QString csvField(const QString& text);
