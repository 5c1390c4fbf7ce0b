// Time of one statistics upload (handshake and statistics request) through the export, on
// loopback against the reference server, and of the same upload against a refused port,
// which leaves the machine queries and a failed connect: their difference is the exchanges.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeHost.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::vector<double> TimeUploads(fakehost::FakeHost& host, const char* url, int runs) {
    SetEnvironmentVariableA("ZANDOR_TEST_STATS_URL", url);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const std::string soft = "bench-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i);
        host.Push(std::u16string(soft.begin(), soft.end()));
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        host.Call("InstallEndUpload");
        QueryPerformanceCounter(&end);
        times.push_back(Milliseconds(start, end));
    }
    return times;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Print(const char* label, const std::vector<double>& times) {
    std::printf("%-44s median %7.2f ms  min %7.2f ms  max %7.2f ms  (%zu runs)\n", label, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                times.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: stats_upload_bench REFERENCE_URL REFUSED_URL [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    fakehost::FakeHost host(1024, L"ZandorSetupStatsTest.dll");
    if (!host.Module()) return 1;
    host.CallInit();
    TimeUploads(host, argv[1], 2);  // first use: libcurl's global set-up, Wine's socket start
    const std::vector<double> full = TimeUploads(host, argv[1], runs);
    const std::vector<double> local = TimeUploads(host, argv[2], runs);
    Print("upload, both exchanges (reference server)", full);
    Print("same upload, refused port (no exchange)", local);
    std::printf("exchanges alone, difference of medians:     %7.2f ms\n", Median(full) - Median(local));
    return 0;
}
