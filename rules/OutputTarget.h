// May a file be written at this path? The one check every writer makes before it
// replaces a file in one step (a finished file renamed over the old one), and the
// file such a write really lands in once symbolic links are followed. Reasons come
// back as an enum: each front end puts them in its own words.
#pragma once

#include <filesystem>
#include <optional>

namespace serial_engraver {

enum class TargetProblem {
  NoFileName,          // the path ends in a separator or is empty
  PathTooLong,         // the whole path or one of its names is longer than the system allows
  FolderMissing,       // a folder on the way does not exist
  FolderIsAFile,       // a part of the folder path is a file, not a folder
  LinkLoop,            // following the links never ends
  UnsafeLink,          // a link in a shared sticky folder (such as /tmp) owned by someone else
  IsAFolder,           // the name is a folder
  SpecialFile,         // a device, a pipe or a socket: a rename would replace it with a plain file
  PermissionDenied,    // the folder may not be written to
  ReadOnlyFileSystem,  // the folder is on a read-only file system
  IsTheJobLog,         // the job log or a file SQLite keeps beside it: never replaced
};

// The file a write to path creates or replaces: symbolic links are followed, also
// to a file that does not exist yet (the link stays and the file it names is made).
// Links are not checked here: call CheckOutputTarget first.
[[nodiscard]] std::filesystem::path ResolveOutputTarget(const std::filesystem::path& path);

// Why a file cannot be written at path, or nothing when it can. Links owned by
// another user in a sticky, world-writable folder are refused as the kernel's
// protected_symlinks rule refuses them: neither the folder's owner nor the
// process's user owns them.
[[nodiscard]] std::optional<TargetProblem> CheckOutputTarget(const std::filesystem::path& path);

// True when the two paths name the same file: the same device and inode, or the
// same path once links are followed and "." and ".." are taken out.
[[nodiscard]] bool SameOutputTarget(const std::filesystem::path& first,
                                    const std::filesystem::path& second);

}  // namespace serial_engraver
