# Reads a DXF file with ezdxf and prints what the export tests check, one item a line:
#   version AC1009
#   audit <errors> <fixes>            then "error <code> <message>" for each error
#   layer <name> <colour> <linetype>
#   linetype <name> <dash lengths...>
#   units <$INSUNITS or ->
#   CIRCLE <layer> <x> <y> <r> | POINT <layer> <x> <y> | LINE <layer> <x1> <y1> <x2> <y2>
#   TEXT <layer> <x> <y> <height> <text>    (the alignment point)
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
print("version", doc.dxfversion)
auditor = doc.audit()
print("audit", len(auditor.errors), len(auditor.fixes))
for e in auditor.errors:
    print("error", e.code, e.message)
for layer in doc.layers:
    print("layer", layer.dxf.name, layer.dxf.color, layer.dxf.linetype)
for lt in doc.linetypes:
    dashes = [t.value for t in lt.pattern_tags.tags if t.code == 49] if lt.pattern_tags else []
    print("linetype", lt.dxf.name, *dashes)
print("units", doc.header.get("$INSUNITS", "-"))
f = "{:.6f}".format
for e in doc.modelspace():
    t = e.dxftype()
    layer = e.dxf.layer
    if t == "CIRCLE":
        print(t, layer, f(e.dxf.center.x), f(e.dxf.center.y), f(e.dxf.radius))
    elif t == "POINT":
        print(t, layer, f(e.dxf.location.x), f(e.dxf.location.y))
    elif t == "LINE":
        print(t, layer, f(e.dxf.start.x), f(e.dxf.start.y), f(e.dxf.end.x), f(e.dxf.end.y))
    elif t == "TEXT":
        p = e.dxf.align_point
        print(t, layer, f(p.x), f(p.y), f(e.dxf.height), e.dxf.text)
    else:
        print(t, layer)
