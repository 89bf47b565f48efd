#pragma once
#include "settings/textids.h"

#include <QString>
#include <climits>
#include <cstdint>
#include <span>

// The fields of the CNC program definition, one line each, in the window's order. A field both
// operations have (drilling and tapping) is an OP line and a member of CncOperation; a field of
// the definition itself is an OWN line and a member of CncDefinition. The columns:
//   type     the member's type (a text field keeps its text, so an empty one can be told apart)
//   member   the member's name, in the job document's record too
//   default  the member's initial value
//   raw      how the job document keeps it; `at` is its byte offset there (drilling, tapping)
//   page     None (above the pages), Drill or Tap; an OP line is on both
//   value    what the field takes (CncValue), `range` the numbers or the length it allows
//   control  the window's object name; '#' is the page's letter, V or Z
//   text     the text number of its label (of a check box or a radio group: its caption)
//   option   the command-line option; on a page it follows "--drill-" or "--tap-"
//   unit     shown after the field; usage: the option's line in `kruhomer-cli cnc --help`
//   check    the field's name in the message of a number the program cannot use
// Pages(drilling, tapping) gives a column that differs between the two pages. A new field goes
// where the window shows it.
// clang-format off
#define KRUHOMER_CNC_FIELDS(OP, OWN) \
  /*  type     member             default              raw      page  at                value          range                                           control                            text                                                          option                 unit     usage, check */ \
  OWN(QString, seCisloProgramu,   QStringLiteral("1"), int32_t, None, 4820,             Spin,          Within(1, 9999),                                "seCisloProgramu",                 textid::CncProgramNumber,                                     "program",             nullptr, nullptr, nullptr) \
  OWN(QString, edtStroj,          {},                  QString, None, 4824,             Picked,        Within(0, 50),                                  "edtStroj",                        textid::CncMachine,                                           nullptr,               nullptr, nullptr, nullptr) \
  OWN(QString, lblSystem,         {},                  QString, None, 4875,             Label,         Within(0, 50),                                  "lblSystem",                       textid::CncControlSystem,                                     nullptr,               nullptr, nullptr, nullptr) \
  OP( bool,    Used,              false,               uint8_t, Both, Pages(4926, 5128), Flag,         Within(0, 1),                                   Pages("chkVrtat", "chkZavitovat"), Pages(textid::CncUseDrilling, textid::CncUseTapping),         nullptr,               nullptr, nullptr, nullptr) \
  OP( QString, Tool,              {},                  QString, Both, Pages(4927, 5129), Text,         Within(0, 100),                                 "edt#Nastroj",                     textid::CncTool,                                              "tool",                nullptr, "tool name", nullptr) \
  OP( QString, Diameter,          {},                  double,  Both, Pages(5032, 5232), Decimal,      {},                                             "edt#Prumer",                      textid::CncDiameter,                                          "diameter",            "mm",    "tool diameter", Pages("drill diameter", "tap diameter")) \
  OP( QString, Position,          QStringLiteral("0"), int16_t, Both, Pages(5040, 5240), Spin,         Pages(Within(-32768, 32767), Within(INT32_MIN, INT32_MAX)), "se#Pozice",             textid::CncMagazinePos,                                       "position",            nullptr, "magazine position", nullptr) \
  OP( QString, Table,             QStringLiteral("0"), int16_t, Both, Pages(5042, 5242), Spin,         Pages(Within(-32768, 32767), Within(INT32_MIN, INT32_MAX)), "se#Tabulka",            textid::CncOffsetTable,                                       "table",               nullptr, "offset table", nullptr) \
  OP( QString, Speed,             {},                  double,  Both, Pages(5048, 5248), Decimal,      {},                                             "edt#Rychlost",                    textid::CncCuttingSpeed,                                      "speed",               "m/min", "cutting speed, m/min", Pages("drilling cutting speed", "tapping cutting speed")) \
  OP( QString, Feed,              {},                  double,  Both, Pages(5056, 5256), Decimal,      {},                                             Pages("edtVPosuv", "edtZStoupani"), Pages(textid::CncFeedPerRev, textid::CncPitch),              Pages("feed", "pitch"), "mm",   Pages("feed per revolution", "pitch"), Pages("drilling feed per revolution", "thread pitch")) \
  OP( int,     Kind,              0,                   int8_t,  Both, Pages(5064, 5264), Choice,       Pages(Within(0, 1), Within(0, 2)),              Pages("rgVrtani", "rgZavitovani"), Pages(textid::CncDrillCycle, textid::CncTapCycle),            "kind",                nullptr, Pages("0 chip breaking, 1 flushing", "0 without sensor, 1 with sensor, 2 without holder"), nullptr) \
  OP( QString, Subprogram,        {},                  int16_t, Both, Pages(5066, 5266), Subprogram,   Within(SubprogramMin, SubprogramMax),           "edt#Podprogram",                  textid::CncSubprogram,                                        "subprogram",          nullptr, "subprogram number", nullptr) \
  OP( QString, Approach,          {},                  double,  Both, Pages(5072, 5272), SignedDecimal, {},                                            "edt#Najezd",                      textid::CncApproach,                                          "approach",            "mm",    "approach", Pages("drilling approach", "tapping approach")) \
  OP( QString, Depth,             {},                  double,  Both, Pages(5080, 5280), SignedDecimal, {},                                            "edt#Hloubka",                     textid::CncDepth,                                             "depth",               "mm",    "depth", Pages("drilling depth", "tapping depth")) \
  OP( QString, Retract,           {},                  double,  Both, Pages(5088, 5288), SignedDecimal, {},                                            "edt#Prejezd",                     textid::CncRetract,                                           "retract",             "mm",    "retract", Pages("drilling retract", "tapping retract")) \
  OWN(QString, edtVProdlevaStart, {},                  double,  Drill, 5096,            Decimal,       {},                                             "edtVProdlevaStart",               textid::CncDwellStart,                                        "dwell-start",         "s",     "dwell at the start, s", "drilling dwell at the start") \
  OP( QString, DwellEnd,          {},                  double,  Both, Pages(5104, 5296), Decimal,      {},                                             "edt#ProdlevaKonec",               textid::CncDwellBottom,                                       "dwell-end",           "s",     "dwell at the bottom, s", Pages("drilling dwell at the bottom", "tapping dwell at the bottom")) \
  OWN(QString, edtVPrvni,         {},                  double,  Drill, 5112,            Decimal,       {},                                             "edtVPrvni",                       textid::CncFirstDepth,                                        "first-depth",         "mm",    "first depth", "first drilling depth") \
  OWN(QString, edtVUber,          {},                  double,  Drill, 5120,            Decimal,       {},                                             "edtVUber",                        textid::CncPeckDepth,                                         "step",                "mm",    "depth of each step", "drilling step") \
  OWN(QString, edtZSmerZpet,      {},                  double,  Tap,   5304,            Digits,        {},                                             "edtZSmerZpet",                    textid::CncReverseDir,                                        "reverse-direction",   nullptr, "reverse rotation direction", "reverse rotation direction") \
  OWN(QString, edtZSmerPo,        {},                  double,  Tap,   5312,            Digits,        {},                                             "edtZSmerPo",                      textid::CncDirAfter,                                          "after-direction",     nullptr, "rotation direction after the cycle", "rotation direction after the cycle") \
  /* a new field goes above this line */
