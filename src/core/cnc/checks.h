#pragma once
#include "cnc/generator.h"

#include <QStringList>

// What stands against writing a CNC program. An error means nothing may be written: a control
// would refuse the program, or it would drive the tool into the part. A warning is something
// unusual that may be meant: the window lists the warnings and asks whether to go on, the
// command line prints them and goes on (unless told to be strict).
struct ProgramCheck {
    QStringList Errors;
    QStringList Warnings;
};

// Checks the definition, the job and the machine before the program is generated. Each message
// names the operation and the field.
//
// Heights are read along the tool axis with the workpiece surface at 0 and up positive, as the
// shipped templates write them and as the drilling and tapping cycles of every control read
// them in every plane: they retract towards the positive end of the tool axis. A safe distance
// of the other sign (the options give one in "XZ +" and "YZ -") therefore lies below the
// approach, and the cycles would travel between the holes at the approach height.
//
// Errors: a number field that is not a number or not one a control reads (an exponent, not
// finite, 1e9 or more; more than 15 significant digits in a hole coordinate), a magazine
// position, offset table or program number that is not a whole number of 0 or more, a tool
// that is not in `toolNames`, a spindle speed or a feed that comes to 0, a depth not beyond
// the approach, a safe distance not above the approach.
// Warnings: an approach at or below the surface, a tap deeper than the drilled hole, a drill
// outside the usual range for its tap, holes that overlap, a step larger than the depth.
ProgramCheck CheckProgram(const GeneratorInput &in, const Machine &machine,
                          const QStringList &toolNames);

// The same with the definition's machine and the tool list of the program folder. A list that
// cannot be read is an error; a machine without a name or without a template is left to the
// generator's own message.
ProgramCheck CheckProgram(const GeneratorInput &in);
// The same with the machine and template read for the run (ReadMachineFiles).
ProgramCheck CheckProgram(const GeneratorInput &in, const MachineFiles &files);

// The drill diameters usual for a tap of `diameter` and `pitch`: from a little below the
// thread's minor diameter (cutting taps) up to the hole of a forming tap.
struct TapDrillRange {
    double Low = 0, High = 0;
};
TapDrillRange UsualTapDrill(double diameter, double pitch);
