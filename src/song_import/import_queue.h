#pragma once
// Imports files and folders (walked recursively) on worker threads, one song per thread at a
// time, the beat detector module loaded once for all of them. Each song is added to the catalogue
// as soon as it is analysed, so stopping part way (or a crash) loses only the songs not finished.
// Every call is thread-safe.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "song_import/import_outcome.h"

namespace song_import {

class ImportQueue {
 public:
  explicit ImportQueue(ImportSettings settings);
  ~ImportQueue();  // cancels and joins

  ImportQueue(const ImportQueue&) = delete;
  ImportQueue& operator=(const ImportQueue&) = delete;

  // Files or folders; may be called again while busy.
  void add(const std::vector<std::filesystem::path>& paths);
  ImportProgress progress() const;
  // The outcomes since the last call, in the order the files finished.
  std::vector<ImportOutcome> takeFinished();
  bool busy() const;
  // Drops what has not started; songs being analysed are not added.
  void cancel();
  // Until nothing is left to do.
  void wait();

 private:
  // A file or folder to take up, and the batch it came in: cancel() ends every batch so far.
  struct Job {
    std::filesystem::path path;
    int batch = 0;
  };

  void work();
  // The files under `folder`, hidden ones left out, in name order.
  static std::vector<std::filesystem::path> filesUnder(const std::filesystem::path& folder);

  ImportSettings settings_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work to take, or time to stop
  std::condition_variable idle_;  // a job finished
  std::deque<Job> pending_;
  std::vector<std::thread> workers_;
  std::vector<ImportOutcome> finished_;
  std::map<int, double> running_;  // the share done of each job at work, by its number
  std::map<std::string, std::filesystem::path> claimed_;  // source hash -> the file taking it
  std::string current_;
  int nextJob_ = 0;
  int done_ = 0;
  int total_ = 0;
  bool stopping_ = false;
  std::atomic<int> batch_{0};  // the batch add() puts jobs in; earlier ones are cancelled
};

}  // namespace song_import
