#pragma once
/// RowLog: an append-only table of rows in an SQLite file of its own, for records that only grow
/// (one row per answered question; the players' list as the changes made to it). A row is never
/// changed once written. Each carries a name no other row has (the instance that wrote it and its
/// count there), so two instances appending to one file never write over each other's rows, and
/// two copies of a file are joined row by row (mergeFrom) without losing or doubling any.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pq {

/// A cell: a whole number or a text.
using Cell = std::variant<std::int64_t, std::string>;
using Row = std::vector<Cell>;

struct RowColumn {
  std::string name;
  bool text = false;
};

/// A table's name and columns. The first column is the row's time (ms since 1970), by which rows
/// are kept in order and old ones let go.
struct RowSchema {
  std::string table;
  std::vector<RowColumn> columns;
};

/// How much a log keeps; 0 for no bound. Rows older than keepMs before the newest row go, and past
/// maxRows the oldest go first.
struct RowLimits {
  std::int64_t keepMs = 0;
  std::size_t maxRows = 0;
};

/// Never throws and never stops the game:
/// - an absent file is an empty log, made by the first append (reading creates nothing);
/// - a file that is not a log of this table (not a database, damaged, another table) is renamed
///   to "<file>.damaged-<N>", never deleted, and the next append starts a fresh file;
/// - a row that cannot be written now (a busy, full or failing device) is kept in memory, shown
///   by rows(), and written by the next append or mergeFrom that can;
/// - a row whose cells do not fit the schema (count or types) is refused.
class RowLog {
 public:
  /// A log kept in file; an empty path keeps it in memory only. origin names the rows this
  /// instance writes: a number no other instance writing the file uses (the instance's start time,
  /// scrambled, serves). Should another use it after all, the next write takes another.
  RowLog(std::filesystem::path file, RowSchema schema, RowLimits limits, std::int64_t origin);
  ~RowLog();
  RowLog(const RowLog&) = delete;
  RowLog& operator=(const RowLog&) = delete;

  /// Adds a row (its cells in the schema's order); false when it was refused or could only be
  /// kept in memory for now.
  bool append(const Row& row);
  /// Every row, oldest first (rows of one time in the order they were made); what another
  /// instance appended to the file is read too.
  std::vector<Row> rows();
  /// Takes in every row of another copy of this log that this one lacks; false when the other is
  /// no log of this table or this one cannot be written now.
  bool mergeFrom(const std::filesystem::path& other);
  /// Takes every row of the log file from that the log file into lacks, whatever their table (both
  /// must be logs of the same table; into may be absent, and is then made as a copy). For copies of
  /// a folder that meet (a browser's tabs). False when either is no such log or into cannot be
  /// written now.
  static bool join(const std::filesystem::path& into, const std::filesystem::path& from);
  /// Told each time rows of this instance reached the file (not rows joined from elsewhere).
  std::function<void()> written;
  /// Why rows cannot reach the file now, in a few words; empty when they can.
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& file() const { return file_; }
  const RowSchema& schema() const { return schema_; }

 /// The open connection (the implementation's).
  struct Db;

 private:
  struct Pending {
    std::int64_t seq = 0;
    Row row;
  };
  bool fits(const Row& row) const;
  /// A connection on the file, made when missing (creating the file when asked); null when none.
  Db* connect(bool create);
  /// Writes the pending rows and lets the old ones go, in one transaction.
  bool writePending();
  void setAside();

  std::filesystem::path file_;
  RowSchema schema_;
  RowLimits limits_;
  /// Inside a write transaction: keeps origin_ to this instance alone (the file holds no more rows
  /// of it than this instance wrote there). False when the file could not be asked.
  bool claimOrigin(Db& db);

  std::int64_t origin_;  ///< this instance's name, on every row it writes
  std::int64_t seq_ = 0;
  std::int64_t ownRows_ = 0;  ///< rows written under origin_ into the file
  std::vector<Pending> pending_;
  std::unique_ptr<Db> db_;
  std::string problem_;
};

}  // namespace pq
