VERSION 5.00
Begin VB.UserControl ctlColorBar 
   AutoRedraw      =   -1  'True
   ClientHeight    =   135
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   4800
   ScaleHeight     =   135
   ScaleWidth      =   4800
End
Attribute VB_Name = "ctlColorBar"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Private m_lStart As Long
Private m_lEnd As Long

Public Property Get StartColor() As OLE_COLOR
    StartColor = m_lStart
End Property

Public Property Let StartColor(ByVal Value As OLE_COLOR)
    m_lStart = Value
    PropertyChanged "StartColor"
    Paint
End Property

Public Property Get EndColor() As OLE_COLOR
    EndColor = m_lEnd
End Property

Public Property Let EndColor(ByVal Value As OLE_COLOR)
    m_lEnd = Value
    PropertyChanged "EndColor"
    Paint
End Property

' Draws the bar as vertical lines, each a step between the two colours.
Private Sub Paint()
    Dim x As Long
    Dim dPart As Double
    Cls
    For x = 0 To ScaleWidth Step Screen.TwipsPerPixelX
        dPart = x / ScaleWidth
        Line (x, 0)-(x, ScaleHeight), RGB(Mix(m_lStart And &HFF&, m_lEnd And &HFF&, dPart), _
            Mix((m_lStart \ &H100&) And &HFF&, (m_lEnd \ &H100&) And &HFF&, dPart), _
            Mix((m_lStart \ &H10000) And &HFF&, (m_lEnd \ &H10000) And &HFF&, dPart))
    Next
End Sub

Private Function Mix(ByVal A As Long, ByVal B As Long, ByVal Part As Double) As Long
    Mix = A + (B - A) * Part
End Function

Private Sub UserControl_Resize()
    Paint
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    m_lStart = PropBag.ReadProperty("StartColor", &H800000)
    m_lEnd = PropBag.ReadProperty("EndColor", &HFF8080)
    Paint
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    PropBag.WriteProperty "StartColor", m_lStart, &H800000
    PropBag.WriteProperty "EndColor", m_lEnd, &HFF8080
End Sub
