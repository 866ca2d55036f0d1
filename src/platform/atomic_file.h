#pragma once
// Replacing a file whole: the one way the editor writes a file the user already has (the
// savegame, an exchange file, a backup, config.ini), so that a failure, a full disk or a kill at
// any moment leaves either every old byte or the complete new content, and never debris that
// stays for good.
//
// The new content goes into a file created new in the target's own folder - an unnamed file
// (O_TMPFILE) that vanishes with the process where the file system has them, otherwise one
// created under a fresh name with O_EXCL|O_NOFOLLOW - so no existing name or planted link is
// ever opened for it. It is written, flushed, given a fresh name
// `<target name>.sw2-temp-<pid>-<n>` and renamed over the target in one step; then the folder
// is flushed. The name exists only between that link and the rename with unnamed files, for the
// whole write with named ones.
//
// Leftovers of a killed run: a replacement removes nothing beside its target, since a file
// named like ours may belong to a program that still runs on the other system (a Windows program
// under Wine beside a Linux one), whose process numbers this one cannot judge. The savegame's
// leftovers are removed by the writer that holds the savegame's lock (RemoveLeftoversUnderLock in
// platform/file_lock.h); with unnamed files there are none but a kill between link and rename.
//
// On Windows the new file is always a named one, created with CREATE_NEW and shared with no
// one while it is written, with the old file's hidden, system and archive attributes; it is
// flushed (FlushFileBuffers) and renamed over the target in one step with
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), which also writes the rename
// through to the disk. It takes the permissions its folder gives new files, so "owner, group and
// permission bits" below do not apply there. A target that another program holds open without
// letting it be replaced (no FILE_SHARE_DELETE) fails with "File access denied" before anything
// is written. Symbolic links: kFollowLink replaces the file a link leads to when that file
// exists; a link to nothing is replaced as an entry.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_stamp.h"

namespace sw2 {

// What happens when the target is a symbolic link.
enum class LinkPolicy {
  kFollowLink,   // the link stays; the file it points to (through any chain) is replaced
  kReplaceLink,  // the link itself is replaced by the new file; what it points to is not touched
};

// Replaces (or creates) `target` with exactly `bytes`, all or nothing: a new file created beside
// it (never opened through an existing name), written, flushed, renamed over the target, folder
// flushed. Keeps the old file's permission bits, owner and group (owner and group as far as the
// process may set them: a user replacing their own file may not give it to a group they are not
// in, and then the file takes the user's group). A new file gets the usual permissions
// (0666 less the umask).
//
// The target is checked first the way an in-place rewrite would be, because a rename needs only
// the folder's permission while a read-only file is the user's way of saying it must not change:
// an existing target the user may not write fails with "File access denied". A target that is
// no regular file (a device such as /dev/full, a pipe) cannot be swapped by a rename and is
// written in place instead; a folder fails with "File access denied".
//
// Errors are IoErrors with the file handle's texts, named after `target` (the temporary name is
// ours; the user knows only the target): a missing folder "Invalid file name - <target>", a
// folder the user may not write "File access denied", ENOSPC "Disk full", EFBIG "I/O error 27".
// On any error the target keeps every old byte and nothing is left beside it.
void ReplaceFileWhole(const std::string& target, std::span<const std::uint8_t> bytes,
                      LinkPolicy links = LinkPolicy::kFollowLink);

// The streaming form of ReplaceFileWhole, for content built piece by piece: the constructor
// checks the target and creates the new file (raising what ReplaceFileWhole raises), Write adds
// bytes, Commit puts the new file in the target's place. Until Commit returns the target keeps
// every old byte; a ReplacementFile destroyed without a successful Commit leaves no trace.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string target, LinkPolicy links = LinkPolicy::kFollowLink);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Adds bytes at the end of the new content; also after Flush, for content found late.
  void Write(std::span<const std::uint8_t> bytes);
  // Sets owner, group and permissions and puts the content written so far on the disk, so that
  // Commit has only the rename left to do; gives the new file's stamp as it will be after the
  // rename. For a last look at the target between this and Commit.
  FileStamp Flush();
  // Flushes what was written since the last Flush, then renames the new file over the target.
  // Call at most once successfully.
  void Commit();
  // Commit, except that on Windows a target that another program holds open without letting it
  // be renamed gives false, with nothing changed, instead of an error: the caller may look
  // again and retry. Always true or an error on Linux.
  bool TryCommit();

 private:
#ifdef _WIN32
  std::string target_;                // the caller's name, used in every error text
  std::wstring replaced_;             // full path of the file that is replaced (after following a link)
  std::wstring temporary_;            // full path of our new file, once there is one
  void* handle_ = nullptr;            // HANDLE of the new file, or of the target written in place
  bool inPlace_ = false;              // a device, written directly
  unsigned long keptAttributes_ = 0;  // of the file being replaced
  FileStamp flushed_;                 // the new file's stamp at the last Flush
  bool committed_ = false;
#else
  void KeepOwnerAndMode();
  void FlushContent();
  void LinkUnderTemporaryName();
  void MoveIntoNamedFile();

  std::string target_;   // the caller's name, used in every error text
  std::string folder_;   // the folder of the file that is replaced (after following links)
  std::string name_;     // its name in that folder
  int folderFd_ = -1;
  int fd_ = -1;
  bool inPlace_ = false;    // a device or pipe, written directly
  bool unnamed_ = false;    // fd_ is an O_TMPFILE not linked yet
  std::string temporary_;   // our named file in folder_, once there is one
  struct Owner {
    unsigned mode;
    unsigned uid;
    unsigned gid;
  };
  std::optional<Owner> old_;  // of the file being replaced
  bool flushed_ = false;      // nothing written since the last Flush
  bool committed_ = false;
#endif
};

}  // namespace sw2
