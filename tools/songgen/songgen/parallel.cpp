/*
 * Workers draw job indexes from one shared atomic counter until it reaches count, so no job runs
 * twice and a slow job does not hold up the rest.
 */
#include "songgen/parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace songgen {

unsigned availableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::string> runParallel(std::size_t count, unsigned threads,
                                     const std::function<void(std::size_t)>& job) {
  std::vector<std::string> errors(count);
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        job(i);
      } catch (const std::exception& e) {
        // One worker owns index i, so this write needs no lock. An exception leaving a thread's
        // function would end the program.
        errors[i] = e.what();
      } catch (...) {
        errors[i] = "unknown failure";
      }
    }
  };
  const std::size_t n = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(count, 1));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread is a worker too: n = 4 spawns three.
  for (std::size_t t = 1; t < n; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  return errors;
}

}  // namespace songgen
