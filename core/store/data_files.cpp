#include "store/data_files.h"

#include "platform/files.h"

namespace quelmora {

void remove_unfinished_writes(const std::filesystem::path& data_dir) {
  (void)remove_leftover_temporary_files(data_dir / kAttachmentsFolderName);
  (void)remove_leftover_temporary_files(data_dir);
}

}  // namespace quelmora
