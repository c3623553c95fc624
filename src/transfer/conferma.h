#pragma once
// What the four "Conferma" screens share: the date, year and number boxes, the choice
// between a new document and an addition to the last one, the two confirm buttons, the
// progress bar, the checks before a confirmation and the loop over the working lines.
//
// A confirmation is all-or-nothing: its database work runs in one transaction on the
// working database, and a file the screen writes is published with that transaction
// (pubblicazione.h): written under a temporary name and recorded before the commit, given
// its name after it. A failure or a stop anywhere leaves the working lines, the documents
// and the file all as they were or all confirmed; an earlier file of the same name is
// kept aside, never replaced.
//
// Each screen derives from Conferma, sets its captions and fills the hooks below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/text_box.h"

namespace negozio::data {
class Database;
class RecordsetBase;
}  // namespace negozio::data

namespace negozio::transfer {

// Captions that differ from screen to screen.
struct ConfermaCaptions {
  const char* check2;    // new document
  const char* check1;    // addition to the last one
  const char* command1;  // confirm a new document
  const char* command2;  // confirm an addition
  const char* dateLabel;
  const char* exitCaption;  // empty when the exit button is a picture
  const char* exitPicture;
};

// Progress of a confirmation: 1000 / lines rounded half to even, so from 2001 lines on the
// bar no longer moves.
int16_t progressStep(long lines);
// The next position of the bar: grows by `step` and starts again at 0 past 1100.
int16_t nextProgress(int16_t position, int16_t step);

class Conferma : public ui::Form {
 public:
  static constexpr const char* kDataMancante =
      " Attenzione !!     Devi Inserire la data dell' Ordine ";
  static constexpr const char* kNumeroMancante =
      " Attenzione !!     Devi Inserire il numero dell' Ordine ";
  static constexpr const char* kNessunArticolo = " Attenzione !! Non esisteno articoli inseriti ";
  // Our own: a number another terminal used meanwhile, a file that cannot be written (the
  // reason goes to the log, not on screen).
  static std::string numeroOccupato(int32_t preso, int32_t proposto);
  static std::string fileNonScritto(const std::string& windowsName);
  static std::string fileNonScritto(const std::string& windowsName, const std::string& why);

  ui::Label Label1{*this, "Label1", {240, 360, 3495, 375}};
  ui::TextBox datorw{*this, "datorw", {240, 735, 3495, 735}};
  ui::Label Label2{*this, "Label2", {3960, 360, 1935, 375}, "Anno"};
  ui::TextBox annow{*this, "annow", {3960, 735, 1935, 735}};
  ui::CheckBox Check2{*this, "Check2", {240, 1800, 8535, 615}};
  ui::TextBox numerow{*this, "numerow", {240, 2475, 8535, 735}};
  ui::CheckBox Check1{*this, "Check1", {240, 3480, 8535, 615}};
  ui::TextBox numulw{*this, "numulw", {240, 4155, 8535, 735}};
  ui::Button Command1{*this, "Command1", {240, 5280, 4215, 1575}};
  ui::Button Command2{*this, "Command2", {4560, 5280, 4215, 1575}};
  ui::ProgressBar ProgressBar1{*this, "ProgressBar1", {240, 7200, 8535, 495}};
  ui::PictureButton Annulla{*this, "Annulla", {240, 9480, 8535, 1215}};

  ui::DataControl Data1{*this};  // number lists
  ui::DataControl Data2{*this};  // numbering table
  ui::DataControl Data3{*this};  // last line number

  // Tests only: called at the named points of a confirmation ("testata", "riga", "file",
  // "commit", then "rinomina" after the commit, before the file takes its name); a hook
  // that throws stops the confirmation there, as a failure of the disk or the database
  // would.
  std::function<void(const char* point)> faultHook;

  // Position of the progress bar, kept for the life of the screen: an addition continues
  // from where the previous confirmation left it.
  int16_t avanzamento() const { return avanzamento_; }

 protected:
  Conferma(ui::Session& s, std::string name, std::string caption, const ConfermaCaptions& c);

  // ---- hooks ----
  // Load: whether there is something to confirm (a screen shows its own message when not).
  virtual bool daConfermare() = 0;
  // Header table whose highest number of the year gives the next free one.
  virtual const char* tabellaTestate() const = 0;
  // Working table of the lines.
  virtual std::string tabellaRighe() const = 0;
  // Year and next free number (numDoc), as every load does after its own test.
  virtual void caricaNumeri();
  // Shows the next free number and the last existing one (`prossimo` - 1).
  virtual void mostraNumeri(int32_t prossimo);
  // End of the load: the new document is chosen.
  virtual void sceltaIniziale();
  // Click reactions of the two tick boxes (already toggled by the touch).
  virtual void sceltaNuovo();
  virtual void sceltaAggiunta();
  // Messages of the date and number checks.
  virtual std::string messaggioData() const { return kDataMancante; }
  virtual std::string messaggioNumero() const { return kNumeroMancante; }
  // Whether this confirmation adds a header: on the new-document path while its box is
  // ticked.
  virtual bool conTestata(bool nuovo) const { return nuovo && Check2.checked(); }
  // Adds the document header (inside the transaction).
  virtual void scriviTestata(data::Database& db) = 0;
  // An addition that cannot be made (its document is missing): the message that says so,
  // empty when it can (inside the transaction).
  virtual std::string aggiuntaImpossibile(data::Database& /*db*/) { return {}; }
  // Before the loop, with the count of the working lines.
  virtual void primaDelleRighe(bool /*nuovo*/, long /*righe*/) {}
  // Whether the loop visits this line (and advances the progress for it).
  virtual bool daVisitare(const data::RecordsetBase& /*riga*/, bool /*nuovo*/) { return true; }
  // Processes one visited line; returns whether the line leaves the working table.
  virtual bool trasferisci(data::RecordsetBase& riga, bool nuovo) = 0;
  // After the loop, still inside the transaction.
  virtual void dopoLeRighe(bool /*nuovo*/) {}
  // After the commit: buttons, closing, messages.
  virtual void concluso(bool nuovo) = 0;

  // ---- for the screens ----
  // The number in a box, 0 when it holds none.
  static int32_t numeroIn(const std::string& text);
  std::shared_ptr<data::Database> terminale();
  std::shared_ptr<data::Database> origine();
  // The file written with the confirmation (its Windows name; none until this is called).
  void preparaFile(std::string windowsName);
  void aggiungiRigaFile(std::string line) { righeFile_.push_back(std::move(line)); }
  void fault(const char* point) {
    if (faultHook) faultHook(point);
  }

 private:
  void load();
  void confermaNuovo() { conferma(true); }
  void confermaAggiunta() { conferma(false); }
  void conferma(bool nuovo);
  bool controlli();
  // false when another terminal took the number meanwhile (a new one is proposed).
  bool numeroLibero(data::Database& db);
  void riprendi(data::Database& db);
  void pubblica(int64_t id);
  long contaRighe(data::Database& db);
  void avanza();

  int16_t avanzamento_ = 0;
  int16_t passo_ = 0;
  std::string fileWindows_;
  std::vector<std::string> righeFile_;
};

}  // namespace negozio::transfer
