#pragma once
#include <QString>
#include <cstdint>

// Angles in degrees, minutes and seconds.

// The angle as whole degrees, minutes and seconds: "22°30'0\"". The angle is taken as a
// direction, brought into 0 to less than 360 degrees (-30 gives 330°0'0"), so the text always
// fits the angle entry's fields; the seconds are rounded (a half to the even neighbour) and
// carried into the minutes and degrees (59.6" rolls over into the next minute).
QString DecToDegree(double angle);

// degrees + minutes / 60 + seconds / 3600, the parts taken as given (75 minutes add 1.25°).
double DegreeToDec(int32_t degrees, int32_t minutes, int32_t seconds);

// The three parts of a DecToDegree text as texts, split at the first degree sign, apostrophe
// and double quote mark. A mark that is missing leaves its part and the ones after it empty.
struct DegreeParts {
    QString Degrees, Minutes, Seconds;
};
DegreeParts SplitDegreeText(const QString &text);

// The limits of the angle entry's fields.
constexpr int MaxDegrees = 359;
constexpr int MaxMinutes = 59;
constexpr int MaxSeconds = 59;

// "D:M:S" as the angle entry takes it: three whole numbers within the fields' limits (degrees
// 0 to 359, minutes and seconds 0 to 59). Returns false for anything else.
bool ParseDegreeTriple(const QString &text, int32_t &degrees, int32_t &minutes, int32_t &seconds);
