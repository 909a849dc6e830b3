#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/message_boxes.h"

namespace toolkit {

// Message boxes that show nothing: every call is recorded and answered from a
// queue, for tests and runs without a window.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  enum class Kind { Message, Information };

  struct Call {
    Kind kind;
    std::string text;
    std::string caption;  // empty for information boxes
    int flags;            // 0 for information boxes

    bool operator==(const Call&) const = default;
  };

  // Queues the answer to a later message box (kResultYes, kResultNo, ...).
  void answer(int result) { answers_.push_back(result); }

  // Answers the next queued result; with none queued, No for a box with Yes
  // and No buttons and OK for any other.
  int messageBox(const std::string& text, const std::string& caption, int flags) override;
  void informationBox(const std::string& text) override;

  // Runs as each box comes up, while the windows are as the box finds them.
  std::function<void()> whileShown;

  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  std::size_t unusedAnswers() const { return answers_.size(); }

 private:
  std::deque<int> answers_;
  std::vector<Call> calls_;
};

}  // namespace toolkit
