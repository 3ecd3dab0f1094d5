<%@ Language=VBScript %>
<% Option Explicit %>
<html>
<head><title>Orders</title></head>
<body>
<h1>Orders of <%= Server.HTMLEncode(Request.QueryString("customer")) %></h1>
<p>Page made at <%= Now %>.</p>
</body>
</html>
