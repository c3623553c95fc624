#include "migrate/migrate_file.h"

#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <system_error>

#include "basic/errors.h"
#include "data/connection.h"
#include "migrate/convert.h"
#include "platform/files.h"

namespace negozio::migrate {

namespace fs = std::filesystem;

namespace {

std::string sqlName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string sqlLiteral(const JetValue& v) {
  struct Literal {
    std::string operator()(std::monostate) const { return "NULL"; }
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", d);
      return buf;
    }
    std::string operator()(const ExactDecimal& d) const { return text(d.digits); }
    std::string operator()(const std::string& s) const { return text(s); }
    std::string operator()(const DateTime& d) const { return text(toIso(d)); }
    std::string operator()(const Bytes& b) const {
      static const char* hex = "0123456789ABCDEF";
      std::string out = "X'";
      for (unsigned char c : b.data) {
        out += hex[c >> 4];
        out += hex[c & 15];
      }
      return out + "'";
    }
    std::string operator()(const Unreadable&) const { return "NULL"; }
    static std::string text(const std::string& s) {
      std::string out = "'";
      for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
      }
      return out + "'";
    }
  };
  return std::visit(Literal{}, v);
}

Value asValue(const JetValue& v) {
  struct ToValue {
    Value operator()(std::monostate) const { return Value(); }
    Value operator()(int64_t n) const { return Value(n); }
    Value operator()(double d) const { return Value(d); }
    Value operator()(const ExactDecimal& d) const { return Value(d.digits); }
    Value operator()(const std::string& s) const { return Value(s); }
    Value operator()(const DateTime& d) const { return Value(d); }
    Value operator()(const Bytes&) const { return Value(); }  // written as a literal
    Value operator()(const Unreadable&) const { return Value(); }
  };
  return std::visit(ToValue{}, v);
}

// Inserts rows into one table: a prepared statement, or statements with literal values when
// the table has binary columns (the data layer binds no bytes).
class TableWriter {
 public:
  TableWriter(data::Connection* c, const std::string& table, const std::vector<std::string>& cols,
              bool literal)
      : c_(c), literal_(literal) {
    head_ = "INSERT INTO " + sqlName(table) + " (";
    std::string marks;
    for (size_t i = 0; i < cols.size(); ++i) {
      head_ += (i ? ", " : "") + sqlName(cols[i]);
      marks += i ? ", ?" : "?";
    }
    head_ += ") VALUES (";
    if (c_ && !literal_) st_ = c_->prepare(head_ + marks + ")");
  }

  void insert(const std::vector<JetValue>& values) {
    if (!c_) return;
    if (literal_) {
      std::string sql = head_;
      for (size_t i = 0; i < values.size(); ++i) sql += (i ? ", " : "") + sqlLiteral(values[i]);
      c_->exec(sql + ")");
      return;
    }
    st_->reset();
    for (size_t i = 0; i < values.size(); ++i)
      st_->bind(static_cast<int>(i) + 1, asValue(values[i]));
    st_->step();
  }

 private:
  data::Connection* c_;
  bool literal_;
  std::string head_;
  std::shared_ptr<data::Statement> st_;
};

// "tabella  1234/5678" on stderr, rewritten in place, only when stderr is a terminal.
class Progress {
 public:
  Progress(bool on, const std::string& file, const JetTable& t)
      : on_(on && ::isatty(STDERR_FILENO)), label_(file + " " + t.name), total_(t.rows) {
    show();
  }
  ~Progress() {
    if (on_) std::fprintf(stderr, "\n");
  }
  void row() {
    ++done_;
    if (done_ % 500 == 0) show();
  }
  void finish() { show(); }

 private:
  void show() {
    if (on_) std::fprintf(stderr, "\r%s: %ld/%ld righe", label_.c_str(), done_, total_);
  }
  bool on_;
  std::string label_;
  long total_;
  long done_ = 0;
};

// Thrown from inside a table's row loop to stop reading the file.
struct StopFile {};

bool hasBytes(const JetTable& t) {
  for (const auto& c : t.columns)
    if (copiedColumnType(c.type) == std::string_view("BLOB")) return true;
  return false;
}

