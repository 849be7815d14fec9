' note
x = 1 ' note
Rem note

   'indented
