// The fixture of the suites that run kruhomer-cli as a Linux command.
#pragma once
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace clitest {

inline const QString kCli = QStringLiteral(KRUHOMER_CLI);

// Settings and per-user lists of a fresh folder, the C locale.
class Cli : public ::testing::Test {
protected:
    testenv::ProcessResult run(const QStringList &args, QList<std::pair<QString, QString>> env = {})
    {
        env << std::pair(QStringLiteral("XDG_CONFIG_HOME"),
                         m_tmp.filePath(QStringLiteral("config")))
            << std::pair(QStringLiteral("XDG_DATA_HOME"), m_tmp.filePath(QStringLiteral("data")))
            << std::pair(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.path())
            << std::pair(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return testenv::RunProgram(kCli, args, env);
    }
    QString path(const char *name) const { return m_tmp.filePath(QString::fromUtf8(name)); }

    QTemporaryDir m_tmp;
};

} // namespace clitest
