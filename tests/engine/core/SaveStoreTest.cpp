// The save store's temporary files: made new for each save, never through a link planted in the folder, and
// private to their writer, so two processes saving into one folder each leave a whole document.

#include "engine/core/SaveStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SaveStore;
using testing_support::LogCapture;
using testing_support::TempDir;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SaveStoreTemporaryTest, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    TempDir dir;
    std::filesystem::path victim = dir.Write("elsewhere/victim", "precious");
    SaveStore store(dir.Path() / "save");
    // The save folder must exist before links can be planted in it, and an old document must be
    // there so that a refused second save can be told from one that lost the file.
    ASSERT_TRUE(store.Write("Record", "old"));
    // Every name this process could pick for its next temporary files, and the name older builds used.
    std::vector<std::string> names{".Record.tmp"};
    // For process 41 the names run from .Record.41-0.tmp to .Record.41-199.tmp. create_symlink
    // throws on a name already taken, so the first save must have left none of them behind.
    for (int n = 0; n < 200; ++n) {
        names.push_back(".Record." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp");
    }
    for (const std::string& name : names) {
        std::filesystem::create_symlink(victim, dir.Path() / "save" / name);
    }
    LogCapture log;
    bool written = store.Write("Record", "new");
    EXPECT_EQ(ReadFile(victim), "precious");
    // Both outcomes pass: a save that finds a free name stores the new text, and one that gives up
    // must leave the old text whole.
    EXPECT_EQ(ReadFile(store.PathOf("Record")), written ? "new" : "old");
    for (const std::string& name : names) {
        // is_symlink looks at the link itself, not its target, so a link that was removed or
        // replaced by a plain file fails here.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "save" / name)) << name;
    }
}

TEST(SaveStoreTemporaryTest, TwoProcessesSavingIntoOneFolderEachLeaveAWholeDocument) {
    TempDir dir;
    // The texts differ in letter, length (3006 and 5006 bytes) and end mark, so a mixed or cut
    // document equals neither.
    const std::string documents[] = {std::string(3000, 'a') + "|end-a", std::string(5000, 'b') + "|end-b"};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        // The child must leave through _exit: it may not fork again in this loop, nor run the
        // destructors and exit handlers it copied from the parent.
        if (writers[w] == 0) {
            SaveStore store(dir.Path());
            bool ok = true;
            for (int i = 0; i < 200; ++i) {
                // Write stands before && so that one failed save does not skip the later ones,
                // while ok stays false.
                ok = store.Write("Record", documents[w]) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save of both writers succeeded";
    }
    std::string stored = ReadFile(dir.Path() / "Record");
    EXPECT_TRUE(stored == documents[0] || stored == documents[1]) << stored.size() << " bytes";
    // The braces make an end iterator, so this counts the folder's entries; the one allowed is
    // Record itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file left";
}

TEST(SaveStoreTemporaryTest, AFailedSaveSaysWhy) {
    TempDir dir;
    // A folder that cannot exist: its parent is a file.
    SaveStore store(dir.Write("file", "x") / "save");
    LogCapture log;
    EXPECT_FALSE(store.Write("Record", "new"));
    ASSERT_EQ(log.Lines.size(), 1u);
    EXPECT_TRUE(log.Lines[0].ends_with(": Not a directory")) << log.Lines[0];
}

TEST(SaveStoreTemporaryTest, AFileSetAsideIsNeverPutOverAnother) {
    TempDir dir;
    SaveStore store(dir.Path());
    std::string error;
    ASSERT_TRUE(store.Write("Record", "first"));
    EXPECT_EQ(store.SetAside("Record", "unreadable-1", error), dir.Path() / "Record.unreadable-1");
    ASSERT_TRUE(store.Write("Record", "second"));
    // The tag is already taken by the first document, so the second gets "-2" after it instead of
    // replacing the first.
    EXPECT_EQ(store.SetAside("Record", "unreadable-1", error), dir.Path() / "Record.unreadable-1-2");
    EXPECT_EQ(ReadFile(dir.Path() / "Record.unreadable-1"), "first");
    EXPECT_EQ(ReadFile(dir.Path() / "Record.unreadable-1-2"), "second");
    EXPECT_FALSE(store.Has("Record"));
}

TEST(SaveStoreTemporaryTest, AFileOverTheLimitIsRefusedWithoutReadingItWhole) {
    TempDir dir;
    SaveStore store(dir.Path());
    ASSERT_TRUE(store.Write("Record", std::string(100, 'x')));
    std::string error;
    EXPECT_EQ(store.Read("Record", 100, error).value_or(""), std::string(100, 'x'));
    // The limit is inclusive: 100 bytes pass a limit of 100 and are refused at 99, with the reason
    // in error.
    EXPECT_FALSE(store.Read("Record", 99, error));
    EXPECT_EQ(error, "the file is larger than 99 bytes");
}

} // namespace
