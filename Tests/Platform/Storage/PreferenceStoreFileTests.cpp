/*
 * Opens the preference store on folders that tests have prepared in bad or unusual states, then
 * checks the resulting files, log lines and error messages. A table of damage cases feeds one test
 * in which the bad file must be moved aside unchanged and a working, empty store takes its place.
 * Other tests cover left-over logs, folders that cannot be made or written, and a file that
 * disappears under an open store. The helpers build a real store, close it so that its log is
 * folded in, and only then copy or damage its bytes.
 */
#include "Platform/Core/GameError.h"
#include "Platform/Core/LogCapture.h"
#include "Platform/Storage/PreferenceStore.h"
#include "Platform/Storage/SqliteDatabase.h"
#include "Tests/Platform/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <random>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What the store does with a file it did not write or that is broken, and with a data folder it
// cannot use.

namespace Platform {
namespace {

// Tests append "-wal", "-shm" and ".corrupt-" to this name to find the files that belong to the
// store.
const std::string StoreFile = "prefs.sqlite3";

// The standard fixes the output of mt19937 for a given seed, so a seed gives the same bytes on
// each run. Callers use a different seed for each file, which lets a comparison tell the files
// apart.
std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        // Keeps the low 8 of the 32 bits the engine returns, so each byte takes one draw.
        byte = static_cast<char>(engine() & 0xff);
    }
    return bytes;
}

// A valid store holding one value, as bytes, to damage in different ways.
std::string GroveStoreBytes(const TempFolder& scratch) {
    {
        // The inner block ends the store's life before the file is read. While it is open, flushed
        // values may still sit in the log and be missing from the file.
        auto store = PreferenceStore::Open(scratch.Path());
        // 9000 bytes do not fit in one 4096-byte page, so the file grows past 8192 bytes. The case
        // that overwrites bytes 4096 to 8191 needs that length.
        store->SetString("PlayerData_01", std::string(9000, 'r'));
        store->SetInt("NumTimesPlayed", 3);
        EXPECT_TRUE(store->Flush());
    }
    // Closing the last connection moves the log into the file.
    EXPECT_FALSE(std::filesystem::exists(scratch / (StoreFile + "-wal")));
    return scratch.Read(StoreFile);
}

// Runs the statements in order on the database at `file`, which may be new or a store that was
// just closed. It goes around PreferenceStore, so it can write contents and header values that the
// tests want the store to refuse.
void MakeDatabase(const std::filesystem::path& file, const std::vector<const char*>& statements) {
    SqliteDatabase database = SqliteDatabase::Open(file.string());
    for (const char* sql : statements) {
        database.Execute(sql);
    }
}

struct DamageCase {
    const char* Name;
    // Puts the damaged file in place; its bytes are then compared with the file moved aside.
    std::function<void(const TempFolder& folder)> Damage;
    // Only the beginning of the reason expected in the log line; IsMovedAsideLine lets more text
    // follow it.
    const char* Reason;
};

