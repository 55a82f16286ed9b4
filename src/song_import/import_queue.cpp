/*
 * Imports files on a pool of worker threads fed from one list of jobs. add() queues paths and
 * starts the workers the first time; each worker takes the front job, expands it if it is a
 * folder, or else runs importSongFile with the mutex released and leaves an outcome for
 * takeFinished(). wake_ tells workers of new jobs or of stopping, and idle_ tells wait() that work
 * has ended. cancel() empties the list and raises the batch number, which running jobs compare
 * with their own.
 */
#include "song_import/import_queue.h"

#include <algorithm>
#include <utility>

#include "song_import/song_file_import.h"

namespace song_import {

namespace fs = std::filesystem;

ImportQueue::ImportQueue(ImportSettings settings) : settings_(std::move(settings)) {}

// A worker leaves only once no job is pending, so cancel() comes first. The mutex is released
// before the joins because workers need it to finish their current file.
ImportQueue::~ImportQueue() {
  cancel();
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void ImportQueue::add(const std::vector<fs::path>& paths) {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    std::error_code ec;
    for (const fs::path& path : paths) {
      pending_.push_back({path, batch_});
      if (!fs::is_directory(path, ec)) ++total_;  // a folder counts by the files found in it
    }
    if (workers_.empty()) {
      // hardware_concurrency may return 0 when the count is unknown; at least one worker must
      // start.
      const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
      const int count = settings_.workers > 0 ? settings_.workers : cores;
      for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }
  }
  wake_.notify_all();
}

ImportProgress ImportQueue::progress() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  ImportProgress progress;
  progress.done = done_;
  progress.total = total_;
  progress.current = current_;
  // With 2 files done, two running at 0.5 and 0.25, and 4 in total, the share is 2.75 / 4 =
  // 0.6875. A folder being listed adds 0.
  double work = done_;
  for (const auto& [job, share] : running_) work += share;
  progress.share = total_ > 0 ? std::min(1.0, work / total_) : 0.0;
  return progress;
}

std::vector<ImportOutcome> ImportQueue::takeFinished() {
  const std::lock_guard<std::mutex> hold(mutex_);
  return std::exchange(finished_, {});
}

bool ImportQueue::busy() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return !pending_.empty() || !running_.empty();
}

void ImportQueue::cancel() {
  const std::lock_guard<std::mutex> hold(mutex_);
  ++batch_;
  for (const Job& job : pending_) {
    std::error_code ec;
    // Mirrors add(): folders were never counted in total_, so only files are taken off.
    if (!fs::is_directory(job.path, ec)) --total_;
  }
  pending_.clear();
  idle_.notify_all();
}

void ImportQueue::wait() {
  std::unique_lock<std::mutex> hold(mutex_);
  idle_.wait(hold, [this] { return pending_.empty() && running_.empty(); });
}

std::vector<fs::path> ImportQueue::filesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  auto it =
      fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::end(it); it.increment(ec)) {
    if (it->path().filename().string().starts_with(".")) {
      // Skipping the entry alone would still descend into a hidden folder.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes the import order repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

void ImportQueue::work() {
  std::string detectorError = "no beat detector was given to the import";
  // Without a detector the worker keeps running, and each file it takes is reported as Failed with
  // this reason.
  const beat_detector::Entry* detector =
      settings_.loadDetector ? settings_.loadDetector(detectorError) : nullptr;
  for (;;) {
    std::unique_lock<std::mutex> hold(mutex_);
    wake_.wait(hold, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopping, nothing left
    const Job taken = pending_.front();
    const fs::path& path = taken.path;
    pending_.pop_front();
    const int job = nextJob_++;
    // Leaves pending_ and enters running_ under one hold of the mutex, so busy() and wait() never
    // see the job in neither.
    running_[job] = 0.0;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      hold.unlock();
      const std::vector<fs::path> files = filesUnder(path);
      hold.lock();
      running_.erase(job);
      // If cancel() ran during the listing, the files found are dropped.
      if (taken.batch == batch_) {
        std::vector<Job> found;
        for (const fs::path& file : files) found.push_back({file, taken.batch});
        // Put at the front, so a folder's files come before paths queued after it.
        pending_.insert(pending_.begin(), found.begin(), found.end());
        total_ += static_cast<int>(files.size());
        if (files.empty()) {
          ImportOutcome outcome;
          outcome.kind = ImportOutcome::Kind::NotAudio;
          outcome.source = path;
          outcome.why = "the folder " + path.string() + " holds no files";
          finished_.push_back(std::move(outcome));
        }
      }
      hold.unlock();
      wake_.notify_all();
      idle_.notify_all();
      continue;
    }
    current_ = path.string();
    hold.unlock();

    ImportOutcome outcome;
    if (!detector) {
      outcome.kind = ImportOutcome::Kind::Failed;
      outcome.source = path;
      outcome.why = detectorError;
    } else {
      const auto progress = [&](double share, const char*) {
        const std::lock_guard<std::mutex> update(mutex_);
        running_[job] = share;
      };
      const auto claim = [&](const SourceFingerprint& source) -> std::optional<fs::path> {
        const std::lock_guard<std::mutex> take(mutex_);
        // emplace keeps an existing entry, so of two identical files the first claims the hash and
        // the second is told the first one's path.
        const auto [it, fresh] = claimed_.emplace(source.hash, path);
        if (fresh) return std::nullopt;
        return it->second;
      };
      const auto cancelled = [&] { return taken.batch != batch_; };
      // An exception leaving a thread's function would end the whole program.
      try {
        outcome = importSongFile(settings_, path, *detector, progress, claim, cancelled);
      } catch (const std::exception& e) {
        // (Out of memory for a very long file, say: that file fails, the others go on.)
        outcome = ImportOutcome();
        // A fresh outcome is already Failed.
        outcome.source = path;
        outcome.why = path.string() + " could not be imported: " + e.what();
      }
    }

    hold.lock();
    // A file that did not make it may be tried again, by a later add or as another copy.
    if (outcome.kind != ImportOutcome::Kind::Added)
      std::erase_if(claimed_, [&](const auto& claim) { return claim.second == path; });
    // These steps share one hold of the mutex, so progress() never counts the file twice and its
    // outcome is ready once wait() returns.
    running_.erase(job);
    ++done_;
    finished_.push_back(std::move(outcome));
    hold.unlock();
    idle_.notify_all();
  }
}

}  // namespace song_import
