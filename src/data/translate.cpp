// The old dialect differs from SQLite in a few spellings only; the translator rewrites
// those token by token and passes the rest through. It refuses statement separators so
// that one record source can never turn into two statements.
#include "data/translate.h"

#include <cctype>
#include <vector>

#include "basic/errors.h"

namespace negozio::data {
namespace {

enum class Tok { Word, Literal, Ident, Blank, Other };

struct Token {
  Tok kind;
  std::string text;  // literal: the value without quotes; ident: the name without brackets
};

bool isWordChar(unsigned char c) {
  return std::isalnum(c) || c == '_' || c >= 0x80;
}

std::vector<Token> tokenize(std::string_view s) {
  // SQLite reads a statement up to its first null character and drops the rest unseen:
  // a text holding one is refused rather than run in part.
  if (size_t nul = s.find('\0'); nul != std::string_view::npos)
    throw DatabaseError("Carattere nullo nell'istruzione \"" + std::string(s.substr(0, nul)) +
                        "\"");
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c == '\'' || c == '"') {
      // A literal; the quote doubled inside stands for itself.
      std::string v;
      size_t j = i + 1;
      for (;;) {
        if (j >= s.size())
          throw DatabaseError("Testo non terminato nell'istruzione \"" + std::string(s) + "\"");
        if (s[j] == static_cast<char>(c)) {
          if (j + 1 < s.size() && s[j + 1] == static_cast<char>(c)) {
            v += s[j];
            j += 2;
            continue;
          }
          break;
        }
        v += s[j++];
      }
      out.push_back({Tok::Literal, v});
      i = j + 1;
    } else if (c == '[') {
      size_t j = s.find(']', i);
      if (j == std::string_view::npos)
        throw DatabaseError("Parentesi [ non chiusa nell'istruzione \"" + std::string(s) + "\"");
      out.push_back({Tok::Ident, std::string(s.substr(i + 1, j - i - 1))});
      i = j + 1;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      size_t j = i;
      while (j < s.size() && (s[j] == ' ' || s[j] == '\t' || s[j] == '\r' || s[j] == '\n')) ++j;
      out.push_back({Tok::Blank, " "});
      i = j;
    } else if (isWordChar(c)) {
      size_t j = i;
      while (j < s.size() && isWordChar(static_cast<unsigned char>(s[j]))) ++j;
      out.push_back({Tok::Word, std::string(s.substr(i, j - i))});
      i = j;
    } else {
      // SQLite reads these as a parameter that nobody binds (a Null, silently); the old
      // dialect's record sources have none.
      if (c == '?' || c == ':' || c == '@' || c == '$' || c == '#')
        throw DatabaseError("Carattere " + std::string(1, static_cast<char>(c)) +
                            " non ammesso nell'istruzione \"" + std::string(s) + "\"");
      if (c == ';') {
        // A trailing separator is harmless; anything after one is a second statement.
        bool onlyBlanks = true;
        for (size_t j = i + 1; j < s.size(); ++j)
          if (s[j] != ' ' && s[j] != ';' && s[j] != '\r' && s[j] != '\n') onlyBlanks = false;
        if (!onlyBlanks)
          throw DatabaseError("Istruzione multipla non ammessa: \"" + std::string(s) + "\"");
        break;
      }
      out.push_back({Tok::Other, std::string(1, static_cast<char>(c))});
      ++i;
    }
  }
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (auto& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

std::string quoteIdent(std::string_view name) {
  std::string r = "\"";
  for (char c : name) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

std::string quoteLiteral(std::string_view v) {
  std::string r = "'";
  for (char c : v) r += c == '\'' ? std::string("''") : std::string(1, c);
  return r + "'";
}

// A LIKE pattern of the old dialect: "*" any text, "?" one character, everything else
// literal (so SQLite's own "%" and "_" are escaped).
std::string likePattern(std::string_view v) {
  std::string r;
  for (char c : v) {
    if (c == '*')
      r += '%';
    else if (c == '?')
      r += '_';
    else if (c == '%' || c == '_' || c == '\\')
      (r += '\\') += c;
    else
      r += c;
  }
  return r;
}

// Functions of the old dialect renamed in SQLite.
std::string functionName(const std::string& lower) {
  if (lower == "mid") return "substr";
  if (lower == "ucase") return "upper";
  if (lower == "lcase") return "lower";
  if (lower == "len") return "length";
  return "";
}

std::string render(const std::vector<Token>& toks) {
  std::string out;
  std::string lastWord;  // last word seen, lower case, to spot LIKE before its pattern
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    switch (t.kind) {
      case Tok::Blank:
        out += ' ';
        break;
      case Tok::Literal:
        if (lastWord == "like") {
          out += quoteLiteral(likePattern(t.text)) + " ESCAPE '\\'";
        } else {
          out += quoteLiteral(t.text);
        }
        lastWord.clear();
        break;
      case Tok::Ident:
        out += quoteIdent(t.text);
        // "[descrizione]DESC": the direction written against the bracket.
        if (i + 1 < toks.size() && toks[i + 1].kind == Tok::Word) out += ' ';
        lastWord.clear();
        break;
      case Tok::Word: {
        std::string lw = lowerAscii(t.text);
        size_t next = i + 1;
        while (next < toks.size() && toks[next].kind == Tok::Blank) ++next;
        std::string fn = functionName(lw);
        if (!fn.empty() && next < toks.size() && toks[next].text == "(")
          out += fn;
        else
          out += t.text;
        lastWord = lw;
        break;
      }
      case Tok::Other:
        // The old dialect has no comments: "--" is two minus signs and "/*" a division
        // sign and a star. Written together, SQLite would skip the rest of the text.
        if (!out.empty() &&
            ((out.back() == '-' && t.text == "-") || (out.back() == '/' && t.text == "*")))
          out += ' ';
        out += t.text == "&" ? std::string("||") : t.text;
        if (t.text != "(") lastWord.clear();
        break;
    }
  }
  return out;
}

bool isWord(const Token& t, const char* w) {
  return t.kind == Tok::Word && lowerAscii(t.text) == w;
}

// A result column that is a lone column name without alias ("[Descrizione]") is named by
// the engine after the table's declaration ("descrizione"); the old engine named it as the
// query wrote it, and grids show that name in their header. Such a column gets its written
// name as alias. `from` is the position of the FROM that closes the select list.
void aliasPlainColumns(std::vector<Token>& toks, size_t select, size_t from) {
  std::vector<size_t> plain;  // positions of lone names, in order
  size_t only = 0;
  int items = 0;  // non-blank tokens of the current item
  int depth = 0;
  for (size_t i = select + 1; i <= from; ++i) {
    const Token& t = toks[i];
    const bool endOfItem = i == from || (depth == 0 && t.kind == Tok::Other && t.text == ",");
    if (endOfItem) {
      const Token& o = toks[only];
      const bool name = o.kind == Tok::Ident ||
                        (o.kind == Tok::Word &&
                         (std::isalpha(static_cast<unsigned char>(o.text[0])) || o.text[0] == '_' ||
                          static_cast<unsigned char>(o.text[0]) >= 0x80));
      if (items == 1 && name) plain.push_back(only);
      items = 0;
      continue;
    }
    if (t.kind == Tok::Other && t.text == "(") ++depth;
    if (t.kind == Tok::Other && t.text == ")") --depth;
    if (t.kind != Tok::Blank && ++items == 1) only = i;
  }
  for (auto it = plain.rbegin(); it != plain.rend(); ++it) {
    const Token alias{Tok::Ident, toks[*it].text};
    toks.insert(toks.begin() + static_cast<std::ptrdiff_t>(*it) + 1,
                {Token{Tok::Blank, " "}, Token{Tok::Word, "AS"}, Token{Tok::Blank, " "}, alias});
  }
}

}  // namespace

std::string translateSql(std::string_view jetSql) {
  return render(tokenize(jetSql));
}

TranslatedSelect translateSelect(std::string_view jetSql) {
  auto toks = tokenize(jetSql);
  TranslatedSelect r;
  // SELECT ... FROM <one table> [WHERE/ORDER ...]: find FROM outside parentheses.
  size_t first = 0;
  size_t from = 0;  // the FROM closing the select list (0: none)
  while (first < toks.size() && toks[first].kind == Tok::Blank) ++first;
  if (first < toks.size() && isWord(toks[first], "select")) {
    int depth = 0;
    for (size_t i = first + 1; i < toks.size(); ++i) {
      if (toks[i].text == "(" && toks[i].kind == Tok::Other) ++depth;
      if (toks[i].text == ")" && toks[i].kind == Tok::Other) --depth;
      if (depth == 0 && isWord(toks[i], "from")) {
        from = i;
        size_t t = i + 1;
        while (t < toks.size() && toks[t].kind == Tok::Blank) ++t;
        if (t >= toks.size() || (toks[t].kind != Tok::Word && toks[t].kind != Tok::Ident)) break;
        size_t after = t + 1;
        while (after < toks.size() && toks[after].kind == Tok::Blank) ++after;
        bool single = after >= toks.size() ||
                      (toks[after].kind == Tok::Word &&
                       (isWord(toks[after], "where") || isWord(toks[after], "order")));
        if (single) r.baseTable = toks[t].text;
        break;
      }
    }
  }
  // The rows of SELECT DISTINCT are not rows of the table: there is none to edit.
  size_t quantifier = first + 1;
  while (quantifier < toks.size() && toks[quantifier].kind == Tok::Blank) ++quantifier;
  const bool hasQuantifier = quantifier < toks.size() && from > quantifier;
  if (hasQuantifier && isWord(toks[quantifier], "distinct")) r.baseTable.clear();
  if (from > 0) aliasPlainColumns(toks, first, from);
  if (!r.baseTable.empty()) {
    // The rowid goes first, right after SELECT (or SELECT ALL).
    const size_t at = hasQuantifier && isWord(toks[quantifier], "all") ? quantifier : first;
    toks.insert(toks.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                Token{Tok::Other, " " + quoteIdent(r.baseTable) + ".rowid AS __rowid,"});
  }
  r.sql = render(toks);
  return r;
}

}  // namespace negozio::data
