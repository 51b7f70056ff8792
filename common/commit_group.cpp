// Commit groups of the unit table: several files put in place together
// through the journal (commit_journal.cpp), and the recovery of a commit a
// killed run left.
#include "common/commit_group.h"

#include <memory>
#include <string>
#include <utility>

#include "common/open_files.h"

namespace common {

Status UnitTable::RecoverCommit(std::string_view journal_path) const {
  detail::CommitPlace place;
  place.journal_path = std::string(journal_path);
  place.journal = MapPath(journal_path, false);
  const detail::Recovery r =
      detail::RecoverJournal(*settings_->calls, place, [this](std::string_view path) { return MapPath(path, false); },
                             detail::kJournalWait);
  using Outcome = detail::Recovery::Outcome;
  if (r.outcome == Outcome::kDone || r.outcome == Outcome::kBusy) return Status::Ok();
  return Status::Failed(r.message);
}

void UnitTable::BeginCommit(std::string_view journal_path, std::vector<std::string> folders) {
  if (group_) return;
  group_ = std::make_unique<CommitGroup>();
  group_->place.journal_path = std::string(journal_path);
  group_->place.journal = MapPath(journal_path, true);
  group_->place.folders = std::move(folders);
  settings_->hold = true;
}

void UnitTable::AddCommitFolder(std::string_view folder_path) {
  if (group_) group_->folders.push_back(MapPath(folder_path, true));
}

void UnitTable::AbortCommit() {
  if (!group_) return;
  std::unique_ptr<CommitGroup> group = std::move(group_);
  settings_->hold = false;
  // Files still open with a new version for the group: the version goes and
  // the unit is disconnected.
  for (auto it = units_.begin(); it != units_.end();) {
    if (it->second->replacing()) {
      it->second->Drop();
      it = units_.erase(it);
    } else {
      ++it;
    }
  }
  group->Abandon();
}

IoStatus UnitTable::Commit(Branch branch) {
  if (!group_) return IoStatus::kOk;
  std::unique_ptr<CommitGroup> group = std::move(group_);
  settings_->hold = false;
  detail::CommitError err;
  const auto host_of = [this](std::string_view path) { return MapPath(path, false); };
  if (detail::RunCommit(*settings_->calls, group->files, group->place, host_of, settings_->sync,
                        environment_.commit_step, err))
    return IoStatus::kOk;
  // A failure of the journal itself names the journal; the unit is the
  // group's first file's, whose commit it was.
  const int unit = err.file ? err.file->unit : group->files.empty() ? 0 : group->files.front().unit;
  const std::string path = err.file ? err.file->path : group->place.journal_path;
  const std::string reason = err.file ? FailureReason(err.error, err.file->target, true) : err.reason;
  if (!err.marked) group->Abandon();
  group.reset();
  return Fail(unit, Condition::kCommitFailure, branch, path, reason);
}

}  // namespace common
