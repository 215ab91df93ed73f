// Values written by hand into a save (text, fractions, huge numbers) read as
// the nearest value the key may hold; the original is kept beside it.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using namespace pincut;
using namespace pincut::test;

namespace {

// Reads the row over its own connection as an SQL literal, which keeps the stored type visible:
// the text 12 gives '12' in quotes, the integer gives 12. A missing row and a file that cannot be
// opened both give "no row".
std::string QuotedValue(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out = "no row";
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT quote(value) FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  }
  // The statement goes before its connection, since sqlite3_close refuses while one is open. Both
  // calls accept null, so the failure paths need no branch.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

TEST(CheckedValue, EachStoredValueReadsAsTheNearestValidOne) {
  // The third number is a value accepted even outside the bounds: a stored 0 passes atLeastOne
  // untouched, while -5 is raised to 1.
  const Preferences::Range atLeastOne{1, INT_MAX, 0}, id{1, 100}, count{0, INT_MAX};
  struct Case {
    const char* stored;  // an SQL literal; nullptr: no row
    Preferences::Range range;
    int expected;
    bool isUnreadable;
  };
  const Case cases[] = {
      {nullptr, atLeastOne, 0, false},
      {"7", id, 7, false},
      {"0", atLeastOne, 0, false},  // the value that stands for the default
      {"100", id, 100, false},
      {"101", id, 100, true},
      {"-5", atLeastOne, 1, true},
      {"1099511627776", count, INT_MAX, true},  // 2^40
      {"-1099511627776", count, 0, true},
      {"3.7", atLeastOne, 4, true},
      {"3.2", id, 3, true},
      {"-1e300", count, 0, true},
      {"'abc'", atLeastOne, 0, true},
      {"'12'", id, 12, false},  // a number as text is stored as the number
      {"randomblob(100000)", atLeastOne, 0, true},
      {"x'ff'", id, 1, true},  // a default outside the range is brought into it
      {"zeroblob(0)", count, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    TempDir dir;
    const auto file = dir / Preferences::kFileName;
    // Opening and closing once creates the prefs table, so that the row can be inserted behind the
    // store's back.
    ASSERT_TRUE(Preferences::Open(dir.path().string()));
    Preferences::Close();
    if (c.stored) {
      ASSERT_TRUE(ExecSql(file, std::string("INSERT INTO prefs VALUES ('K', ") + c.stored + ")"));
    }
    // Taken before the first read, because reading an unreadable value replaces the row under K.
    const std::string original = QuotedValue(file, "K");
    Preferences::Open(dir.path().string());
    LogCapture log;
    EXPECT_EQ(Preferences::GetChecked("K", c.range), c.expected);
    // The first read has already put the corrected value in place, so this one finds a valid
    // number and logs nothing more.
    EXPECT_EQ(Preferences::GetChecked("K", c.range), c.expected) << "and again";
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), c.isUnreadable ? 1u : 0u) << "one line, at the first read";
    Preferences::Close();
    EXPECT_EQ(QuotedValue(file, "K.unreadable"), c.isUnreadable ? original : "no row");
    if (c.isUnreadable) {
      EXPECT_EQ(QuotedValue(file, "K"), std::to_string(c.expected));
    }
  }
}

TEST(CheckedValue, TheFirstOriginalIsTheOneKept) {
  TempDir dir;
  const auto file = dir / Preferences::kFileName;
  Preferences::Open(dir.path().string());
  Preferences::Close();
  ASSERT_TRUE(ExecSql(file, "INSERT INTO prefs VALUES ('K', 'first'), ('K.unreadable', 'older')"));
  Preferences::Open(dir.path().string());
  LogCapture log;
  // Text has no nearest number, so the default of 5 is the answer. The older row must survive
  // this, or a second repair would destroy the first original.
  EXPECT_EQ(Preferences::GetChecked("K", {0, 10}, 5), 5);
  Preferences::Close();
  EXPECT_EQ(QuotedValue(file, "K.unreadable"), "'older'");
}

TEST(CheckedValue, WithoutAFileTheRangeStillHolds) {
  // With no file open, values live in memory shared by the whole process. Erasing here and at the
  // end keeps this test apart from the others.
  Preferences::Close();
  Preferences::DeleteAll();
  LogCapture log;
  Preferences::SetInt("K", -5);
  EXPECT_EQ(Preferences::GetChecked("K", {0, 10}), 0);
  // The original is kept in memory under the same suffix, here as a plain integer.
  EXPECT_EQ(Preferences::GetInt("K.unreadable"), -5);
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  Preferences::DeleteAll();
}

}  // namespace
