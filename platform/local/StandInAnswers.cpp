/*
 * Builds web answers without making a request and posts them to the main thread. The two fetch
 * methods use this to report a failed connection.
 */
#include "platform/local/StandInAnswers.h"

#include "engine/core/MainThread.h"
#include "platform/LocationService.h"
#include "platform/NetworkCheck.h"

namespace platform {

eng::WebResponse FailedConnection(std::string why) {
  eng::WebResponse answer;
  answer.error = eng::WebErrorKind::Connection;
  answer.errorText = std::move(why);
  return answer;
}

eng::WebResponse HttpAnswer(long statusCode, std::string body) {
  eng::WebResponse answer;
  answer.statusCode = statusCode;
  answer.body = std::move(body);
  // Statuses below 400 leave the error fields at their defaults; 404 gives an HttpStatus error
  // with the text "HTTP 404".
  if (statusCode >= 400) {
    answer.error = eng::WebErrorKind::HttpStatus;
    answer.errorText = "HTTP " + std::to_string(statusCode);
  }
  return answer;
}

void AnswerLater(eng::WebCallback onDone, eng::WebResponse answer) {
  // Posting an empty callback would make the later call throw std::bad_function_call.
  if (!onDone) return;
  eng::MainThread::Post([onDone = std::move(onDone), answer = std::move(answer)] { onDone(answer); });
}

void NetworkCheck::FetchProbe(ProbeKind, std::chrono::milliseconds, eng::WebCallback onDone) {
  AnswerLater(std::move(onDone), FailedConnection("this network check has no probe"));
}

void LocationService::FetchCountry(std::chrono::milliseconds, eng::WebCallback onDone) {
  AnswerLater(std::move(onDone), FailedConnection("this location service has no lookup"));
}

}  // namespace platform
