#pragma once
// The two jobs the save loop writes in turn, shared by the loop and the test that kills it.
#include "doc/document.h"

namespace saveloop {

inline JobDocument Job(bool second)
{
    JobDocument doc;
    SetHoleCount(doc, second ? QStringLiteral("12") : QStringLiteral("8"), 0, 3, QLatin1Char(','));
    doc.Inputs.Order = second ? QStringLiteral("second job") : QStringLiteral("first job");
    doc.Inputs.PitchDiameter = second ? QStringLiteral("250") : QStringLiteral("100");
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    doc.Definition.edtStroj = QStringLiteral("Mill");
    return doc;
}

} // namespace saveloop
