VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Alpha"
   ClientHeight    =   1800
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   3600
   LinkTopic       =   "Form1"
   ScaleHeight     =   1800
   ScaleWidth      =   3600
   StartUpPosition =   3  'Windows Default
   Begin Alpha.ctlBadge badTotal 
      Height          =   495
      Left            =   240
      TabIndex        =   1
      Top             =   240
      Width           =   3120
      _ExtentX        =   5503
      _ExtentY        =   873
   End
   Begin VB.CommandButton cmdCount 
      Caption         =   "&Count"
      Default         =   -1  'True
      Height          =   375
      Left            =   240
      TabIndex        =   0
      Top             =   1080
      Width           =   1215
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private m_Counter As cCounter

Private Sub Form_Load()
    Set m_Counter = New cCounter
    badTotal.Caption = FormatCount(0)
End Sub

Private Sub cmdCount_Click()
    m_Counter.Increment
    badTotal.Caption = FormatCount(m_Counter.Value)
End Sub
