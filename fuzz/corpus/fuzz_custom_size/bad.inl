[Estra]
x=abc
y=1e308
