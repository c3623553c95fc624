// Databases by path, recordsets and the data control over the connection interface.
#include "data/database.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "basic/errors.h"
#include "basic/regional.h"
#include "data/translate.h"

namespace negozio::data {
namespace {

// Sizes must match first; the bytes are then compared one by one after tolower on unsigned char,
// so only single-byte letters fold. Field names and table names are matched this way.
bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Wraps the name in double quotes and doubles any double quote inside it, so a"b becomes "a""b"
// and the name is always read as one identifier.
std::string quoteIdent(std::string_view name) {
  std::string r = "\"";
  for (char c : name) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// Text is the fallback when there is no catalogue entry, when the column is empty (a computed
// field) or when the catalogue does not list the column.
FieldKind kindOf(const TableDef* table, std::string_view column) {
  if (!table || column.empty()) return FieldKind::Text;
  const FieldDef* f = table->field(column);
  return f ? f->kind : FieldKind::Text;
}

// A stored value as the program sees it: dates as dates, numbers of a number field as
// numbers even when the file holds a whole value.
Value fromStored(const Value& v, FieldKind kind) {
  // Null passes through unchanged whatever the kind.
  if (v.isNull()) return v;
  switch (kind) {
    case FieldKind::Date:
    case FieldKind::Time:
      // Text becomes a date only when fromIso accepts it; any other stored text is returned as it
      // is.
      if (v.isText())
        if (auto d = fromIso(v.text())) return Value(*d);
      return v;
    case FieldKind::Number:
      // A whole value in a Number field reads as a double, so a stored 5 comes back as 5.0.
      if (v.kind() == Value::Kind::Whole) return Value(static_cast<double>(v.whole()));
      return v;
    default:
      return v;
  }
}

// Never returns, so the cases of toStored that end in it do not fall through into the next case.
[[noreturn]] void badAssignment(std::string_view field, const Value& v) {
  throw ConversionError("Tipo di dati non compatibile: \"" + v.toText() + "\" nel campo " +
                        std::string(field));
}

// A value assigned to a field, converted to what the field's kind stores.
Value toStored(const Value& v, FieldKind kind, std::string_view field) {
  // Null is stored as null in every kind.
  if (v.isNull()) return v;
  switch (kind) {
    case FieldKind::Text:
      // Any value that is not text is stored as its toText form.
      return v.isText() ? v : Value(v.toText());
    case FieldKind::Whole: {
      double d;
      // A whole value passes unchanged; a number or parsable text is rounded to a whole value
      // below.
      if (v.kind() == Value::Kind::Whole) return v;
      if (v.kind() == Value::Kind::Number)
        d = v.number();
      else if (v.isText()) {
        // Text is parsed with the regional rules; text that does not parse is a ConversionError of
        // the assignment.
        auto n = regional::parseNumber(v.text());
        if (!n) badAssignment(field, v);
        d = *n;
      } else
        badAssignment(field, v);
      // Rounds half to even at zero decimals: 2.5 gives 2, 3.5 gives 4.
      double r = regional::roundHalfEven(d, 0);
      // Results beyond about 9.2e18 would not fit an int64_t, whose largest value is about
      // 9.22e18, so they are refused instead of cast.
      if (std::fabs(r) > 9.2e18) badAssignment(field, v);
      return Value(static_cast<int64_t>(r));
    }
    case FieldKind::Number:
      // Both numeric kinds are stored as a double.
      if (v.isNumeric())
        return Value(v.kind() == Value::Kind::Whole ? static_cast<double>(v.whole()) : v.number());
      if (v.isText()) {
        if (auto n = regional::parseNumber(v.text())) return Value(*n);
      }
      badAssignment(field, v);
    case FieldKind::Date:
      if (v.kind() == Value::Kind::Date) return v;
      if (v.isText()) {
        // The regional date format is tried first, then ISO text.
        if (auto d = regional::parseDate(v.text())) return Value(*d);
        if (auto d = fromIso(v.text())) return Value(*d);
      }
      badAssignment(field, v);
    case FieldKind::Time:
      // From a date only the time of day is kept; ISO text is accepted only when it carries a
      // time.
      if (v.kind() == Value::Kind::Date) return Value(regional::timeOfDay(v.date()));
      if (v.isText()) {
        if (auto d = fromIso(v.text()); d && d->hasTime) return Value(regional::timeOfDay(*d));
      }
      badAssignment(field, v);
  }
  // Reached for a kind that none of the cases handles: the value is stored unchanged.
  return v;
}

}  // namespace

// ---- Engine and Database -------------------------------------------------------------

std::shared_ptr<Database> Engine::open(const std::filesystem::path& file) {
  // A linear search on the path as given. Path equality is lexical, so two spellings of one file
  // get separate Database objects.
  for (auto& [path, db] : open_)
    if (path == file) return db;
  // Connection::open throws for a missing file, so a failed open leaves nothing in the cache.
  auto db = std::make_shared<Database>(Connection::open(file));
  open_.emplace_back(file, db);
  return db;
}

void Engine::closeAll() {
  // Only the engine's references go; a Database still held by a recordset or a caller stays open
  // until those let it go.
  open_.clear();
}

std::unique_ptr<TableRecordset> Database::openTable(std::string_view table) {
  // The catalogue must know the table and the file must hold it (a non-empty column list); a file
  // made before the table joined the catalogue gets a DatabaseError here.
  const TableDef* def = findTable(table);
  if (!def || connection().columns(def->name).empty())
    throw DatabaseError("Tabella " + std::string(table) + " non trovata in " + file().string());
  // shared_from_this needs the Database to be owned by a shared_ptr, as Engine::open makes it.
  return std::make_unique<TableRecordset>(shared_from_this(), *def);
}

std::unique_ptr<Recordset> Database::openRecordset(std::string_view jetSql) {
  return std::make_unique<Recordset>(shared_from_this(), jetSql);
}

int64_t Database::execute(std::string_view jetSql) {
  // The translated statement is stepped to completion; the loop discards any rows it returns.
  auto st = c_->prepare(translateSql(jetSql));
  while (st->step()) {
  }
  // Reset leaves the cached statement ready for the next call with the same text.
  st->reset();
  // The count of rows touched by this statement.
  return c_->changes();
}

int64_t Database::deleteRows(std::string_view table, const std::vector<int64_t>& bookmarks) {
  // An empty list returns 0 without touching the file.
  if (bookmarks.empty()) return 0;
  // Builds a JSON array: bookmarks 4 and 9 give "[4,9]", the trailing comma replaced by ']'.
  // json_each expands it, so any number of rowids is bound as one parameter and each table keeps
  // one statement text.
  std::string list = "[";
  for (int64_t b : bookmarks) list += std::to_string(b) + ",";
  list.back() = ']';
  auto st = c_->prepare("DELETE FROM " + quoteIdent(table) +
                        " WHERE rowid IN (SELECT value FROM json_each(?))");
  st->bind(1, Value(list));
  st->step();
  st->reset();
  return c_->changes();
}

// ---- RecordsetBase -------------------------------------------------------------------

RecordsetBase::RecordsetBase(std::shared_ptr<Database> db, std::string baseTable)
    : db_(std::move(db)), baseTable_(std::move(baseTable)) {
  // Only a recordset with a base table looks up its catalogue entry; Recordset passes "" and sets
  // table_ itself.
  if (!baseTable_.empty()) table_ = findTable(baseTable_);
}

int RecordsetBase::columnIndex(std::string_view name) const {
  // The first case-insensitive match wins; -1 when none matches.
  for (size_t i = 0; i < names_.size(); ++i)
    if (equalsNoCase(names_[i], name)) return static_cast<int>(i);
  return -1;
}

Value RecordsetBase::field(int index) const {
  // The eof check comes first, so a missing record is reported before a bad index.
  if (eof()) throw DatabaseError("Nessun record corrente");
  if (index < 0 || index >= fieldCount()) throw DatabaseError("Campo inesistente");
  // Between addNew/edit and update the recordset shows the values being written.
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->first == index) return fromStored(it->second, kinds_[index]);
  // Raw values are converted on every read, so Number fields come back as doubles and Date fields
  // as dates.
  return fromStored(currentValues()[index], kinds_[index]);
}

Value RecordsetBase::field(std::string_view name) const {
  int i = columnIndex(name);
  if (i < 0) throw DatabaseError("Campo " + std::string(name) + " non trovato");
  // In Add mode the current record is not the new one: a field not yet assigned reads as null
  // instead of the current record's value, even at eof.
  if (mode_ == EditMode::Add) {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
      if (it->first == i) return fromStored(it->second, kinds_[i]);
    return Value();
  }
  return field(i);
}

void RecordsetBase::addNew() {
  // Only a recordset with a base table can be edited; unlike edit(), addNew() is allowed at eof.
  if (baseTable_.empty()) throw DatabaseError("Il recordset non è aggiornabile");
  mode_ = EditMode::Add;
  pending_.clear();
}

void RecordsetBase::edit() {
  if (baseTable_.empty()) throw DatabaseError("Il recordset non è aggiornabile");
  if (eof()) throw DatabaseError("Nessun record corrente");
  // Clearing pending_ drops any assignments left from an earlier addNew or edit that was never
  // updated.
  mode_ = EditMode::Edit;
  pending_.clear();
}

void RecordsetBase::setField(std::string_view name, const Value& v) {
  // setField before addNew or edit is refused.
  if (mode_ == EditMode::None)
    throw DatabaseError("Aggiornamento senza AddNew o Edit sul campo " + std::string(name));
  int i = columnIndex(name);
  if (i < 0) throw DatabaseError("Campo " + std::string(name) + " non trovato");
  // Computed fields have no base column and cannot be assigned.
  if (baseColumns_[i].empty())
    throw DatabaseError("Il campo " + std::string(name) + " non è aggiornabile");
  // The conversion happens here, so a ConversionError comes from setField and not from update.
  // Every assignment is appended; repeats are resolved in update.
  pending_.emplace_back(i, toStored(v, kinds_[i], names_[i]));
}

void RecordsetBase::cancelUpdate() {
  mode_ = EditMode::None;
  pending_.clear();
}

void RecordsetBase::update() {
  if (mode_ == EditMode::None) throw DatabaseError("Update senza AddNew o Edit");
  // The last assignment of a field wins.
  std::vector<std::pair<int, Value>> values;
  // Keeps the order in which fields were first assigned, with their latest value: A=1, B=2, A=3
  // gives A=3, B=2.
  for (auto& field : pending_) {
    auto it =
        std::find_if(values.begin(), values.end(), [&](auto& p) { return p.first == field.first; });
    if (it != values.end())
      it->second = field.second;
    else
      values.push_back(field);
  }
  Connection& c = db_->connection();
  EditMode mode = mode_;
  if (mode == EditMode::Add) {
    std::string cols, marks;
    for (auto& [i, v] : values) {
      if (!cols.empty()) cols += ",", marks += ",";
      cols += quoteIdent(baseColumns_[i]);
      marks += "?";
    }
    // With no assignment at all the new row takes the table's default values.
    std::string sql = cols.empty() ? "INSERT INTO " + quoteIdent(baseTable_) + " DEFAULT VALUES"
                                   : "INSERT INTO " + quoteIdent(baseTable_) + " (" + cols +
                                         ") VALUES (" + marks + ")";
    auto st = c.prepare(sql);
    int n = 1;
    for (auto& [i, v] : values) st->bind(n++, v);
    st->step();
    st->reset();
    // The edit state is cleared before rowAdded, which for a Recordset reads the new row back from
    // the file.
    mode_ = EditMode::None;
    pending_.clear();
    rowAdded(c.lastInsertRowId());
  } else {
    // Taken before the state is cleared; for a Recordset it throws when the current row was
    // deleted.
    int64_t rowid = currentRowid();
    mode_ = EditMode::None;
    pending_.clear();
    // An edit with no assignment writes nothing and leaves the row as it was.
    if (values.empty()) return;
    std::string sets;
    for (auto& [i, v] : values) {
      if (!sets.empty()) sets += ",";
      sets += quoteIdent(baseColumns_[i]) + "=?";
    }
    // The row comes back as stored with the same statement: a confirmation updates an article
    // per line, and reading each one again would double the work it does under the lock.
    auto st = c.prepare("UPDATE " + quoteIdent(baseTable_) + " SET " + sets +
                        " WHERE rowid=? RETURNING " + storedColumns());
    int n = 1;
    for (auto& [i, v] : values) st->bind(n++, v);
    st->bind(n, Value(rowid));
    // When the UPDATE returns no row, rowChanged receives a row of nulls.
    std::vector<Value> stored(baseColumns_.size());
    if (st->step()) {
      for (size_t i = 0; i < stored.size(); ++i) stored[i] = st->column(static_cast<int>(i));
      // The rest of the statement is stepped through so that it finishes before the reset.
      while (st->step()) {
      }
    }
    st->reset();
    rowChanged(std::move(stored));
  }
}

void RecordsetBase::del() {
  if (baseTable_.empty()) throw DatabaseError("Il recordset non è aggiornabile");
  if (eof()) throw DatabaseError("Nessun record corrente");
  // Deletes the current record by its rowid in the base table.
  auto st = db_->connection().prepare("DELETE FROM " + quoteIdent(baseTable_) + " WHERE rowid=?");
  st->bind(1, Value(currentRowid()));
  st->step();
  st->reset();
  // Pending assignments go with the row.
  mode_ = EditMode::None;
  pending_.clear();
  // TableRecordset then marks its row as deleted; Recordset removes the row from its list.
  rowDeleted();
}

std::string RecordsetBase::storedColumns() const {
  std::string cols;
  for (auto& b : baseColumns_) {
    if (!cols.empty()) cols += ",";
    // Computed fields are selected as NULL, so the result has one column per field, in field
    // order: fields codart and a computed total give "codart",NULL.
    cols += b.empty() ? std::string("NULL") : quoteIdent(b);
  }
  return cols;
}

std::vector<Value> RecordsetBase::readRow(int64_t rowid) const {
  auto st = db_->connection().prepare("SELECT " + storedColumns() + " FROM " +
                                      quoteIdent(baseTable_) + " WHERE rowid=?");
  st->bind(1, Value(rowid));
  std::vector<Value> row(baseColumns_.size());
  // A row that no longer exists comes back as all nulls.
  if (st->step())
    for (size_t i = 0; i < row.size(); ++i) row[i] = st->column(static_cast<int>(i));
  st->reset();
  return row;
}

// ---- TableRecordset ------------------------------------------------------------------

TableRecordset::TableRecordset(std::shared_ptr<Database> db, const TableDef& table)
    : RecordsetBase(std::move(db), table.name) {
  // The names come from the file in stored order, so every column the file holds is a field and is
  // its own base column.
  names_ = db_->connection().columns(table.name);
  baseColumns_ = names_;
  for (auto& n : names_) kinds_.push_back(kindOf(table_, n));
}

void TableRecordset::ensureLoaded() const {
  // The cast lets const eof() and currentValues() trigger the first read.
  if (needFirst_) const_cast<TableRecordset*>(this)->moveFirst();
}

void TableRecordset::setIndex(std::string_view indexName) {
  // Only indexes named in the catalogue entry can be chosen.
  const IndexDef* idx = table_ ? table_->index(indexName) : nullptr;
  if (!idx)
    throw DatabaseError("Indice " + std::string(indexName) + " non trovato sulla tabella " +
                        baseTable_);
  // setIndex does not move the position; the next move or seek uses the new order.
  index_ = idx;
}

std::string TableRecordset::keyColumns() const {
  std::string r;
  if (index_)
    for (auto& f : index_->fields) r += quoteIdent(f) + ",";
  // rowid is appended so that the order is total even when index keys repeat: an index on codart
  // gives "codart",rowid.
  return r + "rowid";
}

std::string TableRecordset::orderBy() const {
  return " ORDER BY " + keyColumns();
}

bool TableRecordset::load(std::string_view sqlTail, const std::vector<Value>& args) {
  needFirst_ = false;
  // rowid is column 0 and the table's columns follow, hence the offset of one below; LIMIT 1 reads
  // a single row.
  auto st = db_->connection().prepare("SELECT rowid,* FROM " + quoteIdent(baseTable_) + " " +
                                      std::string(sqlTail) + " LIMIT 1");
  int n = 1;
  for (auto& a : args) st->bind(n++, a);
  bool found = st->step();
  if (found) {
    rowid_ = st->column(0).whole();
    row_.resize(names_.size());
    for (size_t i = 0; i < names_.size(); ++i) row_[i] = st->column(static_cast<int>(i) + 1);
  }
  st->reset();
  // When nothing is found, the old row_ and rowid_ stay but eof() becomes true.
  current_ = found;
  // Any successful or failed load clears the deleted mark.
  deleted_ = false;
  return found;
}

void TableRecordset::moveFirst() {
  load(orderBy(), {});
}

void TableRecordset::moveLast() {
  std::string desc = " ORDER BY ";
  // Every key column and the rowid are sorted descending, the exact reverse of moveFirst's order.
  if (index_)
    for (auto& f : index_->fields) desc += quoteIdent(f) + " DESC,";
  load(desc + "rowid DESC", {});
}

void TableRecordset::moveNext() {
  // After del(), row_ and rowid_ still hold the deleted row's key, so moving on continues from it.
  if (eof()) throw DatabaseError("Nessun record corrente");
  std::vector<Value> args;
  std::string marks;
  if (index_)
    for (auto& f : index_->fields) {
      args.push_back(row_[columnIndex(f)]);
      marks += "?,";
    }
  args.push_back(Value(rowid_));
  marks += "?";
  // Compares row values: with an index on codart and a current row of codart 12, rowid 7, it reads
  // the first row whose ("codart",rowid) is after (12,7), one query and one row per move.
  load("WHERE (" + keyColumns() + ") > (" + marks + ")" + orderBy(), args);
}

void TableRecordset::seek(const Value& key) {
  seek(std::vector<Value>{key});
}

void TableRecordset::seek(const std::vector<Value>& key) {
  // A seek needs setIndex first.
  if (!index_) throw DatabaseError("Seek senza indice sulla tabella " + baseTable_);
  std::string where;
  std::vector<Value> args;
  // A key shorter than the index matches on its leading fields; extra values are ignored. One
  // value on a two-field index gives WHERE first=?.
  for (size_t i = 0; i < key.size() && i < index_->fields.size(); ++i) {
    where += (where.empty() ? "WHERE " : " AND ") + quoteIdent(index_->fields[i]) + "=?";
    // The key is converted as an assignment would be, so the text "12" matches a whole field.
    args.push_back(toStored(key[i], kindOf(table_, index_->fields[i]), index_->fields[i]));
  }
  // A failed seek leaves the recordset at eof as well as noMatch.
  noMatch_ = !load(where + orderBy(), args);
}

void TableRecordset::rowChanged(std::vector<Value> stored) {
  // The row becomes what the UPDATE returned.
  row_ = std::move(stored);
}

void TableRecordset::rowDeleted() {
  // The row is kept for its key; reading it throws until the next move.
  deleted_ = true;
}

const std::vector<Value>& TableRecordset::currentValues() const {
  ensureLoaded();
  // The first record is read before the deleted mark is checked.
  if (deleted_) throw DatabaseError("Il record corrente è stato eliminato");
  return row_;
}

// ---- Recordset -----------------------------------------------------------------------

Recordset::Recordset(std::shared_ptr<Database> db, std::string_view jetSql)
    : RecordsetBase(std::move(db), "") {
  // The translation names a base table only when its query carries the base rowid.
  TranslatedSelect t = translateSelect(jetSql);
  sql_ = t.sql;
  hasRowid_ = !t.baseTable.empty();
  if (hasRowid_) {
    table_ = findTable(t.baseTable);
    // The catalogue's spelling of the name is used when the table is known.
    baseTable_ = table_ ? table_->name : t.baseTable;
  }
  auto st = db_->connection().prepare(sql_);
  // Column 0 is the rowid when there is one, so fields start at column 1.
  int first = hasRowid_ ? 1 : 0;
  for (int c = first; c < st->columnCount(); ++c) {
    names_.push_back(st->columnName(c));
    std::string origin = st->columnOrigin(c);
    // Columns of other tables (a join) count as computed: not editable, and selected as NULL by
    // storedColumns.
    if (hasRowid_ && !equalsNoCase(st->columnTable(c), baseTable_)) origin.clear();
    baseColumns_.push_back(origin);
    // Kinds come only from the base table's catalogue entry.
    kinds_.push_back(kindOf(table_, origin));
  }
  while (st->step()) {
    // A row made by an aggregate (a total) has no base row behind it.
    const Value rowid = hasRowid_ ? st->column(0) : Value();
    // -1 marks a row with no base row.
    rowids_.push_back(rowid.isNull() ? -1 : rowid.whole());
    std::vector<Value> row;
    row.reserve(names_.size());
    for (int c = first; c < st->columnCount(); ++c) row.push_back(st->column(c));
    rows_.push_back(std::move(row));
  }
  st->reset();
  // Without a rowid the base table is cleared, so addNew, edit and del refuse the recordset.
  if (!hasRowid_) baseTable_.clear();
  // Positioned on the first row, or at eof when there is none.
  pos_ = rows_.empty() ? -1 : 0;
}

void Recordset::moveFirst() {
  deletedHere_ = false;
  pos_ = rows_.empty() ? -1 : 0;
}

void Recordset::moveLast() {
  deletedHere_ = false;
  // An empty recordset gives -1, which is eof.
  pos_ = static_cast<long>(rows_.size()) - 1;
}

void Recordset::moveNext() {
  // After a delete the following row already sits at the current position.
  if (deletedHere_) {
    // The rows after a deleted one have shifted down to pos_, so the first moveNext only clears
    // the mark.
    deletedHere_ = false;
    return;
  }
  if (eof()) throw DatabaseError("Nessun record corrente");
  ++pos_;
}

void Recordset::movePrevious() {
  deletedHere_ = false;
  // Can reach -1, which is eof.
  if (pos_ >= 0) --pos_;
}

void Recordset::moveTo(long position) {
  deletedHere_ = false;
  // No range check: a position outside the rows makes eof() true.
  pos_ = position;
}

const std::vector<Value>& Recordset::currentValues() const {
  if (deletedHere_) throw DatabaseError("Il record corrente è stato eliminato");
  // at() throws std::out_of_range when the position is outside the rows.
  return rows_.at(pos_);
}

int64_t Recordset::currentRowid() const {
  if (deletedHere_) throw DatabaseError("Il record corrente è stato eliminato");
  return rowids_.at(pos_);
}

void Recordset::rowChanged(std::vector<Value> fresh) {
  auto& row = rows_.at(pos_);
  // Only base columns take the new values; computed ones keep what the query gave. fresh has one
  // entry per field because storedColumns lists the fields in order.
  for (size_t i = 0; i < row.size(); ++i)
    if (!baseColumns_[i].empty()) row[i] = fresh[i];
}

void Recordset::rowAdded(int64_t rowid) {
  rowids_.push_back(rowid);
  // The new row is read back from the file and appended at the end, whatever the query's order; a
  // recordset before its first row moves onto it.
  rows_.push_back(readRow(rowid));
  if (pos_ < 0) pos_ = static_cast<long>(rows_.size()) - 1;
}

void Recordset::rowDeleted() {
  // After the erase, pos_ names the following row, or eof when the last row went.
  rowids_.erase(rowids_.begin() + pos_);
  rows_.erase(rows_.begin() + pos_);
  deletedHere_ = true;
}

void Recordset::findFirst(std::string_view criteria) {
  find(criteria, 0);
}

void Recordset::findNext(std::string_view criteria) {
  // Searches from the next row, or from the start when at eof.
  find(criteria, eof() ? 0 : pos_ + 1);
}

void Recordset::find(std::string_view criteria, long from) {
  // Only a query that carries its base rowid can be searched.
  if (!hasRowid_) throw DatabaseError("Ricerca non possibile su questo recordset");
  // The criteria are evaluated by the engine on the recordset's own query, so that they
  // compare exactly as the query does (codes without trailing blanks).
  auto st = db_->connection().prepare("SELECT __rowid FROM (" + sql_ + ") WHERE " +
                                      translateSql(criteria));
  std::unordered_set<int64_t> hits;
  while (st->step()) hits.insert(st->column(0).whole());
  st->reset();
  // The search runs in recordset order from `from`, with a negative start taken as 0; with no hit
  // pos_ is left as it was.
  for (long i = std::max(0L, from); i < recordCount(); ++i)
    if (hits.count(rowids_[i])) {
      pos_ = i;
      deletedHere_ = false;
      noMatch_ = false;
      return;
    }
  noMatch_ = true;
}

// ---- DataControl ---------------------------------------------------------------------

void DataControl::refresh() {
  // A database name is required.
  if (databaseName.empty()) throw DatabaseError("Nome del database non impostato");
  // Each refresh runs the record source again and replaces the previous recordset; the engine
  // reuses the connection for the same path.
  rs_ = engine_.open(databaseName)->openRecordset(recordSource);
}

Recordset& DataControl::recordset() {
  // The first use, or the first use after close(), runs the record source.
  if (!rs_) refresh();
  return *rs_;
}

std::string sqlEscape(std::string_view userText) {
  std::string r;
  r.reserve(userText.size());
  for (char c : userText) {
    // Each apostrophe is doubled: L'ALCO gives L''ALCO.
    if (c == '\'') r += '\'';
    r += c;
  }
  return r;
}

std::string sqlText(std::string_view userText) {
  // Adds the surrounding apostrophes: L'ALCO gives 'L''ALCO'.
  std::string r(1, '\'');
  r += sqlEscape(userText);
  r += '\'';
  return r;
}

}  // namespace negozio::data
