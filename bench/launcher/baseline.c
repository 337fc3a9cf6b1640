/* The least a launcher can do, in C against libc alone: write the same bytes to
   the same place and start the same opener, with no search, no checks and no
   fallback. The benchmark compares vql-launcher with this, so the ratio counts
   everything the launcher adds, its language runtime included.
   The page's bytes are taken in whole from VQL_PAGE_FILE (a quoted path) when
   this is compiled; the opener's absolute path comes from VQL_BENCH_OPENER. */

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

/* The page in read-only data, as the launcher carries it. */
extern const char page_start[];
extern const char page_end[];
/* clang-format off */
__asm__(".section .rodata\n"
        "page_start:\n"
        ".incbin \"" VQL_PAGE_FILE "\"\n"
        "page_end:\n"
        ".previous\n");
/* clang-format on */

int main(void) {
  const char* base = getenv("LocalAppData");
  if (base == NULL) return 0;
  char path[4096];
  const int n = snprintf(path, sizeof path, "%s/Vellquin/ConstantsUnitsSigFigs/VQL_Constants_Units_SigFigs.html", base);
  if (n < 0 || (size_t)n >= sizeof path) return 0;
  /* The two folders are the path cut short at its last two separators. */
  char* const product_end = strrchr(path, '/');
  *product_end = '\0';
  char* const maker_end = strrchr(path, '/');
  *maker_end = '\0';
  mkdir(path, 0755);
  *maker_end = '/';
  mkdir(path, 0755);
  *product_end = '/';
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (write(fd, page_start, (size_t)(page_end - page_start)) < 0) return 0;
  close(fd);
  const char* opener = getenv("VQL_BENCH_OPENER");
  char* argv[] = {"xdg-open", path, NULL};
  /* fork and exec, as vql-launcher does (posix_spawn would wait for the exec). */
  if (fork() == 0) {
    execve(opener, argv, environ);
    _exit(127);
  }
  return 0;
}
