VERSION 5.00
Begin VB.Form frmAbout 
   BorderStyle     =   3  'Fixed Dialog
   Caption         =   "About This Program"
   ClientHeight    =   3615
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   5430
   BeginProperty Font 
      Name            =   "Tahoma"
      Size            =   8.25
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   3615
   ScaleWidth      =   5430
   ShowInTaskbar   =   0   'False
   StartUpPosition =   1  'CenterOwner
   Begin Samples.ctlColorBar ctlColorBar1 
      Height          =   135
      Left            =   0
      TabIndex        =   5
      Top             =   0
      Width           =   5430
      _ExtentX        =   9578
      _ExtentY        =   238
      StartColor      =   8388608
      EndColor        =   16744576
   End
   Begin VB.Frame fraCredits 
      Caption         =   "Written with the help of"
      Height          =   1575
      Left            =   120
      TabIndex        =   2
      Top             =   1200
      Width           =   5175
      Begin VB.ListBox lstCredits 
         Height          =   1035
         ItemData        =   "frmAbout.frx":0000
         Left            =   120
         List            =   "frmAbout.frx":0002
         TabIndex        =   3
         Top             =   360
         Width           =   4935
      End
   End
   Begin VB.CommandButton cmdOK 
      Cancel          =   -1  'True
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   4080
      TabIndex        =   0
      Top             =   3120
      Width           =   1215
   End
   Begin Samples.ctlHyperlink lnkWeb 
      Height          =   255
      Left            =   120
      TabIndex        =   4
      Top             =   3180
      Width           =   3015
      _ExtentX        =   5318
      _ExtentY        =   450
      Caption         =   "Visit the project's web page"
      URL             =   "http://www.example.com/"
   End
   Begin VB.Label lblVersion 
      Caption         =   "Version 1.0"
      Height          =   255
      Left            =   120
      TabIndex        =   1
      Top             =   720
      Width           =   5175
   End
   Begin VB.Label lblTitle 
      Caption         =   "Sample Program"
      BeginProperty Font 
         Name            =   "Tahoma"
         Size            =   12
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   375
      Left            =   120
      TabIndex        =   6
      Top             =   300
      Width           =   5175
   End
End
Attribute VB_Name = "frmAbout"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub Form_Load()
    lblTitle.Caption = App.Title
    lblVersion.Caption = "Version " & App.Major & "." & App.Minor & "." & App.Revision
End Sub

Private Sub cmdOK_Click()
    Unload Me
End Sub
