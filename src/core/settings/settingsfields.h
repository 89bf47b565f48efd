#pragma once
// Every lasting option, one line each: the record's member (and the value's name in the settings
// file), its C++ type, how it is stored, the registry key, the default, the allowed range, the
// options window's control and the text number of its caption, the command-line option ("" for
// none). The record (settings.h), its loading and storing, the options window and the range
// checks all walk this table, in this order, which is also the order of the values in the file.
//
// How a value is stored:
//   Dword     a whole number or a flag, taken as it stands when read (cut to the member's type)
//   Choice    a whole number; one outside the range is not taken when read
//   Real      a double as eight bytes
//   Text      a string
//   Color     a colour's name or "$"-hex (colors.h)
//   Font      a font descriptor's text (font.h)
//   Maximized a Dword that decides whether the Geometry values that follow are read and written
//   Geometry  a Dword written and read only when the window is not maximized
//   Pending   a Dword read into the member and written from PendingLanguage: a language chosen
//             in the options window is taken at the next start
//
// A range of 0, 0 means none (texts, colours, the font, the safe distance).

#include "colors.h"
#include "common/programdir.h"
#include "font.h"
#include "textids.h"

#include <QString>
#include <cstdint>

// clang-format off
#define KRUHOMER_SETTINGS(F)                                                                                                         \
    F(Maximized,      bool,           Maximized, Main,     false,                   0,         1,         "",                   0,                        "")        \
    F(Left,           int16_t,        Geometry,  Main,     0,                       INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(Top,            int16_t,        Geometry,  Main,     0,                       INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(Height,         int16_t,        Geometry,  Main,     0,                       INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(Width,          int16_t,        Geometry,  Main,     0,                       INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(CoordSystem,    int8_t,         Dword,     Main,     0,                       0,         4,         "rgSystem",           textid::OptCoordSystem,   "")        \
    F(HolePos,        int8_t,         Dword,     Main,     0,                       0,         1,         "rgPozice",           textid::OptHolePos,       "")        \
    F(Precision,      int8_t,         Dword,     Main,     3,                       0,         15,        "sePresnost",         textid::OptPrecision,     "precision") \
    F(HolesMax,       int32_t,        Dword,     Main,     99,                      1,         999,       "sePocet",            textid::OptHolesMax,      "")        \
    F(FlatToolBar,    bool,           Dword,     Main,     true,                    0,         1,         "chkPlochaNastroje",  textid::OptFlatToolBar,   "")        \
    F(FlatPanel,      bool,           Dword,     Main,     false,                   0,         1,         "chkPlochaPanel",     textid::OptFlatPanel,     "")        \
    F(ScaleStep,      int32_t,        Dword,     Main,     50,                      5,         100,       "seKrok",             textid::OptScaleStep,     "")        \
    F(SaveDist,       double,         Real,      Main,     50.0,                    0,         0,         "edtBezpVzd",         textid::OptSafeDistance,  "")        \
    F(Language,       uint8_t,        Pending,   Main,     0,                       0,         255,       "",                   0,                        "")        \
    F(FgColor,        int32_t,        Color,     Main,     colors::clWindowText,    0,         0,         "btnText",            textid::OptTextColor,     "")        \
    F(BgColor,        int32_t,        Color,     Main,     colors::clInfoBk,        0,         0,         "btnPozadi",          textid::OptBackColor,     "")        \
    F(ExportPath,     QString,        Text,      Main,     DefaultExportFolder(),   0,         0,         "edtExpSlozka",       textid::OptExportFolder,  "")        \
    F(ExportFile,     QString,        Text,      Main,     QStringLiteral("Export"), 0,        0,         "edtExpSoubor",       textid::OptExportFile,    "")        \
    F(PrintPicture,   bool,           Dword,     Main,     false,                   0,         1,         "chkTiskObrazku",     textid::OptPrintPicture,  "")        \
    F(JpgQuality,     int32_t,        Dword,     Main,     75,                      1,         100,       "seJpegKvalita",      textid::OptJpegQuality,   "quality") \
    F(ExportEncoding, uint8_t,        Choice,    Main,     0,                       0,         1,         "",                   0,                        "")        \
    F(ExtEditor,      QString,        Text,      Main,     QStringLiteral("xdg-open"), 0,      0,         "edtExterniEditor",   textid::OptExtEditor,     "")        \
    F(CoordsOnly,     bool,           Dword,     Main,     false,                   0,         1,         "chkPouzeSouradnice", textid::OptCoordsOnly,    "")        \
    F(OutputFont,     FontDescriptor, Font,      Main,     FontDescriptor(),        0,         0,         "",                   0,                        "")        \
    F(Alignment,      uint8_t,        Choice,    Main,     0,                       0,         2,         "",                   0,                        "")        \
    F(StandardFloat,  bool,           Dword,     ToolBars, false,                   0,         1,         "",                   0,                        "")        \
    F(StandardLeft,   int16_t,        Dword,     ToolBars, 11,                      INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(StandardTop,    int16_t,        Dword,     ToolBars, 2,                       INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(FormatFloat,    bool,           Dword,     ToolBars, false,                   0,         1,         "",                   0,                        "")        \
    F(FormatLeft,     int16_t,        Dword,     ToolBars, 350,                     INT16_MIN, INT16_MAX, "",                   0,                        "")        \
    F(FormatTop,      int16_t,        Dword,     ToolBars, 2,                       INT16_MIN, INT16_MAX, "",                   0,                        "")
// clang-format on
