from spinform import Form1


class Base(Form1):
DECORATOR    def SLOT(self, value):
        print("result: base", value)
