#pragma once
// The numbers of the program's texts, one table for every window and for the text tables in
// lang/ (czech.txt and english.txt use the numbers of KRUHOMER_LANGUAGE_TEXTS, printcz.txt and
// printen.txt those of KRUHOMER_PRINT_TEXTS). A number means one thing only; a text used in two
// places under the same number means the same there. The third column is the built-in Czech
// text, the one a window shows when no library has the number:
//
//     auto *edtZakazka = new QLineEdit;
//     edtZakazka->setProperty("tag", textid::HintOrder);
//     SetHint(edtZakazka, BuiltinText(textid::HintOrder));
//     ...
//     ErrorBox(LangText(textid::Error, BuiltinText(textid::Error)), ...);
//
// Numbers a window shows through its controls' tags: the caption under the tag, an action's
// long hint under tag + 1, radio group item i under tag + 1 + i.

#include <QString>

// clang-format off
#define KRUHOMER_LANGUAGE_TEXTS(X)                                                                 \
    /* buttons shared by the dialogs */                                                            \
    X(Ok, 1, "OK")                                                                                 \
    X(Cancel, 2, "Storno")                                                                         \
    X(Next, 4, "Další")                                                                            \
    X(Browse, 6, "Procházet...")                                                                   \
    X(DoExport, 7, "Exportovat")                                                                   \
    /* messages */                                                                                 \
    X(ChooseExportFolder, 31, "Vyberte složku pro export dat")                                     \
    X(ExportSucceeded, 32, "Export položek skončil úspěšně")                                       \
    X(ExportFailed, 33, "Export položek skončil s chybou")                                         \
    X(Radius, 34, "Poloměr")                                                                       \
    X(ExportStopped, 35, "Export položek byl přerušen uživatelem")                                 \
    X(NewMachine, 36, "Nový stroj")                                                                \
    X(NewTool, 37, "Nový nástroj")                                                                 \
    X(Error, 100, "Chyba")                                                                         \
    X(LibraryLoadFailed, 101, "Při zavádění DLL knihovny nastala chyba")                           \
    X(FunctionCallFailed, 102, "Při zavolání funkce nastala chyba")                                \
    X(SettingsReadFailed, 103, "Při čtení z registrů nastala chyba")                               \
    X(SettingsWriteFailed, 104, "Při zápisu do registrů nastala chyba")                            \
    X(CalcFailed, 105, "Při výpočtu nastala chyba")                                                \
    X(SaveFailed, 106, "Při ukládání souboru nastala chyba")                                       \
    X(OpenFailed, 107, "Při otevírání souboru nastala chyba")                                      \
    X(UnknownExportKind, 108, "Neznámý druh exportu")                                              \
    X(SeparatorMissing, 109, "Chybí oddělovací znak")                                              \
    X(ExportFolderMissing, 110, "Chybí složka pro export")                                         \
    X(SpreadsheetUnavailable, 111, "Propojení na aplikaci MS Excel není dostupné")                 \
    X(FileReadFailed, 112, "Při čtení souboru nastala chyba")                                      \
    X(FileWriteFailed, 113, "Při zápisu do souboru nastala chyba")                                 \
    X(NoMachine, 114, "Nelze identifikovat CNC stroj")                                             \
    X(NoPostprocessor, 115, "Nelze nalézt soubor s postprocesorem")                                \
    X(GenerateFailed, 116, "Při generování výstupu nastala chyba")                                 \
    X(NameTaken, 117, "Položka tohoto názvu už v seznamu je")                                      \
    X(Warning, 300, "Varování")                                                                    \
    X(NothingToExport, 301, "Není co exportovat")                                                  \
    X(CannotSplitQuadrants, 302, "Nelze rozdělit otvory mezi jednotlivé kvadranty")                \
    X(NothingToPrint, 303, "Není co tisknout")                                                     \
    X(OtherPlaneTool, 304, "Rovina %2 (%1): nástroj pracuje v ose %3. Program počítá s vřetenem v ose %3 a s délkovou korekcí nástroje v této ose; před spuštěním to ověřte na stroji") \
    X(ColorSample, 308, "Ukázkový text")                                                           \
    X(Information, 500, "Informace")                                                               \
    X(CncOutputDone, 501, "Generování CNC výstupu skončilo")                                       \
    X(Confirmation, 700, "Potvrzení")                                                              \
    X(SaveQuestion, 701, "Uložit soubor")                                                          \
    X(StopExportQuestion, 702, "Přejete si přerušit export")                                       \
    /* main window: input panel (a label's number, then its field's hint) */                       \
    X(InputHeading, 1010, "Vstupní údaje")                                                         \
    X(LblOrder, 1011, "Zakázka")                                                                   \
    X(HintOrder, 1012, "Zadejte název zakázky")                                                    \
    X(LblAuthor, 1013, "Autor")                                                                    \
    X(HintAuthor, 1014, "Zadejte vaše jméno")                                                      \
    X(LblDrawing, 1015, "Výkres")                                                                  \
    X(HintDrawing, 1016, "Zadejte číslo výkresu")                                                  \
    X(LblHoleCount, 1017, "Počet otvorů")                                                          \
    X(HintHoleCount, 1018, "Zvolte počet otvorů")                                                  \
    X(LblPitchDiameter, 1019, "Průměr kružnice")                                                   \
    X(HintPitchDiameter, 1020, "Zadejte průměr roztečné kružnice")                                 \
    X(LblHoleKind, 1021, "Druh otvoru")                                                            \
    X(HintHoleKind, 1022, "Vyberte druh otvorů")                                                   \
    X(HintHoleDiameter, 1023, "Zadejte průměr otvorů")                                             \
    X(FieldHoleDiameter, 12200, "Průměr otvoru") /* names the field in a message */             \
    X(LblFirstAngle, 1024, "První úhel")                                                           \
    X(HintFirstAngle, 1025, "Zadejte velikost úhlu prvního otvoru")                                \
    X(HintSelectHoles, 1026, "Vyjme označené otvory z výpočtu")                                    \
    X(HintCancelSelection, 1027, "Zruší vyjmutí otvorů")                                           \
    X(HintDegrees, 1028, "Převod ze stupňů, minut a vteřin")                                       \
    X(LblPreview, 1029, "Náhled otvorů")                                                           \
    X(TabListing, 1030, "Kruhomer")                                                                \
    X(TabPicture, 1031, "Obrázek")                                                                 \
    /* main window: status bar */                                                                  \
    X(Ready, 1040, "Připraven")                                                                    \
    X(AngleStep, 1041, "Meziúhel")                                                                 \
    X(Modified, 1042, "Změněno")                                                                   \
    /* main window: menus, and commands with their long hints */                                   \
    X(MenuFile, 1500, "Soubor")                                                                    \
    X(ActNew, 1501, "Nový")                                                                        \
    X(ActNewHint, 1502, "Vytvoří nový soubor")                                                     \
    X(ActOpen, 1503, "Otevřít...")                                                                 \
    X(ActOpenHint, 1504, "Otevře již existující soubor")                                           \
    X(ActSave, 1505, "Uložit")                                                                     \
    X(ActSaveHint, 1506, "Uloží současný soubor")                                                  \
    X(ActSaveAs, 1507, "Uložit jako...")                                                           \
    X(ActSaveAsHint, 1508, "Uloží současný soubor pod novým jménem")                               \
    X(ActCompute, 1509, "Výpočet")                                                                 \
    X(ActComputeHint, 1510, "Provede výpočet souřadnic")                                           \
    X(ActPreview, 1511, "Náhled")                                                                  \
    X(ActPreviewHint, 1512, "Náhled před tiskem")                                                  \
    X(ActPrint, 1513, "Tisk...")                                                                   \
    X(ActPrintHint, 1514, "Tisk výsledku")                                                         \
    X(ActExport, 1515, "Export...")                                                                \
    X(ActExportHint, 1516, "Export výsledku do jiného formátu")                                    \
    X(ActExit, 1517, "Konec")                                                                      \
    X(ActExitHint, 1518, "Ukončení aplikace")                                                      \
    X(ActPageSetup, 1519, "Nastavení stránky...")                                                  \
    X(ActPageSetupHint, 1520, "Umožní nastavit vzhled tisku")                                      \
    X(MenuEdit, 1530, "Úpravy")                                                                    \
    X(ActUndo, 1531, "Zpět")                                                                       \
    X(ActUndoHint, 1532, "Vrátí akci o krok zpět")                                                 \
    X(ActCut, 1533, "Vyjmout")                                                                     \
    X(ActCutHint, 1534, "Vyjme označený text do schránky")                                         \
    X(ActCopy, 1535, "Kopírovat")                                                                  \
    X(ActCopyHint, 1536, "Zkopíruje označený text do schránky")                                    \
    X(ActPaste, 1537, "Vložit")                                                                    \
    X(ActPasteHint, 1538, "Vloží obsah schránky do textu")                                         \
    X(ActDelete, 1539, "Smazat")                                                                   \
    X(ActDeleteHint, 1540, "Smaže označený text")                                                  \
    X(ActSelectAll, 1541, "Označit vše")                                                           \
    X(ActSelectAllHint, 1542, "Označí celý text")                                                  \
    X(MenuFormat, 1550, "Formát")                                                                  \
    X(ActFont, 1551, "Písmo...")                                                                   \
    X(ActFontHint, 1552, "Nastavení písma výsledku")                                               \
    X(ActBold, 1553, "Tučné")                                                                      \
    X(ActBoldHint, 1554, "Zobrazí písmo tučně")                                                    \
    X(ActItalic, 1555, "Kurzíva")                                                                  \
    X(ActItalicHint, 1556, "Zobrazí písmo kurzívou")                                               \
    X(ActUnderline, 1557, "Podtržené")                                                             \
    X(ActUnderlineHint, 1558, "Zobrazí písmo podtrženě")                                           \
    X(ActStrikeOut, 1559, "Přeškrtnuté")                                                           \
    X(ActStrikeOutHint, 1560, "Zobrazí písmo přeškrtnutě")                                         \
    X(ActAlignLeft, 1561, "Vlevo")                                                                 \
    X(ActAlignLeftHint, 1562, "Zarovnání k levému okraji stránky")                                 \
    X(ActAlignCenter, 1563, "Na střed")                                                            \
    X(ActAlignCenterHint, 1564, "Zarovnání na prostředek stránky")                                 \
    X(ActAlignRight, 1565, "Vpravo")                                                               \
    X(ActAlignRightHint, 1566, "Zarovnání k pravému okraji stránky")                               \
    X(MenuView, 1570, "Zobrazit")                                                                  \
    X(ActZoomOut, 1571, "Zmenšit")                                                                 \
    X(ActZoomOutHint, 1572, "Zmenší velikost obrázku")                                             \
    X(ActZoomIn, 1573, "Zvětšit")                                                                  \
    X(ActZoomInHint, 1574, "Zvětší velikost obrázku")                                              \
    X(ActNormalSize, 1575, "Normální")                                                             \
    X(ActNormalSizeHint, 1576, "Změní rozměry obrázku na normální velikost")                       \
    X(ActFitPicture, 1577, "Celý obrázek")                                                         \
    X(ActFitPictureHint, 1578, "Přizpůsobí obrázek velikosti okna")                                \
    X(MenuMachining, 1580, "Obrábění")                                                             \
    X(ActCncDefinition, 1581, "Definice...")                                                       \
    X(ActCncDefinitionHint, 1582, "Definice CNC programu")                                         \
    X(ActMachines, 1583, "Stroje...")                                                              \
    X(ActMachinesHint, 1584, "Seznam CNC strojů")                                                  \
    X(ActTools, 1585, "Nástroje...")                                                               \
    X(ActToolsHint, 1586, "Seznam nástrojů")                                                       \
    X(ActGenerate, 1587, "Generovat...")                                                           \
    X(ActGenerateHint, 1588, "Vygeneruje výsledný CNC program")                                    \
    X(MenuTools, 1590, "Nástroje")                                                                 \
    X(ActOptions, 1591, "Možnosti...")                                                             \
    X(ActOptionsHint, 1592, "Nastavení aplikace")                                                  \
    X(MenuHelp, 1600, "Nápověda")                                                                  \
    X(ActHelpTopics, 1601, "Témata")                                                               \
    X(ActHelpTopicsHint, 1602, "Témata nápovědy")                                                  \
    X(ActWhatsNew, 1603, "Co je nového?")                                                          \
    X(ActWhatsNewHint, 1604, "Informace o novinkách")                                              \
    X(ActEmail, 1605, "Elektronická pošta")                                                        \
    X(ActEmailHint, 1606, "Umožní poslat autorovi e-mail")                                         \
    X(ActWeb, 1607, "WWW stránky")                                                                 \
    X(ActWebHint, 1608, "Zobrazí internetové stránky autora")                                      \
    X(ActAbout, 1609, "O aplikaci...")                                                             \
    X(ActAboutHint, 1610, "Zobrazí informace o aplikaci")                                          \
    X(ToolBarStandard, 1620, "Standard")                                                           \
    X(ToolBarFormat, 1621, "Formát")                                                               \
    /* about box */                                                                                \
    X(AboutTitle, 3000, "O aplikaci")                                                              \
    X(AboutText, 3001, "")                                                                         \
    X(AboutSystem, 3002, "Operační systém")                                                        \
    X(AboutTotalMemory, 3003, "Celková paměť")                                                     \
    X(AboutFreeMemory, 3004, "Volná paměť")                                                        \
    X(AboutDataFolder, 3005, "Seznamy a šablony")                                                  \
    /* options dialog */                                                                           \
    X(OptionsTitle, 4000, "Možnosti")                                                              \
    X(OptPageGeneral, 4001, "Obecné")                                                              \
    X(OptCoordSystem, 4002, "Souřadný systém")                                                     \
    X(OptCoordXY, 4003, "XY")                                                                      \
    X(OptCoordXZPlus, 4004, "XZ +")                                                                \
    X(OptCoordXZMinus, 4005, "XZ -")                                                               \
    X(OptCoordYZPlus, 4006, "YZ +")                                                                \
    X(OptCoordYZMinus, 4007, "YZ -")                                                               \
    X(OptHolePos, 4008, "Pozice otvorů na kružnici")                                               \
    X(OptHolePosOffAxes, 4009, "Mimo osy")                                                         \
    X(OptHolePosOnAxes, 4010, "V osách")                                                           \
    X(OptPrecision, 4011, "Přesnost desetinných míst")                                             \
    X(OptHolesMax, 4012, "Maximální počet otvorů")                                                 \
    X(OptScaleStep, 4013, "Krok měřítka")                                                          \
    X(OptFlatToolBar, 4014, "Plochá tlačítka v Panelu nástrojů")                                   \
    X(OptFlatPanel, 4015, "Plochá tlačítka v Panelu vstupních dat")                                \
    X(OptSafeDistance, 4016, "Bezpečná vzdálenost")                                                \
    X(OptPageLanguages, 4100, "Jazyky")                                                            \
    X(OptLangIntro, 4101,                                                                          \
      "Zde si můžete vybrat jeden z dostupných jazyků, které jsou pro tuto aplikaci vytvořeny.")   \
    X(OptLangMissing, 4102,                                                                        \
      "Pokud zde vámi požadovaný jazyk nenaleznete, obraťte se na výrobce aplikace.")             \
    X(OptLangWarning, 4103, "Nově nastavený jazyk se projeví až po novém spuštění aplikace!")      \
    X(OptLangChoose, 4104, "Zvolte požadovaný jazyk")                                              \
    X(OptColId, 4105, "ID")                                                                        \
    X(OptColLanguage, 4106, "Jazyk")                                                               \
    X(OptColLibrary, 4107, "Knihovna")                                                             \
    X(OptColVersion, 4108, "Verze")                                                                \
    X(OptColAuthor, 4109, "Autor")                                                                 \
    X(OptPageColors, 4200, "Barvy")                                                                \
    X(OptActiveField, 4201, "Aktivní prvek")                                                       \
    X(OptTextColor, 4202, "Text")                                                                  \
    X(OptBackColor, 4203, "Pozadí")                                                                \
    X(OptSample, 4204, "Ukázka")                                                                   \
    X(OptDefaultColors, 4205, "Původní")                                                           \
    X(OptPageOutput, 4300, "Výstup")                                                               \
    X(OptExportGroup, 4301, "Export")                                                              \
    X(OptExportFolder, 4302, "Složka pro exportní soubor")                                         \
    X(OptExportFile, 4303, "Název exportního souboru (bez koncovky)")                              \
    X(OptJpegQuality, 4304, "Kvalita komprese pro uložení obrázku ve formátu JPEG (*.jpg)")        \
    X(OptExtEditor, 4305, "Externí CNC editor")                                                    \
    X(OptPrintPicture, 4306, "Tisk obrázku na pravé straně")                                       \
    X(OptCoordsOnly, 4307, "Tisknout pouze souřadnice")                                            \
    X(OptEditorFilter, 4308, "Aplikace")                                                           \
    X(OptPrintGroup, 4309, "Tisk")                                                                 \
    /* angle entry dialog */                                                                       \
    X(DegreesTitle, 5000, "Stupně")                                                                \
    X(DegDegrees, 5001, "Stupně")                                                                  \
    X(DegMinutes, 5002, "Minuty")                                                                  \
    X(DegSeconds, 5003, "Vteřiny")                                                                 \
    /* hole selection dialog */                                                                    \
    X(HoleSelTitle, 6000, "Výběr otvorů")                                                          \
    X(HoleSelQuadrants, 6001, "Kvadranty")                                                         \
    X(HoleSelQuadrant1, 6002, "1. kvadrant")                                                       \
    X(HoleSelQuadrant2, 6003, "2. kvadrant")                                                       \
    X(HoleSelQuadrant3, 6004, "3. kvadrant")                                                       \
    X(HoleSelQuadrant4, 6005, "4. kvadrant")                                                       \
    X(HoleSelRange, 6006, "Rozsah")                                                                \
    X(HoleSelFirst, 6007, "Číslo prvního otvoru:")                                                 \
    X(HoleSelLast, 6008, "Číslo posledního otvoru:")                                               \
    X(HoleSelTick, 6009, "Označte požadované otvory")                                              \
    /* export wizard (7001 is the kind choice, 7002 to 7005 its items and the page titles) */      \
    X(ExpKind, 7001, "Druh exportu")                                                               \
    X(ExpKindCsv, 7002, "Text s hodnotami oddělenými znakem")                                      \
    X(ExpKindText, 7003, "Prostý text")                                                            \
    X(ExpKindXls, 7004, "Tabulka MS Excel")                                                        \
    X(ExpKindDoc, 7005, "Dokument MS Word")                                                        \
    X(ExpSeparator, 7006, "Znak oddělující souřadnice")                                            \
    X(ExpFolder, 7007, "Umístění výstupního souboru")                                              \
    X(ExpProgress, 7008, "Průběh exportu")                                                         \
    X(ExpHoleCount, 7009, "Počet otvorů")                                                          \
    X(ExpHole, 7010, "Otvor")                                                                      \
    X(ExpStop, 7011, "Stop")                                                                       \
    X(ExpPrevious, 7012, "Předchozí")                                                              \
    X(ExpClose, 7013, "Zavřít")                                                                    \
    X(ExpTitle, 7014, "Export")                                                                    \
    X(ExpValuesOnly, 7015, "Pouze hodnoty souřadnic (bez názvů os)")                               \
    X(ExpFileName, 7016, "Název exportního souboru (bez koncovky)")                                \
    X(ExpHeader, 7017, "Hlavička")                                                                 \
    X(ExpInputs, 7018, "Zadání souřadnic")                                                         \
    X(ExpOpenExcel, 7019, "Otevřít aplikaci MS Excel")                                             \
    X(ExpOrdinals, 7020, "Pořadní souřadnic")                                                      \
    X(ExpOpenWord, 7021, "Otevřít aplikaci MS Word")                                               \
    X(ExpPicture, 7022, "Obrázek")                                                                 \
    X(ExpReplacePicture, 7023, "Soubor již existuje. Přejete si jej nahradit")                     \
    /* the export wizard's drawings in millimetres */                                             \
    X(ExpKindDxf, 12700, "Výkres DXF (CAD, CAM)")                                                  \
    X(ExpKindSvg, 12701, "Obrázek SVG ve skutečné velikosti (laser, řezací plotr)")                \
    /* a bitmap made smaller than its drawing: the drawing's size, then the bitmap's */            \
    X(ExpScaledDown, 12800,                                                                        \
      "Obrázek o %1 x %2 bodech byl zmenšen na %3 x %4 bodů, největší obrázek, jaký program "      \
      "vytvoří")                                                                                   \
    /* CNC program definition dialog (the drilling and tapping pages share their labels) */        \
    X(CncDefTitle, 8000, "Definice CNC programu")                                                  \
    X(CncProgramNumber, 8001, "Číslo programu")                                                    \
    X(CncMachine, 8002, "CNC stroj")                                                               \
    X(CncControlSystem, 8003, "Řídící systém")                                                     \
    X(CncPageDrilling, 8004, "Vrtání")                                                             \
    X(CncUseDrilling, 8005, "Používat vrtání")                                                     \
    X(CncTool, 8006, "Nástroj")                                                                    \
    X(CncDiameter, 8007, "Průměr")                                                                 \
    X(CncMagazinePos, 8008, "Pozice v zásobníku")                                                  \
    X(CncOffsetTable, 8009, "Tabulka posunutí")                                                    \
    X(CncCuttingSpeed, 8010, "Řezná rychlost")                                                     \
    X(CncFeedPerRev, 8011, "Posuv / ot.")                                                          \
    X(CncDrillCycle, 8012, "Druh odběru")                                                          \
    X(CncDrillChipBreak, 8013, "S lámáním třísek")                                                 \
    X(CncDrillFlush, 8014, "S vyplachováním")                                                      \
    X(CncSubprogram, 8015, "Podprogram")                                                           \
    X(CncApproach, 8016, "Nájezd")                                                                 \
    X(CncDepth, 8017, "Hloubka")                                                                   \
    X(CncRetract, 8018, "Přejezd")                                                                 \
    X(CncDwellStart, 8019, "Prodleva v počátku")                                                   \
    X(CncDwellBottom, 8020, "Prodleva na dně")                                                     \
    X(CncFirstDepth, 8021, "První hloubka")                                                        \
    X(CncPeckDepth, 8022, "Úběr")                                                                  \
    X(CncPageTapping, 8023, "Závitování")                                                          \
    X(CncUseTapping, 8024, "Používat závitování")                                                  \
    X(CncPitch, 8025, "Stoupání")                                                                  \
    X(CncTapCycle, 8026, "Druh řezání")                                                            \
    X(CncTapNoSensor, 8027, "Bez snímače")                                                         \
    X(CncTapSensor, 8028, "Se snímačem")                                                           \
    X(CncTapNoHolder, 8029, "Bez pouzdra")                                                         \
    X(CncReverseDir, 8030, "Směr zpětného otáčení")                                                \
    X(CncDirAfter, 8031, "Směr otáčení po cyklu")                                                  \
    /* machine and tool editor */                                                                  \
    X(EditorTitle, 9000, "Seznam položek")                                                         \
    X(EditorAdd, 9001, "Přidat")                                                                   \
    X(EditorAddHint, 9002, "Přidá do seznamu novou položku")                                       \
    X(EditorEdit, 9003, "Upravit...")                                                              \
    X(EditorEditHint, 9004, "Upraví vybranou položku")                                             \
    X(EditorDelete, 9005, "Smazat")                                                                \
    X(EditorDeleteHint, 9006, "Odstraní vybranou položku")                                         \
    X(EditorClose, 9007, "Zavřít")                                                                 \
    X(EditorCloseHint, 9008, "Uzavře toto okno")                                                   \
    X(EditorMachinesTitle, 9100, "Seznam položek")                                                 \
    X(EdControlSystem, 9101, "Řídící systém")                                                      \
    X(EdCommentBegin, 9102, "Začátek komentáře")                                                   \
    X(EdCommentEnd, 9103, "Konec komentáře")                                                       \
    X(EdBlockLetter, 9104, "Značka bloku")                                                         \
    X(EdBlockFirst, 9105, "Číslo prvního bloku")                                                   \
    X(EdBlockIncrement, 9106, "Přírůstek mezi bloky")                                              \
    X(EdBlockLast, 9107, "Číslo posledního bloku")                                                 \
    X(EdRestart, 9108, "Po překročení posledního bloku číslovat od prvního")                       \
    X(EdPageMachine, 9109, "Stroj")                                                                \
    X(EdDecimalPoint, 9110, "Desetinná tečka i u celých čísel")                                    \
    X(EdExplicitSign, 9111, "Znaménko + u kladných čísel")                                         \
    X(EdBlockMarkedOnly, 9112, "Čísla bloků jen u řádků označených <BN>")                          \
    X(EditorToolsTitle, 9200, "Seznam položek")                                                    \
    X(EdToolDiameter, 9201, "Průměr nástroje")                                                     \
    X(EdMagazinePos, 9202, "Pozice v zásobníku")                                                   \
    X(EdOffsetTable, 9203, "Tabulka posunutí")                                                     \
    X(EdCuttingSpeed, 9204, "Řezná rychlost")                                                      \
    X(EdFeedOrPitch, 9205, "Posuv / ot. či Stoupání")                                              \
    X(EdPageTool, 9206, "Nástroj")                                                                 \
    /* list pick dialog */                                                                         \
    X(PickMachineTitle, 10001, "Výběr položky")                                                    \
    X(PickToolTitle, 10002, "Výběr položky")                                                       \
    X(PickList, 10003, "Seznam")                                                                   \
    /* CNC output dialog (its group "Možnosti" is OptionsTitle) */                                 \
    X(CncOutTitle, 11000, "Uložení CNC výstupu")                                                   \
    X(CncOutFileName, 11001, "Název výsledného souboru")                                           \
    X(CncOutSaveAs, 11002, "Uložit...")                                                            \
    X(CncOutOpenEditor, 11003, "Po vytvoření CNC výstupu otevřít externí editor")                  \
    X(CncOutAllFiles, 11004, "Všechny soubory")                                                    \
    /* checks of a CNC program before it is written; what follows the output window */             \
    X(ChkDrilling, 12000, "Vrtání")                                                                \
    X(ChkTapping, 12001, "Závitování")                                                             \
    X(ChkProgram, 12002, "Program")                                                                \
    X(ChkJob, 12003, "Úloha")                                                                      \
    X(ChkTool, 12010, "nástroj")                                                                   \
    X(ChkDiameter, 12011, "průměr nástroje")                                                       \
    X(ChkPosition, 12012, "pozice v zásobníku")                                                    \
    X(ChkTable, 12013, "tabulka posunutí")                                                         \
    X(ChkSpeed, 12014, "řezná rychlost")                                                           \
    X(ChkFeed, 12015, "posuv na otáčku")                                                           \
    X(ChkPitch, 12016, "stoupání")                                                                 \
    X(ChkSubprogram, 12017, "podprogram")                                                          \
    X(ChkApproach, 12018, "nájezd")                                                                \
    X(ChkDepth, 12019, "hloubka")                                                                  \
    X(ChkRetract, 12020, "přejezd")                                                                \
    X(ChkDwellEnd, 12021, "prodleva na konci")                                                     \
    X(ChkDwellStart, 12022, "prodleva na začátku")                                                 \
    X(ChkFirstDepth, 12023, "první hloubka")                                                       \
    X(ChkStep, 12024, "úběr")                                                                      \
    X(ChkReverse, 12025, "směr otáčení zpět")                                                      \
    X(ChkAfter, 12026, "směr otáčení po cyklu")                                                    \
    X(ChkSafeDistance, 12027, "bezpečná vzdálenost")                                               \
    X(ChkProgramNumber, 12028, "číslo programu")                                                   \
    X(ChkPitchDiameter, 12029, "průměr roztečné kružnice")                                         \
    X(ChkHoleDiameter, 12030, "průměr otvoru")                                                     \
    X(ChkCoordinates, 12031, "souřadnice otvorů")                                                  \
    X(ChkNotNumber, 12040, "%1, %2: '%3' není číslo")                                              \
    X(ChkUnreadable, 12041, "%1, %2: '%3' není číslo, které řídicí systém přečte")                 \
    X(ChkNotWhole, 12042, "%1, %2: '%3' není celé nezáporné číslo")                                \
    X(ChkZeroSpeed, 12043, "%1: otáčky vřetena vycházejí 0 (řezná rychlost %2 m/min, průměr %3 mm)") \
    X(ChkZeroFeed, 12044, "%1: posuv vychází 0 mm/min (%2 mm na otáčku při %3 ot/min)")            \
    X(ChkUnknownTool, 12045, "%1: nástroj '%2' není v seznamu nástrojů")                           \
    X(ChkDepthAbove, 12046, "%1: hloubka %2 neleží za nájezdem %3 (výšky v ose %4, povrch obrobku 0)") \
    X(ChkSafeBelow, 12047, "%1: bezpečná vzdálenost %2 neleží nad nájezdem %3 (výšky v ose %4, povrch obrobku 0)") \
    X(ChkApproachLow, 12060, "%1: nájezd %2 neleží nad povrchem obrobku (0 v ose %3)")             \
    X(ChkTapDeeper, 12061, "Závit do hloubky %1 sahá hlouběji než vyvrtaný otvor (hloubka %2)")    \
    X(ChkTapDrill, 12062, "Vrták %1 mm je mimo obvyklý rozsah %2 až %3 mm pro závitník %4 × %5")   \
    X(ChkOverlap, 12063, "Otvory se překrývají: průměr %1 mm je větší než vzdálenost sousedních otvorů %2 mm") \
    X(ChkStepDeep, 12064, "%1: úběr %2 je větší než hloubka %3")                                   \
    X(ChkWarnings, 12080, "Definice programu obsahuje neobvyklé hodnoty:")                         \
    X(ChkGoOn, 12081, "Vytvořit program přesto?")                                                  \
    X(CncWrittenTo, 12082, "Program byl zapsán do souboru %1")                                     \
    X(CncKeptFile, 12083, "Soubor %1 zůstal beze změny")                                           \
    X(CncTemplateEmpty, 12084, "Soubor s postprocesorem %1 je prázdný")                            \
    X(CncTemplateNotText, 12085, "Soubor s postprocesorem %1 není text v UTF-8 ani ve Windows-1250 (je binární nebo v UTF-16)") \
    X(CncTemplateNoSection, 12086, "Soubor s postprocesorem %1 nemá oddíl [Machine]")              \
    X(CncProgramTooLarge, 12087, "Program by byl větší než %1 MB")                                 \
    X(CncTooManyLines, 12088, "Šablona žádá víc než %1 řádků")                                     \
    X(CncLineTooLong, 12089, "Řádek programu by byl delší než %1 znaků")                           \
    X(CncTapKindRefused, 12600, "Stroj %1 neumí řezat závity způsobem „%2“")                        \
    /* export wizard, csv and txt pages */                                                         \
    X(ExpEncoding, 12300, "Kódování znaků")                                                         \
    /* what a new user is told and offered in the main window */                                   \
    X(ExportFileFailed, 12100, "Nelze zapsat exportní soubor")                                     \
    X(ExportFolderWhere, 12101, "Složku pro export nastavíte v nabídce Nástroje, Možnosti..., Export.") \
    X(NoHoles, 12102, "Počet otvorů musí být alespoň 1")                                           \
    X(ActPrintPdf, 12104, "Tisk do PDF...")                                                        \
    X(ActPrintPdfHint, 12105, "Uloží tiskovou sestavu jako soubor PDF")                             \
    X(PdfFilter, 12106, "Dokument PDF")                                                            \
    X(MenuRecent, 12107, "Naposledy otevřené")                                                     \
    X(HolesLeftOut, 12108, "Vynechané otvory")                                                    \
    X(HelpBack, 12110, "Zpět")                                                                     \
    X(HelpContents, 12111, "Obsah")                                                                \
    X(DeleteEntryQuestion, 12112, "Smazat položku")                                               \
    /* kinds of entries in the file dialogs, where the toolkit's translations have none */         \
    X(FileKindFolder, 12113, "Složka")                                                             \
    X(FileKindFile, 12114, "Soubor")                                                               \
    X(FileKindTyped, 12115, "Soubor %1")                                                           \
    X(FileKindDrive, 12116, "Jednotka")                                                            \
    /* shop-floor printouts: the file menu's submenu */                                            \
    X(MenuShop, 12500, "Pro dílnu")                                                                \
    X(ActTemplatePreview, 12501, "Náhled šablony 1:1")                                             \
    X(ActTemplatePreviewHint, 12502, "Vrtací šablona ve skutečné velikosti")                       \
    X(ActTemplatePrint, 12503, "Tisk šablony 1:1...")                                              \
    X(ActTemplatePrintHint, 12504, "Vytiskne vrtací šablonu 1:1")                                  \
    X(ActSetupPreview, 12505, "Náhled seřizovacího listu")                                         \
    X(ActSetupPreviewHint, 12506, "Náhled listu pro obsluhu stroje")                               \
    X(ActSetupPrint, 12507, "Tisk seřizovacího listu...")                                          \
    X(ActSetupPrintHint, 12508, "Vytiskne list pro obsluhu stroje")

