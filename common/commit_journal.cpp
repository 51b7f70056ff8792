#include "common/commit_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <set>
#include <thread>
#include <utility>

#include "common/file_replace.h"
#include "common/record_file.h"

namespace common::detail {

// ---------------------------------------------------------------------------
// The journal's text.
//
//   NOXT commit journal 2
//   undo                                  the mark: "redo" once committed
//   check <length> <crc-32 of the rest>
//   folder <length> <folder>              the commit's folders, the journal's own first
//   file <length> <target> <length> <new file's name>
//
// Names are written with their length, so that any byte of a name survives.
// Both marks have four letters, so that the commit mark is written in place
// over the first and the journal keeps the inode its writer's lock is on.
// Length and check make every cut, every stray byte and an emptied file
// tell as damage.

namespace {

constexpr std::string_view kHeader = "NOXT commit journal 2";
constexpr std::string_view kUndo = "undo";
constexpr std::string_view kRedo = "redo";
constexpr std::string_view kCheck = "check ";
constexpr std::string_view kFolder = "folder ";
constexpr std::string_view kFile = "file ";

/// How often a wait for another program's commit looks again.
constexpr std::chrono::milliseconds kPollInterval{10};

uint32_t Crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

void AppendCounted(std::string& text, std::string_view name) {
  text += std::to_string(name.size());
  text += ' ';
  text += name;
}

/// Reads the line at the front of `text` (without its LF).
bool TakeLine(std::string_view& text, std::string_view& line) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return true;
}

/// Reads a decimal number of 1 to 9 digits that ends at `stop`.
bool TakeNumber(std::string_view& text, char stop, size_t& value) {
  const size_t end = text.find(stop);
  if (end == std::string_view::npos || end == 0 || end > 9) return false;
  value = 0;
  for (char c : text.substr(0, end)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  text.remove_prefix(end + 1);
  return true;
}

/// Reads "<length> <bytes>".
bool TakeCounted(std::string_view& text, std::string& name) {
  size_t length = 0;
  if (!TakeNumber(text, ' ', length) || text.size() < length) return false;
  name.assign(text.substr(0, length));
  text.remove_prefix(length);
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

bool ParseBody(std::string_view body, Journal& journal) {
  while (!body.empty()) {
    if (body.starts_with(kFolder)) {
      body.remove_prefix(kFolder.size());
      std::string folder;
      if (!TakeCounted(body, folder) || !TakeChar(body, '\n')) return false;
      journal.folders.push_back(std::move(folder));
    } else if (body.starts_with(kFile)) {
      body.remove_prefix(kFile.size());
      JournalEntry e;
      if (!TakeCounted(body, e.target) || !TakeChar(body, ' ') || !TakeCounted(body, e.temp) ||
          !TakeChar(body, '\n'))
        return false;
      journal.entries.push_back(std::move(e));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

size_t JournalMarkOffset() { return kHeader.size() + 1; }
std::string_view JournalMark(bool redo) { return redo ? kRedo : kUndo; }

std::string JournalText(const Journal& journal) {
  std::string body;
  for (const std::string& folder : journal.folders) {
    body += kFolder;
    AppendCounted(body, folder);
    body += '\n';
  }
  for (const JournalEntry& e : journal.entries) {
    body += kFile;
    AppendCounted(body, e.target);
    body += ' ';
    AppendCounted(body, e.temp);
    body += '\n';
  }
  std::string text(kHeader);
  text += '\n';
  text += JournalMark(journal.redo);
  text += '\n';
  text += kCheck;
  text += std::to_string(body.size());
  text += ' ';
  text += Hex8(Crc32(body));
  text += '\n';
  return text + body;
}

bool ParseJournal(std::string_view text, Journal& journal, std::string& damage) {
  journal = Journal{};
  if (text.empty()) {
    damage = "it is empty";
    return false;
  }
  std::string_view header, mark, check;
  if (!TakeLine(text, header)) {
    damage = (std::string(kHeader) + "\n").starts_with(header) ? "it is cut short" : "it is not a commit journal";
    return false;
  }
  if (header != kHeader) {
    damage = "it is not a commit journal";
    return false;
  }
  if (!TakeLine(text, mark) || !TakeLine(text, check)) {
    damage = "it is cut short";
    return false;
  }
  if (mark != kUndo && mark != kRedo) {
    damage = "its commit mark is unreadable";
    return false;
  }
  journal.redo = mark == kRedo;
  size_t length = 0;
  if (!check.starts_with(kCheck)) {
    damage = "its check is unreadable";
    return false;
  }
  check.remove_prefix(kCheck.size());
  if (!TakeNumber(check, ' ', length) || check.size() != 8) {
    damage = "its check is unreadable";
    return false;
  }
  if (text.size() < length) {
    damage = "it is cut short";
    return false;
  }
  if (text.size() > length) {
    damage = "it holds more than its check covers";
    return false;
  }
  if (Hex8(Crc32(text)) != check) {
    damage = "its content does not match its check";
    return false;
  }
  if (!ParseBody(text, journal)) {
    damage = "its content is unreadable";
    return false;
  }
  if (journal.folders.empty() || journal.entries.empty()) {
    damage = "it names no files";
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// What a journal may name.

namespace {

std::string_view FolderPart(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

std::string_view NamePart(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsCommittedName(std::string_view name) {
  return std::any_of(kCommittedFileNames.begin(), kCommittedFileNames.end(),
                     [name](std::string_view n) { return EqualIgnoringCase(n, name); });
}

}  // namespace

std::string RefusalOf(const Journal& journal, std::string_view journal_path) {
  for (const std::string& folder : journal.folders)
    if (!IsDrivePath(folder)) return "names the folder " + folder + ", which is not a folder on a drive";
  if (!journal.folders.empty() && !EqualIgnoringCase(journal.folders.front(), FolderPart(journal_path)))
    return "names the folder " + journal.folders.front() + " where its own should stand";
  for (const JournalEntry& e : journal.entries) {
    if (!IsDrivePath(e.target)) return "names " + e.target + ", which is not a file on a drive";
    const std::string_view folder = FolderPart(e.target);
    if (std::none_of(journal.folders.begin(), journal.folders.end(),
                     [folder](const std::string& f) { return EqualIgnoringCase(f, folder); }))
      return "names " + e.target + ", which lies outside the folders of the commit";
    if (!IsCommittedName(NamePart(e.target))) return "names " + e.target + ", which is not a file a commit writes";
    if (e.temp.find('/') != std::string::npos || !IsTempName(e.temp))
      return "names " + e.target + " with the new file " + e.temp + ", which is not a new file's name";
  }
  return {};
}

// ---------------------------------------------------------------------------
// Recovery.

namespace {

/// Closes a file descriptor when it goes.
struct OpenFd {
  int fd = -1;
  OpenFd() = default;
  explicit OpenFd(int f) : fd(f) {}
  OpenFd(OpenFd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  OpenFd& operator=(OpenFd&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~OpenFd() {
    if (fd >= 0) ::close(fd);
  }
};

/// Takes the lock of `fd`, trying until `deadline`. False while another
/// process holds it. A file system without locks counts as unlocked, as
/// the layer always treated it.
bool LockBy(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (TryLock(fd)) return true;
    if (errno != EWOULDBLOCK) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool ReadWhole(int fd, std::string& text) {
  char block[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ReadSome(fd, block, sizeof block, at);
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(block, static_cast<size_t>(n));
    at += n;
    if (text.size() > kMaxRecordBytes) return true;  // far beyond any journal: its check fails
  }
}

using Outcome = Recovery::Outcome;

Recovery Damaged(std::string_view journal_path, std::string_view damage) {
  return {Outcome::kDamaged,
          "The commit journal " + std::string(journal_path) + " is damaged (" + std::string(damage) +
              "): the last import or scenario change may be incomplete. The journal and the new files are kept.",
          "the journal of an earlier commit is damaged"};
}

Recovery Refused(std::string_view journal_path, std::string_view refusal) {
  return {Outcome::kRefused,
          "The commit journal " + std::string(journal_path) + " " + std::string(refusal) +
              ". Nothing was changed; the journal and every file are kept.",
          "the journal of an earlier commit names files that are not its own"};
}

/// The journal's writer is still at work.
Recovery Busy() { return {Outcome::kBusy, {}, "another program is putting its files in place"}; }

/// One entry of a journal, checked and ready to act on.
struct Step {
  std::string name;    // the file replaced, as the program spells it
  std::string target;  // its host path
  std::string temp;    // host path of its new file
  OpenFd held;         // the new file, locked; none when it is gone already
};

/// Completes or undoes the commit of a journal whose lock this process holds.
Recovery RecoverLocked(FileCalls& calls, int fd, const CommitPlace& place, const HostOf& host_of) {
  const std::string& path = place.journal_path;
  std::string text;
  if (!ReadWhole(fd, text)) return Damaged(path, "it cannot be read: " + FailureReason(errno, place.journal, false));
  Journal journal;
  std::string damage;
  if (!ParseJournal(text, journal, damage)) return Damaged(path, damage);
  if (const std::string refusal = RefusalOf(journal, path); !refusal.empty()) return Refused(path, refusal);

  // Every entry is checked before any is acted on.
  std::vector<Step> steps;
  for (const JournalEntry& e : journal.entries) {
    Step step;
    step.name = e.target;
    step.target = ReplacedFile(host_of(e.target));
    step.temp = FolderOf(step.target) + "/" + e.temp;
    if (!IsTempName(e.temp, BaseOf(step.target)))
      return Refused(path, "names " + e.target + " with the new file " + e.temp + ", which is not its new file");
    const int temp = ::open(step.temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (temp < 0 && errno == ENOENT) continue;  // renamed or removed already, or never linked
    step.held = OpenFd(temp);
    struct stat st{};
    if (temp < 0 || ::fstat(temp, &st) != 0 || !S_ISREG(st.st_mode))
      return Refused(path, "names " + e.target + " with the new file " + e.temp + ", which is not a plain file");
    if (!TryLock(temp) && errno == EWOULDBLOCK) return Busy();
    steps.push_back(std::move(step));
  }

  std::string failed;
  std::set<std::string> folders;
  for (const Step& s : steps) {
    const bool done = journal.redo ? ::rename(s.temp.c_str(), s.target.c_str()) == 0 : ::unlink(s.temp.c_str()) == 0;
    if (!done && failed.empty()) failed = s.name + ": " + FailureReason(errno, s.target, true);
    folders.insert(FolderOf(s.target));
  }
  for (const std::string& folder : folders) SyncFolder(calls, folder);
  if (!failed.empty())
    return {Outcome::kFailed,
            "The commit journal " + path + " could not be completed: " + failed +
                ". The journal is kept for the next start.",
            "the journal of an earlier commit could not be completed"};
  ::unlink(place.journal.c_str());
  SyncFolder(calls, FolderOf(place.journal));
  return {};
}

}  // namespace

Recovery RecoverJournal(FileCalls& calls, const CommitPlace& place, const HostOf& host_of,
                        std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const std::string& path = place.journal_path;
  for (;;) {
    OpenFd journal(::open(place.journal.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (journal.fd < 0) {
      if (errno == ENOENT) {
        // No commit to finish: what a killed single write left beside the
        // installation's files goes.
        RemoveStaleTemps(FolderOf(place.journal), "");
        return {};
      }
      if (errno == ELOOP) {
        Recovery r = Damaged(path, "it is a link, not a file");
        r.reason = "a link of that name is in the way";
        return r;
      }
      return Damaged(path, "it cannot be read: " + FailureReason(errno, place.journal, false));
    }
    struct stat st{};
    if (::fstat(journal.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      Recovery r = Damaged(path, S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a plain file");
      if (S_ISDIR(st.st_mode)) r.reason = FailureReason(EISDIR, place.journal, false);
      return r;
    }
    if (!LockBy(journal.fd, deadline)) return Busy();
    // Its writer may have removed it, and another may have written a new
    // one, while this waited for the lock.
    if (!StillNamed(AT_FDCWD, place.journal.c_str(), journal.fd)) {
      if (std::chrono::steady_clock::now() >= deadline) return Busy();
      continue;
    }
    Recovery r = RecoverLocked(calls, journal.fd, place, host_of);
    if (r.outcome == Outcome::kDone) RemoveStaleTemps(FolderOf(place.journal), "");
    return r;
  }
}

// ---------------------------------------------------------------------------
// The commit.

namespace {

/// Writes the journal "undo" as a new file and gives it its name, locked
/// from before it has one until its writer removes it or ends. The name is
/// never taken from another file: a link or a file already there (a folder,
/// another program's journal) makes it fail, and nothing is followed or cut.
OpenFd WriteJournal(FileCalls& calls, const std::string& journal, const std::string& text, bool sync) {
  std::string named;
  OpenFd fd(CreateTemp(calls, journal, named, 0644));
  if (fd.fd < 0) return fd;
  bool ok = WriteAll(calls, fd.fd, text.data(), text.size(), 0) && (!sync || SyncFile(calls, fd.fd)) &&
            LinkTemp(calls, fd.fd, journal);
  const int error = errno;
  if (!named.empty()) ::unlink(named.c_str());
  if (!ok) {
    errno = error;
    return OpenFd();
  }
  return fd;
}

}  // namespace

bool RunCommit(FileCalls& calls, std::vector<PendingFile>& files, const CommitPlace& place, const HostOf& host_of,
               bool sync, const std::function<void(CommitStep)>& reached, CommitError& err) {
  auto step = [&reached](CommitStep s) {
    if (reached) reached(s);
  };
  auto fail = [&err](const PendingFile& f) {
    err.file = &f;
    err.error = errno;
    return false;
  };
  auto journal_fail = [&err](std::string reason) {
    err.file = nullptr;
    err.reason = std::move(reason);
    return false;
  };
  auto journal_error = [&journal_fail, &place](bool folder) {
    const int error = errno;
    if (error != EEXIST) return journal_fail(FailureReason(error, place.journal, folder));
    // The journal never takes a name that is there: a folder, or another
    // program's journal, stands in its place.
    struct stat st{};
    const bool is_folder = ::lstat(place.journal.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return journal_fail(is_folder ? FailureReason(EISDIR, place.journal, false)
                                  : "another program is putting its files in place");
  };

  const Recovery earlier = RecoverJournal(calls, place, host_of, kJournalWait);
  if (earlier.outcome != Recovery::Outcome::kDone) return journal_fail(earlier.reason);
  if (files.empty()) return true;

  Journal journal;
  journal.folders = place.folders;
  std::vector<std::string> names;
  std::set<std::string> folders;
  for (const PendingFile& f : files) {
    names.push_back(f.named.empty() ? TempName(f.target) : f.named);
    journal.entries.push_back({f.path, BaseOf(names.back())});
    folders.insert(FolderOf(f.target));
  }
  if (const std::string refusal = RefusalOf(journal, place.journal_path); !refusal.empty())
    return journal_fail("the journal would be refused: it " + refusal);

  OpenFd lock = WriteJournal(calls, place.journal, JournalText(journal), sync);
  if (lock.fd < 0) return journal_error(true);
  step(CommitStep::kJournalWritten);
  auto drop_journal = [&place] { ::unlink(place.journal.c_str()); };
  for (size_t i = 0; i < files.size(); ++i) {
    if (!files[i].named.empty()) continue;
    if (!LinkTemp(calls, files[i].fd, names[i])) {
      fail(files[i]);
      drop_journal();
      return false;
    }
    files[i].named = names[i];
  }
  if (sync)
    for (const std::string& folder : folders)
      if (!SyncFolder(calls, folder)) {
        fail(files.front());
        drop_journal();
        return false;
      }
  step(CommitStep::kFilesLinked);
  const std::string_view mark = JournalMark(true);
  if (!WriteAll(calls, lock.fd, mark.data(), mark.size(), static_cast<off_t>(JournalMarkOffset())) ||
      (sync && !SyncFile(calls, lock.fd))) {
    journal_error(false);
    drop_journal();
    return false;
  }
  err.marked = true;
  step(CommitStep::kMarked);
  bool ok = true;
  for (PendingFile& f : files) {
    if (RenameFile(calls, f.named, f.target)) {
      f.named.clear();
      step(CommitStep::kRenamed);
    } else if (ok) {
      ok = fail(f);
    }
  }
  if (!ok) return false;  // the journal stays: the next start completes the renames
  if (sync)
    for (const std::string& folder : folders) SyncFolder(calls, folder);
  drop_journal();
  if (sync) SyncFolder(calls, FolderOf(place.journal));
  return true;
}

}  // namespace common::detail
