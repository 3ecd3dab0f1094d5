Attribute VB_Name = "mStrings"
Option Explicit

' Returns True when Text begins with Prefix. The comparison ignores case
' when IgnoreCase is True.
Public Function StartsWith(ByVal Text As String, ByVal Prefix As String, _
        Optional ByVal IgnoreCase As Boolean = False) As Boolean
    If IgnoreCase Then
        StartsWith = (StrComp(Left$(Text, Len(Prefix)), Prefix, vbTextCompare) = 0)
    Else
        StartsWith = (Left$(Text, Len(Prefix)) = Prefix)
    End If
End Function

' Returns True when Text ends with Suffix. The comparison ignores case
' when IgnoreCase is True.
Public Function EndsWith(ByVal Text As String, ByVal Suffix As String, _
        Optional ByVal IgnoreCase As Boolean = False) As Boolean
    If IgnoreCase Then
        EndsWith = (StrComp(Right$(Text, Len(Suffix)), Suffix, vbTextCompare) = 0)
    Else
        EndsWith = (Right$(Text, Len(Suffix)) = Suffix)
    End If
End Function

' Counts how often Find occurs in Text, without overlaps. An empty Find
' gives 0.
Public Function CountOf(ByVal Text As String, ByVal Find As String) As Long
    Dim lPos As Long
    If Len(Find) = 0 Then Exit Function
    lPos = InStr(1, Text, Find, vbBinaryCompare)
    Do While lPos > 0
        CountOf = CountOf + 1
        lPos = InStr(lPos + Len(Find), Text, Find, vbBinaryCompare)
    Loop
End Function

' Pads Text on the left with PadChar until it is Width characters long.
' Text that is already as long or longer is returned unchanged.
Public Function PadLeft(ByVal Text As String, ByVal Width As Long, _
        Optional ByVal PadChar As String = " ") As String
    If Len(Text) >= Width Or Len(PadChar) = 0 Then
        PadLeft = Text
    Else
        PadLeft = String$(Width - Len(Text), Left$(PadChar, 1)) & Text
    End If
End Function

' Removes spaces, tabs and line ends from both ends of Text.
Public Function TrimAll(ByVal Text As String) As String
    Dim lStart As Long
    Dim lEnd As Long
    lStart = 1
    lEnd = Len(Text)
    Do While lStart <= lEnd
        If InStr(1, " " & vbTab & vbCr & vbLf, Mid$(Text, lStart, 1)) = 0 Then Exit Do
        lStart = lStart + 1
    Loop
    Do While lEnd >= lStart
        If InStr(1, " " & vbTab & vbCr & vbLf, Mid$(Text, lEnd, 1)) = 0 Then Exit Do
        lEnd = lEnd - 1
    Loop
    TrimAll = Mid$(Text, lStart, lEnd - lStart + 1)
End Function
