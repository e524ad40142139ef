// One reading of the device key with its comparison (no windows), for 10 to 10000
// devices, against bare baselines measured in the same run:
// - reading: CollectDeviceInfo + CheckAndUpdate on an unchanged key, against a bare
//   RegEnumValueW walk of the same key with the same buffers;
// - comparison: CheckAndUpdate alone (the fresh records built outside the timing) of
//   in-memory readings that alternate between two sets sharing half their devices,
//   against building and releasing the same records.
#include <ROVezo/DeviceMonitor.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "DeviceKey.h"
#include "MonitorAccess.h"
#include "support/TestApp.h"

testing_support::CTestApp theApp;

namespace {

using device_testing::DeviceKey;
using device_testing::MonitorAccess;

struct Access : MonitorAccess {
    static void Check(CDeviceInfoArray& fresh) { (DeviceMonitor().*&Access::CheckAndUpdate)(fresh); }
};

double Now() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

template <class F>
double MicrosecondsPerRun(int runs, F&& run) {
    double start = Now();
    for (int i = 0; i < runs; ++i) run(i);
    return (Now() - start) * 1e6 / runs;
}

void BareEnumeration() {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, device_testing::DeviceKeyPath().c_str(), 0, KEY_QUERY_VALUE, &key);
    wchar_t name[64];
    BYTE data[1024];
    for (DWORD i = 0;; ++i) {
        DWORD nameChars = 64, dataBytes = sizeof data, type = 0;
        if (RegEnumValueW(key, i, name, &nameChars, nullptr, &type, data, &dataBytes) != ERROR_SUCCESS) break;
    }
    RegCloseKey(key);
}

// Devices first..first+n-1, as the key's values would give them.
void FreshRecords(int first, int n, CDeviceInfoArray& records) {
    records.RemoveAll();
    for (int i = first; i < first + n; ++i) {
        CDeviceInfo* info = new CDeviceInfo;
        info->m_nPort = static_cast<unsigned int>(i % 256);
        info->m_strModel.Format(L"Model%d", i);
        info->m_strSN.Format(L"SN%08d", i);
        records.Add(info);
    }
}

}  // namespace

struct Row {
    int n;
    double reading, bare, compare, build;
};

int main() {
    DeviceMonitor();
    MonitorAccess::Stop();  // every reading below is the benchmark's own
    std::vector<Row> rows;
    for (int n : {10, 100, 1000, 10000}) {
        {
            DeviceKey key;
            key.RemoveAll();
            for (int i = 0; i < n; ++i)
                key.Set(std::to_wstring(i % 256) + L"_" + std::to_wstring(i),
                        L"Model" + std::to_wstring(i) + L";SN" + std::to_wstring(100000000 + i).substr(1));
        }
        MonitorAccess::Read();  // the devices arrive once
        const int runs = n >= 10000 ? 5 : 20000 / n;
        Row row{n, 0, 0, 0, 0};
        row.bare = MicrosecondsPerRun(runs, [](int) { BareEnumeration(); });
        row.reading = MicrosecondsPerRun(runs, [](int) { MonitorAccess::Read(); });
        CDeviceInfoArray fresh;
        row.build = MicrosecondsPerRun(runs, [&](int i) {
            FreshRecords((i % 2) * n / 2, n, fresh);
            for (INT_PTR k = 0; k < fresh.GetSize(); ++k) fresh[k]->InternalRelease();
        });
        double comparing = 0;
        for (int i = 0; i < runs; ++i) {
            FreshRecords((i % 2) * n / 2, n, fresh);
            const double start = Now();
            Access::Check(fresh);
            comparing += Now() - start;
        }
        row.compare = comparing * 1e6 / runs;
        rows.push_back(row);
    }
    const Row& base = rows[1];  // 100 devices
    std::printf("%7s %12s %12s %6s %7s | %12s %12s %6s %7s | %8s %8s\n", "devices", "reading us", "bare enum us",
                "ratio", "growth", "compare us", "bare build", "ratio", "growth", "linear", "n log n");
    for (const Row& r : rows) {
        const double nlogn = r.n * std::log(static_cast<double>(r.n)) /
                             (base.n * std::log(static_cast<double>(base.n)));
        std::printf("%7d %12.1f %12.1f %6.2f %7.2f | %12.1f %12.1f %6.2f %7.2f | %8.2f %8.2f\n", r.n, r.reading, r.bare,
                    r.reading / r.bare, r.reading / base.reading, r.compare, r.build, r.compare / r.build,
                    r.compare / base.compare, static_cast<double>(r.n) / base.n, nlogn);
    }
    std::printf(
        "growth: cost against 100 devices; linear, n log n: that growth for n and n log n (quadratic: "
        "n^2/100^2).\n");
    theApp.DeleteRegistryKeys();
    return 0;
}