// The texts of the print engine, its preview window and its page setup dialog (printcz.txt).
#define KRUHOMER_PRINT_TEXTS(X)                                                                    \
    X(PrintingPage, 50, "Probíhá tisk stránky")                                                    \
    X(PrintDone, 51, "Tisková úloha dokončena")                                                    \
    X(CreatingPage, 52, "Vytváří se stránka")                                                      \
    X(PagingDone, 53, "Stránkování dokončeno")                                                     \
    X(NoCanvas, 101, "Plátno pro tisk není dostupné.")                                             \
    X(BadOwnerHeight, 102, "Událost OnOwnerHeight vrátila neplatnou výšku textu")                  \
    X(NoPrinters, 103, "Nejsou dostupné žádné tiskárny")                                           \
    /* preview window (a button's hint is tag + 1) */                                              \
    X(PreviewTitle, 1000, "Náhled tisku")                                                          \
    X(PvPrint, 1010, "Tisk...")                                                                    \
    X(PvPrintHint, 1011, "Tisk souboru na tiskárně")                                               \
    X(PvFirst, 1012, "První")                                                                      \
    X(PvFirstHint, 1013, "Přechod na první stránku")                                               \
    X(PvPrevious, 1014, "Předchozí")                                                               \
    X(PvPreviousHint, 1015, "Přechod na předchozí stránku")                                        \
    X(PvNext, 1016, "Další")                                                                       \
    X(PvNextHint, 1017, "Přechod na další stránku")                                                \
    X(PvLast, 1018, "Poslední")                                                                    \
    X(PvLastHint, 1019, "Přechod na poslední stránku")                                             \
    X(PvZoom, 1020, "Velikost")                                                                    \
    X(PvZoomHint, 1021, "Změna velikosti náhledu")                                                 \
    X(PvPageWidth, 1022, "Na šířku")                                                               \
    X(PvWholePage, 1023, "Celá stránka")                                                           \
    X(PvClose, 1024, "Zavřít")                                                                     \
    X(PvCloseHint, 1025, "Zavření okna náhledu")                                                   \
    X(PvPage, 1050, "Strana")                                                                      \
    X(PvOf, 1051, "z")                                                                             \
    /* page setup dialog (a list's items follow its tag) */                                        \
    X(PageSetupTitle, 2000, "Vzhled stránky")                                                      \
    X(PsOk, 2001, "OK")                                                                            \
    X(PsCancel, 2002, "Storno")                                                                    \
    X(PsSave, 2003, "Uložit")                                                                      \
    X(PsPageGeneral, 2004, "Obecné")                                                               \
    X(PsPrinterSetup, 2005, "Nastavení tisku...")                                                  \
    X(PsUnits, 2006, "Jednotky okrajů")                                                            \
    X(PsUnitsCm, 2007, "Centimetry")                                                               \
    X(PsUnitsInch, 2008, "Palce")                                                                  \
    X(PsMargins, 2009, "Okraje")                                                                   \
    X(PsLeft, 2010, "Vlevo")                                                                       \
    X(PsRight, 2011, "Vpravo")                                                                     \
    X(PsTop, 2012, "Nahoře")                                                                       \
    X(PsBottom, 2013, "Dole")                                                                      \
    X(PsPrinterMargins, 2014, "Okraje dle tiskárny")                                               \
    X(PsPageHeader, 2015, "Záhlaví")                                                               \
    X(PsPrintHeader, 2016, "Tisknout záhlaví")                                                     \
    X(PsHeaderMargin, 2017, "Horní okraj")                                                         \
    X(PsPageFooter, 2018, "Zápatí")                                                                \
    X(PsPrintFooter, 2019, "Tisknout zápatí")                                                      \
    X(PsFooterMargin, 2020, "Dolní okraj")                                                         \
    X(PsPagePageNum, 2021, "Číslo stránky")                                                        \
    X(PsPrintPageNum, 2022, "Tisknout číslo stránky")                                              \
    X(PsPageNumBottom, 2023, "dole")                                                               \
    X(PsPageNumTop, 2024, "nahoře")                                                                \
    X(PsPageNumNone, 2025, "nikde")                                                                \
    X(PsText, 2026, "Text")                                                                        \
    X(PsAlign, 2027, "Zarovnání")                                                                  \
    X(PsAlignLeft, 2028, "Vlevo")                                                                  \
    X(PsAlignRight, 2029, "Vpravo")                                                                \
    X(PsAlignCenter, 2030, "Na střed")                                                             \
    X(PsFont, 2031, "Písmo...")                                                                    \
    X(PsPageNumText, 2032, "Strana")                                                               \
    /* drilling template at true size */                                                           \
    X(TplTitle, 2500, "Šablona pro vrtání 1:1")                                                    \
    X(TplOrder, 2501, "Zakázka")                                                                   \
    X(TplDrawing, 2502, "Výkres")                                                                  \
    X(TplPitchDiameter, 2503, "Průměr roztečné kružnice")                                          \
    X(TplSheet, 2504, "List %1 z %2: řádek %3, sloupec %4")                                        \
    X(TplCheckBar, 2505, "Kontrolní úsečka %1 mm")                                                 \
    X(TplTrueSize, 2506, "Tiskněte ve skutečné velikosti (100 %), bez přizpůsobení stránce; úsečku přeměřte.")\
    X(TplOverlap, 2507, "Překrytí s listem: řádek %1, sloupec %2")                                 \
    X(TplTooManySheets, 2508, "Šablona by potřebovala %1 listů, vytisknout lze nejvýše %2")        \
    /* setup sheet for the machine operator */                                                     \
    X(SsTitle, 2520, "Seřizovací list")                                                            \
    X(SsAuthor, 2521, "Autor")                                                                     \
    X(SsDate, 2522, "Datum")                                                                       \
    X(SsHoleCount, 2523, "Počet otvorů")                                                           \
    X(SsKeptHoles, 2524, "Ponechané otvory")                                                       \
    X(SsFirstAngle, 2525, "První úhel")                                                            \
    X(SsCoordSystem, 2526, "Souřadný systém")                                                      \
    X(SsHole, 2527, "Otvor")                                                                       \
    X(SsCnc, 2528, "CNC program")                                                                  \
    X(SsMachine, 2529, "Stroj")                                                                    \
    X(SsControl, 2530, "Řídicí systém")                                                            \
    X(SsProgramNumber, 2531, "Číslo programu")                                                     \
    X(SsProgramFile, 2532, "Soubor programu")                                                      \
    X(SsDrilling, 2533, "Vrtání")                                                                  \
    X(SsTapping, 2534, "Závitování")                                                               \
    X(SsTool, 2535, "Nástroj")                                                                     \
    X(SsPosition, 2536, "Pozice v zásobníku")                                                      \
    X(SsOffset, 2537, "Korekce")                                                                   \
    X(SsSpeed, 2538, "Otáčky")                                                                     \
    X(SsFeed, 2539, "Posuv")                                                                       \
    X(SsApproach, 2540, "Nájezd")                                                                  \
    X(SsDepth, 2541, "Hloubka")                                                                    \
    X(SsStep, 2542, "Úběr")                                                                        \
    X(SsPitch, 2543, "Stoupání")                                                                   \
    X(SsWarnings, 2544, "Upozornění kontrol CNC")                                                  \
    X(SsHoleTable, 2545, "Tabulka otvorů")                                                         \
    X(SsNumber, 2546, "Číslo")                                                                     \
    X(SsAngle, 2547, "Úhel")                                                                       \
    X(SsPageOf, 2548, "Strana %1 z %2")                                                            \
    X(SsNoWarnings, 2549, "Bez upozornění")
