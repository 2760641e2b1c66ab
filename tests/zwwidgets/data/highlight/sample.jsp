<%@ page contentType="text/html" import="java.util.*" %>
<%-- a JSP comment
     over two lines --%>
<html>
<body>
<%
    int count = 0x10;
    String name = "world"; // greeting
    /* a Java
       comment */
    for (int i = 0; i < 3; i++) { count += i; }
%>
<p>Hello <%= name %>, <b>count</b> is <%= count %>.</p>
</body>
</html>
