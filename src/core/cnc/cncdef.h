#pragma once
#include <QString>

// One operation of the program, drilling or tapping: the fields the two have in common. The
// window names each control after its operation, "V" for drilling and "Z" for tapping
// (edtVPrumer, edtZPrumer); the comments give the drilling name. Spin fields keep their text so
// an empty field can be told apart.
struct CncOperation {
    bool Used = false;                      // chkVrtat, chkZavitovat
    QString Tool;                           // edtVNastroj, at most 100 characters
    QString Diameter;                       // edtVPrumer
    QString Position = QStringLiteral("0"); // seVPozice, magazine position
    QString Table = QStringLiteral("0");    // seVTabulka, offset table
    QString Speed;                          // edtVRychlost, cutting speed
    QString Feed;       // edtVPosuv, feed per revolution; edtZStoupani, the pitch, for tapping
    int Kind = 0;       // rgVrtani: 0 chip breaking, 1 flushing; rgZavitovani: 0 without sensor,
                        // 1 with sensor, 2 without holder; -1 none
    QString Subprogram; // edtVPodprogram
    QString Approach;   // edtVNajezd
    QString Depth;      // edtVHloubka
    QString Retract;    // edtVPrejezd
    QString DwellEnd;   // edtVProdlevaKonec, dwell at the bottom

    bool operator==(const CncOperation &) const = default;
};

inline CncOperation NewOperation(bool used, int kind)
{
    CncOperation o;
    o.Used = used;
    o.Kind = kind;
    return o;
}

// The CNC program definition: the definition dialog's field texts and states. The fields one
// operation has alone are named after their controls.
struct CncDefinition {
    QString seCisloProgramu = QStringLiteral("1"); // program number, 1 to 9999
    QString edtStroj;                              // machine name, at most 50 characters
    QString lblSystem; // the machine's control system, at most 50 characters

    CncOperation Drill = NewOperation(true, 0);
    QString edtVProdlevaStart; // dwell at the start
    QString edtVPrvni;         // first depth
    QString edtVUber;          // depth of each step

    CncOperation Tap = NewOperation(false, 1);
    QString edtZSmerZpet; // reverse rotation direction
    QString edtZSmerPo;   // rotation direction after the cycle

    bool operator==(const CncDefinition &) const = default;
};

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

// A subprogram number is kept in 16 bits, -32768 marking an empty field: a number beyond
// -32767 ... 32767 becomes the nearer limit, so the document never cuts it. Other texts stay.
QString LimitSubprogram(const QString &text);
inline constexpr int SubprogramMin = -32767, SubprogramMax = 32767;
