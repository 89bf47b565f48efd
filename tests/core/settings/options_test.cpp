#include "common/error.h"
#include "common/programdir.h"
#include "settings/options.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionsRules, SafeDistanceTakesTheSignOfTheToolSide)
{
    const QChar comma = QLatin1Char(',');
    const struct {
        const char *text;
        int coordSystem;
        const char *result;
    } cases[] = {
        {"50", 0, "50"},     {"50", 1, "-50"},    {"50", 2, "50"},   {"50", 3, "50"},
        {"50", 4, "-50"},    {"-50", 0, "50"},    {"-50", 1, "-50"}, // the same choice twice
        {"-2,5", 3, "2,5"},  {"2,50", 4, "-2,5"}, {"0", 1, "0"},     {"-0", 0, "0"},
        {"", 1, ""},         {"-", 1, "-"},       {",", 4, ","},     {"abc", 2, "abc"},
        {"1e3", 1, "-1000"}, {"50", 7, "50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeDistanceForCoordSystem(QString::fromLatin1(c.text), c.coordSystem, comma),
                  QString::fromLatin1(c.result))
            << c.text << " in " << c.coordSystem;
    // repeated choices never flip the sign back and forth
    QString text = QStringLiteral("50");
    for (int i = 0; i < 3; ++i) text = SafeDistanceForCoordSystem(text, 1, comma);
    EXPECT_EQ(text, QStringLiteral("-50"));
}

TEST(OptionsRules, SafeDistanceValueAndExportFolder)
{
    EXPECT_EQ(SafeDistanceValue(QString(), QLatin1Char(',')), 0.0);
    EXPECT_EQ(SafeDistanceValue(QStringLiteral("  "), QLatin1Char(',')), 0.0);
    EXPECT_EQ(SafeDistanceValue(QStringLiteral("-2,5"), QLatin1Char(',')), -2.5);
    EXPECT_THROW(SafeDistanceValue(QStringLiteral("-"), QLatin1Char(',')), Error);
    EXPECT_THROW(SafeDistanceValue(QStringLiteral("2.5"), QLatin1Char(',')), Error);

    SetProgramFolder(QStringLiteral("/opt/kruhomer"));
    EXPECT_EQ(ExportFolderShown(QString()), QStringLiteral("/opt/kruhomer/export"));
    EXPECT_EQ(ExportFolderShown(QStringLiteral("/data/out/")), QStringLiteral("/data/out/"));
    EXPECT_EQ(ExportFolderPicked(QStringLiteral("/data/out")), QStringLiteral("/data/out/"));
    EXPECT_EQ(ExportFolderPicked(QStringLiteral("/")), QStringLiteral("/"));
}

} // namespace
