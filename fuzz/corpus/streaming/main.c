/* A header comment
 * over three lines */
#include <stdio.h>

int main(void) { // entry
    const char* s = "a /* not */ b";
    char q = '"'; /* a quote */ x++;
    printf("%s\\n", s); /* one
    two */ return 0;
}
