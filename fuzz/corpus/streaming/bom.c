// c
int a;
0