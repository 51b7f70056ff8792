// The journal of a multi-file commit: its text and check, the commit that
// writes it, and the recovery that completes or undoes what a killed run
// left. Not for use outside the layer.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"

namespace common::detail {

/// One file of a commit: its target as the program spells it, and the name
/// of its new file beside the target (".<name>.<process>-<count>.tmp").
struct JournalEntry {
  std::string target;
  std::string temp;
  bool operator==(const JournalEntry&) const = default;
};

/// What a journal says.
struct Journal {
  /// The commit mark: the renames are to be completed ("redo"), not undone
  /// ("undo").
  bool redo = false;
  /// The folders the commit's files lie in (program spelling), the
  /// journal's own first.
  std::vector<std::string> folders;
  std::vector<JournalEntry> entries;
  bool operator==(const Journal&) const = default;
};

/// The bytes of a journal.
std::string JournalText(const Journal& journal);
/// Where the mark stands in the bytes (it is written there in place).
size_t JournalMarkOffset();
/// The mark's bytes.
std::string_view JournalMark(bool redo);

/// Reads a journal's bytes. False when they are not whole, with what is
/// wrong in `damage` ("it is cut short").
bool ParseJournal(std::string_view text, Journal& journal, std::string& damage);

/// Why a journal at `journal_path` (program spelling) may not be acted on,
/// in words that name the folder or entry; empty when every folder and entry
/// is what a commit of these programs writes.
std::string RefusalOf(const Journal& journal, std::string_view journal_path);

/// Maps a program path to a host path.
using HostOf = std::function<std::string(std::string_view path)>;

/// A new file written for a target and not yet in place.
struct PendingFile {
  int fd = -1;
  std::string named;   // its temporary name (host path) once it has one
  std::string target;  // host path it replaces
  int unit = 0;
  std::string path;    // the target as the program spells it
};

/// Where a commit goes.
struct CommitPlace {
  std::string journal_path;          // program spelling
  std::string journal;               // host path
  std::vector<std::string> folders;  // program spelling, the journal's own first
};

/// Why a commit failed.
struct CommitError {
  const PendingFile* file = nullptr;  // the file that failed; none for the journal
  int error = 0;                      // errno of the failed call
  std::string reason;                 // or why, in words, when no call failed
  bool marked = false;                // the journal holds the commit mark
};

/// Puts the new files in place together: an earlier journal is recovered,
/// the journal is written ("undo") under a lock, the files are linked, the
/// mark is written, the files are renamed and the journal goes. A kill at
/// any point leaves what RecoverJournal completes or undoes.
bool RunCommit(FileCalls& calls, std::vector<PendingFile>& files, const CommitPlace& place, const HostOf& host_of,
               bool sync, const std::function<void(CommitStep)>& reached, CommitError& err);

/// What a recovery found.
struct Recovery {
  enum class Outcome {
    kDone,     // nothing to do, or the commit completed or undone
    kBusy,     // the journal's writer is still at work: left alone
    kDamaged,  // not a whole journal: kept, nothing done
    kRefused,  // names what is not a commit's own: kept, nothing done
    kFailed,   // a rename or removal failed: kept for the next start
  };
  Outcome outcome = Outcome::kDone;
  std::string message;  // for the user, naming the journal
  std::string reason;   // the same in a few plain words, for a commit's failure
};

/// How long a start, or a commit, waits for another program's commit to
/// end before it leaves that journal alone.
inline constexpr std::chrono::milliseconds kJournalWait{2000};

/// Completes or undoes the commit in the journal `place.journal`, waiting at
/// most `wait` for a writer that still holds it.
Recovery RecoverJournal(FileCalls& calls, const CommitPlace& place, const HostOf& host_of,
                        std::chrono::milliseconds wait);

}  // namespace common::detail
