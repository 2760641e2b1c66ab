class A(QDialog):
    def f(self):        pass
    def g(self): passclass B(A):    def h(self):
        return 1x = 1