// clang-format on

// A subprogram number is kept in 16 bits, -32768 marking an empty field.
inline constexpr int SubprogramMin = -32767, SubprogramMax = 32767;

// One operation of the program, drilling or tapping: the OP fields.
struct CncOperation {
#define KRUHOMER_CNC_MEMBER(type, member, def, ...) type member = def;
#define KRUHOMER_CNC_NONE(...)
    KRUHOMER_CNC_FIELDS(KRUHOMER_CNC_MEMBER, KRUHOMER_CNC_NONE)

    bool operator==(const CncOperation &) const = default;
};

inline CncOperation NewOperation(bool used, int kind)
{
    CncOperation o;
    o.Used = used;
    o.Kind = kind;
    return o;
}

// The CNC program definition: the definition dialog's field texts and states, drilling used with
// chip breaking and tapping not used with a sensor when nothing was chosen yet.
struct CncDefinition {
    KRUHOMER_CNC_FIELDS(KRUHOMER_CNC_NONE, KRUHOMER_CNC_MEMBER)
    CncOperation Drill = NewOperation(true, 0);
    CncOperation Tap = NewOperation(false, 1);

    bool operator==(const CncDefinition &) const = default;
};

// What a field takes.
enum class CncValue {
    Flag,          // a check box: is the operation used
    Text,          // any text, typed or picked from the tool list; range: its length
    Picked,        // a name picked from the machine list, never typed; range: its length
    Label,         // shown, never typed; range: its length
    Decimal,       // a decimal number of 0 or more
    SignedDecimal, // a decimal number, maybe negative
    Digits,        // digits only
    Subprogram,    // digits, a number the record keeps in 16 bits
    Spin,          // a whole number within the range
    Choice,        // a radio group's item, 0 to the range's end
};

enum class CncPage { None, Drill, Tap, Both };

struct CncRange {
    int32_t min = 0, max = 0;
};
constexpr CncRange Within(int32_t min, int32_t max)
{
    return {min, max};
}

