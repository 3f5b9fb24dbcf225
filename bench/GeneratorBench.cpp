// Throughput of the program writer, without the disk: the largest job the file can
// hold (32766 plates of 15-digit numbers, about 16 MB) and a single plate.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

#include "generator/PrepareJob.h"
#include "generator/ProgramWriter.h"

namespace {

using serial_engraver::ControllerProfile;
using serial_engraver::PreparedJob;

// Counts the bytes it is given and keeps none of them.
class CountingBuffer : public std::streambuf {
 public:
  // Total characters that reached either override, read by WriteJob after each program.
  std::streamsize bytes = 0;

 protected:
  // No put area is ever set, so bulk writes land here and single characters go to overflow.
  // Returning count reports every byte as written, so the stream never goes bad.
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes += count;
    return count;
  }
  // not_eof turns an EOF argument into success, so a flush-style call does not fail the stream.
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

// Builds the job from the same text entries the window takes. std::get throws bad_variant_access
// if PrepareJob refuses them, which stops the run rather than timing a refused job.
PreparedJob Job(std::string start, std::string count, ControllerProfile controller) {
  serial_engraver::JobSettings entries;
  entries.starting_number = std::move(start);
  entries.plate_count = std::move(count);
  entries.controller = controller;
  return std::get<PreparedJob>(serial_engraver::PrepareJob(entries));
}

// A new buffer each pass makes bytes one file's size. Every pass writes the same program, so
// iterations times the last size is the total throughput.
void WriteJob(benchmark::State& state, const PreparedJob& settings) {
  std::streamsize bytes = 0;
  for (auto _ : state) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    serial_engraver::WriteProgram(out, settings);
    bytes = buffer.bytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

// 999999999967234 + 32766 - 1 = 999999999999999, so the last plate is the largest 15-digit number.
void LargestJob(benchmark::State& state, ControllerProfile controller) {
  WriteJob(state, Job("999999999967234", "32766", controller));
}
void OnePlate(benchmark::State& state, ControllerProfile controller) {
  WriteJob(state, Job("1234", "1", controller));
}

BENCHMARK_CAPTURE(LargestJob, standard, ControllerProfile::Standard)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LargestJob, linuxcnc, ControllerProfile::LinuxCnc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LargestJob, grbl, ControllerProfile::Grbl)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OnePlate, standard, ControllerProfile::Standard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
