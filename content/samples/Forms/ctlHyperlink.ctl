VERSION 5.00
Begin VB.UserControl ctlHyperlink 
   BackStyle       =   0  'Transparent
   ClientHeight    =   255
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   3000
   ScaleHeight     =   255
   ScaleWidth      =   3000
   Begin VB.Label lblLink 
      AutoSize        =   -1  'True
      BackStyle       =   0  'Transparent
      Caption         =   "Hyperlink"
      ForeColor       =   &H00FF0000&
      Height          =   195
      Left            =   0
      MousePointer    =   99  'Custom
      TabIndex        =   0
      Top             =   0
      Width           =   660
   End
End
Attribute VB_Name = "ctlHyperlink"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Private Declare Function ShellExecute Lib "shell32.dll" Alias "ShellExecuteA" _
    (ByVal hwnd As Long, ByVal lpOperation As String, ByVal lpFile As String, _
    ByVal lpParameters As String, ByVal lpDirectory As String, ByVal nShowCmd As Long) As Long

Private m_sURL As String

Public Event Click()

Public Property Get Caption() As String
    Caption = lblLink.Caption
End Property

Public Property Let Caption(ByVal Value As String)
    lblLink.Caption = Value
    PropertyChanged "Caption"
End Property

Public Property Get URL() As String
    URL = m_sURL
End Property

Public Property Let URL(ByVal Value As String)
    m_sURL = Value
    PropertyChanged "URL"
End Property

Private Sub lblLink_Click()
    RaiseEvent Click
    If Len(m_sURL) > 0 Then ShellExecute UserControl.hwnd, "open", m_sURL, vbNullString, vbNullString, 1
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    lblLink.Caption = PropBag.ReadProperty("Caption", "Hyperlink")
    m_sURL = PropBag.ReadProperty("URL", "")
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    PropBag.WriteProperty "Caption", lblLink.Caption, "Hyperlink"
    PropBag.WriteProperty "URL", m_sURL, ""
End Sub
