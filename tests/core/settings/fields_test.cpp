// The table of settings fields: every line stored and read back, its range where one is asked.
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// A value of the field's type that is not its default, and inside its range.
void SetOtherValue(const SettingsField &f, SettingsRecord &s)
{
    switch (f.stored) {
    case SettingsStored::Dword:
    case SettingsStored::Choice:
    case SettingsStored::Maximized:
    case SettingsStored::Geometry:
        f.setWhole(s, f.whole(s) == f.most ? f.least : f.most);
        return;
    case SettingsStored::Pending:
        s.PendingLanguage = 2;
        return;
    case SettingsStored::Real:
        s.*std::get<double SettingsRecord::*>(f.member) = -0.125;
        return;
    case SettingsStored::Text:
        s.*std::get<QString SettingsRecord::*>(f.member) = QStringLiteral("Příruba \"7\"");
        return;
    case SettingsStored::Color:
        s.*std::get<int32_t SettingsRecord::*>(f.member) = 0x00123456;
        return;
    case SettingsStored::Font:
        (s.*std::get<FontDescriptor SettingsRecord::*>(f.member)).SetSize(20);
        return;
    }
}

// The field's value as text, for comparing two records field by field.
QString ValueText(const SettingsField &f, const SettingsRecord &s)
{
    return std::visit(
        [&s]<typename T>(T SettingsRecord::*m) -> QString {
            if constexpr (std::is_same_v<T, QString>)
                return s.*m;
            else if constexpr (std::is_same_v<T, FontDescriptor>)
                return (s.*m).ToText();
            else
                return QString::number(s.*m);
        },
        f.member);
}

} // namespace

TEST(SettingsFields, EveryFieldIsStoredAndReadBack)
{
    for (const SettingsField &f : SettingsFields()) {
        SCOPED_TRACE(f.name);
        SettingsRecord s;
        SettingsRecord defaults;
        SetOtherValue(f, s);
        registry::File reg;
        StoreSettings(s, reg);
        SettingsRecord back;
        LoadSettings(back, reg, QRect(1, 2, 3, 4));
        if (f.stored == SettingsStored::Pending) {
            EXPECT_EQ(back.Language, 2); // the choice is the language of the next start
        } else if (f.stored == SettingsStored::Maximized) {
            EXPECT_EQ(back.Maximized, s.Maximized);
            EXPECT_EQ(back.Left, s.Maximized ? defaults.Left : 1);
        } else {
            EXPECT_NE(ValueText(f, s), ValueText(f, defaults)); // the case tests something
            EXPECT_EQ(ValueText(f, back), ValueText(f, s));
        }
    }
}

TEST(SettingsFields, StoredInTheOrderOfTheTable)
{
    registry::File reg;
    StoreSettings(SettingsRecord(), reg);
    QStringList stored;
    for (const QString &key : {registry::kMainKey, registry::kToolBarsKey})
        for (const registry::Value &v : reg.findKey(key)->values) stored.append(v.name);
    QStringList table;
    for (const SettingsField &f : SettingsFields()) table.append(QLatin1String(f.name));
    EXPECT_EQ(stored, table);
}

TEST(SettingsFields, ChoiceOutsideItsRangeIsNotTaken)
{
    for (const SettingsField &f : SettingsFields()) {
        if (f.stored != SettingsStored::Choice) continue;
        SCOPED_TRACE(f.name);
        for (const auto &[stored, taken] :
             {std::pair<int, bool>{f.least, true}, {f.most, true}, {f.most + 1, false}}) {
            registry::File reg;
            registry::WriteDword(reg.openKey(registry::kMainKey), QLatin1String(f.name),
                                 uint32_t(stored));
            SettingsRecord s;
            f.setWhole(s, stored == f.least ? f.most : f.least);
            const int before = f.whole(s);
            LoadSettings(s, reg);
            EXPECT_EQ(f.whole(s), taken ? stored : before) << stored;
        }
    }
}

TEST(SettingsFields, RangesAskedByOptionNameAndControl)
{
    struct Case {
        const char *by;
        const SettingsField *field;
        const char *name;
        int least, most;
    };
    for (const Case &c : {
             Case{"option precision", FindSettingsOption(u"precision"), "Precision", 0, 15},
             Case{"option quality", FindSettingsOption(u"quality"), "JpgQuality", 1, 100},
             Case{"name HolesMax", FindSettingsField(u"HolesMax"), "HolesMax", 1, 999},
             Case{"control seKrok", FindSettingsControl(u"seKrok"), "ScaleStep", 5, 100},
             Case{"control rgSystem", FindSettingsControl(u"rgSystem"), "CoordSystem", 0, 4},
         }) {
        SCOPED_TRACE(c.by);
        ASSERT_NE(c.field, nullptr);
        EXPECT_STREQ(c.field->name, c.name);
        EXPECT_EQ(c.field->least, c.least);
        EXPECT_EQ(c.field->most, c.most);
        EXPECT_EQ(c.field->bounded(c.least - 1), c.least);
        EXPECT_EQ(c.field->bounded(c.most + 1), c.most);
        EXPECT_EQ(c.field->bounded(c.least), c.least);
    }
    EXPECT_EQ(FindSettingsOption(u"program"), nullptr);
    EXPECT_EQ(FindSettingsOption(u""), nullptr); // the fields without an option do not match it
    EXPECT_EQ(FindSettingsControl(u""), nullptr);
    EXPECT_EQ(FindSettingsField(u"SaveDist")->bounded(-7), -7); // no range: as it is
}

TEST(SettingsFields, HoleCountLimitHoldsHolesMaxToItsRange)
{
    for (const auto &[stored, limit] :
         {std::pair{0, 1}, {1, 1}, {99, 99}, {999, 999}, {1000, 999}, {-5, 1}}) {
        SettingsRecord s;
        s.HolesMax = stored;
        EXPECT_EQ(s.HoleCountLimit(), limit) << stored;
    }
}

TEST(SettingsFields, NamesControlsAndCaptionsAreOneEach)
{
    QSet<QString> names, controls;
    for (const SettingsField &f : SettingsFields()) {
        SCOPED_TRACE(f.name);
        EXPECT_FALSE(names.contains(QLatin1String(f.name)));
        names.insert(QLatin1String(f.name));
        if (!*f.control) {
            EXPECT_EQ(f.text, 0);
            continue;
        }
        EXPECT_FALSE(controls.contains(QLatin1String(f.control)));
        controls.insert(QLatin1String(f.control));
        EXPECT_FALSE(BuiltinText(f.text).isEmpty()); // a caption the window can show
        EXPECT_EQ(FindSettingsControl(QLatin1String(f.control)), &f);
    }
}
