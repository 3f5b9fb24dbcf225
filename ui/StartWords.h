// The window's words, through tr(), for what the job pipeline gives back at
// START: a refusal, the question before engraving serials again, a failed write
// and the notes on a written job.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "generator/JobDefaults.h"
#include "job/JobOutcome.h"
#include "job/JobRequest.h"

namespace serial_engraver {

// Why START wrote nothing, with what to do; log names the job log, units is the
// job's unit (a length in the words is named in it).
[[nodiscard]] QString RefusalText(const job::Refused& refused, const std::filesystem::path& log,
                                  Units units);

// "The numbers 19995 to 20009 were engraved before, by: ... Engrave these numbers again?"
[[nodiscard]] QString RepeatQuestion(const job::RepeatedSerials& repeated);

// The repeated serials as engraved: "45", "19995 to 20009", "1 to 3, 7 and 9".
[[nodiscard]] QString RepeatedSerialsText(const job::RepeatedSerials& repeated);

// A logged UTC time ("2026-05-04T13:02:11Z") in local time with its zone.
[[nodiscard]] QString LocalTimeText(const std::string& utc);

// Why a file could not be written, as a phrase without a final full stop: "the
// folder /x does not exist", "No space left on device".
[[nodiscard]] QString WriteFailureReason(const WriteFailure& failure);

// Why the program could not be written: nothing changed.
[[nodiscard]] QString WriteFailedText(const job::WriteFailed& failed);

// What the operator must know about a program that reached its place: a record
// that could not be completed, a folder not flushed. Nothing when all went well.
[[nodiscard]] std::optional<QString> WrittenNotes(const job::JobRequest& request,
                                                  const job::WriteOutcome& outcome);

}  // namespace serial_engraver
