// A net_worker child process (fork and exec), with pipes to its standard input and output. A
// thread drains the output as it comes, so a worker that prints much (a box line per retry) never
// blocks on a full pipe while the test reads another worker, perhaps holding a lock meanwhile.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace k8test {

class WorkerProcess {
 public:
  // Starts net_worker with the control and database directories, the user id and the steps.
  WorkerProcess(const std::string& control, const std::string& database,
                const std::string& userId, const std::vector<std::string>& steps) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    std::vector<std::string> args = {NET_WORKER_PATH, control, database, userId};
    args.insert(args.end(), steps.begin(), steps.end());
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[0]);
      close(toChild[1]);
      close(fromChild[0]);
      close(fromChild[1]);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fdopen(fromChild[0], "r");
    if (output_) drain_ = std::thread([this] { Drain(); });
  }
  ~WorkerProcess() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (drain_.joinable()) drain_.join();
    if (output_) fclose(output_);
    if (input_ >= 0) close(input_);
  }
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  // The next line the worker printed, without its line end; empty at the end of its output.
  std::string ReadLine() {
    std::unique_lock<std::mutex> hold(mutex_);
    arrived_.wait(hold, [this] { return !pending_.empty() || ended_; });
    std::string line;
    if (!pending_.empty()) {
      line = std::move(pending_.front());
      pending_.pop_front();
    }
    lines_.push_back(line);
    return line;
  }
  // Reads until a line starts with prefix; answers that line (empty when the output ended).
  std::string ReadUntil(const std::string& prefix) {
    for (;;) {
      std::string line = ReadLine();
      if (line.rfind(prefix, 0) == 0) return line;
      if (line.empty() && OutputEnded()) return std::string();
    }
  }
  // Lets a worker waiting in its "wait" step go on.
  void Continue() {
    const char newline = '\n';
    if (write(input_, &newline, 1) != 1) return;
  }
  // Waits for the end; answers the exit status (-1 when it did not exit normally).
  int Wait() {
    if (pid_ <= 0 || reaped_) return status_;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  // Reads the rest of the output and waits for the end.
  int Finish() {
    while (!(ReadLine().empty() && OutputEnded())) {
    }
    return Wait();
  }
  void Kill() {
    if (pid_ > 0 && !reaped_) kill(pid_, SIGKILL);
    Wait();
  }
  // Every line read so far.
  const std::vector<std::string>& lines() const { return lines_; }
  std::string Transcript() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }

 private:
  // Runs on the drain thread: moves each line of the output into pending_ until the output ends.
  void Drain() {
    std::string line;
    for (int c; (c = fgetc(output_)) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      std::lock_guard<std::mutex> hold(mutex_);
      pending_.push_back(std::move(line));
      line.clear();
      arrived_.notify_all();
    }
    std::lock_guard<std::mutex> hold(mutex_);
    if (!line.empty()) pending_.push_back(std::move(line));
    ended_ = true;
    arrived_.notify_all();
  }
  // True once every line of the output has been read.
  bool OutputEnded() {
    std::lock_guard<std::mutex> hold(mutex_);
    return ended_ && pending_.empty();
  }

  pid_t pid_ = -1;
  int input_ = -1;
  FILE* output_ = nullptr;
  bool reaped_ = false;
  int status_ = -1;
  std::vector<std::string> lines_;
  std::thread drain_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::string> pending_;
  bool ended_ = false;
};

}  // namespace k8test
