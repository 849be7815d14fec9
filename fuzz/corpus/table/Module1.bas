' counts: 6/4 6/5 5/5 blank 1 total 11
Attribute VB_Name = "Module1"
Rem The totals of the sheet
Option Explicit

Public Function Quote(ByVal s As String) As String
    ' A quote inside a string is written twice: "" here is no string end
    Quote = """" & s & """ ' still the string" ' the comment _
        goes on here
    Remark = 1
End Function
