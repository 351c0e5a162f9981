// Making resource archives: a top folder packed into one encrypted file that the file
// layer reads in the folder's place.
#pragma once

#include <string>

namespace platform {

// Packs every file under folder into the archive out (a ZIP whose entries, named by
// their UTF-8 paths relative to folder, are AES-256 encrypted with key). Paths are host
// paths. False, with error saying why, when the folder cannot be read or the archive
// cannot be written; an existing archive is then left as it was.
bool PackArchive(const std::string& folder, const std::string& out, const std::string& key,
                 std::string* error);

} // namespace platform
