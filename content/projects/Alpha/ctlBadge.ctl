VERSION 5.00
Begin VB.UserControl ctlBadge 
   ClientHeight    =   495
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   3120
   ScaleHeight     =   495
   ScaleWidth      =   3120
   Begin VB.Label lblText 
      Alignment       =   2  'Center
      BorderStyle     =   1  'Fixed Single
      Height          =   255
      Left            =   0
      TabIndex        =   0
      Top             =   120
      Width           =   3120
   End
End
Attribute VB_Name = "ctlBadge"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

' The text the badge shows, centred.
Public Property Get Caption() As String
    Caption = lblText.Caption
End Property

Public Property Let Caption(ByVal Value As String)
    lblText.Caption = Value
    PropertyChanged "Caption"
End Property

Private Sub UserControl_Resize()
    lblText.Move 0, (ScaleHeight - lblText.Height) / 2, ScaleWidth
End Sub
