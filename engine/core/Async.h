#pragma once
// An operation that finishes in a later frame (a scene load, a service call). Routines can
// wait on it; callbacks added after it finished run at once.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

  void SetProgress(float p) { progress_ = p; }
  void Complete() { Finish(false, {}); }
  void Fail(std::string error) { Finish(true, std::move(error)); }

  void OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_)
      callback(*this);
    else
      callbacks_.push_back(std::move(callback));
  }

 private:
  void Finish(bool failed, std::string error) {
    if (done_) return;
    done_ = true;
    failed_ = failed;
    error_ = std::move(error);
    progress_ = 1;
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb(*this);
  }

  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

}  // namespace eng
