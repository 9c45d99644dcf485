#pragma once

#include <QString>

// The numbering and naming rules of new call points.
namespace CallPointNumbering {

// The numbers the call system can send: four digits, 0000 to 9999.
constexpr int Lowest = 0;
constexpr int Highest = 9999;

// The number with at least four digits and leading zeros, as the call system sends it: 7 gives
// "0007". A number outside 0000-9999 gives a text of another length ("12345", "-0007").
QString fourDigits(qint64 number);

// True when the text is one or more of the digits 0-9 and nothing else: no sign, no spaces.
// Only such a text can name a call point number.
bool isDigits(const QString& text);

// The name of a new call point that follows the one numbered before it: when the previous name
// ends in a number after its last space, the number goes up by one (Bathroom 12 gives Bathroom
// 13); otherwise the name is taken over as it is (Lounge gives Lounge).
QString nameAfter(const QString& previousName);

} // namespace CallPointNumbering
