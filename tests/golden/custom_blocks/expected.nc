N10   <9999 Z-1 Test Drill 5.0>
no block number here

N40   [TAPTOOL] [TDEPTH] 0 |
N50   Drill 5.0 T2 H3 S1592 F159 0 0 2 -10 0 0 0 0 |

N10   X23.097 Y9.567 <1>
N20   X-24.309 Y5.836 <2>
N30   X16.236 Y-19.010 <3>
N40   end of drilling
N50   G17 XYZ 7.25 5 M6.000 50.000 Test Mill Test V-1 [other] [num]
%
