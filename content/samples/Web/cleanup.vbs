' Deletes the files older than seven days in the temporary folder.
Option Explicit
Dim oFso, oFile
Set oFso = CreateObject("Scripting.FileSystemObject")
For Each oFile In oFso.GetSpecialFolder(2).Files
    If DateDiff("d", oFile.DateLastModified, Now) > 7 Then
        On Error Resume Next
        oFile.Delete
        On Error GoTo 0
    End If
Next
