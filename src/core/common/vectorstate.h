#pragma once

// Clears the upper halves of the AVX registers where the processor has them (vzeroupper).
//
// Qt's hashing of strings (any QHash keyed by a QString) leaves them in use. Until they are
// cleared, each SSE instruction, which is all of this program's floating-point arithmetic,
// waits on the old contents of its register: a loop over 999 holes ran four times slower.
// Called before the loops that compute, write and draw coordinates hole by hole.
void ClearUpperVectorState();

// Whether the upper halves are in use, where the processor can tell (XGETBV with ECX = 1);
// nothing where it cannot.
enum class UpperVectorState { InUse, Clear, Unknown };
UpperVectorState CurrentUpperVectorState();
