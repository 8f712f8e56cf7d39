// The core's records of what happens: noted as it happens (the scene tells
// its attachments, removals and finished animations), then handed on to the
// trace stream and the record sink, and kept or forgotten as the host's
// configuration says.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "refhost/core.h"

namespace bfx::ref {

void Core::note(RecordBody body) {
  log_.add(now(), std::move(body));
  flush();
}

void Core::attached(std::uint32_t child, std::uint32_t parent, int layer) {
  if (tracing()) log_.add(now(), rec::Attached{child, parent, layer});
}

void Core::removed(std::uint32_t index, Departure why) {
  if (tracing()) log_.add(now(), rec::Removed{index, name_of(why)});
}

void Core::finished(std::uint32_t animation, std::uint32_t body) {
  if (tracing()) log_.add(now(), rec::Finished{animation, body});
}

// Hands the records now in their place to the trace stream and the sink; not
// kept, they are forgotten once nothing waits. The stream gets the lines
// written when no callback runs: those made within callbacks wait for the
// flush that ends the entry from outside (a host call's Scope, a start's
// Guard, advance_to), which every entry of the host makes.
void Core::hand_records_on() {
  const std::size_t until = std::min(log_.size(), log_.held_from());
  for (; streamed_ < until; ++streamed_) {
    const Record& r = log_.at(streamed_);
    if (trace_out_ != nullptr) text_.write(*trace_out_, record_view(), r);
    if (sink_) sink_(log_, streamed_, r);
  }
  if (!config_.keep_trace && streamed_ == log_.size()) log_.drop();
  if (frames_.empty()) text_.hand_on();
}

void Core::set_trace_stream(std::ostream* out) {
  flush();
  text_.hand_on();
  trace_out_ = out;
  streamed_ = std::min(log_.size(), log_.held_from());
}

void Core::set_record_sink(RecordSink sink) {
  flush();
  sink_ = std::move(sink);
  streamed_ = std::min(log_.size(), log_.held_from());
}

const std::vector<std::string>& Core::trace() const {
  if (!config_.keep_trace) return lines_;
  const std::size_t until = std::min(log_.size(), log_.held_from());
  for (std::size_t i = lines_.size(); i < until; ++i) lines_.push_back(text_.line(record_view(), log_.at(i)));
  return lines_;
}

}  // namespace bfx::ref
