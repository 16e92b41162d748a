#pragma once
// Figures about the device the game reports or adapts to. Main thread.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct StorageFigures {
  uint64_t blockSize = 0;
  uint64_t blockCount = 0;
  uint64_t availableBlocks = 0;
  uint64_t CapacityBytes() const { return blockSize * blockCount; }
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;

  virtual int MemoryMegabytes() = 0;
  virtual std::string ProcessorType() = 0;
  // Dots per inch of the screen; 0 when unknown.
  virtual float ScreenDpi() = 0;
  // An identifier of this install, stable across launches.
  virtual std::string InstallId() = 0;
  // ISO 639-1 language code in lower case ("en", "ru"); "en" when the system names none.
  virtual std::string SystemLanguage() = 0;
  // The system locale as language_REGION ("en_US"); empty when the system names none.
  virtual std::string Locale() = 0;
  // Figures of the file system that holds the game's data; nullopt when they cannot be read.
  virtual std::optional<StorageFigures> Storage() = 0;
};

}  // namespace platform