// Each Damage function gets a folder without a store file and must leave one at StoreFile. Cases
// that start from a real store's bytes build it in a scratch folder of their own, so no log or
// other remains reach the folder under test.
std::vector<DamageCase> DamageCases() {
    return {
        // SQLite would take it for a new database; but a file only gets its name with its table, so
        // an empty one is a save that was lost.
        {"an empty file", [](const TempFolder& f) { f.Write(StoreFile, ""); },
         "it is empty: 0 bytes where a store should be"},
        {"random bytes", [](const TempFolder& f) { f.Write(StoreFile, RandomBytes(8192, 1)); },
         "file is not a database"},
        {"a line of text", [](const TempFolder& f) { f.Write(StoreFile, "player=Ada\n"); },
         "file is not a database"},
        {"the header of a store and nothing else",
         [](const TempFolder& f) {
             const TempFolder scratch;
             // An SQLite header is exactly 100 bytes long. The file is thus recognized as a
             // database, but the rest of its first page is missing, which gives a different error
             // from random bytes.
             f.Write(StoreFile, GroveStoreBytes(scratch).substr(0, 100));
         },
         "database disk image is malformed"},
        {"a header that names a schema format SQLite does not know",
         [](const TempFolder& f) {
             const TempFolder scratch;
             std::string bytes = GroveStoreBytes(scratch);
             // The schema format number, a big-endian 32-bit integer at offset 44; SQLite knows 1 to 4.
             bytes.replace(44, 4, std::string("\0\0\0\5", 4));
             f.Write(StoreFile, bytes);
         },
         "unsupported file format"},
        {"a header that names a write format SQLite does not know",
         [](const TempFolder& f) {
             const TempFolder scratch;
             std::string bytes = GroveStoreBytes(scratch);
             // The file format's write version at offset 18: SQLite would open the file read-only.
             bytes[18] = 9;
             f.Write(StoreFile, bytes);
         },
         "the header gives file format versions 9 and 2, which SQLite cannot write"},
        {"a store with a page overwritten",
         [](const TempFolder& f) {
             const TempFolder scratch;
             std::string bytes = GroveStoreBytes(scratch);
             // The first page, with the header and the schema, stays intact. The file therefore
             // still opens as a database, and the damage comes out in the integrity check.
             bytes.replace(4096, 4096, RandomBytes(4096, 2));
             f.Write(StoreFile, bytes);
         },
         "integrity check: "},
        {"a database without tables whose header names a free page it lacks",
         [](const TempFolder& f) {
             // Its dropped table's page is free; the header's first free page (offset 32) then
             // points far past the end. SQLite reads no table, and would take the store's writes.
             MakeDatabase(f / StoreFile, {"CREATE TABLE scratch (x)", "DROP TABLE scratch"});
             std::string bytes = f.Read(StoreFile);
             // Read as a big-endian integer, these bytes are 0x02000000, page 33554432, in a file
             // of a few pages. The explicit length again keeps the zero bytes.
             bytes.replace(32, 4, std::string("\2\0\0\0", 4));
             f.Write(StoreFile, bytes);
         },
         "integrity check: *** in database main *** Main freelist: invalid page number"},
        {"another program's database",
         [](const TempFolder& f) {
             MakeDatabase(f / StoreFile, {"CREATE TABLE scores (player TEXT, points INTEGER)",
                                          "INSERT INTO scores VALUES ('Ada', 10)"});
         },
         "not a Grove preference store: application id 0, version 0, tables scores"},
        {"a table of the same name and another layout",
         [](const TempFolder& f) {
             // The application id is the one a new store carries, so the id cannot give this file
             // away; the columns have to be compared too.
             MakeDatabase(f / StoreFile, {"CREATE TABLE preferences (key TEXT, value TEXT)",
                                          "PRAGMA application_id = 1198681974", "PRAGMA user_version = 1"});
         },
         "not a Grove preference store: application id 1198681974, version 1, tables preferences"},
        {"a store of a later version",
         [](const TempFolder& f) {
             {
                 // The block closes the store before MakeDatabase opens the same file, so the
                 // version is changed in a finished store and no second connection is open.
                 auto store = PreferenceStore::Open(f.Path());
                 store->SetInt("NumTimesPlayed", 3);
                 EXPECT_TRUE(store->Flush());
             }
             MakeDatabase(f / StoreFile, {"PRAGMA user_version = 2"});
         },
         "not a Grove preference store: application id 1198681974, version 2, tables preferences"},
        {"an integer beyond 32 bits",
         [](const TempFolder& f) {
             { PreferenceStore::Open(f.Path()); }
             // 4294967296 is 2 to the power of 32, whose low 32 bits are all zero. Cutting it down
             // to an int would turn it into 0 without a sign, so the value has to be checked
             // before it is narrowed.
             MakeDatabase(f / StoreFile, {"INSERT INTO preferences VALUES ('NumTimesPlayed', 4294967296)"});
         },
         "key NumTimesPlayed holds 4294967296, which is not a 32-bit integer"},
    };
}

