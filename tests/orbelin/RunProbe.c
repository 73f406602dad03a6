/* A program that a start-up entry starts: it writes "ran" into the file
   named on its command line. */
#include <stdio.h>

int main(int argc, char **argv)
{
    FILE *f;
    if (argc < 2 || !(f = fopen(argv[1], "w")))
        return 1;
    fputs("ran", f);
    fclose(f);
    return 0;
}
