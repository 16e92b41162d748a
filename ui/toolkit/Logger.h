#pragma once
// The toolkit's debug logger: green lines in the debug log, switched off as a whole.
#include <string_view>

namespace lib::tarn::nLogger {

class L {
 public:
  static inline bool EnableLog = true;

  // Writes "<color=green>" + message + "</color>" when EnableLog is set.
  static void Log(std::string_view message);
};

}  // namespace lib::tarn::nLogger
