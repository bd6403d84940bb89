// Runs a program and prints the largest resident memory it reached, in kibibytes, on the first line of standard
// output. A program started straight from a large one would inherit that one's peak (the kernel counts the memory a
// process had before it replaced itself); started from this small one, the figure is the program's own.
// Usage: peak_of PROGRAM [ARGUMENTS...]; the exit status is the program's, 127 when it could not start.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: peak_of PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 127;
  std::printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
