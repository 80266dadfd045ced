[Estra]
x=13.08
y=18.55
[Iver]
x=3
y=
