// Writing and reading back a project-sized compound file (20 pictures of 10 MB) against a plain copy
// of the same bytes into one file. Both flush to the disk before they count as written. Peak memory
// is the process's high-water mark (ru_maxrss): run one benchmark per process
// (--benchmark_filter) to see each one's own figure.
#include "platform/CompoundFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{

// Times two round trips of the same 20 pseudo-random pictures, one through CompoundFile and one
// through plain POSIX calls, which serves as the yardstick for the container's overhead. Each
// benchmark works in a scratch folder of its own, and each pass writes, closes, reopens and checks
// what it reads. The first byte of a picture carries its index, so the check can tell the pictures
// apart. The folder is removed after the timed loop.
constexpr int kStreams = 20;
constexpr std::size_t kStreamSize = 10u << 20;

std::vector<std::uint8_t> Picture()
{
    std::vector<std::uint8_t> bytes(kStreamSize);
    std::uint32_t x = 12345;
    for (auto& b : bytes)
    {
        // The multiplication wraps modulo 2^32, and the fixed seed gives the same bytes in each
        // run. The top 8 bits are used because the low bits of such a generator repeat after short
        // periods. The first step gives x = 3554416254 and so the byte 211.
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    return bytes;
}

std::string ScratchFolder()
{
    // mkdtemp replaces the six X's in this buffer and creates the folder, so the string must be
    // writable and ends up holding the final name.
    std::string pattern = (std::filesystem::temp_directory_path() / "cfbbench.XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

void ReportPeak(benchmark::State& state)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204800 is shown as 200.
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The 2 counts the write and the read: 3 iterations make 3 * 20 * 10485760 * 2 = 1258291200
    // bytes.
    state.SetBytesProcessed(state.iterations() * kStreams * static_cast<std::int64_t>(kStreamSize) * 2);
}

} // namespace

static void BM_CompoundFileWriteAndRead(benchmark::State& state)
{
    const std::string folder = ScratchFolder();
    const std::string path = folder + "/bench.tri";
    std::vector<std::uint8_t> bytes = Picture();
    std::vector<std::uint8_t> back;
    for (auto _ : state)
    {
        {
            // The inner scope destroys the writer before the same path is opened for reading.
            CompoundFile file;
            if (StgFailed(file.Create(path)))
                state.SkipWithError("create failed");
            for (int i = 0; i < kStreams; ++i)
            {
                bytes[0] = static_cast<std::uint8_t>(i);
                std::shared_ptr<CompoundStream> stream;
                file.CreateStream("*picture" + std::to_string(i) + ".jpg", stream);
                stream->Write(bytes.data(), bytes.size());
            }
            if (StgFailed(file.Commit()))
                state.SkipWithError("commit failed");
        }
        CompoundFile file;
        if (StgFailed(file.Open(path)))
            state.SkipWithError("open failed");
        for (int i = 0; i < kStreams; ++i)
        {
            std::shared_ptr<CompoundStream> stream;
            file.OpenStream("*picture" + std::to_string(i) + ".jpg", stream);
            // The order matters: the stream is tested before it is used, and the size before
            // back[0] is read.
            if (!stream || StgFailed(stream->ReadAll(back)) || back.size() != kStreamSize || back[0] != i)
                state.SkipWithError("read back failed");
        }
    }
    ReportPeak(state);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CompoundFileWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PlainCopyWriteAndRead(benchmark::State& state)
{
    const std::string folder = ScratchFolder();
    const std::string path = folder + "/bench.bin";
    std::vector<std::uint8_t> bytes = Picture();
    std::vector<std::uint8_t> back(kStreamSize);
    for (auto _ : state)
    {
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int i = 0; i < kStreams; ++i)
        {
            bytes[0] = static_cast<std::uint8_t>(i);
            if (::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                state.SkipWithError("write failed");
        }
        ::fsync(out);
        ::close(out);
        const int in = ::open(path.c_str(), O_RDONLY);
        // The file position carries over between calls, so the i-th read lands on the i-th
        // picture.
        for (int i = 0; i < kStreams; ++i)
            if (::read(in, back.data(), back.size()) != static_cast<ssize_t>(back.size()) || back[0] != i)
                state.SkipWithError("read failed");
        ::close(in);
    }
    ReportPeak(state);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlainCopyWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
