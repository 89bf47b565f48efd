#pragma once
#include "cnc/generator.h"

#include <QString>

// The numbers of a run that no control could read: the last guard before a program is made,
// whatever the checks before it let through.
namespace numbercheck {

// The message for the first number of the run that no control could read; empty when there is
// none. The fields are tried in one fixed order: the job's, then those of the operations used.
QString FirstFault(const GeneratorInput &in);

} // namespace numbercheck
