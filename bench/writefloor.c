/* Beside bench/compare's cnc: a C program that writes SIZE bytes to PATH as the program writer
   does, atomically and durably: a new unnamed file in the folder, the bytes, one fsync, a
   temporary name and a rename over the file there. What the system itself costs for writing a
   program of that size, which no writer of it can go below. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: writefloor PATH SIZE\n");
        return 2;
    }
    const char *path = argv[1];
    const long size = atol(argv[2]);
    char *bytes = malloc((size_t)size);
    if (!bytes) return 1;
    memset(bytes, 'G', (size_t)size);
    const char *slash = strrchr(path, '/');
    char dir[4096];
    if (slash == path)
        snprintf(dir, sizeof dir, "/");
    else
        snprintf(dir, sizeof dir, "%.*s", slash ? (int)(slash - path) : 1, slash ? path : ".");
    const char *name = slash ? slash + 1 : path;
    char temp[4096];
    snprintf(temp, sizeof temp, ".%s.floor", name);
    const int d = open(dir, O_RDONLY | O_DIRECTORY);
    const int f = d < 0 ? -1 : openat(d, ".", O_TMPFILE | O_RDWR, 0644);
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", f);
    int ok = f >= 0 && write(f, bytes, (size_t)size) == size && fsync(f) == 0;
    /* the name as the writer gives it: without a path where the system allows it */
    ok = ok && (linkat(f, "", d, temp, AT_EMPTY_PATH) == 0 ||
                linkat(AT_FDCWD, self, d, temp, AT_SYMLINK_FOLLOW) == 0);
    if (!ok || renameat(d, temp, d, name) != 0) {
        perror("writefloor");
        return 1;
    }
    close(f);
    close(d);
    free(bytes);
    return 0;
}
