#pragma once
// Replacing a file so that it is never half-written under its own name: the bytes go to a temporary
// file beside it, "<name>.<pid>.<n>.tmp" (a name of its own for every write, so two writers of one
// file never share one), are flushed to the disk, and the temporary is renamed over the file. A
// failure at any step removes the temporary (a partial one would keep a full disk full) and leaves
// the earlier file as it was. A file that is a symbolic link is written through: the file the link
// leads to is replaced in its own folder, and the link stays. Only a regular file is ever replaced: a
// pipe, a device or a folder at the name (or at the end of its links) is refused and left as it is,
// since the rename would put a plain file in its place (a link to /dev/null would replace the device).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vardoke::core {

// True on success; otherwise `problem` holds one line naming the file and what failed.
[[nodiscard]] bool replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                std::string& problem);

// The file a write to `path` reaches: links followed (a dangling one leads to the file it names), a
// relative link resolved from its own folder. Empty, with `problem` set, for a loop of links.
std::filesystem::path write_target(const std::filesystem::path& path, std::string& problem);

// As `write_target`, and empty with `problem` set when something that is not a regular file is there:
// "could not replace <path> (a pipe, not a regular file)". Nothing there at all is a target.
std::filesystem::path replaceable_target(const std::filesystem::path& path, std::string& problem);

// The temporary files that writes of `path` left behind when their process was killed: the
// "<name>.<pid>.<n>.tmp" of processes that are gone (or of this process, which has written
// nothing yet when it calls this at start), those older than an hour, and the "<name>.tmp" of
// earlier versions. Only names of this form beside the file `path` leads to are touched. Returns
// how many were removed; errors are ignored.
int remove_stale_temporaries(const std::filesystem::path& path);

// Whether the temporary `file` that process `pid` made may still be in use: the process is another
// one that is running, and the file has changed within the last hour.
bool write_may_be_under_way(long pid, const std::filesystem::path& file);

// A file-size limit (RLIMIT_FSIZE) ends a process that writes past it with SIGXFSZ unless the signal
// is ignored; ignored, the write fails with EFBIG and is reported like a full disk. Every program
// calls it through `run_guarded` (core/guarded_run.h), before its body runs.
void ignore_file_size_signal();

}  // namespace vardoke::core