// The error line, whose reason may go on after `reason` (SQLite's integrity report names pages).
bool IsMovedAsideLine(const std::string& line, const TempFolder& folder, const std::string& aside,
                      const std::string& reason) {
    // The fixed parts before and after the reason are compared separately, which leaves room for
    // the rest of SQLite's text between them.
    const std::string start =
        "The preference store " + (folder / StoreFile).string() + " is damaged or not Grove's (" + reason;
    const std::string end =
        "); moved it to " + (folder / aside).string() + " and started with an empty store";
    // An integrity report can run over several lines, but the log entry has to stay on one.
    return line.starts_with(start) && line.ends_with(end) && line.find('\n') == std::string::npos;
}

TEST(PreferenceStoreFile, ADamagedOrForeignFileIsMovedAsideWithAnErrorAndTheStoreStartsEmpty) {
    // Matches the whole name: eight digits, a T, six digits and nothing after them. Every case has
    // a fresh folder, so no counter is added to the time stamp.
    const std::regex asideName(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6})");
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        c.Damage(folder);
        // Has to be read before Open, which moves the file and puts a new one at this path.
        const std::string damaged = folder.Read(StoreFile);

        // Created after the damage is done, so that the count of errors below covers the Open
        // under test and not the helper stores.
        LogCapture log;
        auto store = PreferenceStore::Open(folder.Path());
        EXPECT_TRUE(store->Entries().empty());

        const std::vector<std::string> aside = folder.FilesStartingWith(StoreFile + ".corrupt-");
        // An ASSERT, since the lines below index the list. When it fails the whole test ends and
        // the remaining cases do not run.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0], asideName)) << aside[0];
        // The checks that found the damage must not have written to the file: it has to keep its
        // bytes as evidence and for a possible rescue.
        EXPECT_EQ(folder.Read(aside[0]), damaged);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(IsMovedAsideLine(log.Entries().back().Text, folder, aside[0], c.Reason))
            << log.Entries().back().Text;

        // The new store works and keeps what is flushed.
        store->SetInt("NumTimesPlayed", 1);
        ASSERT_TRUE(store->Flush());
        // Closes the store first, so that the value read next comes from the file and not from
        // this store's memory.
        store.reset();
        EXPECT_EQ(PreferenceStore::Open(folder.Path())->GetInt("NumTimesPlayed"), 1);
        // Still one file aside: the second Open accepted the new store instead of moving it away
        // as well.
        EXPECT_EQ(folder.FilesStartingWith(StoreFile + ".corrupt-").size(), 1u);
    }
}

// The store file exists, with its table, from the moment Open returns; nothing is reported.
TEST(PreferenceStoreFile, ANewOrEmptyDataFolderGetsAStoreWithoutAnError) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "empty");
    // The first path lacks two levels, "new" and "grove", so Open has to make parent folders too.
    // The second exists but holds no files.
    for (const std::filesystem::path& dataDir : {folder / "new" / "grove", folder / "empty"}) {
        SCOPED_TRACE(dataDir.string());
        LogCapture log;
        {
            auto store = PreferenceStore::Open(dataDir);
            EXPECT_TRUE(store->Entries().empty());
            // Checked while the store is open: the table must already be in the file itself and
            // not just in the log, because an empty file counts as a lost save.
            EXPECT_GT(std::filesystem::file_size(dataDir / StoreFile), 0u);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            files.push_back(entry.path().filename().string());
        }
        // After closing, no log, shared-memory file or temporary file may be left. The listing
        // comes before the database is opened below, since that connection could create such files
        // itself.
        EXPECT_EQ(files, std::vector<std::string>{StoreFile});
        SqliteDatabase database = SqliteDatabase::Open((dataDir / StoreFile).string());
        // 0x47726f76 is 1198681974 in decimal, the id that the damage cases set and expect.
        EXPECT_EQ(database.QueryInt("PRAGMA application_id"), 0x47726f76);
        EXPECT_EQ(database.QueryInt("SELECT count(*) FROM preferences"), 0);
    }
}

