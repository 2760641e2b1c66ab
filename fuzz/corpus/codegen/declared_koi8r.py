# vim: set fileencoding=koi8-r :
class Кафе:
    x = 1
