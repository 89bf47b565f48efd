#pragma once
#include <QString>

// What the generator's files share: the template's section, the limit on a line and the message
// of a run that failed.
namespace generator {

inline QString TemplateSection()
{
    return QStringLiteral("Machine");
}

// Guards against templates and texts that would make a line exhaust the memory.
constexpr qsizetype kMaxLineLength = qsizetype(1) << 20;

// "Generating failed" with `reason`.
QString GenerateErrorText(const QString &reason);

} // namespace generator
