#include "settings.h"
#include "colors.h"
#include "common/error.h"
#include "common/programdir.h"
#include "lang.h"
#include "registry.h"
#include "textids.h"

using namespace registry;

SettingsRecord::SettingsRecord() : ExportPath(DefaultExportFolder()) {}

SettingsRecord &Settings()
{
    static SettingsRecord s;
    return s;
}

void AddRecentFile(SettingsRecord &s, const QString &path)
{
    if (path.isEmpty()) return;
    s.RecentFiles.removeAll(path);
    s.RecentFiles.prepend(path);
    while (s.RecentFiles.size() > SettingsRecord::RecentFilesMax) s.RecentFiles.removeLast();
}

namespace {

QString N(const char *name)
{
    return QString::fromLatin1(name);
}

template <typename T> void ReadInt(const Key *k, const char *name, T &field)
{
    if (Exists(k, N(name))) field = static_cast<T>(ReadDword(*k, N(name)));
}

void ReadBool(const Key *k, const char *name, bool &field)
{
    if (Exists(k, N(name))) field = ReadDword(*k, N(name)) != 0;
}

void ReadText(const Key *k, const char *name, QString &field)
{
    if (Exists(k, N(name))) field = ReadString(*k, N(name));
}

void ReadColor(const Key *k, const char *name, int32_t &field)
{
    if (Exists(k, N(name))) field = colors::StringToColor(ReadString(*k, N(name)));
}

template <typename T> void WriteInt(Key &k, const char *name, T v)
{
    WriteDword(k, N(name), static_cast<uint32_t>(static_cast<int32_t>(v)));
}

} // namespace

void LoadSettings(SettingsRecord &s, const File &reg, const QRect &window)
{
    const Key *k = reg.findKey(kMainKey);
    if (Exists(k, N("Maximized"))) {
        if (ReadDword(*k, N("Maximized")) != 0) {
            s.Maximized = true;
        } else {
            s.Left = int16_t(window.left());
            s.Top = int16_t(window.top());
            s.Height = int16_t(window.height());
            s.Width = int16_t(window.width());
            ReadInt(k, "Left", s.Left);
            ReadInt(k, "Top", s.Top);
            ReadInt(k, "Height", s.Height);
            ReadInt(k, "Width", s.Width);
        }
    }
    ReadInt(k, "CoordSystem", s.CoordSystem);
    ReadInt(k, "HolePos", s.HolePos);
    ReadInt(k, "Precision", s.Precision);
    ReadInt(k, "HolesMax", s.HolesMax);
    ReadBool(k, "FlatToolBar", s.FlatToolBar);
    ReadBool(k, "FlatPanel", s.FlatPanel);
    ReadInt(k, "ScaleStep", s.ScaleStep);
    if (Exists(k, N("SaveDist"))) s.SaveDist = ReadDouble(*k, N("SaveDist"));
    ReadInt(k, "Language", s.Language);
    ReadColor(k, "FgColor", s.FgColor);
    ReadColor(k, "BgColor", s.BgColor);
    ReadText(k, "ExportPath", s.ExportPath);
    ReadText(k, "ExportFile", s.ExportFile);
    ReadBool(k, "PrintPicture", s.PrintPicture);
    ReadInt(k, "JpgQuality", s.JpgQuality);
    if (Exists(k, N("ExportEncoding"))) {
        uint32_t e = ReadDword(*k, N("ExportEncoding"));
        if (e <= 1) s.ExportEncoding = uint8_t(e);
    }
    ReadText(k, "ExtEditor", s.ExtEditor);
    ReadBool(k, "CoordsOnly", s.CoordsOnly);
    if (Exists(k, N("OutputFont"))) s.OutputFont.Apply(ReadString(*k, N("OutputFont")));
    if (Exists(k, N("Alignment"))) {
        uint32_t a = ReadDword(*k, N("Alignment"));
        if (a <= 2) s.Alignment = uint8_t(a);
    }

    if (const Key *r = reg.findKey(kRecentFilesKey)) {
        s.RecentFiles.clear();
        for (int i = 1; i <= SettingsRecord::RecentFilesMax; ++i) {
            QString file;
            ReadText(r, QStringLiteral("File%1").arg(i).toLatin1().constData(), file);
            if (!file.isEmpty()) s.RecentFiles.append(file);
        }
    }

    const Key *t = reg.findKey(kToolBarsKey);
    ReadBool(t, "StandardFloat", s.StandardFloat);
    ReadInt(t, "StandardLeft", s.StandardLeft);
    ReadInt(t, "StandardTop", s.StandardTop);
    ReadBool(t, "FormatFloat", s.FormatFloat);
    ReadInt(t, "FormatLeft", s.FormatLeft);
    ReadInt(t, "FormatTop", s.FormatTop);
}