// clang-format on

namespace textid {
// Turns one list line into an enumerator and drops the text column, so X(Cancel, 2, "Storno")
// becomes Cancel = 2, with a comma that an enumerator list accepts even after its last entry. The
// macro is defined inside namespace textid, but macros ignore namespaces. The same definition
// therefore still expands in printid below, and it is removed only by the #undef there. Moving
// that #undef above printid would leave the print enumeration without its expansion macro.
#define KRUHOMER_TEXT_ENUM(name, number, text) name = number,
// Unnamed and unscoped, so each enumerator lands directly in textid (textid::HintOrder) and
// converts to int without a cast. That lets it go straight into setProperty("tag", ...) and
// BuiltinText(int). The fixed int underlying type holds every number in the list, the largest
// being 12800. Two lines with the same name fail to compile here as a redefinition. Two lines with
// the same number compile without complaint, so keeping numbers unique within a list rests on
// whoever edits it.
enum : int { KRUHOMER_LANGUAGE_TEXTS(KRUHOMER_TEXT_ENUM) };
} // namespace textid

namespace printid {
// The same expansion over the print list, in its own namespace because the print texts reuse
// numbers of the language list. For example, printid::NoCanvas is 101, as
// textid::LibraryLoadFailed is, and printid::PvPrint is 1010, as textid::InputHeading is. A number
// therefore has a meaning only together with the list it comes from. After this enum the helper
// macro is undefined, so it does not spill into files that include the header.
enum : int { KRUHOMER_PRINT_TEXTS(KRUHOMER_TEXT_ENUM) };
#undef KRUHOMER_TEXT_ENUM
} // namespace printid

