Attribute VB_Name = "mPaths"
Option Explicit

' Returns the file name part of a path: what follows the last "\" or "/".
Public Function FileNameOf(ByVal Path As String) As String
    FileNameOf = Mid$(Path, LastSeparator(Path) + 1)
End Function

' Returns the folder part of a path, without the trailing separator.
' A bare file name gives "".
Public Function FolderOf(ByVal Path As String) As String
    Dim lPos As Long
    lPos = LastSeparator(Path)
    If lPos > 0 Then FolderOf = Left$(Path, lPos - 1)
End Function

' Returns the extension of the file name, without its dot; "" when it has
' none.
Public Function ExtensionOf(ByVal Path As String) As String
    Dim sName As String
    Dim lPos As Long
    sName = FileNameOf(Path)
    lPos = InStrRev(sName, ".")
    If lPos > 0 Then ExtensionOf = Mid$(sName, lPos + 1)
End Function

' Joins a folder and a name with exactly one "\" between them.
Public Function CombinePath(ByVal Folder As String, ByVal Name As String) As String
    If Len(Folder) = 0 Then
        CombinePath = Name
    ElseIf Right$(Folder, 1) = "\" Or Right$(Folder, 1) = "/" Then
        CombinePath = Folder & Name
    Else
        CombinePath = Folder & "\" & Name
    End If
End Function

Private Function LastSeparator(ByVal Path As String) As Long
    Dim lSlash As Long
    LastSeparator = InStrRev(Path, "\")
    lSlash = InStrRev(Path, "/")
    If lSlash > LastSeparator Then LastSeparator = lSlash
End Function
