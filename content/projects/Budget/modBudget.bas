Attribute VB_Name = "modBudget"
Option Explicit

' The sum of the numbers in one column of a sheet, from row First to row Last;
' cells that hold no number count as zero.
Public Function SumOfColumn(ByVal Sheet As Object, ByVal Column As Long, _
                            ByVal First As Long, ByVal Last As Long) As Currency
    Dim Row As Long
    For Row = First To Last
        If IsNumeric(Sheet.Cells(Row, Column).Value) Then
            SumOfColumn = SumOfColumn + CCur(Sheet.Cells(Row, Column).Value)
        End If
    Next Row
End Function
