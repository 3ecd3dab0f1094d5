Attribute VB_Name = "mNumbers"
Option Explicit

' Rounds Value to Digits places (0 to 10), halves away from zero. (Round
' rounds halves to the even digit: Round(2.5) is 2.)
Public Function RoundHalfUp(ByVal Value As Double, Optional ByVal Digits As Long = 0) As Double
    ' Decimal arithmetic: 2.345 * 100 as a Double is 234.49999..., which would round down.
    Dim vScale As Variant
    vScale = CDec(10 ^ Digits)
    RoundHalfUp = Sgn(Value) * Int(CDec(Abs(Value)) * vScale + CDec(0.5)) / vScale
End Function

' Returns Value kept between Low and High.
Public Function Clamp(ByVal Value As Double, ByVal Low As Double, ByVal High As Double) As Double
    If Value < Low Then
        Clamp = Low
    ElseIf Value > High Then
        Clamp = High
    Else
        Clamp = Value
    End If
End Function

' Returns the larger of two numbers.
Public Function MaxOf(ByVal A As Double, ByVal B As Double) As Double
    If A > B Then MaxOf = A Else MaxOf = B
End Function

' Returns the smaller of two numbers.
Public Function MinOf(ByVal A As Double, ByVal B As Double) As Double
    If A < B Then MinOf = A Else MinOf = B
End Function
