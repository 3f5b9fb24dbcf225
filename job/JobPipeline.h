// The one job pipeline both front ends run: check the job (entries, the output
// target, the picture, serials engraved before), then write the program in one
// step while taking its digest, and record the written job in the log. The
// window asks the operator between the two steps when serials repeat; the
// command line refuses or, with allow_repeat, goes on.
#pragma once

#include "job/JobOutcome.h"
#include "job/JobRequest.h"

namespace serial_engraver::job {

// Every refusal, before anything is put in place or created: the job's rules, the
// program's and the picture's targets, the picture, and the log's earlier jobs
// (a missing log is not made; a log that cannot be read gives Ready with
// `unchecked` set). A file program is written to its new, unnamed file while the
// log is looked at (Ready's draft); a refused job drops it.
[[nodiscard]] CheckOutcome CheckJob(const JobRequest& request);

// Writes the program and the picture, all or nothing: both are complete beside
// their targets before either is put in place (the program's file as the check
// wrote it). The program's digest is taken from the bytes as they are written. A program that reached its place is recorded in
// the log (unless the request says not to), even when the picture after it failed.
[[nodiscard]] WriteOutcome WriteJob(const JobRequest& request, const Ready& ready);

}  // namespace serial_engraver::job
