#pragma once
// Answers the stand-ins give in place of a web request: delivered like a real reply, on the main
// thread during a later drain, never inside the call that asked.
#include <string>

#include "engine/core/Web.h"

namespace platform {

// What a request gets when no connection can be made.
eng::WebResponse FailedConnection(std::string why);
// An HTTP answer with a status and a body.
eng::WebResponse HttpAnswer(long statusCode, std::string body);
// Hands `answer` to `onDone` in a later MainThread::Drain.
void AnswerLater(eng::WebCallback onDone, eng::WebResponse answer);

}  // namespace platform
