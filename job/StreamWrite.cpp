/*
 * Runs the caller's writer on a stream and flushes it; a stream left failed becomes a
 * WriteFailure.
 */
#include "job/StreamWrite.h"

#include "job/DescriptorBuffer.h"

namespace serial_engraver::job {

std::optional<WriteFailure> WriteToStream(std::ostream& out,
                                          const std::function<void(std::ostream&)>& write) {
  try {
    write(out);
    out.flush();
  } catch (const std::ios_base::failure&) {
    // A throwing stream's exception becomes a bad state, judged by the same check.
    out.setstate(std::ios::badbit);
  }
  if (out) {
    return std::nullopt;
  }
  WriteFailure failure;
  // Only a DescriptorBuffer keeps an errno; any other buffer leaves system_error unset.
  if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf())) {
    failure.system_error = buffer->error();
  }
  return failure;
}

}  // namespace serial_engraver::job
