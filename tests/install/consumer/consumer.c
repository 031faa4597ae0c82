/* A tiny C host of the installed library. */
#include <velacore.h>

#include <stdio.h>

int main(void) {
    if (ScannerModelListIndexToModelNum(3) != 5 || ScannerModelNumToListIndex(5) != 3) {
        puts("consumer: wrong model mapping");
        return 1;
    }
    if (GetFormFontSize(96) != 9) {
        puts("consumer: wrong font size");
        return 1;
    }
    puts("consumer ok");
    return 0;
}
