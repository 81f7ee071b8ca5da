#pragma once
// The byte lists typed into the filter panels whose values are read two
// characters at a time: tokens separated by blanks, each at most two
// characters long.
#include <QString>
#include <QtGlobal>

constexpr int kPAHexTokensMax = 8;

// Reads at most max values (upper-cased text, Latin-1): a blank ends a
// token, which is read by its leading hexadecimal digits (0 without one, a
// leading minus negating); a third character without a blank drops the
// token with it; at the end a pending token of two characters is taken, one
// of a single character is not. out keeps its contents beyond the values
// read. Returns their number.
int paParseHexTokens(const QString& text, quint32* out, int max = kPAHexTokensMax);
