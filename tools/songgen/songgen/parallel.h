#pragma once
// Runs jobs 0..count-1 on a few threads. Each job's error is kept at its index; the jobs never
// share state, so the result is the same whatever the order they ran in.

#include <functional>
#include <string>
#include <vector>

namespace songgen {

// The processors this process may run on (its affinity mask), at least 1.
unsigned availableProcessors();

// Returns one error text per job, empty for those that succeeded.
std::vector<std::string> runParallel(std::size_t count, unsigned threads,
                                     const std::function<void(std::size_t)>& job);

}  // namespace songgen
