#pragma once
#include "cnc/cncdef.h"
#include "common/error.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QString>

// What the generator's files share: the template's section, the limit on a line, the message of
// a run that failed and whose the fields and placeholders are.
namespace generator {

inline QString TemplateSection()
{
    return QStringLiteral("Machine");
}

// Guards against templates and texts that would make a line exhaust the memory.
constexpr qsizetype kMaxLineLength = qsizetype(1) << 20;

// "Generating failed" with `reason`.
inline QString GenerateErrorText(const QString &reason)
{
    return ErrorText(LangText(textid::GenerateFailed), reason);
}

// Whose a field or a placeholder is: the job's, or an operation's, which counts only while the
// operation is used.
enum class Owner { Job, Drilling, Tapping };

// The operation `owner` names when the program uses it; null for the job's and for an
// operation switched off.
inline const CncOperation *UsedOperation(Owner owner, const CncDefinition &d)
{
    const CncOperation *o = owner == Owner::Drilling  ? &d.Drill
                            : owner == Owner::Tapping ? &d.Tap
                                                      : nullptr;
    return o && o->Used ? o : nullptr;
}

} // namespace generator
