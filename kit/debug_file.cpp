/*
 * Writes the kit's debug lines and builds their LABEL=value texts. A DebugFile opens its file on
 * the first Line call, truncating any earlier file of that name, and ignores `folder` from then
 * on; when the open fails, the next call tries again. Each line is flushed as soon as it is
 * written. The real-value helper passes the value through a record format, whose first data item
 * decides whether the value is written as an integer or a float.
 */
#include "kit/debug_file.h"

#include <stdexcept>

#include "common/blank_padded.h"
#include "common/record_file.h"
#include "common/record_format.h"
#include "common/record_items.h"

namespace kit {

namespace {

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

}  // namespace

DebugFile::~DebugFile() {
  if (file_) std::fclose(file_);
}

bool DebugFile::Line(const std::string& folder, std::string_view text) {
  if (!file_) {
    std::string path = folder.empty() ? std::string(kDebugFileName)
                                      : folder + "/" + kDebugFileName;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    path_ = path;
  }
  text = common::Trimmed(text);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputs("\r\n", file_);
  std::fflush(file_);
  return true;
}

std::string DebugIntegerLine(std::string_view label, int value) {
  return std::string(common::Trimmed(label)) + "=" + std::to_string(value);
}

std::string DebugRealLine(std::string_view label, double value, std::string_view format) {
  std::string field;
  try {
    common::RecordFormat f = common::RecordFormat::Parse(format);
    common::OutList out;
    bool integer = false;
    for (const common::EditItem& item : f.items())
      if (item.IsData()) {
        integer = item.kind == common::EditItem::Kind::kInteger;
        break;
      }
    if (integer)
      out << static_cast<int32_t>(value);
    else
      out << static_cast<float>(value);
    std::vector<std::string> records = common::FormatRecords(f, out);
    if (!records.empty()) field = records.front();
  } catch (const std::exception&) {
    field = std::to_string(value);
  }
  return std::string(common::Trimmed(label)) + "=" + std::string(common::Trimmed(TrimLeft(field)));
}

}  // namespace kit