// A player who starts over by deleting the store may leave its log beside it; a log is not
// checked against the file it belongs to, so it must not be replayed into the new store.
TEST(PreferenceStoreFile, TheLogOfAStoreThatIsGoneIsNotReplayedIntoANewOne) {
    const TempFolder old;
    std::string log;
    {
        auto store = PreferenceStore::Open(old.Path());
        store->SetString("PlayerData_01", std::string(5000, 'o'));
        ASSERT_TRUE(store->Flush());
        // While the store is open its last flush is still in the log.
        log = old.Read(StoreFile + "-wal");
    }
    // With an empty log there would be nothing to replay, and the test would pass without proving
    // anything.
    ASSERT_GT(log.size(), 0u);
    const TempFolder folder;
    // Only the log is put here, under the name SQLite looks for beside the database; the store
    // file itself is absent.
    folder.Write(StoreFile + "-wal", log);
    LogCapture capture;
    auto store = PreferenceStore::Open(folder.Path());
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    store->SetInt("NumTimesPlayed", 1);
    ASSERT_TRUE(store->Flush());
    store.reset();
    SqliteDatabase database = SqliteDatabase::Open((folder / StoreFile).string());
    EXPECT_EQ(database.QueryText("PRAGMA integrity_check"), "ok");
    // Lists every key in one string, joined by commas. A replayed log would add PlayerData_01 to
    // it or show up in the integrity check above.
    EXPECT_EQ(database.QueryText("SELECT group_concat(key) FROM preferences"), "NumTimesPlayed");
}

TEST(PreferenceStoreFile, AnEarlierDamagedFileIsNeverReplaced) {
    const TempFolder folder;
    const std::string first = RandomBytes(5000, 3);
    const std::string second = RandomBytes(6000, 4);
    folder.Write(StoreFile, first);
    // The returned store is a temporary that closes at the end of the statement, so the new file
    // can be overwritten by the next Write.
    PreferenceStore::Open(folder.Path());
    folder.Write(StoreFile, second);
    PreferenceStore::Open(folder.Path());

    // Within one second both get the same time stamp; the second then takes a "-2".
    const std::vector<std::string> aside = folder.FilesStartingWith(StoreFile + ".corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {folder.Read(aside[0]), folder.Read(aside[1])};
    // Both lists are sorted by content, so the test does not depend on which name went to which
    // file.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST(PreferenceStoreFile, TheLogBesideADamagedFileGoesAsideWithIt) {
    const TempFolder folder;
    // All three files hold noise from different seeds, so a mix-up between them would show in the
    // comparison.
    folder.Write(StoreFile, RandomBytes(4096, 5));
    folder.Write(StoreFile + "-wal", RandomBytes(4096, 6));
    folder.Write(StoreFile + "-shm", RandomBytes(4096, 7));
    const std::string wal = folder.Read(StoreFile + "-wal");
    LogCapture log;

    auto store = PreferenceStore::Open(folder.Path());
    const std::vector<std::string> aside = folder.FilesStartingWith(StoreFile + ".corrupt-");
    // Two files, not three: the "-shm" file is not kept, as it only holds an index that SQLite can
    // build again from the log.
    ASSERT_EQ(aside.size(), 2u);
    // SQLite finds a log by adding "-wal" to the database's name. The moved pair must keep that
    // relation, or the log would no longer belong to its file.
    EXPECT_EQ(aside[1], aside[0] + "-wal");
    EXPECT_EQ(folder.Read(aside[1]), wal);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(IsMovedAsideLine(log.Entries().back().Text, folder, aside[0], "file is not a database"));
    // Shows that nothing left at the old names disturbs the new store.
    store->SetString("k", "v");
    ASSERT_TRUE(store->Flush());
}

TEST(PreferenceStoreFile, ADataFolderThatCannotBeMadeIsAnErrorNamingIt) {
    const TempFolder folder;
    folder.Write("plain file", "not a folder");
    // The parent of this path is a regular file, so no folder can be made below it, whatever the
    // permissions are.
    const std::filesystem::path dataDir = folder / "plain file" / "grove";
    try {
        PreferenceStore::Open(dataDir);
        // FAIL returns from the test, so it ends here if Open does not throw.
        FAIL() << "expected a GameError";
    } catch (const GameError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create the data folder " + dataDir.string() + ": Not a directory");
    }
    try {
        // Now the data folder's own path is the regular file. Finding something at the path is not
        // enough; it has to be a folder.
        PreferenceStore::Open(folder / "plain file");
        FAIL() << "expected a GameError";
    } catch (const GameError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create the data folder " + (folder / "plain file").string() + ": Not a directory");
    }
}

TEST(PreferenceStoreFile, AStoreFileThatCannotBeOpenedIsAnErrorNamingIt) {
    const TempFolder folder;
    // A folder at the file's path makes SQLite fail to open it. That says nothing about damaged
    // contents, so the store must report it and leave the path alone.
    std::filesystem::create_directory(folder / StoreFile);
    try {
        PreferenceStore::Open(folder.Path());
        FAIL() << "expected a GameError";
    } catch (const GameError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open the preference store " +
                                                 (folder / StoreFile).string() +
                                                 ": unable to open database file");
    }
    // Nothing was moved or removed.
    EXPECT_TRUE(std::filesystem::is_directory(folder / StoreFile));
    EXPECT_TRUE(folder.FilesStartingWith(StoreFile + ".corrupt-").empty());
}

