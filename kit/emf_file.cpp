/*
 * Encodes one display-list page as enhanced-metafile bytes and passes them to os::ReplaceFile for
 * the path, returning its status.
 */
#include "kit/emf_file.h"

#include "kit/draw/emf_writer.h"
#include "kit/os.h"

namespace kit {

common::Status WriteEnhancedMetafile(const std::string& path, const DisplayList& page) {
  return os::ReplaceFile(path, EncodeEnhancedMetafile(page));
}

}  // namespace kit
