// The body of a page's request, on any bytes, read as the server reads it. An event either
// reads or is refused with std::invalid_argument (a 400 answer naming the fault); no other
// failure may escape (it would be a 500 with the library's English text). An event that
// reads keeps its fields in range, and sent again as the page writes it, reads the same.
// The same body as a viewport report gives a screen size or none, never a failure.
#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_check.h"
#include "web/json.h"
#include "web/screen.h"

using namespace negozio;
using negozio::fuzz::check;
using nlohmann::json;

namespace {

// The event as the page sends it.
json asSent(const web::PageEvent& p) {
  const ui::Event& e = p.event;
  json j = {{"type", ui::eventTypeName(e.type)}, {"form", e.form}, {"control", e.control}};
  if (e.text) j["text"] = *e.text;
  if (!e.key.empty()) j["key"] = e.key;
  if (e.row) j["row"] = *e.row;
  if (e.col) j["col"] = *e.col;
  if (p.seq) j["seq"] = p.seq;
  if (!p.client.empty()) j["client"] = p.client;
  return j;
}

bool same(const web::PageEvent& a, const web::PageEvent& b) {
  return a.event.type == b.event.type && a.event.form == b.event.form &&
         a.event.control == b.event.control && a.event.text == b.event.text &&
         a.event.key == b.event.key && a.event.row == b.event.row && a.event.col == b.event.col &&
         a.seq == b.seq && a.client == b.client;
}

void viewport(const json& body) {
  if (!body.is_object()) return;
  const auto w = body.find("width"), h = body.find("height");
  if (w == body.end() || h == body.end() || !w->is_number() || !h->is_number()) return;
  if (auto s = web::screenForViewport(w->get<double>(), h->get<double>()))
    check(s->width > 0 && s->height > 0, "viewport gives a screen of no size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const json body = json::parse(data, data + size, nullptr, false);
  if (body.is_discarded()) return 0;
  viewport(body);

  web::PageEvent p;
  try {
    p = web::parseEvent(body);
  } catch (const std::invalid_argument& e) {
    web::dump(json{{"error", e.what()}});
    return 0;
  }
  check(p.seq >= 0, "negative sequence number");
  check(p.client.size() <= 64, "client name too long", p.client);
  for (const auto& cell : {p.event.row, p.event.col})
    check(!cell || (*cell >= 0 && *cell <= 10'000'000), "grid cell out of range");

  const std::string again = web::dump(asSent(p));
  check(same(web::parseEvent(json::parse(again)), p), "event changes when sent again", again);
  return 0;
}