class FileMigration {
 public:
  FileMigration(JetReader& reader, const FileJob& job, const Options& options, Report& report,
                data::Connection* out)
      : reader_(reader), job_(job), opt_(options), report_(report), out_(out) {}

  // False when a value stopped the file.
  bool run() {
    try {
      for (const JetTable& t : reader_.tables()) {
        const data::TableDef* def = job_.kind ? data::findTable(*job_.kind, t.name) : nullptr;
        if (job_.kind && !def)
          add(FindingKind::UnknownTable, t.name, 0, "", "", "copiata così com'è");
        if (def)
          mapTable(t, *def);
        else
          copyTable(t);
      }
    } catch (const StopFile&) {
      return false;
    }
    return true;
  }

 private:
  void add(FindingKind kind, const std::string& table, long row, const std::string& column,
           const std::string& value, const std::string& note) {
    report_.add({kind, job_.name, table, row, column, value, note});
  }

  // A row with values that do not convert: listed, then skipped or the file stops.
  void badRow(const JetTable& t, long row) {
    if (!opt_.skipBadRows) {
      add(FindingKind::FileStopped, t.name, row, "", "",
          "un valore non si converte (con --skip-bad-rows la riga viene saltata)");
      throw StopFile{};
    }
    add(FindingKind::SkippedRow, t.name, row, "", "", "riga non copiata");
  }

  // A row the new file refuses because of a unique key (a key the old file held twice) is a
  // bad row like any other; any other failure of the new file stops it.
  bool insert(TableWriter& writer, const std::vector<JetValue>& values, const JetTable& t,
              long row) {
    try {
      writer.insert(values);
      return true;
    } catch (const DatabaseError& e) {
      if (std::string_view(e.what()).find("UNIQUE constraint failed") == std::string_view::npos)
        throw;
      add(FindingKind::BadValue, t.name, row, "", "", "chiave già presente in una riga precedente");
      return false;
    }
  }

  // A table the catalogue does not know (or any table of a wholesale copy): as it is.
  void copyTable(const JetTable& t) {
    if (out_) {
      std::string ddl = "CREATE TABLE " + sqlName(t.name) + " (";
      for (size_t i = 0; i < t.columns.size(); ++i)
        ddl += (i ? ", " : "") + sqlName(t.columns[i].name) + " " +
               copiedColumnType(t.columns[i].type);
      out_->exec(ddl + ")");
    }
    std::vector<std::string> names;
    for (const auto& c : t.columns) names.push_back(c.name);
    TableWriter writer(out_, t.name, names, hasBytes(t));
    Progress progress(opt_.progress, job_.name, t);
    long row = 0;
    reader_.readRows(t, [&](const std::vector<JetValue>& values) {
      ++row;
      bool bad = false;
      for (size_t i = 0; i < values.size(); ++i)
        if (auto* u = std::get_if<Unreadable>(&values[i])) {
          add(FindingKind::BadValue, t.name, row, t.columns[i].name, u->shown,
              "valore illeggibile");
          bad = true;
        }
      if (bad || !insert(writer, values, t, row)) badRow(t, row);
      progress.row();
    });
    progress.finish();
  }

  // A table of the catalogue: columns matched by name ignoring case, values converted.
  void mapTable(const JetTable& t, const data::TableDef& def) {
    std::vector<int> oldIndex;  // per kept column: its index in the old row
    std::vector<const data::FieldDef*> fields;
    for (size_t i = 0; i < t.columns.size(); ++i) {
      const data::FieldDef* f = def.field(t.columns[i].name);
      if (!f) {
        add(FindingKind::UnknownColumn, t.name, 0, t.columns[i].name, "",
            "colonna non prevista: i suoi valori non vengono copiati");
        continue;
      }
      oldIndex.push_back(static_cast<int>(i));
      fields.push_back(f);
    }
    for (const data::FieldDef& f : def.fields) {
      bool found = false;
      for (const auto* k : fields) found = found || k == &f;
      if (!found)
        add(FindingKind::MissingColumn, t.name, 0, f.name, "",
            "manca nella tabella vecchia: resta vuota");
    }
    std::vector<std::string> names;
    for (const auto* f : fields) names.push_back(f->name);
    TableWriter writer(out_, def.name, names, false);
    Progress progress(opt_.progress, job_.name, t);
    std::vector<JetValue> converted(fields.size());
    long row = 0;
    reader_.readRows(t, [&](const std::vector<JetValue>& values) {
      ++row;
      bool bad = false;
      for (size_t k = 0; k < fields.size(); ++k) {
        const JetValue& old = values[oldIndex[k]];
        Conversion c = convertFor(*fields[k], old);
        if (!c.ok) {
          add(FindingKind::BadValue, t.name, row, t.columns[oldIndex[k]].name, describe(old),
              c.problem);
          bad = true;
        }
        converted[k] = std::move(c.value);
      }
      if (bad || !insert(writer, converted, t, row)) badRow(t, row);
      progress.row();
    });
    progress.finish();
  }