// One row of a built-in text table: a text number and its wording. Both members are public and
// have no initialisers, so the struct is an aggregate. The braced rows below fill it in member
// order, number first, and it can live in a constexpr array.
struct NumberedText {
    // The number a window's tag or a lang/ file uses for the text. It equals the enumerator made
    // from the same list line, since the enumerator and the row come from one X entry.
    int number;
    // Points at the string literal written in the list, which has static storage. The pointer
    // stays valid for the whole run, the table owns nothing to free, and the characters must not
    // be written through it. Texts with %1, %2 markers are stored unfilled, and a marker may occur
    // more than once, as %3 does in OtherPlaneTool. A list text split over several literals, as
    // ExpScaledDown is, arrives here as one literal, because adjacent literals join before the row
    // is built.
    const char *text; // UTF-8
};

// Turns one list line into an initialiser row and drops the name column, so X(Cancel, 2, "Storno")
// becomes {2, "Storno"}, with a comma that is accepted after the last row. The enumerators and the
// rows are expanded from the same lines. Adding or renumbering a text in the list therefore
// changes both at once, and the enum value and the table number cannot disagree.
#define KRUHOMER_TEXT_ROW(name, number, text) {number, text},
// Holds the language texts in the order the list writes them, not sorted by number.
// FieldHoleDiameter (12200) sits between 1023 and 1024, ExpKindDxf (12700) follows 7023, and
// ExpEncoding (12300) follows 12600. Code reading the array must not assume ascending numbers, for
// instance by searching it by halves. Inline constexpr gives one array, built at compile time and
// shared by every translation unit that includes the header. Its length is taken from the number
// of rows.
inline constexpr NumberedText kLanguageTexts[] = {KRUHOMER_LANGUAGE_TEXTS(KRUHOMER_TEXT_ROW)};
// The print texts in their own list's order, from PrintingPage (50) to SsNoWarnings (2549). They
// are kept apart from kLanguageTexts because the numbers overlap, so a number must be looked up in
// the array of the list it came from. Like the language table, the array's length is fixed by the
// count of X lines in its list, and it has one row per line.
inline constexpr NumberedText kPrintTexts[] = {KRUHOMER_PRINT_TEXTS(KRUHOMER_TEXT_ROW)};
#undef KRUHOMER_TEXT_ROW

// The built-in Czech text of a language text number; empty for a number not in the table.
QString BuiltinText(int number);
// The same for a print text number.
QString BuiltinPrintText(int number);
