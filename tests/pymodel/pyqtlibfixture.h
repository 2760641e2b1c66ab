#pragma once
// Small catalogue lists in the compiled-in format, with the odd lines the readers
// must take: a class with no base, a base named like its class, a stray trailing
// "=", a base with trailing blanks, a class listed twice, a class without members,
// members with an empty kind or no "(", trailing separators, and the line of a
// module's functions.

#include <QByteArray>

namespace PyQtLibFixture {

inline QByteArray hierarchy()
{
    return QByteArrayLiteral(
        "QObject=Qt\n"
        "QChar=\n"
        "QPicture=QPaintDevice=\n"
        "QWidget=Qt,QObject\n"
        "QWidgetItem=QLayoutItem  \n"
        "QIODevice=QIODevice\n"
        "QDialog=Qt,QObject,QWidget\n"
        "QDomText=QDomNode,QDomCharacterData\n"
        "QTwice=QFirst\n"
        "QTwice=QSecond,QThird\n"
        "QBitArray=\n"
        "Qt=\n");
}

inline QByteArray contents()
{
    return QByteArrayLiteral(
        "C=QArray=qarray.html@\n"
        "C=QBitArray=qbitarray.html@"
        "+f==QBitArray( size: int )==qbitarray.html#QBitArray==0;;"
        "+f==setBit( index: int, value: bool )==qbitarray.html#setBit==0;;"
        "+v==RttiValues==qbitarray.html#RttiValues==0;;"
        "==len==qstringlist.html#len==0;;"
        "+F==fromBits( data: bytes ) -> QBitArray==qbitarray.html#fromBits==1;\n"
        "W=QWidget=qwidget.html@"
        "-f==paintEvent( a0: QPaintEvent )==qwidget.html#paintEvent==1;;"
        "+f==show()==qwidget.html#show==0;;"
        "-f==paintEvent( a0: QPaintEvent, a1: int )==qwidget.html#paintEvent==1;;"
        "+s==windowTitleChanged( title: str )==qwidget.html#windowTitleChanged==0;;"
        "+S==close() -> bool==qwidget.html#close==1;\n"
        "W=QDialog=qdialog.html=@"
        "+S==accept()==qdialog.html#accept==1;;"
        "+f==setBit( on: bool )==qdialog.html#setBit==0;;;\n"
        "W=QWidget=qwidget2.html@-f==shadowed()==qwidget2.html#shadowed==1;\n"
        "C=QtCore=qtcore.html@"
        "+R==qVersion() -> str==qtcore.html#qVersion==0;;"
        "+v==PYQT_VERSION==qtcore.html#PYQT_VERSION==0;\n");
}

} // namespace PyQtLibFixture
