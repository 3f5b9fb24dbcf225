/*
 * Lays out the prepared job once, then hands it to its controller profile's writer through a
 * LineWriter that ends lines with CR LF for the standard profile and LF for the others.
 */
#include "generator/ProgramWriter.h"

#include "generator/JobLayout.h"
#include "generator/LineWriter.h"
#include "generator/ProfileWriters.h"

namespace serial_engraver {

void WriteProgram(std::ostream& out, const PreparedJob& job) {
  const JobLayout layout = LayOutJob(job);
  switch (job.controller) {
    case ControllerProfile::Standard: {
      LineWriter writer(out, "\r\n");
      WriteStandardProgram(writer, job, layout);
      // Flush sends the writer's last partial block to the stream before returning.
      writer.Flush();
      return;
    }
    case ControllerProfile::LinuxCnc: {
      LineWriter writer(out, "\n");
      WriteLinuxCncProgram(writer, job, layout);
      writer.Flush();
      return;
    }
    case ControllerProfile::Grbl: {
      LineWriter writer(out, "\n");
      WriteGrblProgram(writer, job, layout);
      writer.Flush();
      return;
    }
  }
}

}  // namespace serial_engraver
