#pragma once
// A random engine that answers a scripted list of draws (then 0 for ever), so a test can name
// the exact picks a helper makes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

class ScriptedRandom {
 public:
  using result_type = uint32_t;
  explicit ScriptedRandom(std::vector<uint32_t> draws = {}) : draws_(std::move(draws)) {}
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT32_MAX; }
  result_type operator()() {
    ++used_;
    return next_ < draws_.size() ? draws_[next_++] : 0;
  }
  size_t Used() const { return used_; }

 private:
  std::vector<uint32_t> draws_;
  size_t next_ = 0;
  size_t used_ = 0;
};

}  // namespace test