// A column's value on the drilling and on the tapping page.
template <typename T> struct CncPerPage {
    T drill, tap;
    constexpr CncPerPage(T both = T()) : drill(both), tap(both) {}
    constexpr CncPerPage(T d, T t) : drill(d), tap(t) {}
    template <typename U>
    constexpr CncPerPage(const CncPerPage<U> &o) : drill(T(o.drill)), tap(T(o.tap))
    {}
    constexpr T on(CncPage page) const { return page == CncPage::Tap ? tap : drill; }
};
template <typename T> constexpr CncPerPage<T> Pages(T drill, T tap)
{
    return {drill, tap};
}

// Where a field lives: exactly one of the pointers is set.
struct CncMember {
    bool CncOperation::*flag = nullptr;
    int CncOperation::*choice = nullptr;
    QString CncOperation::*text = nullptr;
    QString CncDefinition::*own = nullptr;
    constexpr CncMember(bool CncOperation::*m) : flag(m) {}
    constexpr CncMember(int CncOperation::*m) : choice(m) {}
    constexpr CncMember(QString CncOperation::*m) : text(m) {}
    constexpr CncMember(QString CncDefinition::*m) : own(m) {}
};

// One line of KRUHOMER_CNC_FIELDS.
struct CncField {
    CncMember member;
    const char *name; // the member's name
    CncPage page;
    CncPerPage<int> at;
    CncValue value;
    CncPerPage<CncRange> range;
    CncPerPage<const char *> control;
    CncPerPage<int> text;
    CncPerPage<const char *> option;
    const char *unit;
    CncPerPage<const char *> usage;
    CncPerPage<const char *> check;

    bool on(CncPage p) const { return page == p || (page == CncPage::Both && p != CncPage::None); }
    // The object name with the page's letter.
    QString controlName(CncPage p) const;
    // The option's name on page `p`, without "--" ("drill-depth"); empty for a field without one.
    QString optionName(CncPage p) const;
};

// The lines in their order.
std::span<const CncField> CncFields();

// The field's text in `d` on page `p`: a member of that page's operation or of the definition;
// nullptr for the check box and the radio group.
QString *FieldText(CncDefinition &d, const CncField &f, CncPage p);
const QString *FieldText(const CncDefinition &d, const CncField &f, CncPage p);
// The operation of page `p` (Drill or Tap).
CncOperation &OperationOf(CncDefinition &d, CncPage p);
const CncOperation &OperationOf(const CncDefinition &d, CncPage p);

// Calls f(field, page, a's member, b's member) for every field on every page it is on: `a` and
// `b` are records with the table's members and Drill and Tap (the definition, the job document's
// record). The order: the fields above the pages, then each page's operation fields followed by
// its own, drilling before tapping.
template <typename A, typename B, typename F> void ForEachCncField(A &a, B &b, F &&f)
{
    const std::span<const CncField> rows = CncFields();
    for (const CncPage page : {CncPage::None, CncPage::Drill, CncPage::Tap})
        for (const bool own : {false, true}) {
            size_t i = 0;
#define KRUHOMER_CNC_VISIT_OP(type, member, ...)                                                   \
    if (!own && page != CncPage::None)                                                             \
        f(rows[i], page, (page == CncPage::Tap ? a.Tap : a.Drill).member,                          \
          (page == CncPage::Tap ? b.Tap : b.Drill).member);                                        \
    ++i;
#define KRUHOMER_CNC_VISIT_OWN(type, member, def, raw, on, ...)                                    \
    if (own && page == CncPage::on) f(rows[i], page, a.member, b.member);                          \
    ++i;
            KRUHOMER_CNC_FIELDS(KRUHOMER_CNC_VISIT_OP, KRUHOMER_CNC_VISIT_OWN)
#undef KRUHOMER_CNC_VISIT_OP
#undef KRUHOMER_CNC_VISIT_OWN
        }
}

struct Tool;

// "OK" of the definition window is enabled only with a machine.
bool DefinitionOkEnabled(const CncDefinition &d);

// What "OK" of the definition window does to the fields: an empty drill diameter, cutting speed
// and feed per revolution become "0" (the tapping fields stay as they are).
void AcceptDefinition(CncDefinition &d);

// A tool's values from the tool list into an operation, replacing what was typed: diameter,
// magazine position, offset table, cutting speed and feed (the pitch of a tap). A list written
// with the other decimal separator (the shipped lists use a point) gives its numbers with `sep`,
// so that a program can be generated from them; other texts are taken as they stand.
void TakeTool(CncOperation &op, const Tool &tool, QChar sep);

// A subprogram number beyond SubprogramMin ... SubprogramMax becomes the nearer limit, so the
// document never cuts it. Other texts stay.
QString LimitSubprogram(const QString &text);
