Attribute VB_Name = "modText"
Option Explicit

' A count in words: "no clicks", "1 click", "12 clicks".
Public Function FormatCount(ByVal Count As Long) As String
    Select Case Count
    Case 0
        FormatCount = "no clicks"
    Case 1
        FormatCount = "1 click"
    Case Else
        FormatCount = CStr(Count) & " clicks"
    End Select
End Function
