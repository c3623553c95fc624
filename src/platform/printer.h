#pragma once
// Where label jobs go. A job is the printer's own command text, one string per line.
#include <filesystem>
#include <string>
#include <vector>

namespace negozio::platform {

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Sends one print job; the lines reach the printer together and in order.
  // FileError (or a later sink's error) when the job cannot be handed over.
  virtual void send(const std::vector<std::string>& lines) = 0;
};

// Each job becomes a new file in a spool folder, in Windows-1252 with CR LF endings, named
// "job-<16 digits>.prn" with numbers that grow job after job, so a forwarder that takes
// the files in name order prints them in the order they were sent. A file appears only
// once complete.
class SpoolFolderSink : public PrinterSink {
 public:
  explicit SpoolFolderSink(std::filesystem::path folder);
  void send(const std::vector<std::string>& lines) override;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace negozio::platform
