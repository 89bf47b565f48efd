%
(KRUHOMER PROGRAM 9 ORDER )
(DRAWING  AUTHOR )
(8 HOLES D0.000 ON PCD 100.000)
(LinuxCNC - polar pattern LinuxCNC 2.9 {date})
G21 G17 G40 G49 G80 G90 G94 G54
(DRILL Drill 8.5 HSS-Co)
G91 G28 Z0
G90
T4 M6
G43 H4
S936 M3
M8
G0 X46.194 Y19.134
G0 Z50
#<count> = 8 (NUMBER OF HOLES)
#<start> = 22.5 (ANGLE OF THE FIRST HOLE)
#<radius> = 50 (RADIUS)
#<hole> = 0
o110 while [#<hole> LT #<count>]
G98 G83 @#<radius> ^[#<start> + #<hole> * 360 / #<count>] Z-20 R2 Q5 F140
#<hole> = [#<hole> + 1]
o110 endwhile
G80 M9
M5
G0 Z50
(TOOL CHANGE)
G49
(TAP Tap M10x1.5 HSS-E)
G91 G28 Z0
G90
T16 M6
G43 H16
S382 M3
M8
G0 X46.194 Y19.134
G0 Z50
o100 sub
G0 X#1 Y#2
G0 Z5
G33.1 Z-15 K1.5
G0 Z50
o100 endsub
#<count> = 8 (NUMBER OF HOLES)
#<start> = 22.5 (ANGLE OF THE FIRST HOLE)
#<radius> = 50 (RADIUS)
#<hole> = 0
o120 while [#<hole> LT #<count>]
o100 call [#<radius> * COS[#<start> + #<hole> * 360 / #<count>]] [#<radius> * SIN[#<start> + #<hole> * 360 / #<count>]]
#<hole> = [#<hole> + 1]
o120 endwhile
M9
M5
G91 G28 Z0
G90
M2
%
