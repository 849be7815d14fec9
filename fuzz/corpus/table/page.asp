<!-- counts: 7/2 7/4 5/4 blank 1 total 10 -->
<html>
<body>
<%
' The visitor's name
Dim name : name = Request("name") ' from the form
Response.Write "<b>" & name & "</b>" %>
<p>Don't miss it</p>

<!-- a comment of the page --></body></html>
