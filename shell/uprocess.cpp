/*
 * Splits command lines into words and runs a program without a shell. run forks; the child points
 * its standard output (and standard error when merging) into a pipe and execs. The parent reads
 * that pipe to its end, checks a second pipe to learn whether the start failed, then waits for the
 * child.
 */
#include "shell/uprocess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace uprocess {

std::vector<std::string> splitCommandLine(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : commandLine) {
    // A quote toggles grouping and marks a word even when nothing follows it, so a bare pair of
    // quotes yields one empty word.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

ProcessOutput run(const std::vector<std::string>& argv, const std::string& workingDir,
                  StandardError standardError) {
  if (argv.empty() || argv[0].empty()) throw StartError("No program to run.");
  int out[2], status[2];
  if (pipe(out) != 0) throw StartError("Cannot start " + argv[0] + ": " + std::strerror(errno));
  // A second pipe, closed on exec, tells the parent whether exec succeeded.
  if (pipe2(status, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    throw StartError("Cannot start " + argv[0] + ": " + std::strerror(errno));
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw StartError("Cannot start " + argv[0] + ": " + std::strerror(errno));
  if (pid == 0) {
    close(out[0]);
    close(status[0]);
    dup2(out[1], STDOUT_FILENO);
    if (standardError == StandardError::Merge) dup2(out[1], STDERR_FILENO);
    // Standard input reads from /dev/null, so a program that asks for input gets end of file at
    // once instead of the caller's input.
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
      int e = errno;
      (void)!write(status[1], &e, sizeof e);
      _exit(127);
    }
    execvp(args[0], args.data());
    int e = errno;
    (void)!write(status[1], &e, sizeof e);
    _exit(127);
  }
  close(out[1]);
  close(status[1]);
  ProcessOutput result;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      result.standardOutput.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int execError = 0;
  // After a successful exec the close-on-exec end closes unwritten, so this read returns 0. Only a
  // failed chdir or exec writes a whole errno, so a full-size read means the program never
  // started.
  ssize_t got = read(status[0], &execError, sizeof execError);
  close(status[0]);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  // The child is reaped before the throw, so a failed start leaves no unwaited process behind.
  if (got == static_cast<ssize_t>(sizeof execError)) {
    throw StartError("Cannot start " + argv[0] + ": " + std::strerror(execError));
  }
  result.exitCode = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace uprocess
