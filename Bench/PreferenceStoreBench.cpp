#include "Bench/Support/BenchFolder.h"
#include "Bench/Support/Budget.h"
#include "Platform/Storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

// The cost of saving the game's record: one SetString of 2 KB and a Flush, beside a bare SQLite
// transaction that writes the same bytes into the same table with the same settings. The two run
// in turns in one loop, so that the disk's moods fall on both alike.

namespace {

constexpr std::size_t RecordBytes = 2048;

// A record of about the save record's form, 2 KB long; `n` changes it from one save to the next.
std::string Record(int n) {
    std::string text =
        R"({"TreeData":[0,1,2,-1,3],"TotalGold":)" + std::to_string(n) + R"(.5,"PurchasePrices":[)";
    while (text.size() < RecordBytes - 2) {
        text += "1234.5678,";
    }
    text.resize(RecordBytes - 2);
    return text + "]}";
}

void Check(int code, sqlite3* database) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) {
        throw std::runtime_error(sqlite3_errmsg(database));
    }
}

// SQLite used directly: the store's journal settings and table, one prepared upsert in a transaction.
class BareTransaction {
public:
    explicit BareTransaction(const std::filesystem::path& file) {
        Check(sqlite3_open_v2(file.c_str(), &_database,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
              _database);
        Check(
            sqlite3_exec(_database,
                         "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL CHECK "
                         "(typeof(value) IN ('text', 'integer'))) STRICT, WITHOUT ROWID",
                         nullptr, nullptr, nullptr),
            _database);
        _begin = Prepare("BEGIN IMMEDIATE");
        _upsert = Prepare("INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        _commit = Prepare("COMMIT");
    }
    ~BareTransaction() {
        sqlite3_finalize(_begin);
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_commit);
        sqlite3_close(_database);
    }
    BareTransaction(const BareTransaction&) = delete;
    BareTransaction& operator=(const BareTransaction&) = delete;

    void Write(const std::string& key, const std::string& value) {
        Run(_begin);
        Check(sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT),
              _database);
        Check(sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT),
              _database);
        Run(_upsert);
        Run(_commit);
    }

private:
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        Check(sqlite3_prepare_v3(_database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr),
              _database);
        return statement;
    }
    void Run(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        Check(code, _database);
    }

    sqlite3* _database = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _commit = nullptr;
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The store's flush may cost at most this much more than the bare transaction.
constexpr double RatioBudget = 1.2;
// A fixed count of flush pairs: the ratio is judged on one run of them, never on a short trial run.
constexpr int FlushPairs = 2001;

// The reported time is the store's; "bare_us" is the bare transaction's mean and "ratio" the
// median over the pairs of store / bare, which one slow disk write cannot move.
void FlushOfA2KbRecordBesideABareTransaction(benchmark::State& state) {
    const BenchFolder folder;
    auto store = Platform::PreferenceStore::Open(folder.Path() / "store");
    BareTransaction bare(folder.Path() / "bare.sqlite3");
    double bareSeconds = 0;
    std::vector<double> ratios;
    ratios.reserve(FlushPairs);
    bool flushed = true;
    int n = 0;
    for (auto _ : state) {
        const std::string record = Record(n++);
        const auto timeStore = [&] {
            const Clock::time_point start = Clock::now();
            store->SetString("PlayerData_01", record);
            flushed = store->Flush() && flushed;
            return Seconds(Clock::now() - start);
        };
        const auto timeBare = [&] {
            const Clock::time_point start = Clock::now();
            bare.Write("PlayerData_01", record);
            return Seconds(Clock::now() - start);
        };
        // Take turns at going first.
        double storeTime = 0;
        double bareTime = 0;
        if (n % 2 == 0) {
            storeTime = timeStore();
            bareTime = timeBare();
        } else {
            bareTime = timeBare();
            storeTime = timeStore();
        }
        bareSeconds += bareTime;
        ratios.push_back(storeTime / bareTime);
        state.SetIterationTime(storeTime);
    }
    if (!flushed) {
        state.SkipWithError("a flush failed");
        return;
    }
    const double ratio = Median(ratios);
    state.counters["bare_us"] =
        benchmark::Counter(bareSeconds * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(ratio);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * RecordBytes));
    CheckTime(state, ratio, RatioBudget, "the flush beside a bare transaction", "x");
}
BENCHMARK(FlushOfA2KbRecordBesideABareTransaction)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(FlushPairs);

// The store's share alone, without the disk: a store in memory.
void FlushOfA2KbRecordInMemory(benchmark::State& state) {
    auto store = Platform::PreferenceStore::OpenInMemory();
    int n = 0;
    for (auto _ : state) {
        store->SetString("PlayerData_01", Record(n++));
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(FlushOfA2KbRecordInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
