Attribute VB_Name = "modStartup"
Option Explicit

' The program starts here (Sub Main in the project's properties).
Public Sub Main()
    If App.PrevInstance Then
        MsgBox "The program is already running.", vbInformation
        Exit Sub
    End If
    frmAbout.Show vbModal
End Sub
