// Pieces that every bench shares: a private temporary folder, child
// processes timed from outside, and medians of paired runs.  POSIX only,
// like the benches themselves.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// A fresh folder made with mkdtemp under $TMPDIR (or /tmp), removed with
// everything in it when the object goes away, so that two runs at once
// never share or delete each other's files.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder like " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The median of `v` (the mean of the two middle values for an even count).
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times of one side's runs, with the largest peak memory seen.
struct Side {
  std::vector<double> ms;
  long peak_kib = 0;
};

// Prints one comparison of two sides measured in alternating pairs: both
// medians, the ratio of the medians (ours over the peer's) and the median
// of the per-pair ratios, against `goal` (none when it is 0); returns the
// ratio of medians.
inline double report(const char* what, const char* ours, const Side& a, const char* peer, const Side& b,
                     double goal) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.ms.size() && i < b.ms.size(); ++i) ratios.push_back(a.ms[i] / b.ms[i]);
  const double ratio = median(a.ms) / median(b.ms);
  std::printf("%s, %zu pairs: %s median %.1f ms", what, a.ms.size(), ours, median(a.ms));
  if (a.peak_kib > 0) std::printf(" (peak %.1f MiB)", a.peak_kib / 1024.0);
  std::printf("; %s median %.1f ms", peer, median(b.ms));
  if (b.peak_kib > 0) std::printf(" (peak %.1f MiB)", b.peak_kib / 1024.0);
  std::printf("; ratio %.2f, median pair ratio %.2f", ratio, median(ratios));
  if (goal > 0) std::printf(" (goal <= %.2f: %s)", goal, ratio <= goal ? "met" : "NOT met");
  std::printf("\n");
  return ratio;
}

// How a child process is started: its arguments, and files for its
// standard input and output (empty: /dev/null).
struct Command {
  std::vector<std::string> argv;
  std::string input;
  std::string output;
};

// Starts `cmd`; returns its process id.  Its standard error stays the
// bench's, so that failures are seen.
inline pid_t spawn(const Command& cmd) {
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open(cmd.input.empty() ? "/dev/null" : cmd.input.c_str(), O_RDONLY);
    const int out = open(cmd.output.empty() ? "/dev/null" : cmd.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    std::vector<char*> args;
    for (const std::string& a : cmd.argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// The full path of this program.
inline std::string self_path() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) throw std::runtime_error("cannot find this program's own path");
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

// Runs `cmd` to its end through bench_peak (built beside this program),
// which notes the command's peak resident memory in the file `peak_file`;
// returns the wall time in milliseconds and adds the time and the peak to
// `side`.  When `sync_output` is set, the output file is also put on disk
// (fsync) before the clock stops.  Throws when the command fails.
inline double run_timed(const Command& cmd, Side& side, const std::string& peak_file, bool sync_output = false) {
  Command measured = cmd;
  measured.argv.insert(measured.argv.begin(),
                       {std::filesystem::path(self_path()).parent_path() / "bench_peak", peak_file});
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = spawn(measured);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(cmd.argv[0] + " failed");
  if (sync_output) {
    const int fd = open(cmd.output.c_str(), O_WRONLY);
    if (fd < 0 || fsync(fd) != 0) throw std::runtime_error("cannot sync " + cmd.output);
    close(fd);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  side.ms.push_back(ms);
  long kib = 0;
  if (std::FILE* f = std::fopen(peak_file.c_str(), "r")) {
    if (std::fscanf(f, "%ld", &kib) != 1) kib = 0;
    std::fclose(f);
  }
  side.peak_kib = std::max(side.peak_kib, kib);
  return ms;
}

}  // namespace bench
