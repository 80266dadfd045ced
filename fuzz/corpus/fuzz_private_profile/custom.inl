[Estra]
x=8.5
y=11
[Iver]
x = "210.0" 
y=297