void StoreSettings(const SettingsRecord &s, File &reg)
{
    Key &k = reg.openKey(kMainKey);
    if (s.Maximized) {
        WriteDword(k, N("Maximized"), 1);
    } else {
        WriteDword(k, N("Maximized"), 0);
        WriteInt(k, "Left", s.Left);
        WriteInt(k, "Top", s.Top);
        WriteInt(k, "Height", s.Height);
        WriteInt(k, "Width", s.Width);
    }
    WriteInt(k, "CoordSystem", s.CoordSystem);
    WriteInt(k, "HolePos", s.HolePos);
    WriteInt(k, "Precision", s.Precision);
    WriteInt(k, "HolesMax", s.HolesMax);
    WriteInt(k, "FlatToolBar", s.FlatToolBar ? 1 : 0);
    WriteInt(k, "FlatPanel", s.FlatPanel ? 1 : 0);
    WriteInt(k, "ScaleStep", s.ScaleStep);
    WriteDouble(k, N("SaveDist"), s.SaveDist);
    WriteDword(k, N("Language"), s.PendingLanguage);
    WriteString(k, N("FgColor"), colors::ColorToString(s.FgColor));
    WriteString(k, N("BgColor"), colors::ColorToString(s.BgColor));
    WriteString(k, N("ExportPath"), s.ExportPath);
    WriteString(k, N("ExportFile"), s.ExportFile);
    WriteInt(k, "PrintPicture", s.PrintPicture ? 1 : 0);
    WriteInt(k, "JpgQuality", s.JpgQuality);
    WriteDword(k, N("ExportEncoding"), s.ExportEncoding);
    WriteString(k, N("ExtEditor"), s.ExtEditor);
    WriteInt(k, "CoordsOnly", s.CoordsOnly ? 1 : 0);
    WriteString(k, N("OutputFont"), s.OutputFont.ToText());
    WriteDword(k, N("Alignment"), s.Alignment);

    // a settings file without recent files keeps its shape
    if (!s.RecentFiles.isEmpty() || reg.findKey(kRecentFilesKey)) {
        Key &r = reg.openKey(kRecentFilesKey);
        for (int i = 1; i <= SettingsRecord::RecentFilesMax; ++i) {
            const QString name = QStringLiteral("File%1").arg(i);
            if (i <= s.RecentFiles.size())
                WriteString(r, name, s.RecentFiles[i - 1]);
            else
                Delete(r, name);
        }
    }

    Key &t = reg.openKey(kToolBarsKey);
    WriteInt(t, "StandardFloat", s.StandardFloat ? 1 : 0);
    WriteInt(t, "StandardLeft", s.StandardLeft);
    WriteInt(t, "StandardTop", s.StandardTop);
    WriteInt(t, "FormatFloat", s.FormatFloat ? 1 : 0);
    WriteInt(t, "FormatLeft", s.FormatLeft);
    WriteInt(t, "FormatTop", s.FormatTop);
}

QString LoadSettingsFile(SettingsRecord &s, const QString &path, const QRect &window)
{
    return SettingsFileContents(path).Load(s, window);
}

QString SaveSettingsFile(const SettingsRecord &s, const QString &path)
{
    try {
        File reg;
        reg.load(path);
        StoreSettings(s, reg);
        reg.save(path);
        return {};
    } catch (const Error &e) {
        return ErrorText(LangText(textid::SettingsWriteFailed), e.text());
    }
}

uint8_t ReadLanguage(const QString &path)
{
    return SettingsFileContents(path).Language();
}

SettingsFileContents::SettingsFileContents(const QString &path)
{
    try {
        m_reg.load(path);
    } catch (const Error &e) {
        m_failure = e.text();
    }
}

uint8_t SettingsFileContents::Language() const
{
    if (!m_failure.isEmpty()) return 0;
    try {
        const Key *k = m_reg.findKey(kMainKey);
        if (Exists(k, N("Language"))) return uint8_t(ReadDword(*k, N("Language")));
    } catch (const Error &) {
        // The full load that follows reports the fault.
    }
    return 0;
}

QString SettingsFileContents::Load(SettingsRecord &s, const QRect &window) const
{
    try {
        if (!m_failure.isEmpty()) throw Error(m_failure);
        LoadSettings(s, m_reg, window);
        return {};
    } catch (const Error &e) {
        return ErrorText(LangText(textid::SettingsReadFailed), e.text());
    }
}
