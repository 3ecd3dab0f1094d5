Attribute VB_Name = "mDates"
Option Explicit

' Returns the first day of the month that Day falls in.
Public Function FirstOfMonth(ByVal Day As Date) As Date
    FirstOfMonth = DateSerial(Year(Day), Month(Day), 1)
End Function

' Returns the last day of the month that Day falls in.
Public Function LastOfMonth(ByVal Day As Date) As Date
    LastOfMonth = DateSerial(Year(Day), Month(Day) + 1, 0)
End Function

' Returns True for Saturday and Sunday.
Public Function IsWeekend(ByVal Day As Date) As Boolean
    Dim iDay As Integer
    iDay = Weekday(Day, vbMonday)
    IsWeekend = (iDay >= 6)
End Function

' Counts the days from Monday to Friday between FromDay and ToDay, both
' included. Gives 0 when ToDay is before FromDay.
Public Function WorkingDays(ByVal FromDay As Date, ByVal ToDay As Date) As Long
    Dim dDay As Date
    For dDay = Int(FromDay) To Int(ToDay)
        If Not IsWeekend(dDay) Then WorkingDays = WorkingDays + 1
    Next
End Function

' Returns Day as an ISO 8601 date, "yyyy-mm-dd", the same in every locale.
Public Function IsoDate(ByVal Day As Date) As String
    IsoDate = Format$(Year(Day), "0000") & "-" & Format$(Month(Day), "00") & "-" & Format$(VBA.Day(Day), "00")
End Function
