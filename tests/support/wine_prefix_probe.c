/* Exits with 0 once the Wine prefix answers volume queries: drive C: is
 * listed and its file system can be named. Right after a prefix is made, its
 * mount manager may still be starting, and a drive test would then see no
 * drives at all. */
#include <windows.h>

int main(void) {
    char name[MAX_PATH + 1] = {0};
    if ((GetLogicalDrives() & (1u << ('C' - 'A'))) == 0)
        return 1;
    if (!GetVolumeInformationA("C:\\", NULL, 0, NULL, NULL, NULL, name, sizeof name))
        return 1;
    return name[0] != '\0' ? 0 : 1;
}
