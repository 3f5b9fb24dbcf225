// Throughput of the program writer, without the disk: the largest job the file can
// hold (32766 plates of 15-digit numbers, about 16 MB) and a single plate.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

#include "generator/Dimensions.h"
#include "generator/ProgramWriter.h"

namespace {

using serial_engraver::JobSettings;

// Counts the bytes it is given and keeps none of them.
class CountingBuffer : public std::streambuf {
 public:
  std::streamsize bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    bytes += count;
    return count;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

JobSettings Job(std::string start, std::string count) {
  JobSettings settings;
  settings.startingnumber = std::move(start);
  settings.platecount = std::move(count);
  settings.textheight = serial_engraver::DeriveDimensions(settings);
  return settings;
}

void WriteJob(benchmark::State& state, const JobSettings& settings) {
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

void LargestJob(benchmark::State& state) { WriteJob(state, Job("999999999967234", "32766")); }
void OnePlate(benchmark::State& state) { WriteJob(state, Job("1234", "1")); }

BENCHMARK(LargestJob)->Unit(benchmark::kMillisecond);
BENCHMARK(OnePlate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
