Attribute VB_Name = "mFiles"
Option Explicit

' Returns True when a file (not a folder) of that name exists.
Public Function FileExists(ByVal Path As String) As Boolean
    On Error Resume Next
    FileExists = ((GetAttr(Path) And vbDirectory) = 0)
    If Err.Number <> 0 Then FileExists = False
End Function

' Returns True when a folder of that name exists.
Public Function FolderExists(ByVal Path As String) As Boolean
    On Error Resume Next
    FolderExists = ((GetAttr(Path) And vbDirectory) = vbDirectory)
    If Err.Number <> 0 Then FolderExists = False
End Function

' Returns the whole content of a text file. Raises the file error when the
' file cannot be read.
Public Function ReadTextFile(ByVal Path As String) As String
    Dim iFile As Integer
    iFile = FreeFile
    Open Path For Binary Access Read As #iFile
    ReadTextFile = Space$(LOF(iFile))
    Get #iFile, , ReadTextFile
    Close #iFile
End Function

' Writes Text to a file, replacing what it held. Raises the file error
' when the file cannot be written.
Public Sub WriteTextFile(ByVal Path As String, ByVal Text As String)
    Dim iFile As Integer
    If FileExists(Path) Then Kill Path
    iFile = FreeFile
    Open Path For Binary Access Write As #iFile
    Put #iFile, , Text
    Close #iFile
End Sub
