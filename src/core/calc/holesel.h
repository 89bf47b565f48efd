#pragma once
#include <QList>
#include <QString>

// The rules of the hole selection: which holes are ticked for a choice of quadrants or a range.
// Quadrants are groups of hole numbers, not of angles: with n holes and q = n / 4, quadrant 1 is
// holes 1 to q, quadrant 2 holes q + 1 to 2q, quadrant 3 holes 2q + 1 to 3q, quadrant 4 holes
// 3q + 1 to n. They exist only when n is a multiple of 4.

bool QuadrantsExist(int holeCount);

// The ticks of n holes for the four quadrant boxes. When n is not a multiple of 4 every hole is
// ticked (the caller warns when a box was just unticked).
QList<bool> SelectQuadrants(int holeCount, bool q1, bool q2, bool q3, bool q4);

// Quadrants "1,3" (numbers 1 to 4, each at most once, in any order) as the four box states.
// Returns false for anything else.
bool ParseQuadrants(const QString &text, bool quadrants[4]);

// The ticks of n holes for the range first to last: the holes from first to last that exist,
// none when last is below first. A first of 0 means no range: the caller leaves the ticks alone.
QList<bool> SelectRange(int holeCount, int first, int last);

// The warning shown when holes cannot be split into quadrants: text 302 and a full stop.
QString QuadrantWarningText();