// The message of the GameError that opening `dataDir` raises, empty when it opens. Permissions do
// not bind the super-user, so as root this runs in a child process that has become "nobody".
std::string OpenErrorWithoutPrivileges(const std::filesystem::path& dataDir) {
    // Shared by both ways of running: called directly for an ordinary user, and in the child for
    // root. Other exception types are not caught here.
    const auto open = [&]() -> std::string {
        try {
            PreferenceStore::Open(dataDir);
            return {};
        } catch (const GameError& error) {
            return error.what();
        }
    };
    if (geteuid() != 0) {
        return open();
    }
    int channel[2];
    // The pipe must exist before the fork so that both processes inherit it; the child's memory is
    // separate, and the message can only come back this way.
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const uid_t nobody = 65534;
        // The order matters: once the user id is given up, the process may no longer change its
        // groups. Clearing the supplementary groups keeps root's group rights from opening the
        // folder after all.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
            // _exit ends the child without exit handlers and without returning into the test
            // runner, which would otherwise go on with the tests in two processes. Status 2 means
            // the change of user failed, 3 that the message was not fully written.
            _exit(2);
        }
        const std::string message = open();
        const bool written = write(channel[1], message.data(), message.size()) == ssize_t(message.size());
        _exit(written ? 0 : 3);
    }
    // The parent has to close its copy of the write end, or the read below would never see the end
    // of the data and would wait forever.
    close(channel[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    // Waits only after the pipe is drained: a child blocked on a full pipe would not exit. The
    // call also collects the child, so no zombie remains.
    waitpid(child, &status, 0);
    // An empty message means that the store opened, so the status is needed to tell that apart
    // from a child that failed before it could report.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return message;
}

TEST(PreferenceStoreFile, AFolderWithoutWritePermissionIsAnErrorNamingIt) {
    using std::filesystem::perms;
    const TempFolder folder;
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path withStore = folder / "with store";
    {
        // Made while the folder is still writable, to have a sound store whose only trouble is the
        // permissions set later.
        auto store = PreferenceStore::Open(withStore);
        store->SetInt("NumTimesPlayed", 2);
        ASSERT_TRUE(store->Flush());
    }
    // A damaged file that anyone may write, in a folder where it cannot be renamed.
    const std::filesystem::path withDamage = folder / "with damage";
    std::filesystem::create_directory(withDamage);
    const std::string garbage = RandomBytes(3000, 8);
    {
        const TempFolder scratch;
        scratch.Write(StoreFile, garbage);
        std::filesystem::copy_file(scratch / StoreFile, withDamage / StoreFile);
    }
    std::filesystem::permissions(withDamage / StoreFile, perms::all);
    // Mode 0555. The execute bits have to stay, because without them another user could not reach
    // the names inside a folder, and the errors would be different ones.
    const perms readOnly = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                           perms::others_read | perms::others_exec;
    // The temporary folder itself is in the list so that "nobody" can pass through it to the
    // folders below, but cannot create anything in it.
    for (const std::filesystem::path& path :
         {folder.Path(), locked, withStore, withStore / StoreFile, withDamage}) {
        std::filesystem::permissions(path, readOnly);
    }

    // The checks from here to the loop that restores the permissions use EXPECT: an ASSERT would
    // leave the test early, with the folders still read-only.
    EXPECT_EQ(OpenErrorWithoutPrivileges(locked),
              "Cannot create the preference store " + (locked / StoreFile).string() + ": Permission denied");
    EXPECT_EQ(OpenErrorWithoutPrivileges(locked / "grove"),
              "Cannot create the data folder " + (locked / "grove").string() + ": Permission denied");
    EXPECT_EQ(OpenErrorWithoutPrivileges(withStore), "The preference store " +
                                                         (withStore / StoreFile).string() +
                                                         " cannot be written: it is read-only");
    const std::string notMoved = OpenErrorWithoutPrivileges(withDamage);
    const std::string damagedFile = (withDamage / StoreFile).string();
    // Compared in two parts because the name in the middle carries a time stamp.
    EXPECT_TRUE(notMoved.starts_with("The preference store " + damagedFile +
                                     " is damaged (file is not a database) and cannot be moved aside to " +
                                     damagedFile + ".corrupt-"))
        << notMoved;
    EXPECT_TRUE(notMoved.ends_with(": Permission denied")) << notMoved;

    for (const std::filesystem::path& path :
         {folder.Path(), locked, withStore, withStore / StoreFile, withDamage}) {
        // Gives the owner full access again, so that the file can be read below and the folders
        // can be emptied.
        std::filesystem::permissions(path, perms::owner_all);
    }
    // The failed move must leave the damaged file at its path, byte for byte.
    EXPECT_EQ(folder.Read("with damage/" + StoreFile), garbage);
}

// SQLite writes on into a file that is no longer at its path, and nobody would ever read that.
struct GoneCase {
    const char* Name;
    // Takes the file away from under the open store.
    std::function<void(const TempFolder& folder)> TakeAway;
    // What the failed flush says; "FOLDER" stands for the data folder.
    std::string Reason;
    // Puts things right again before the next flush, when the case needs it.
    std::function<void(const TempFolder& folder)> Mend;
    // What the file holds once the second flush has succeeded, in the order Entries returns,
    // before the last change to PlayerData_01.
    std::vector<PreferenceEntry> Afterwards;
};

TEST(PreferenceStoreFile, AFileNoLongerAtItsPathFailsTheFlushAndTheNextWritesEveryValueAnew) {
    // The state after the pending changes: NumTimesPlayed went from 2 to 3 and Dropped was
    // deleted.
    const std::vector<PreferenceEntry> ours{{"NumTimesPlayed", 3}, {"PlayerData_01", std::string("board")}};
    std::vector<PreferenceEntry> oursAndOther = ours;
    // Put in the middle to keep the entries sorted by key: NumTimesPlayed, Other, PlayerData_01.
    oursAndOther.insert(oursAndOther.begin() + 1, PreferenceEntry{"Other", 7});
    const auto putOtherStore = [](const TempFolder& folder) {
        // Renamed, not deleted, so the open store's file lives on under another name. Noticing a
        // missing path is not enough here; the store has to see that the path leads to a different
        // file.
        std::filesystem::rename(folder / StoreFile, folder / "moved.sqlite3");
        const TempFolder scratch;
        auto other = PreferenceStore::Open(scratch.Path());
        other->SetInt("Other", 7);
        ASSERT_TRUE(other->Flush());
        // Closing folds the log into the file, so copying the one file brings the value along.
        other.reset();
        std::filesystem::copy_file(scratch / StoreFile, folder / StoreFile);
    };
    const GoneCase cases[] = {
        {"the file removed", [](const TempFolder& f) { std::filesystem::remove(f / StoreFile); },
         "the file was removed", nullptr, ours},
        {"the file and its log removed",
         [](const TempFolder& f) {
             for (const char* suffix : {"", "-wal", "-shm"}) {
                 std::filesystem::remove(f / (StoreFile + suffix));
             }
         },
         "the file was removed", nullptr, ours},
        {"the folder removed, then made again",
         [](const TempFolder& f) { std::filesystem::remove_all(f.Path()); }, "its folder FOLDER is gone",
         [](const TempFolder& f) { std::filesystem::create_directory(f.Path()); }, ours},
        {"another store put in its place", putOtherStore, "another file took its place", nullptr,
         oursAndOther},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TempFolder folder;
        auto store = PreferenceStore::Open(folder.Path());
        store->SetString("PlayerData_01", "board");
        store->SetInt("NumTimesPlayed", 2);
        store->SetInt("Dropped", 1);
        // Puts all three values in the file, so that afterwards just the two changes below are
        // pending.
        ASSERT_TRUE(store->Flush());

        c.TakeAway(folder);
        store->SetInt("NumTimesPlayed", 3);
        store->Delete("Dropped");
        LogCapture log;
        EXPECT_FALSE(store->Flush());
        // The path differs in every round, so it is filled in here; reasons without the
        // placeholder pass through unchanged.
        const std::string reason = std::regex_replace(c.Reason, std::regex("FOLDER"), folder.Path().string());
        EXPECT_EQ(store->FlushFailure(), reason);
        // A failed flush must keep its changes pending, or the next one would have nothing to
        // write.
        EXPECT_TRUE(store->HasUnflushedChanges());
        // The 2 counts the changed NumTimesPlayed and the deleted Dropped, not the values held in
        // memory.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not save 2 preference changes to the file " +
                                                      store->File().string() + ": " + reason +
                                                      "; the earlier saves are gone with it, and every "
                                                      "value is held in memory only, not saved"));
        // A null Mend makes an empty function, which tests as false. Those cases still have their
        // folder, so the next flush can succeed without help.
        if (c.Mend) {
            // Until the folder is back no flush can reach it.
            EXPECT_TRUE(store->Unreachable());
            EXPECT_FALSE(store->Flush());
            EXPECT_EQ(store->FlushFailure(), reason);
            EXPECT_FALSE(std::filesystem::exists(folder.Path())) << "the store does not make it again";
            c.Mend(folder);
        }
        EXPECT_FALSE(store->Unreachable());
        // PlayerData_01 was not changed since the first flush, yet it must be written as well,
        // because the file that held it is gone.
        EXPECT_TRUE(store->Flush());
        EXPECT_FALSE(store->FlushFailure());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "The preference store " + store->File().string() +
                                                        " was no longer there (" + reason +
                                                        "); it is written anew with every value"));
        // Later flushes go to the new file as usual.
        store->SetString("PlayerData_01", "later board");
        EXPECT_TRUE(store->Flush());
        store.reset();
        std::vector<PreferenceEntry> expected = c.Afterwards;
        for (PreferenceEntry& entry : expected) {
            if (entry.Key == "PlayerData_01") {
                entry.Value = std::string("later board");
            }
        }
        // Compares the full list, so a Dropped that came back would fail the test, as would the
        // loss of the other store's value.
        EXPECT_EQ(PreferenceStore::Open(folder.Path())->Entries(), expected);
    }
}

} // namespace
} // namespace Platform
