#include "cncoutput.h"
#include "settings/registry.h"

namespace {
const QString kLastOutputFile = QStringLiteral("LastOutputFile");
const QString kOpensEditor = QStringLiteral("OpensEditor");
} // namespace

CncOutputChoice ReadCncOutputChoice(const QString &settingsPath, CncOutputChoice current)
{
    registry::File reg;
    reg.load(settingsPath);
    const registry::Key *k = reg.findKey(registry::kMainKey);
    if (registry::Exists(k, kLastOutputFile))
        current.File = registry::ReadString(*k, kLastOutputFile);
    if (registry::Exists(k, kOpensEditor))
        current.OpensEditor = registry::ReadDword(*k, kOpensEditor) != 0;
    return current;
}

void WriteCncOutputChoice(const QString &settingsPath, const CncOutputChoice &choice)
{
    registry::File reg;
    reg.load(settingsPath);
    registry::Key &k = reg.openKey(registry::kMainKey);
    registry::WriteString(k, kLastOutputFile, choice.File);
    registry::WriteDword(k, kOpensEditor, choice.OpensEditor ? 1 : 0);
    reg.save(settingsPath);
}

bool CncOutputOkEnabled(const QString &file)
{
    return !file.isEmpty();
}
