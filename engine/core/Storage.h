#pragma once
// How files in the player's data folder become durable. Natively a written file is kept by the
// file system. In the browser the data folder is a copy in memory of the browser's storage:
// each write is followed by a save of that copy (the page coalesces the writes of one moment
// into one save, and reports when the storage cannot keep them).
namespace eng::Storage {

// A file in the data folder changed; in the browser this asks the page to save the folder.
void NoteWritten();
// The SQLite journal mode for stores in the data folder: WAL natively; in the browser, where
// there is no shared memory between connections and each file is copied whole, a rollback
// journal.
const char* SqliteJournalMode();

// The name of the environment variable that slows every write to the data folder down, in
// milliseconds: "TUBESORT_STORAGE_DELAY_MS". The kill soak (scripts/kill-soak.sh) sets it so a
// kill lands between two writes, or in the middle of one, far more often than it would on a fast
// disk. Unset (or not a whole number from 1 to 10000): no delay. Never in the browser.
inline constexpr const char* kWriteDelayVariable = "TUBESORT_STORAGE_DELAY_MS";
// Waits that long; called before a write to the data folder is made to last.
void WaitBeforeWrite();

}  // namespace eng::Storage