  JetReader& reader_;
  const FileJob& job_;
  const Options& opt_;
  Report& report_;
  data::Connection* out_;
};

void removeDatabaseFile(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    fs::remove(fs::path(file.string() + suffix), ec);
}

// Temporary files an interrupted earlier run left beside `target` (".dati.sqlite.tmp-…" and
// its journal files): never renamed into place, so nothing refers to them.
void removeLeftovers(const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".tmp-";
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(target.parent_path(), ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) stale.push_back(e.path());
  for (const fs::path& p : stale) fs::remove(p, ec);
}

}  // namespace

const char* copiedColumnType(JetType type) {
  switch (type) {
    case JetType::Boolean:
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
      return "INTEGER";
    case JetType::Single:
    case JetType::Double:
      return "REAL";
    case JetType::Binary:
    case JetType::Ole:
    case JetType::Other:
      return "BLOB";
    default:
      return "TEXT";
  }
}

bool migrateFile(JetReader& reader, const FileJob& job, const Options& options, Report& report) {
  auto stopped = [&](const std::string& why) {
    report.add({FindingKind::FileStopped, job.name, "", 0, "", "", why});
    return false;
  };
  std::error_code ec;
  if (fs::exists(job.target, ec))
    return stopped("esiste già " + job.target.string() + ": non viene sovrascritto");
  if (!options.dryRun) {
    fs::create_directories(job.target.parent_path(), ec);
    if (ec) return stopped("impossibile creare la cartella di " + job.target.string());
    removeLeftovers(job.target);
  }
  // An empty file is an empty SQLite database: the data layer opens it as it is. A dry run
  // loads a scratch file outside the data folder, so that the unique keys are checked as
  // in the real run, and throws it away.
  const fs::path temporary = platform::writeTemporary(
      options.dryRun ? fs::temp_directory_path() / job.target.filename() : job.target, "");
  try {
    bool ok = false;
    {
      auto out = data::Connection::open(temporary);
      data::Transaction tx(*out);
      if (job.kind)
        for (const data::TableDef& t : data::catalog(*job.kind)) out->exec(data::ddl(t));
      FileMigration m(reader, job, options, report, out.get());
      ok = m.run();
      if (ok && !options.dryRun) tx.commit();
    }  // closed: the journal is folded into the file before it is renamed
    if (!ok || options.dryRun) {
      removeDatabaseFile(temporary);
      if (ok)
        report.add({FindingKind::FileWritten, job.name, "", 0, "", "",
                    "prova: nulla scritto, diventerebbe " + job.target.string()});
      return ok;
    }
    if (!platform::renameNoReplace(temporary, job.target)) {
      removeDatabaseFile(temporary);
      return stopped("esiste già " + job.target.string() + ": non viene sovrascritto");
    }
  } catch (const DatabaseError& e) {
    removeDatabaseFile(temporary);
    std::fprintf(stderr, "negozio migrate-mdb: %s\n", e.what());  // the engine's words, for the log
    return stopped("errore nella scrittura del file nuovo (dettagli nel registro degli errori)");
  } catch (const std::exception& e) {
    removeDatabaseFile(temporary);
    return stopped(e.what());
  }
  report.add({FindingKind::FileWritten, job.name, "", 0, "", "", job.target.string()});
  return true;
}

}  // namespace negozio::migrate
