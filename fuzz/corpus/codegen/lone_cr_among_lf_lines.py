import os
x = 1class A(object):
    y = 2    z = 3
class B(A):    pass
